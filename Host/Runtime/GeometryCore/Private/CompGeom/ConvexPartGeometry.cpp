#include "ConvexPartGeometry.h"

#include "CompGeom/ConvexHull3.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <vector>
#include <utility>

namespace UE::Geometry::ConvexPartGeometry
{

namespace
{

// Signed volume term of triangle (A, B, C) in the engine winding, six times the tetrahedron with the origin O.
double TetraVolume6(const FVector3d& O, const FVector3d& A, const FVector3d& B, const FVector3d& C)
{
	return Dot(A - O, Cross(C - O, B - O));
}

int32 FindRoot(TArray<int32>& Parent, int32 V)
{
	while (Parent[V] != V)
	{
		Parent[V] = Parent[Parent[V]];
		V = Parent[V];
	}
	return V;
}

// Twice the signed area of the 2D triangle.
double Orient2(const FVector2d& A, const FVector2d& B, const FVector2d& C)
{
	return (B.X - A.X) * (C.Y - A.Y) - (B.Y - A.Y) * (C.X - A.X);
}

// Closes the loop with a fan from a new vertex at Centre.
void AppendFan(FDynamicMesh3& Mesh, const TArray<int32>& Loop, const FVector3d& Centre)
{
	const int32 Hub = Mesh.AppendVertex(Centre);
	for (int32 I = 0; I < Loop.Num(); ++I)
	{
		AppendTriangleKeepingAll(Mesh, Loop[I], Loop[(I + 1) % Loop.Num()], Hub);
	}
}

// Triangulates the closed loop Loop (mesh vertex ids, in the order its cap must use its edges) in the plane projection
// Points; Sign is the sign of the loop's area there. A loop that is star-shaped about its centroid (every fan triangle
// turns the same way) gets the fan; any other is clipped ear by ear, the search for the next ear starting beside the
// last one, and what clipping cannot resolve (a loop that crosses itself) is closed with a fan.
void TriangulateLoop(FDynamicMesh3& Mesh, TArray<int32> Loop, TArray<FVector2d> Points, double Sign)
{
	const int32 N0 = Loop.Num();
	FVector2d Centroid2(0, 0);
	FVector3d Centroid(0, 0, 0);
	for (int32 I = 0; I < N0; ++I)
	{
		Centroid2 += Points[I];
		Centroid += Mesh.GetVertex(Loop[I]);
	}
	Centroid2 /= double(N0);
	Centroid /= double(N0);
	bool bStar = true;
	for (int32 I = 0; I < N0 && bStar; ++I)
	{
		bStar = Sign * Orient2(Points[I], Points[(I + 1) % N0], Centroid2) > 0.0;
	}
	if (bStar)
	{
		AppendFan(Mesh, Loop, Centroid);
		return;
	}
	int32 Cursor = 0;
	int32 Misses = 0;
	while (Loop.Num() > 3)
	{
		const int32 N = Loop.Num();
		if (Misses >= N)
		{
			FVector3d Sum(0, 0, 0);
			for (int32 V : Loop)
			{
				Sum += Mesh.GetVertex(V);
			}
			AppendFan(Mesh, Loop, Sum / double(N));
			return;
		}
		const int32 I = Cursor % N;
		const FVector2d& A = Points[(I + N - 1) % N];
		const FVector2d& B = Points[I];
		const FVector2d& C = Points[(I + 1) % N];
		bool bEar = Sign * Orient2(A, B, C) > 0.0;
		for (int32 K = 0; K < N && bEar; ++K)
		{
			if (K == I || K == (I + 1) % N || K == (I + N - 1) % N)
			{
				continue;
			}
			const FVector2d& P = Points[K];
			bEar = !(Sign * Orient2(A, B, P) >= 0.0 && Sign * Orient2(B, C, P) >= 0.0 && Sign * Orient2(C, A, P) >= 0.0);
		}
		if (!bEar)
		{
			Cursor = I + 1;
			++Misses;
			continue;
		}
		AppendTriangleKeepingAll(Mesh, Loop[(I + N - 1) % N], Loop[I], Loop[(I + 1) % N]);
		Loop.RemoveAt(I);
		Points.RemoveAt(I);
		Cursor = I == 0 ? 0 : I - 1;
		Misses = 0;
	}
	if (Loop.Num() == 3)
	{
		AppendTriangleKeepingAll(Mesh, Loop[0], Loop[1], Loop[2]);
	}
}

} // namespace

void CapPlaneLoops(FDynamicMesh3& Mesh, const FVector3d& Normal, double Constant)
{
	constexpr double OnPlane = 1e-9;
	auto InPlane = [&](int32 V) { return std::abs(Dot(Normal, Mesh.GetVertex(V)) - Constant) <= OnPlane; };
	// Cap edges run against the direction in which their one triangle uses them.
	std::map<int32, TArray<int32>> Next;
	for (int32 E : Mesh.EdgeIndicesItr())
	{
		if (!Mesh.IsBoundaryEdge(E))
		{
			continue;
		}
		const FIndex2i V = Mesh.GetEdgeV(E);
		if (!InPlane(V.A) || !InPlane(V.B))
		{
			continue;
		}
		const FIndex3i Tri = Mesh.GetTriangle(Mesh.GetEdgeT(E).A);
		const bool bForward = Tri[(Tri.IndexOf(V.A) + 1) % 3] == V.B;
		Next[bForward ? V.B : V.A].Add(bForward ? V.A : V.B);
	}
	// Project onto the two axes across the normal's largest component.
	const int32 Drop = std::abs(Normal.X) >= std::abs(Normal.Y) && std::abs(Normal.X) >= std::abs(Normal.Z)
						   ? 0
						   : (std::abs(Normal.Y) >= std::abs(Normal.Z) ? 1 : 2);
	const int32 U = (Drop + 1) % 3, W = (Drop + 2) % 3;
	for (auto& Start : Next)
	{
		while (Start.second.Num() > 0)
		{
			TArray<int32> Loop;
			int32 V = Start.first;
			while (true)
			{
				auto Found = Next.find(V);
				if (Found == Next.end() || Found->second.Num() == 0)
				{
					break;
				}
				Loop.Add(V);
				V = Found->second[0];
				Found->second.RemoveAt(0);
				if (V == Start.first)
				{
					break;
				}
			}
			if (Loop.Num() < 3 || V != Start.first)
			{
				continue;
			}
			TArray<FVector2d> Points;
			double Area = 0.0;
			for (int32 Id : Loop)
			{
				const FVector3d P = Mesh.GetVertex(Id);
				Points.Add(FVector2d(P[U], P[W]));
			}
			for (int32 I = 0; I < Points.Num(); ++I)
			{
				const FVector2d& A = Points[I];
				const FVector2d& B = Points[(I + 1) % Points.Num()];
				Area += A.X * B.Y - B.X * A.Y;
			}
			if (Area != 0.0)
			{
				TriangulateLoop(Mesh, Loop, Points, Area > 0.0 ? 1.0 : -1.0);
			}
		}
	}
}

void ComputeHull(FConvexDecomposition3::FConvexPart& Part)
{
	const FDynamicMesh3& Geo = Part.InternalGeo;
	TConvexHull3<double> Hull;
	if (Hull.Solve(
			Geo.MaxVertexID(), [&Geo](int32 V) { return Geo.GetVertex(V); }, [&Geo](int32 V) { return Geo.IsVertex(V); }))
	{
		SetHull(Part, Hull.MoveTriangles());
	}
	else
	{
		SetHull(Part, TArray<FIndex3i>());
	}
}

// Also built for processors with AVX, which picks that build where it can run: its three-operand instructions spare the
// register copies, and every operation rounds as before.
__attribute__((target_clones("avx", "default"))) void SetHull(FConvexDecomposition3::FConvexPart& Part,
															  TArray<FIndex3i>&& HullTriangles)
{
	const FDynamicMesh3& Geo = Part.InternalGeo;
	Part.HullTriangles = MoveTemp(HullTriangles);
	Part.HullPlanes.Reset();
	Part.HullVolume = 0.0;
	Part.HullThickness = 0.0;
	Part.Bounds = Geo.GetBounds();
	const FVector3d O = Part.Bounds.IsEmpty() ? FVector3d(0, 0, 0) : Part.Bounds.Center();
	double Volume6 = 0.0;
	Part.HullPlanes.SetNum(Part.HullTriangles.Num());
	for (int32 T = 0; T < Part.HullTriangles.Num(); ++T)
	{
		const FIndex3i& Tri = Part.HullTriangles[T];
		const FVector3d P0 = Geo.GetVertex(Tri.A), P1 = Geo.GetVertex(Tri.B), P2 = Geo.GetVertex(Tri.C);
		Volume6 += TetraVolume6(O, P0, P1, P2);
		const FVector3d N = Cross(P2 - P0, P1 - P0);
		const double Len = Length(N);
		Part.HullPlanes[T] = 0.5 * Len >= 1e-8 ? FPlane(N / Len, Dot(N / Len, P0)) : FPlane(0, 0, 0, 0);
	}
	Part.HullVolume = std::max(Volume6 / 6.0, 0.0);
	if (Part.HullTriangles.Num() > 0)
	{
		// Each hull vertex once: the deepest of the same values, whatever the order they are met in.
		std::vector<FVector3d> Corners;
		{
			std::vector<int32> Ids;
			Ids.reserve(size_t(3 * Part.HullTriangles.Num()));
			for (const FIndex3i& Tri : Part.HullTriangles)
			{
				Ids.insert(Ids.end(), {Tri.A, Tri.B, Tri.C});
			}
			std::sort(Ids.begin(), Ids.end());
			Ids.erase(std::unique(Ids.begin(), Ids.end()), Ids.end());
			Corners.reserve(Ids.size());
			for (const int32 Id : Ids)
			{
				Corners.push_back(Geo.GetVertex(Id));
			}
		}
		// Width across each face plane: how far the deepest hull vertex lies below it.
		double Thinnest = std::numeric_limits<double>::max();
		for (const FPlane& Plane : Part.HullPlanes)
		{
			if (Plane.X == 0.0 && Plane.Y == 0.0 && Plane.Z == 0.0)
			{
				continue;
			}
			// Deepest only grows, so once it reaches Thinnest this plane cannot make the hull any thinner.
			double Deepest = 0.0;
			for (size_t K = 0; K < Corners.size() && Deepest < Thinnest; ++K)
			{
				Deepest = std::max(Deepest, -Plane.PlaneDot(Corners[K]));
			}
			Thinnest = std::min(Thinnest, Deepest);
		}
		Part.HullThickness = Thinnest == std::numeric_limits<double>::max() ? 0.0 : Thinnest;
	}
	Part.HullError = std::max(Part.HullVolume - Part.GeoVolume, 0.0);
}

double ComputeGeometryVolume(const FDynamicMesh3& Mesh, bool& bOutUnreliable)
{
	const FAxisAlignedBox3d Bounds = Mesh.GetBounds();
	if (Bounds.IsEmpty())
	{
		bOutUnreliable = true;
		return 0.0;
	}
	const FVector3d O = Bounds.Center();
	double Volume6 = 0.0;
	for (int32 T : Mesh.TriangleIndicesItr())
	{
		FVector3d A, B, C;
		Mesh.GetTriVertices(T, A, B, C);
		Volume6 += TetraVolume6(O, A, B, C);
	}
	// Boundary edges as their one triangle uses them; the closing fan runs each the other way.
	TArray<FIndex2i> Boundary;
	FVector3d CentroidSum(0, 0, 0);
	int32 CentroidCount = 0;
	for (int32 E : Mesh.EdgeIndicesItr())
	{
		if (!Mesh.IsBoundaryEdge(E))
		{
			continue;
		}
		const FIndex2i V = Mesh.GetEdgeV(E);
		const FIndex3i Tri = Mesh.GetTriangle(Mesh.GetEdgeT(E).A);
		const int32 At = Tri.IndexOf(V.A);
		const bool bForward = Tri[(At + 1) % 3] == V.B;
		Boundary.Add(bForward ? V : FIndex2i(V.B, V.A));
		CentroidSum += Mesh.GetVertex(V.A) + Mesh.GetVertex(V.B);
		CentroidCount += 2;
	}
	if (CentroidCount > 0)
	{
		const FVector3d Fan = CentroidSum / double(CentroidCount);
		for (const FIndex2i& Edge : Boundary)
		{
			Volume6 += TetraVolume6(O, Mesh.GetVertex(Edge.B), Mesh.GetVertex(Edge.A), Fan);
		}
	}
	const double Volume = Volume6 / 6.0;
	bOutUnreliable = !(Volume > 0.0);
	return Volume;
}

TUniquePtr<FConvexDecomposition3::FConvexPart> MakePart(FDynamicMesh3&& Mesh)
{
	TUniquePtr<FConvexDecomposition3::FConvexPart> Part = MakeUnique<FConvexDecomposition3::FConvexPart>();
	Part->InternalGeo = MoveTemp(Mesh);
	Part->GeoVolume = ComputeGeometryVolume(Part->InternalGeo, Part->bGeometryVolumeUnreliable);
	ComputeHull(*Part);
	if (Part->GeoVolume > Part->HullVolume * (1.0 + 1e-6) + 1e-15)
	{
		Part->bGeometryVolumeUnreliable = true;
	}
	return Part;
}

void AppendTriangleKeepingAll(FDynamicMesh3& Mesh, int32 A, int32 B, int32 C)
{
	if (A == B || B == C || A == C)
	{
		return;
	}
	if (Mesh.AppendTriangle(A, B, C) >= 0)
	{
		return;
	}
	const int32 NA = Mesh.AppendVertex(Mesh.GetVertex(A));
	const int32 NB = Mesh.AppendVertex(Mesh.GetVertex(B));
	const int32 NC = Mesh.AppendVertex(Mesh.GetVertex(C));
	Mesh.AppendTriangle(NA, NB, NC);
}

void CutMesh(const FDynamicMesh3& Mesh, const FVector3d& Normal, double Constant, FDynamicMesh3& OutBelow,
			 FDynamicMesh3& OutAbove)
{
	constexpr double OnPlane = 1e-9;
	const int32 MaxV = Mesh.MaxVertexID();
	TArray<double> Side;
	Side.SetNumZeroed(MaxV);
	TArray<int32> BelowId, AboveId;
	BelowId.Init(-1, MaxV);
	AboveId.Init(-1, MaxV);
	for (int32 V = 0; V < MaxV; ++V)
	{
		if (Mesh.IsVertex(V))
		{
			const double S = Dot(Normal, Mesh.GetVertex(V)) - Constant;
			Side[V] = std::abs(S) <= OnPlane ? 0.0 : S;
		}
	}
	auto Below = [&](int32 V)
	{
		if (BelowId[V] < 0)
		{
			BelowId[V] = OutBelow.AppendVertex(Mesh.GetVertex(V));
		}
		return BelowId[V];
	};
	auto Above = [&](int32 V)
	{
		if (AboveId[V] < 0)
		{
			AboveId[V] = OutAbove.AppendVertex(Mesh.GetVertex(V));
		}
		return AboveId[V];
	};
	// Crossing points per edge (lower vertex id first, so both triangles of the edge compute the same point).
	std::map<std::pair<int32, int32>, std::pair<int32, int32>> Crossings;
	auto Crossing = [&](int32 U, int32 V)
	{
		const std::pair<int32, int32> Key(std::min(U, V), std::max(U, V));
		const auto Found = Crossings.find(Key);
		if (Found != Crossings.end())
		{
			return Found->second;
		}
		const FVector3d P0 = Mesh.GetVertex(Key.first), P1 = Mesh.GetVertex(Key.second);
		const double S0 = Side[Key.first], S1 = Side[Key.second];
		const FVector3d P = P0 + (P1 - P0) * (S0 / (S0 - S1));
		const std::pair<int32, int32> Ids(OutBelow.AppendVertex(P), OutAbove.AppendVertex(P));
		Crossings.emplace(Key, Ids);
		return Ids;
	};
	for (int32 T : Mesh.TriangleIndicesItr())
	{
		const FIndex3i Tri = Mesh.GetTriangle(T);
		const double S[3] = {Side[Tri.A], Side[Tri.B], Side[Tri.C]};
		const bool bAnyBelow = S[0] < 0 || S[1] < 0 || S[2] < 0;
		const bool bAnyAbove = S[0] > 0 || S[1] > 0 || S[2] > 0;
		if (!bAnyBelow && !bAnyAbove)
		{
			// In the plane: it bounds the side its outward normal points away from.
			const bool bFacesUp = Dot(Mesh.GetTriNormal(T), Normal) > 0.0;
			FDynamicMesh3& Out = bFacesUp ? OutBelow : OutAbove;
			TArray<int32>& Ids = bFacesUp ? BelowId : AboveId;
			auto Id = [&](int32 V) { return Ids[V] >= 0 ? Ids[V] : (Ids[V] = Out.AppendVertex(Mesh.GetVertex(V))); };
			AppendTriangleKeepingAll(Out, Id(Tri.A), Id(Tri.B), Id(Tri.C));
			continue;
		}
		if (!bAnyAbove)
		{
			AppendTriangleKeepingAll(OutBelow, Below(Tri.A), Below(Tri.B), Below(Tri.C));
			continue;
		}
		if (!bAnyBelow)
		{
			AppendTriangleKeepingAll(OutAbove, Above(Tri.A), Above(Tri.B), Above(Tri.C));
			continue;
		}
		// Clip the corner loop against each side (Sutherland-Hodgman); each side gets a triangle or a quad.
		int32 BelowLoop[4], AboveLoop[4];
		int32 NumBelow = 0, NumAbove = 0;
		for (int32 K = 0; K < 3; ++K)
		{
			const int32 U = Tri[K], V = Tri[(K + 1) % 3];
			const double SU = S[K], SV = S[(K + 1) % 3];
			if (SU <= 0)
			{
				BelowLoop[NumBelow++] = Below(U);
			}
			if (SU >= 0)
			{
				AboveLoop[NumAbove++] = Above(U);
			}
			if ((SU < 0 && SV > 0) || (SU > 0 && SV < 0))
			{
				const std::pair<int32, int32> Ids = Crossing(U, V);
				BelowLoop[NumBelow++] = Ids.first;
				AboveLoop[NumAbove++] = Ids.second;
			}
		}
		for (int32 K = 1; K + 1 < NumBelow; ++K)
		{
			AppendTriangleKeepingAll(OutBelow, BelowLoop[0], BelowLoop[K], BelowLoop[K + 1]);
		}
		for (int32 K = 1; K + 1 < NumAbove; ++K)
		{
			AppendTriangleKeepingAll(OutAbove, AboveLoop[0], AboveLoop[K], AboveLoop[K + 1]);
		}
	}
}

TArray<FDynamicMesh3> SplitConnectedPieces(const FDynamicMesh3& Mesh)
{
	const int32 MaxV = Mesh.MaxVertexID();
	TArray<int32> Parent;
	Parent.SetNum(MaxV);
	std::iota(Parent.GetData(), Parent.GetData() + MaxV, 0);
	const TArray<int32> Triangles = Mesh.TriangleIndicesItr();
	for (int32 T : Triangles)
	{
		const FIndex3i Tri = Mesh.GetTriangle(T);
		const int32 RA = FindRoot(Parent, Tri.A), RB = FindRoot(Parent, Tri.B), RC = FindRoot(Parent, Tri.C);
		Parent[RB] = RA;
		Parent[RC] = RA;
	}
	// Pieces in order of their first triangle.
	TArray<int32> PieceOfRoot;
	PieceOfRoot.Init(-1, MaxV);
	TArray<TArray<int32>> PieceTriangles;
	for (int32 T : Triangles)
	{
		const int32 Root = FindRoot(Parent, Mesh.GetTriangle(T).A);
		if (PieceOfRoot[Root] < 0)
		{
			PieceOfRoot[Root] = PieceTriangles.Num();
			PieceTriangles.AddDefaulted();
		}
		PieceTriangles[PieceOfRoot[Root]].Add(T);
	}
	// Cavity walls join the first outward piece around them.
	const int32 NumPieces = PieceTriangles.Num();
	TArray<double> Volume;
	TArray<FAxisAlignedBox3d> Bounds;
	Volume.SetNumZeroed(NumPieces);
	Bounds.SetNum(NumPieces);
	for (int32 P = 0; P < NumPieces; ++P)
	{
		const FVector3d Origin = Mesh.GetVertex(Mesh.GetTriangle(PieceTriangles[P][0]).A);
		for (int32 T : PieceTriangles[P])
		{
			FVector3d A, B, C;
			Mesh.GetTriVertices(T, A, B, C);
			Volume[P] += TetraVolume6(Origin, A, B, C);
			Bounds[P].Contain(A);
			Bounds[P].Contain(B);
			Bounds[P].Contain(C);
		}
	}
	TArray<int32> Owner;
	Owner.SetNum(NumPieces);
	for (int32 P = 0; P < NumPieces; ++P)
	{
		Owner[P] = P;
		if (Volume[P] >= 0.0)
		{
			continue;
		}
		for (int32 Q = 0; Q < NumPieces; ++Q)
		{
			if (Q != P && Volume[Q] > 0.0 && Bounds[Q].Contains(Bounds[P].Min) && Bounds[Q].Contains(Bounds[P].Max))
			{
				Owner[P] = Q;
				break;
			}
		}
	}
	TArray<FDynamicMesh3> Pieces;
	TArray<int32> OutputOf;
	OutputOf.Init(-1, NumPieces);
	TArray<int32> NewId;
	NewId.Init(-1, MaxV);
	for (int32 P = 0; P < NumPieces; ++P)
	{
		if (Owner[P] == P)
		{
			OutputOf[P] = Pieces.Num();
			Pieces.AddDefaulted();
		}
	}
	for (int32 P = 0; P < NumPieces; ++P)
	{
		FDynamicMesh3& Out = Pieces[OutputOf[Owner[P]]];
		for (int32 T : PieceTriangles[P])
		{
			FIndex3i Tri = Mesh.GetTriangle(T);
			for (int32 K = 0; K < 3; ++K)
			{
				if (NewId[Tri[K]] < 0)
				{
					NewId[Tri[K]] = Out.AppendVertex(Mesh.GetVertex(Tri[K]));
				}
				Tri[K] = NewId[Tri[K]];
			}
			AppendTriangleKeepingAll(Out, Tri.A, Tri.B, Tri.C);
		}
	}
	return Pieces;
}

} // namespace UE::Geometry::ConvexPartGeometry
