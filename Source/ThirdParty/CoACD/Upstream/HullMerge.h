// Pairwise merging of the decomposition's hulls, cheapest pair first, until the next merge would break the
// concavity threshold with the hull budget met, or no pair may merge. Costs are lazy: every pair first gets the
// volume term as a lower bound; the surface term runs only for pairs that reach the front.
#pragma once

#include "PartMesh.h"

#include <vector>

namespace tw_coacd
{
struct SolverParams;

// The hull of two hulls together (exact).
void MergeHullPair(const PartMesh& HullA, const PartMesh& HullB, PartMesh& OutMerged, const SolverParams& Params);

// Rewrites Hulls in place (Parts, parallel to it, is only read). Hulls whose vertices lie GapLimit or more apart
// never merge. Sends the budget notes through the Message callback. Throws Cancelled, std::logic_error "CoACD merge
// reached an inexact cost." and whatever the cost functions throw.
void MergeHulls(const std::vector<PartMesh>& Parts, std::vector<PartMesh>& Hulls, const SolverParams& Params, double GapLimit);
} // namespace tw_coacd
