// The solver's per-thread random generator.
#pragma once

#include <random>

namespace tw_coacd
{
// The calling thread's MT19937 generator, constructed on the thread's first use with the standard default seed 5489
// and never reset except by reseeding. Work items that draw numbers reseed it with SolverParams::Seed first, so their
// results do not depend on which thread runs them.
std::mt19937& ThreadRandom();
} // namespace tw_coacd
