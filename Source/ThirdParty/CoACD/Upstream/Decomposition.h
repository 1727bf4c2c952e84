// The decomposition loop of one normalised, manifold component: cut pass by pass into parts within the
// concavity threshold, then merge their hulls under the hull budget.
#pragma once

#include "PartMesh.h"

#include <vector>

namespace tw_coacd
{
struct SolverParams;

// Returns the convex hulls (exact, wound outwards) in the normalised frame. Reports "Decomposing mesh" from 0.15
// and "Merging convex pieces" at 0.8 of the component's progress window; sends the hull budget notes through the
// Message callback. Throws Cancelled, and std::runtime_error / std::logic_error with the solver's failure texts.
std::vector<PartMesh> DecomposeParts(const PartMesh& Part, const SolverParams& Params);
} // namespace tw_coacd
