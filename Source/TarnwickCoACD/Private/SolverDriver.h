// The solver driver: decomposes one connected component into convex hulls.
#pragma once

#include "PlainMesh.h"

namespace tw_coacd
{
// Normalizes the component, checks that it is a closed 2-manifold without self-intersections, decomposes it with the
// concavity Threshold (relative to the component's own largest extent, at most 1) and at most HullLimit hulls, and
// returns the hulls in the component's coordinates. Reports progress 0.05 and 0.95 (plus the decomposition's own
// stages) inside the current progress window. Throws std::runtime_error with the solver's texts, or Cancelled.
std::vector<PlainMesh> RunSolver(const PlainMesh& Component, double Threshold, int32 HullLimit, int32 Resolution, int32 MctsNodes,
								 int32 MctsIterations, int32 MctsMaxDepth, uint32 Seed);
} // namespace tw_coacd
