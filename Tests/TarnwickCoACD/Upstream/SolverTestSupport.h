// Fixtures shared by the decomposition core's tests: small parts built in code, a parallel-for host that runs work
// items on std::threads, and the invariants every hull must meet.
#pragma once

#include "PartMesh.h"
#include "RunContext.h"
#include "../../../Benchmarks/TarnwickCoACD/TWThreadParallelFor.h"

#include <cstdint>
#include <vector>

namespace TWSolverTest
{
// An axis-aligned box part, wound outwards, with Bounds set.
tw_coacd::PartMesh MakeBoxPart(const tw_coacd::Vec3& Min, const tw_coacd::Vec3& Max);

// An L-shaped prism: the unit square with a NotchDepth x NotchDepth corner removed, extruded over [0, 1] in Z.
tw_coacd::PartMesh MakeLBlock(double NotchDepth);

// A part from flat vertex and index arrays, loaded and normalised into [-1, 1] like the solver's input.
tw_coacd::PartMesh MakeNormalisedPart(const std::vector<double>& Vertices, const std::vector<int32_t>& Indices);

// One closed shell that nearly touches itself: the box [-1, 0] x [-1, 0] x [-1, 1] carries, on a tube rising from
// its top face y = 0, a thin tetrahedron whose apex lies Gap beyond the middle of the box's edge x = y = 0, in the
// plane of the top face. The apex's lower face leans back over the top face at 20 degrees, so in exact arithmetic
// the shell never meets itself. The first 8 points are the box's corners, the last 4 the tetrahedron's.
tw_coacd::PartMesh MakeShellWithApexBesideItsEdge(double Gap);

// Signed distance from the plane of that lower face, positive on the tetrahedron's side.
double AboveLeaningFace(const tw_coacd::Vec3& Point, double Gap);

// True when every undirected edge is used exactly twice, once in each direction.
bool IsClosed(const tw_coacd::PartMesh& Mesh);

// True when no point of the hull lies more than Tolerance outside any of its face planes and its volume is positive.
bool IsConvexOutward(const tw_coacd::PartMesh& Hull, double Tolerance);

// Largest distance by which a point lies outside the convex hull (0 inside); Hull must be convex and outward.
double DistanceOutsideHull(const tw_coacd::Vec3& Point, const tw_coacd::PartMesh& Hull);

using TW::Benchmark::FThreadParallelFor;

// Installs a solve's run context (with optional parallel options and callbacks) for the scope.
class FScopedSolveContext
{
public:
	explicit FScopedSolveContext(const tw_coacd::ParallelOptions* Parallel = nullptr,
								 const tw_coacd::Callbacks* Callbacks = nullptr);

	tw_coacd::RunContext Context;

private:
	tw_coacd::FScopedRunContext Scope;
};
} // namespace TWSolverTest
