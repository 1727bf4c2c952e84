#include "CompGeom/QuickHull3.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

// Quickhull (Barber, Dobkin, Huhdanpaa 1996) with conflict lists, always expanding towards the point that lies farthest
// outside any face. Taking the globally farthest point first is what makes a vertex-capped hull a good approximation:
// each added vertex is the one that removes the largest error. Every choice is made by index order or by a strict
// comparison, so the same input always gives the same triangles in the same order.
//
// Whether a point lies outside a face is decided exactly: by the rounded distance when it clears that face's error
// bound, otherwise by an exact orientation predicate; never by a rounded distance against a tolerance. With such tests,
// nearly coplanar faces (the caps of a thin prism whose corners are off their plane by a few ulps) could each see a
// point that their neighbours did not, so the visible region stopped being a disc and the cone over its boundary folded
// or turned inside out. Exact signs keep the hull convex after every step: the faces strictly visible from a point form
// a disc bounded by one simple loop, and points on a face's plane count as inside. Rounded distances only rank points.
//
// Faces are stored counter-clockwise seen from outside ((V1 - V0) x (V2 - V0) outward) and flipped on output to the
// engine's winding.

namespace UE::Geometry::HullPrivate
{
namespace
{

using FExactKernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using FExactPoint = FExactKernel::Point_3;

struct FVec
{
	double X, Y, Z;
};

inline FVec Sub(const FVec& A, const FVec& B)
{
	return {A.X - B.X, A.Y - B.Y, A.Z - B.Z};
}
inline FVec Cross(const FVec& A, const FVec& B)
{
	return {A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X};
}
inline double Dot(const FVec& A, const FVec& B)
{
	return A.X * B.X + A.Y * B.Y + A.Z * B.Z;
}

struct FFace
{
	int32 V[3];
	int32 N[3]; // neighbour across the edge V[i] -> V[(i + 1) % 3]
	FVec Normal;
	double Offset;
	double ErrorBound;		// rounded distances beyond this have the exact sign
	int32 OutsideHead = -1; // first point of this face's conflict list
	int32 Furthest = -1;
	double FurthestDist = 0.0;
	uint32 Generation = 0;
	uint32 VisitStamp = 0;
	bool bVisible = false;
	bool bAlive = true;
};

struct FQueueEntry
{
	double Dist;
	int32 Point;
	int32 Face;
	uint32 Generation;
	// Max-heap on distance; equal distances pop the lower point index first.
	bool operator<(const FQueueEntry& Other) const
	{
		if (Dist != Other.Dist)
		{
			return Dist < Other.Dist;
		}
		return Point > Other.Point;
	}
};

struct FHorizonEdge
{
	int32 A, B;
	int32 Outside; // face beyond the horizon
};

// A step of the depth-first walk over the visible faces.
struct FWalkFrame
{
	int32 Face;
	int32 FirstEdge;
	int32 Step;
};

// The storage of one hull, kept per thread between hulls so that the many small hulls of a decomposition do not
// allocate it again each time. Every hull starts from it emptied, except Faces: a hull uses its first faces, as many as
// it has made, and sets every face it makes afresh.
struct FQuickHullStorage
{
	std::vector<FFace> Faces;
	std::vector<int32> FreeFaces;
	std::vector<int32> NextOutside; // conflict-list links, one per point
	std::vector<uint32> PointStamp;
	// A binary max-heap (std::push_heap / std::pop_heap with operator<), as std::priority_queue keeps it.
	std::vector<FQueueEntry> Queue;
	std::vector<int32> VisibleFaces;
	std::vector<FHorizonEdge> Horizon;
	std::vector<int32> NewFaces;
	std::vector<FWalkFrame> Walk;
	std::vector<int32> Candidates;
	std::vector<int32> Orphans;

