// Splits a mesh into the groups of triangles that share vertex indices.
#pragma once

#include "PlainMesh.h"

namespace tw_coacd
{
// Components in the order of their first triangle in the input; within one, points in the order of first use and
// triangles in input order. Vertices that no triangle uses belong to no component. Indices must be valid. Polls
// cancellation per vertex, triangle and union-find step.
std::vector<PlainMesh> SplitConnectedComponents(const PlainMesh& Mesh);
} // namespace tw_coacd
