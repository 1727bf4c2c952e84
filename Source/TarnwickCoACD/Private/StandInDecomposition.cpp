// Stand-in for the decomposition core while it is not part of the build: every component becomes one convex piece,
// its convex hull, so the whole entry path (validation, budgets, progress, packing) can run end to end.
#include "Decomposition.h"
#include "RunContext.h"
#include "SolverParams.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace tw_coacd
{
namespace
{
constexpr double PlaneTolerance = 1e-9;

// One triangle of the growing hull, on the plane Dot(Normal, P) = Offset with Normal pointing
// outward. Removed faces stay in the list with bAlive false.
struct FHullFace
{
	Triangle Corners;
	Vec3 Normal;
	double Offset;
	bool bAlive;
};

Vec3 Sub(const Vec3& A, const Vec3& B)
{
	return {A[0] - B[0], A[1] - B[1], A[2] - B[2]};
}

Vec3 Cross(const Vec3& A, const Vec3& B)
{
	return {A[1] * B[2] - A[2] * B[1], A[2] * B[0] - A[0] * B[2], A[0] * B[1] - A[1] * B[0]};
}

double Dot(const Vec3& A, const Vec3& B)
{
	return A[0] * B[0] + A[1] * B[1] + A[2] * B[2];
}

// The unit normal makes Dot(Normal, P) - Offset a signed distance, positive on the outer side.
// Corner order decides that side: (0,0,0), (1,0,0), (0,1,0) gives normal (0,0,1), and swapping the
// last two flips it. The corners must not be collinear, or Length is zero.
FHullFace MakeFace(const std::vector<Vec3>& Points, int32_t A, int32_t B, int32_t C)
{
	Vec3 Normal = Cross(Sub(Points[B], Points[A]), Sub(Points[C], Points[A]));
	const double Length = std::sqrt(Dot(Normal, Normal));
	Normal = {Normal[0] / Length, Normal[1] / Length, Normal[2] / Length};
	return {{A, B, C}, Normal, Dot(Normal, Points[A]), true};
}

// Four points spanning a tetrahedron, chosen greedily: the farthest pair, then farthest from their line, then from their
// plane. Throws when the points are flat.
std::array<int32_t, 4> FindInitialTetrahedron(const std::vector<Vec3>& Points)
{
	const int32_t Count = int32_t(Points.size());
	auto FarthestBy = [Count](auto&& Measure)
	{
		int32_t Best = 0;
		// Starting below zero lets index 0 win even if every measure is 0; the strict comparison
		// keeps the lowest index on ties.
		double BestValue = -1.0;
		for (int32_t Index = 0; Index < Count; ++Index)
		{
			PollCancel();
			const double Value = Measure(Index);
			if (Value > BestValue)
			{
				BestValue = Value;
				Best = Index;
			}
		}
		return std::pair(Best, BestValue);
	};
	const int32_t I0 = 0;
	const int32_t I1 = FarthestBy(
						   [&](int32_t I)
						   {
							   const Vec3 D = Sub(Points[I], Points[I0]);
							   return Dot(D, D);
						   })
						   .first;
	const Vec3 Axis = Sub(Points[I1], Points[I0]);
	const auto [I2, LineDistance] = FarthestBy(
		[&](int32_t I)
		{
			// The cross product's length is the distance from the line times the length of Axis, a
			// constant factor, so its square ranks points correctly without a root.
			const Vec3 C = Cross(Axis, Sub(Points[I], Points[I0]));
			return Dot(C, C);
		});
	const Vec3 Normal = Cross(Axis, Sub(Points[I2], Points[I0]));
	const auto [I3, PlaneDistance] = FarthestBy([&](int32_t I) { return std::fabs(Dot(Normal, Sub(Points[I], Points[I0]))); });
	// These are scaled measures, not plain distances: a squared cross product length and six times
	// the tetrahedron's volume. If all points coincide, Axis is zero, both values are 0 and the
	// throw below catches it.
	if (LineDistance <= PlaneTolerance || PlaneDistance <= PlaneTolerance)
	{
		throw std::runtime_error("The stand-in decomposition cannot hull a flat component.");
	}
	return {I0, I1, I2, I3};
}

// Incremental hull: each point outside the current hull removes the faces it sees and is joined to their horizon.
PartMesh ConvexHullOf(const std::vector<Vec3>& Points)
{
	const std::array<int32_t, 4> Tet = FindInitialTetrahedron(Points);
	std::vector<FHullFace> Faces;
	// Each of the six edges occurs once in each direction, such as 0-1 in the first face and 1-0
	// in the second. The horizon search below relies on this pairing, and new faces preserve it.
	const int32_t Order[4][3] = {{0, 1, 2}, {0, 3, 1}, {1, 3, 2}, {0, 2, 3}};
	const Vec3 Inside = {(Points[Tet[0]][0] + Points[Tet[1]][0] + Points[Tet[2]][0] + Points[Tet[3]][0]) / 4,
						 (Points[Tet[0]][1] + Points[Tet[1]][1] + Points[Tet[2]][1] + Points[Tet[3]][1]) / 4,
						 (Points[Tet[0]][2] + Points[Tet[1]][2] + Points[Tet[2]][2] + Points[Tet[3]][2]) / 4};
	for (const auto& F : Order)
	{
		FHullFace Face = MakeFace(Points, Tet[F[0]], Tet[F[1]], Tet[F[2]]);
		// The centroid must lie behind every face; if it is in front, swapping two corners turns
		// the normal outward.
		if (Dot(Face.Normal, Inside) > Face.Offset)
		{
			Face = MakeFace(Points, Tet[F[0]], Tet[F[2]], Tet[F[1]]);
		}
		Faces.push_back(Face);
	}

	for (int32_t Index = 0; Index < int32_t(Points.size()); ++Index)
	{
		PollCancel();
		std::map<std::pair<int32_t, int32_t>, int32_t> VisibleEdges;
		bool bSeen = false;
		for (FHullFace& Face : Faces)
		{
			// The tolerance keeps points lying on a face, including the corners of the hull
			// itself, from counting as outside through rounding.
			if (Face.bAlive && Dot(Face.Normal, Points[Index]) - Face.Offset > PlaneTolerance)
			{
				Face.bAlive = false;
				bSeen = true;
				for (int32_t Corner = 0; Corner < 3; ++Corner)
				{
					++VisibleEdges[{Face.Corners[Corner], Face.Corners[(Corner + 1) % 3]}];
				}
			}
		}
		if (!bSeen)
		{
			continue;
		}
		for (const auto& [Edge, Uses] : VisibleEdges)
		{
			// An edge recorded in both directions lies between two removed faces and vanishes. One
			// without its reverse borders a surviving face, so it is on the horizon. Removing
			// (0,1,2) and (0,2,3) cancels 0-2 and leaves 0-1, 1-2, 2-3 and 3-0, giving four new
			// faces. Keeping the edge's direction keeps their normals outward.
			if (!VisibleEdges.contains({Edge.second, Edge.first}))
			{
				Faces.push_back(MakeFace(Points, Edge.first, Edge.second, Index));
			}
		}
	}

	PartMesh Hull;
	// Maps input indices to hull indices, with -1 for a point not emitted yet. Points that no
	// living face uses are dropped, and the rest are numbered in order of first use.
	std::vector<int32_t> Remap(Points.size(), -1);
	for (const FHullFace& Face : Faces)
	{
		if (!Face.bAlive)
		{
			continue;
		}
		Triangle Mapped;
		for (int32_t Corner = 0; Corner < 3; ++Corner)
		{
			int32_t& Local = Remap[Face.Corners[Corner]];
			if (Local < 0)
			{
				Local = int32_t(Hull.Points.size());
				Hull.Points.push_back(Points[Face.Corners[Corner]]);
			}
			Mapped[Corner] = Local;
		}
		Hull.Triangles.push_back(Mapped);
	}
	return Hull;
}
} // namespace

std::vector<PartMesh> DecomposeParts(const PartMesh& Part, const SolverParams& /*Params*/)
{
	ReportProgress(0.15, "Decomposing mesh");
	std::vector<PartMesh> Pieces;
	Pieces.push_back(ConvexHullOf(Part.Points));
	ReportProgress(0.8, "Merging convex pieces");
	return Pieces;
}
} // namespace tw_coacd