	void Clear()
	{
		FreeFaces.clear();
		NextOutside.clear();
		PointStamp.clear();
		Queue.clear();
		VisibleFaces.clear();
		Horizon.clear();
		NewFaces.clear();
		Walk.clear();
		Candidates.clear();
		Orphans.clear();
	}
};

class FQuickHull
{
public:
	FQuickHull(const std::vector<double>& InXYZ, FQuickHullStorage& InStorage)
		: XYZ(InXYZ), NumPoints(int32(InXYZ.size() / 3)), Faces(InStorage.Faces), FreeFaces(InStorage.FreeFaces),
		  NextOutside(InStorage.NextOutside), PointStamp(InStorage.PointStamp), Queue(InStorage.Queue),
		  VisibleFaces(InStorage.VisibleFaces), Horizon(InStorage.Horizon), NewFaces(InStorage.NewFaces), Walk(InStorage.Walk),
		  Candidates(InStorage.Candidates), OrphanScratch(InStorage.Orphans)
	{
	}

	int32 Run(int32 MaxHullVertices, std::vector<FIndex3i>& OutTriangles)
	{
		OutTriangles.clear();
		if (NumPoints == 0)
		{
			return 0;
		}
		int32 Simplex[4];
		const int32 Dimension = FindSimplex(Simplex);
		if (Dimension < 3)
		{
			return Dimension;
		}
		BuildTetrahedron(Simplex);
		NumHullVertices = 4;
		while (!Queue.empty())
		{
			std::pop_heap(Queue.begin(), Queue.end(), std::less<FQueueEntry>());
			const FQueueEntry Entry = Queue.back();
			Queue.pop_back();
			const FFace& Face = Faces[Entry.Face];
			if (!Face.bAlive || Face.Generation != Entry.Generation)
			{
				continue;
			}
			if (MaxHullVertices > 0 && NumHullVertices >= MaxHullVertices)
			{
				break;
			}
			AddPoint(Entry.Face, Entry.Point);
		}
		for (int32 F = 0; F < NumFaces; ++F)
		{
			const FFace& Face = Faces[size_t(F)];
			if (Face.bAlive)
			{
				OutTriangles.push_back(FIndex3i(Face.V[0], Face.V[2], Face.V[1]));
			}
		}
		return 3;
	}

private:
	const std::vector<double>& XYZ;
	const int32 NumPoints;
	double ErrorScale = std::numeric_limits<double>::infinity();
	std::vector<FFace>& Faces;
	std::vector<int32>& FreeFaces;
	std::vector<int32>& NextOutside;
	std::vector<uint32>& PointStamp;
	std::vector<FQueueEntry>& Queue;
	std::vector<int32>& VisibleFaces;
	std::vector<FHorizonEdge>& Horizon;
	std::vector<int32>& NewFaces;
	std::vector<FWalkFrame>& Walk;
	std::vector<int32>& Candidates;
	std::vector<int32>& OrphanScratch;
	uint32 Stamp = 0;
	uint32 NextGeneration = 1;
	int32 NumHullVertices = 0;
	int32 NumFaces = 0;

