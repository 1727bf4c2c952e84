/*
 * Builds small closed meshes from hand-written triangle lists and measures whether a mesh is
 * closed, convex and wound outwards. The builders fill point and triangle arrays and hand them to
 * PartMesh::Load. The convexity and distance checks share one plane helper, whose signed distances
 * are positive outside the hull. A scope object at the end installs a run context assembled from
 * optional settings.
 */
#include "SolverTestSupport.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace TWSolverTest
{
using tw_coacd::PartMesh;
using tw_coacd::Vec3;

// Bits 0, 1 and 2 of a corner's index choose Max over Min in x, y and z, so corner 5 is (Max, Min,
// Max). The fixed triangles face outwards only if Min is below Max on each axis.
PartMesh MakeBoxPart(const Vec3& Min, const Vec3& Max)
{
	PartMesh Part;
	std::vector<Vec3> Points;
	for (int32_t Index = 0; Index < 8; ++Index)
	{
		Points.push_back({(Index & 1) ? Max[0] : Min[0], (Index & 2) ? Max[1] : Min[1], (Index & 4) ? Max[2] : Min[2]});
	}
	Part.Load(std::move(Points), {{0, 2, 3},
								  {0, 3, 1},
								  {4, 5, 7},
								  {4, 7, 6},
								  {0, 1, 5},
								  {0, 5, 4},
								  {2, 6, 7},
								  {2, 7, 3},
								  {0, 4, 6},
								  {0, 6, 2},
								  {1, 3, 7},
								  {1, 7, 5}});
	return Part;
}

PartMesh MakeLBlock(double NotchDepth)
{
	const double H = 1.0 - NotchDepth;
	// The outline runs counter-clockwise; a depth of 0.25 gives H = 0.75 and the inner corner
	// (0.75, 0.75). Depths must lie strictly between 0 and 1, or outline points coincide.
	const std::vector<std::array<double, 2>> Outline = {{0, 0}, {1, 0}, {1, H}, {H, H}, {H, 1}, {0, 1}};
	std::vector<Vec3> Points;
	for (const double Z : {0.0, 1.0})
	{
		for (const auto& P : Outline)
		{
			Points.push_back({P[0], P[1], Z});
		}
	}
	std::vector<tw_coacd::Triangle> Triangles = {{0, 2, 1}, {0, 3, 2}, {0, 4, 3},  {0, 5, 4},
												 {6, 7, 8}, {6, 8, 9}, {6, 9, 10}, {6, 10, 11}};
	for (int32_t K = 0; K < 6; ++K)
	{
		// The modulo closes the ring of side walls: K = 5 joins outline points 5 and 0 to their
		// copies 11 and 6.
		const int32_t K1 = (K + 1) % 6;
		Triangles.push_back({K, K1, K1 + 6});
		Triangles.push_back({K, K1 + 6, K + 6});
	}
	PartMesh Part;
	Part.Load(std::move(Points), std::move(Triangles));
	return Part;
}

PartMesh MakeNormalisedPart(const std::vector<double>& Vertices, const std::vector<int32_t>& Indices)
{
	std::vector<Vec3> Points;
	// Adding 2 to the index, not subtracting it from the unsigned size, keeps empty input from
	// wrapping round. An incomplete last triple is dropped.
	for (size_t Index = 0; Index + 2 < Vertices.size(); Index += 3)
	{
		Points.push_back({Vertices[Index], Vertices[Index + 1], Vertices[Index + 2]});
	}
	std::vector<tw_coacd::Triangle> Triangles;
	for (size_t Index = 0; Index + 2 < Indices.size(); Index += 3)
	{
		Triangles.push_back({Indices[Index], Indices[Index + 1], Indices[Index + 2]});
	}
	PartMesh Part;
	Part.Load(std::move(Points), std::move(Triangles));
	Part.Normalize();
	return Part;
}

namespace
{
// Shared by the shell builder and AboveLeaningFace, which must use the same angle to describe the
// same plane.
constexpr double LeanDegrees = 20.0;
} // namespace

PartMesh MakeShellWithApexBesideItsEdge(double Gap)
{
	const double Lean = LeanDegrees * M_PI / 180.0;
	// The back edge lies 0.5 from the apex along the leaning face: a Gap of 0.01 puts it at about
	// x = -0.46, y = 0.17.
	const double BackX = Gap - 0.5 * std::cos(Lean);
	const double BackY = 0.5 * std::sin(Lean);
	std::vector<Vec3> Points;
	for (int32_t Index = 0; Index < 8; ++Index)
	{
		Points.push_back({(Index & 1) ? 0.0 : -1.0, (Index & 2) ? 0.0 : -1.0, (Index & 4) ? 1.0 : -1.0});
	}
	// 8, 9, 10: the tube's foot on the top face; 11: the apex; 12, 13: the back edge of the leaning face; 14: the
	// tetrahedron's top corner, just above the plane of the leaning face.
	Points.insert(Points.end(), {{-0.6, 0.0, -0.2},
								 {-0.6, 0.0, 0.2},
								 {-0.85, 0.0, 0.0},
								 {Gap, 0.0, 0.0},
								 {BackX, BackY, -0.3},
								 {BackX, BackY, 0.3},
								 {-0.9, 0.4, 0.0}});
	std::vector<tw_coacd::Triangle> Triangles = {
		// The box's faces z = -1, z = 1, y = -1, x = -1 and x = 0.
		{0, 2, 3},
		{0, 3, 1},
		{4, 5, 7},
		{4, 7, 6},
		{0, 1, 5},
		{0, 5, 4},
		{0, 4, 6},
		{0, 6, 2},
		{1, 3, 7},
		{1, 7, 5},
		// The top face y = 0 around the tube's foot (8, 10, 9); (3, 8, 7) holds the edge x = y = 0.
		{3, 8, 7},
		{7, 8, 9},
		{7, 9, 6},
		{6, 9, 10},
		{6, 10, 2},
		{2, 10, 8},
		{2, 8, 3},
		// The tube from the foot to the tetrahedron's back face (12, 13, 14).
		{8, 10, 14},
		{8, 14, 12},
		{10, 9, 13},
		{10, 13, 14},
		{9, 8, 12},
		{9, 12, 13},
		// The tetrahedron's leaning face and its two top faces.
		{11, 13, 12},
		{11, 12, 14},
		{11, 14, 13}};
	PartMesh Part;
	Part.Load(std::move(Points), std::move(Triangles));
	return Part;
}

double AboveLeaningFace(const Vec3& Point, double Gap)
{
	const double Lean = LeanDegrees * M_PI / 180.0;
	// The face's unit normal is (sin, cos, 0), so z plays no part. With a Gap of 0.01 the origin
	// gives about -0.0034, just below the face.
	return (Point[0] - Gap) * std::sin(Lean) + Point[1] * std::cos(Lean);
}

bool IsClosed(const PartMesh& Mesh)
{
	std::map<std::pair<int32_t, int32_t>, int32_t> Directed;
	for (const tw_coacd::Triangle& T : Mesh.Triangles)
	{
		for (int32_t K = 0; K < 3; ++K)
		{
			++Directed[{T[K], T[(K + 1) % 3]}];
		}
	}
	for (const auto& [Edge, Count] : Directed)
	{
		// A count above 1 means two triangles run along the edge in the same direction; a missing
		// reverse means an open border.
		const auto Reverse = Directed.find({Edge.second, Edge.first});
		if (Count != 1 || Reverse == Directed.end() || Reverse->second != 1)
		{
			return false;
		}
	}
	return !Mesh.Triangles.empty();
}

namespace
{
// Unit outward plane of a hull triangle; false for a degenerate triangle.
bool FacePlane(const PartMesh& Hull, const tw_coacd::Triangle& T, Vec3& OutNormal, double& OutOffset)
{
	const Vec3& A = Hull.Points[T[0]];
	const Vec3& B = Hull.Points[T[1]];
	const Vec3& C = Hull.Points[T[2]];
	const Vec3 U{B[0] - A[0], B[1] - A[1], B[2] - A[2]};
	const Vec3 V{C[0] - A[0], C[1] - A[1], C[2] - A[2]};
	const Vec3 N{U[1] * V[2] - U[2] * V[1], U[2] * V[0] - U[0] * V[2], U[0] * V[1] - U[1] * V[0]};
	const double Length = std::sqrt(N[0] * N[0] + N[1] * N[1] + N[2] * N[2]);
	// Length is twice the triangle's area. The negated test also rejects NaN, and the outputs stay
	// unset on failure, so callers must check the result first.
	if (!(Length > 1e-12))
	{
		return false;
	}
	OutNormal = {N[0] / Length, N[1] / Length, N[2] / Length};
	OutOffset = -(OutNormal[0] * A[0] + OutNormal[1] * A[1] + OutNormal[2] * A[2]);
	return true;
}
} // namespace

bool IsConvexOutward(const PartMesh& Hull, double Tolerance)
{
	if (!(Hull.Volume() > 0.0))
	{
		return false;
	}
	for (const tw_coacd::Triangle& T : Hull.Triangles)
	{
		Vec3 N;
		double D;
		if (!FacePlane(Hull, T, N, D))
		{
			// A sliver has no reliable normal, so it is skipped and not counted as a failure.
			continue;
		}
		for (const Vec3& P : Hull.Points)
		{
			if (N[0] * P[0] + N[1] * P[1] + N[2] * P[2] + D > Tolerance)
			{
				return false;
			}
		}
	}
	return true;
}

double DistanceOutsideHull(const Vec3& Point, const PartMesh& Hull)
{
	// Starting at zero makes inside points return 0. Beyond an edge or corner the result is less
	// than the true distance: for the unit cube, (2, 2, 2) gives 1, not the square root of 3.
	double Outside = 0.0;
	for (const tw_coacd::Triangle& T : Hull.Triangles)
	{
		Vec3 N;
		double D;
		if (FacePlane(Hull, T, N, D))
		{
			Outside = std::max(Outside, N[0] * Point[0] + N[1] * Point[1] + N[2] * Point[2] + D);
		}
	}
	return Outside;
}

namespace
{
tw_coacd::RunContext MakeContext(const tw_coacd::ParallelOptions* Parallel, const tw_coacd::Callbacks* Callbacks)
{
	tw_coacd::RunContext Context;
	Context.Callbacks = Callbacks;
	// A concurrency of 1 or less leaves the context's parallel fields at their defaults, just as
	// null options do.
	if (Parallel != nullptr && Parallel->Concurrency > 1)
	{
		Context.Parallel = Parallel;
		Context.Concurrency = Parallel->Concurrency;
	}
	return Context;
}
} // namespace

// Context must stay declared before Scope: members are initialised in declaration order, and Scope
// is built from the finished Context.
FScopedSolveContext::FScopedSolveContext(const tw_coacd::ParallelOptions* Parallel, const tw_coacd::Callbacks* Callbacks)
	: Context(MakeContext(Parallel, Callbacks)), Scope(Context)
{
}
} // namespace TWSolverTest