	FVec P(int32 I) const { return {XYZ[3 * I], XYZ[3 * I + 1], XYZ[3 * I + 2]}; }
	double Distance(const FFace& Face, int32 I) const { return Dot(Face.Normal, P(I)) - Face.Offset; }
	FExactPoint ExactPoint(int32 I) const { return FExactPoint(XYZ[3 * I], XYZ[3 * I + 1], XYZ[3 * I + 2]); }
	// Exactly: I lies strictly on the side of the plane (A, B, C) that (B - A) x (C - A) points to. Four points with
	// the same value of one coordinate (the faces of boxes and their corners) lie in that axis plane: the determinant
	// of B - A, C - A and I - A has a column of exact zeros, so the orientation is exactly zero without the predicate.
	// So do four points that make two pairs on lines along one axis, as the parallel edges of two boxes do.
	bool IsAbove(int32 A, int32 B, int32 C, int32 I) const
	{
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			const double Value = XYZ[3 * A + Axis];
			if (XYZ[3 * B + Axis] == Value && XYZ[3 * C + Axis] == Value && XYZ[3 * I + Axis] == Value)
			{
				return false;
			}
		}
		if (AreOnParallelAxisLines(A, B, C, I) || AreOnParallelAxisLines(A, C, B, I) || AreOnParallelAxisLines(A, I, B, C))
		{
			return false;
		}
		return CGAL::orientation(ExactPoint(A), ExactPoint(B), ExactPoint(C), ExactPoint(I)) == CGAL::POSITIVE;
	}
	// A and B differ at most in one coordinate, and C and D at most in the same one: the two pairs lie on parallel lines
	// (or on one), and parallel lines lie in one plane, so the four points are coplanar.
	bool AreOnParallelAxisLines(int32 A, int32 B, int32 C, int32 D) const
	{
		int32 SameAB = 0, SameCD = 0;
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			SameAB |= XYZ[3 * A + Axis] == XYZ[3 * B + Axis] ? 1 << Axis : 0;
			SameCD |= XYZ[3 * C + Axis] == XYZ[3 * D + Axis] ? 1 << Axis : 0;
		}
		// Each pair keeps the two coordinates other than one axis's, the same axis for both.
		for (const int32 Kept : {0b110, 0b101, 0b011})
		{
			if ((SameAB & Kept) == Kept && (SameCD & Kept) == Kept)
			{
				return true;
			}
		}
		return false;
	}
	// The same test given the rounded distance D of I from the face (NaN or within the bound: decided exactly).
	bool IsAbove(const FFace& Face, int32 I, double D) const
	{
		if (D > Face.ErrorBound)
		{
			return true;
		}
		if (D < -Face.ErrorBound)
		{
			return false;
		}
		return IsAbove(Face.V[0], Face.V[1], Face.V[2], I);
	}
	// Keeps the conflict point farthest by rounded distance, lower index on ties; any conflict point beats none.
	static void ConsiderFurthest(FFace& Face, int32 I, double D)
	{
		if (Face.Furthest < 0 || D > Face.FurthestDist || (D == Face.FurthestDist && I < Face.Furthest))
		{
			Face.FurthestDist = D;
			Face.Furthest = I;
		}
	}

	// Picks four affinely independent points, or returns the lower dimension of the set.
	int32 FindSimplex(int32 OutSimplex[4])
	{
		int32 Extremes[6] = {0, 0, 0, 0, 0, 0};
		double Scale = 0.0;
		for (int32 I = 0; I < NumPoints; ++I)
		{
			const double* C = &XYZ[3 * I];
			for (int32 Axis = 0; Axis < 3; ++Axis)
			{
				if (C[Axis] < XYZ[3 * Extremes[2 * Axis] + Axis])
				{
					Extremes[2 * Axis] = I;
				}
				if (C[Axis] > XYZ[3 * Extremes[2 * Axis + 1] + Axis])
				{
					Extremes[2 * Axis + 1] = I;
				}
				Scale = std::max(Scale, std::abs(C[Axis]));
			}
		}
		double Extent = 0.0;
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			Extent = std::max(Extent, XYZ[3 * Extremes[2 * Axis + 1] + Axis] - XYZ[3 * Extremes[2 * Axis] + Axis]);
		}
		// The dimension is judged with a tolerance: a set flat within about 1e-12 of its size has no useful solid hull.
		const double Eps = std::max(Scale, Extent) * 1e-12;
		// Rounding errors scale with the coordinates as long as nothing overflows or becomes subnormal; outside that
		// range every side test goes to the exact predicate.
		if (Scale > 1e-100 && Scale < 1e100)
		{
			ErrorScale = 256.0 * std::numeric_limits<double>::epsilon() * Scale;
		}

		int32 A = Extremes[0], B = Extremes[0];
		double Best = 0.0;
		for (int32 I = 0; I < 6; ++I)
		{
			for (int32 J = I + 1; J < 6; ++J)
			{
				const FVec D = Sub(P(Extremes[I]), P(Extremes[J]));
				if (Dot(D, D) > Best)
				{
					Best = Dot(D, D);
					A = Extremes[I];
					B = Extremes[J];
				}
			}
		}
		if (!(std::sqrt(Best) > Eps))
		{
			return 0;
		}

		const FVec AB = Sub(P(B), P(A));
		const double InvLen2 = 1.0 / Dot(AB, AB);
		int32 C = -1;
		Best = Eps * Eps;
		for (int32 I = 0; I < NumPoints; ++I)
		{
			const FVec X = Cross(Sub(P(I), P(A)), AB);
			const double D2 = Dot(X, X) * InvLen2;
			if (D2 > Best)
			{
				Best = D2;
				C = I;
			}
		}
		if (C < 0)
		{
			return 1;
		}

		FVec Normal = Cross(AB, Sub(P(C), P(A)));
		const double NormalLen = std::sqrt(Dot(Normal, Normal));
		Normal = {Normal.X / NormalLen, Normal.Y / NormalLen, Normal.Z / NormalLen};
		int32 D = -1;
		Best = Eps;
		for (int32 I = 0; I < NumPoints; ++I)
		{
			const double H = std::abs(Dot(Normal, Sub(P(I), P(A))));
			if (H > Best)
			{
				Best = H;
				D = I;
			}
		}
		if (D < 0)
		{
			return 2;
		}
		OutSimplex[0] = A;
		OutSimplex[1] = B;
		OutSimplex[2] = C;
		OutSimplex[3] = D;
		return 3;
	}

	__attribute__((always_inline)) int32 NewFace(int32 A, int32 B, int32 C)
	{
		int32 Index;
		if (!FreeFaces.empty())
		{
			Index = FreeFaces.back();
			FreeFaces.pop_back();
		}
		else
		{
			if (NumFaces == int32(Faces.size()))
			{
				Faces.resize(std::max<size_t>(64, 2 * Faces.size()));
			}
			Index = NumFaces++;
		}
		// Every member but the neighbours (the caller links them) starts afresh, in a new slot or a reused one.
		FFace& Face = Faces[Index];
		Face.OutsideHead = -1;
		Face.Furthest = -1;
		Face.FurthestDist = 0.0;
		Face.VisitStamp = 0;
		Face.bVisible = false;
		Face.bAlive = true;
		Face.V[0] = A;
		Face.V[1] = B;
		Face.V[2] = C;
		Face.Generation = NextGeneration++;
		const FVec PA = P(A);
		const FVec AB = Sub(P(B), PA), AC = Sub(P(C), PA);
		const FVec Normal = Cross(AB, AC);
		const double Len = std::sqrt(Dot(Normal, Normal));
		Face.Normal = Len > 0.0 ? FVec{Normal.X / Len, Normal.Y / Len, Normal.Z / Len} : FVec{0.0, 0.0, 0.0};
		Face.Offset = Dot(Face.Normal, PA);
		// The normal's direction is off by about epsilon times |AB| |AC| / |AB x AC| (large for slivers), the distance
		// by that angle times the point's distance from A plus a few ulps of the coordinates; ErrorScale carries a
		// generous factor over both. A degenerate face gets an infinite bound and leaves every test to the predicate.
		Face.ErrorBound =
			Len > 0.0 ? ErrorScale * (1.0 + std::sqrt(Dot(AB, AB) * Dot(AC, AC)) / Len) : std::numeric_limits<double>::infinity();
		return Index;
	}

	void BuildTetrahedron(const int32 S[4])
	{
		NextOutside.assign(NumPoints, -1);
		PointStamp.assign(NumPoints, 0);
		int32 T[4];
		if (!IsAbove(S[0], S[1], S[2], S[3]))
		{
			// S3 lies below (S0, S1, S2): that face already points away from it.
			T[0] = NewFace(S[0], S[1], S[2]);
			T[1] = NewFace(S[0], S[3], S[1]);
			T[2] = NewFace(S[1], S[3], S[2]);
			T[3] = NewFace(S[2], S[3], S[0]);
		}
		else
		{
			T[0] = NewFace(S[0], S[2], S[1]);
			T[1] = NewFace(S[0], S[1], S[3]);
			T[2] = NewFace(S[1], S[2], S[3]);
			T[3] = NewFace(S[2], S[0], S[3]);
		}
		for (int32 I = 0; I < 4; ++I)
		{
			for (int32 E = 0; E < 3; ++E)
			{
				const int32 A = Faces[T[I]].V[E], B = Faces[T[I]].V[(E + 1) % 3];
				for (int32 J = 0; J < 4; ++J)
				{
					if (J != I && FindEdge(Faces[T[J]], B, A) >= 0)
					{
						Faces[T[I]].N[E] = T[J];
					}
				}
			}
		}
		Candidates.resize(size_t(NumPoints - 4));
		int32 Count = 0;
		for (int32 I = 0; I < NumPoints; ++I)
		{
			if (I != S[0] && I != S[1] && I != S[2] && I != S[3])
			{
				Candidates[size_t(Count++)] = I;
			}
		}
		NewFaces.assign(T, T + 4);
		AssignPoints(Candidates.data(), Count);
	}

	static int32 FindEdge(const FFace& Face, int32 A, int32 B)
	{
		for (int32 E = 0; E < 3; ++E)
		{
			if (Face.V[E] == A && Face.V[(E + 1) % 3] == B)
			{
				return E;
			}
		}
		return -1;
	}

	// Puts each point on the conflict list of the first new face it lies strictly outside of; points outside none are
	// inside or on the hull.
	__attribute__((always_inline)) void AssignPoints(const int32* Points, int32 Count)
	{
		for (int32 K = 0; K < Count; ++K)
		{
			const int32 I = Points[K];
			const FVec Point = P(I);
			for (int32 F : NewFaces)
			{
				FFace& Face = Faces[F];
				const double D = Dot(Face.Normal, Point) - Face.Offset;
				if (IsAbove(Face, I, D))
				{
					NextOutside[I] = Face.OutsideHead;
					Face.OutsideHead = I;
					ConsiderFurthest(Face, I, D);
					break;
				}
			}
		}
		for (int32 F : NewFaces)
		{
			const FFace& Face = Faces[F];
			if (Face.Furthest >= 0)
			{
				PushQueue({Face.FurthestDist, Face.Furthest, F, Face.Generation});
			}
		}
	}

	// Collects the faces visible from Eye and their boundary as one ordered loop (a depth-first walk that leaves each
	// face through its edges in order, starting after the edge it came in by). Returns false when the boundary is not a
	// single loop; with exact visibility on a convex hull that cannot happen, and the check only guards the invariant.
	bool FindHorizon(int32 StartFace, int32 Eye)
	{
		++Stamp;
		VisibleFaces.clear();
		Horizon.clear();
		std::vector<FWalkFrame>& Stack = Walk;
		Stack.clear();
		Faces[StartFace].VisitStamp = Stamp;
		Faces[StartFace].bVisible = true;
		VisibleFaces.push_back(StartFace);
		Stack.push_back({StartFace, 0, 0});
		while (!Stack.empty())
		{
			FWalkFrame& Frame = Stack.back();
			if (Frame.Step == 3)
			{
				Stack.pop_back();
				continue;
			}
			const int32 Turn = Frame.FirstEdge + Frame.Step++;
			const int32 E = Turn >= 3 ? Turn - 3 : Turn;
			const FFace& Face = Faces[Frame.Face];
			const int32 Neighbour = Face.N[E];
			FFace& Other = Faces[Neighbour];
			if (Other.VisitStamp == Stamp && Other.bVisible)
			{
				continue;
			}
			if (Other.VisitStamp != Stamp)
			{
				Other.VisitStamp = Stamp;
				Other.bVisible = IsAbove(Other, Eye, Distance(Other, Eye));
				if (Other.bVisible)
				{
					VisibleFaces.push_back(Neighbour);
					const int32 Back = FindEdge(Other, Face.V[(E + 1) % 3], Face.V[E]);
					Stack.push_back({Neighbour, (Back + 1) % 3, 0});
					continue;
				}
			}
			Horizon.push_back({Face.V[E], Face.V[(E + 1) % 3], Neighbour});
		}
		if (Horizon.size() < 3)
		{
			return false;
		}
		for (size_t K = 0; K + 1 < Horizon.size(); ++K)
		{
			if (Horizon[K].B != Horizon[K + 1].A)
			{
				return false;
			}
		}
		if (Horizon.back().B != Horizon.front().A)
		{
			return false;
		}
		return true;
	}

	void AddPoint(int32 FaceIndex, int32 Eye)
	{
		if (!FindHorizon(FaceIndex, Eye))
		{
			DropPoint(FaceIndex, Eye);
			return;
		}
		// Vertices of the visible region that are not on its boundary stop being hull vertices.
		++Stamp;
		for (const FHorizonEdge& Edge : Horizon)
		{
			PointStamp[Edge.A] = Stamp;
		}
		for (int32 F : VisibleFaces)
		{
			for (int32 V : Faces[F].V)
			{
				if (PointStamp[V] != Stamp)
				{
					PointStamp[V] = Stamp;
					--NumHullVertices;
				}
			}
		}
		++NumHullVertices;

		for (int32 F : VisibleFaces)
		{
			Faces[F].bAlive = false;
		}
		NewFaces.clear();
		for (const FHorizonEdge& Edge : Horizon)
		{
			const int32 F = NewFace(Edge.A, Edge.B, Eye);
			NewFaces.push_back(F);
			FFace& Outside = Faces[Edge.Outside];
			Outside.N[FindEdge(Outside, Edge.B, Edge.A)] = F;
			Faces[F].N[0] = Edge.Outside;
		}
		const int32 Count = int32(NewFaces.size());
		for (int32 K = 0; K < Count; ++K)
		{
			FFace& Face = Faces[NewFaces[K]];
			Face.N[1] = NewFaces[K + 1 < Count ? K + 1 : 0];
			Face.N[2] = NewFaces[K > 0 ? K - 1 : Count - 1];
		}

		std::vector<int32>& Orphans = OrphanScratch;
		Orphans.clear();
		for (int32 F : VisibleFaces)
		{
			for (int32 I = Faces[F].OutsideHead; I >= 0; I = NextOutside[I])
			{
				if (I != Eye)
				{
					Orphans.push_back(I);
				}
			}
		}
		// Conflict lists are built by prepending; restore ascending point order so the assignment never depends on
		// the history of the lists.
		std::sort(Orphans.begin(), Orphans.end());
		AssignPoints(Orphans.data(), int32(Orphans.size()));
		for (int32 F : VisibleFaces)
		{
			FreeFaces.push_back(F);
		}
	}

	// Gives up on a point whose visible region is not a disc (never expected, see FindHorizon), so that a broken
	// invariant costs a missing vertex rather than an open hull: the face takes its next farthest point.
	void DropPoint(int32 FaceIndex, int32 Eye)
	{
		FFace& Face = Faces[FaceIndex];
		int32* Link = &Face.OutsideHead;
		while (*Link >= 0 && *Link != Eye)
		{
			Link = &NextOutside[*Link];
		}
		if (*Link == Eye)
		{
			*Link = NextOutside[Eye];
		}
		Face.Furthest = -1;
		Face.FurthestDist = 0.0;
		for (int32 I = Face.OutsideHead; I >= 0; I = NextOutside[I])
		{
			ConsiderFurthest(Face, I, Distance(Face, I));
		}
		Face.Generation = NextGeneration++;
		if (Face.Furthest >= 0)
		{
			PushQueue({Face.FurthestDist, Face.Furthest, FaceIndex, Face.Generation});
		}
	}

	void PushQueue(const FQueueEntry& Entry)
	{
		Queue.push_back(Entry);
		std::push_heap(Queue.begin(), Queue.end(), std::less<FQueueEntry>());
	}
};

} // namespace

// Also built for processors with AVX, which picks that build where it can run: its three-operand instructions spare
// the register copies, and every operation rounds as before.
__attribute__((target_clones("avx", "default"))) int32 ComputeQuickHull3(const std::vector<double>& XYZ, int32 MaxHullVertices,
																		 std::vector<FIndex3i>& OutTriangles)
{
	thread_local FQuickHullStorage Storage;
	Storage.Clear();
	FQuickHull Hull(XYZ, Storage);
	return Hull.Run(MaxHullVertices, OutTriangles);
}

} // namespace UE::Geometry::HullPrivate
