// Bounding-volume hierarchy over the triangles of a mesh: nearest triangle to a point and nearest ray hit.
#pragma once

#include "BoxTypes.h"
#include "Containers/Array.h"
#include "IndexTypes.h"
#include "RayTypes.h"
#include "Spatial/SpatialInterfaces.h"

#include <algorithm>
#include <cmath>
#include <concepts>

namespace UE::Geometry
{

// What TMeshAABBTree3 and TFastWindingTree read from a mesh: FDynamicMesh3 and any light adapter with these members
// work. GetChangeStamp is optional; without it the tree cannot notice a modified mesh.
template <typename MeshType>
concept CTriangleMeshQueryable = requires(const MeshType& Mesh, int32 Id, FVector3d& V)
{
	{
		Mesh.MaxTriangleID()
		} -> std::convertible_to<int32>;
	{
		Mesh.IsTriangle(Id)
		} -> std::convertible_to<bool>;
	Mesh.GetTriVertices(Id, V, V, V);
};

// The tree keeps a pointer to the mesh, which must outlive it and must not change between Build and the queries
// (unless a query allows it explicitly). Queries are const and may run on several threads at once. Ties between
// equally near triangles go to the lower triangle id, so every answer equals that of a brute-force scan.
template <typename MeshType> class TMeshAABBTree3
{
public:
	static_assert(CTriangleMeshQueryable<MeshType>);

	// A node's box covers its triangles; an inner node has two children, a leaf (Child0 == -1) lists Count triangles
	// from First in GetLeafTriangles().
	struct FNode
	{
		FAxisAlignedBox3d Box;
		int32 Child0 = -1;
		int32 Child1 = -1;
		int32 First = 0;
		int32 Count = 0;
	};

	TMeshAABBTree3() = default;
	explicit TMeshAABBTree3(const MeshType* InMesh, bool bAutoBuild = true) { SetMesh(InMesh, bAutoBuild); }

	void SetMesh(const MeshType* InMesh, bool bAutoBuild = true)
	{
		Mesh = InMesh;
		Nodes.Reset();
		LeafTriangles.Reset();
		if (bAutoBuild)
		{
			Build();
		}
	}
	const MeshType* GetMesh() const { return Mesh; }

	void Build()
	{
		check(Mesh);
		Nodes.Reset();
		LeafTriangles.Reset();
		TArray<FAxisAlignedBox3d> Boxes;
		TArray<FVector3d> Centroids;
		const int32 MaxID = Mesh->MaxTriangleID();
		Boxes.SetNum(MaxID);
		Centroids.SetNum(MaxID);
		for (int32 T = 0; T < MaxID; ++T)
		{
			if (Mesh->IsTriangle(T))
			{
				FVector3d A, B, C;
				Mesh->GetTriVertices(T, A, B, C);
				Boxes[T].Contain(A);
				Boxes[T].Contain(B);
				Boxes[T].Contain(C);
				Centroids[T] = (A + B + C) * (1.0 / 3.0);
				LeafTriangles.Add(T);
			}
		}
		BuiltStamp = ReadStamp();
		if (LeafTriangles.Num() > 0)
		{
			BuildNode(0, LeafTriangles.Num(), Boxes, Centroids);
		}
	}

	// False when the mesh changed since Build (always true for meshes without a change stamp).
	bool IsValid(bool bAllowUnsafeModifiedMeshQueries) const
	{
		return Mesh && (bAllowUnsafeModifiedMeshQueries || ReadStamp() == BuiltStamp);
	}

	FAxisAlignedBox3d GetBoundingBox() const { return Nodes.Num() > 0 ? Nodes[0].Box : FAxisAlignedBox3d::Empty(); }

	// Triangle nearest to P within Options.MaxDistance, or InvalidID; NearestDistSqr receives its squared distance.
	int32 FindNearestTriangle(const FVector3d& P, double& NearestDistSqr,
							  const IMeshSpatial::FQueryOptions& Options = IMeshSpatial::FQueryOptions()) const
	{
		NearestDistSqr = std::numeric_limits<double>::max();
		if (Nodes.Num() == 0 || !IsValid(Options.bAllowUnsafeModifiedMeshQueries))
		{
			return IndexConstants::InvalidID;
		}
		const double Max = Options.MaxDistance;
		double Bound = Max < std::sqrt(std::numeric_limits<double>::max()) ? Max * Max : std::numeric_limits<double>::max();
		int32 Best = IndexConstants::InvalidID;
		int32 Stack[128];
		int32 Top = 0;
		Stack[Top++] = 0;
		while (Top > 0)
		{
			const FNode& Node = Nodes[Stack[--Top]];
			if (Node.Box.DistanceSquared(P) > Bound)
			{
				continue;
			}
			if (Node.Child0 < 0)
			{
				for (int32 K = Node.First; K < Node.First + Node.Count; ++K)
				{
					const int32 T = LeafTriangles[K];
					if (Options.TriangleFilterF && !Options.TriangleFilterF(T))
					{
						continue;
					}
					FVector3d A, B, C;
					Mesh->GetTriVertices(T, A, B, C);
					const double D2 = DistanceSquared(P, ClosestPointOnTriangle(P, A, B, C));
					if (D2 < Bound || (D2 == Bound && (Best == IndexConstants::InvalidID || T < Best)))
					{
						Bound = D2;
						Best = T;
					}
				}
				continue;
			}
			// Nearer child last, so it is searched first.
			const double D0 = Nodes[Node.Child0].Box.DistanceSquared(P), D1 = Nodes[Node.Child1].Box.DistanceSquared(P);
			Stack[Top++] = D0 <= D1 ? Node.Child1 : Node.Child0;
			Stack[Top++] = D0 <= D1 ? Node.Child0 : Node.Child1;
		}
		if (Best != IndexConstants::InvalidID)
		{
			NearestDistSqr = Bound;
		}
		return Best;
	}

	// First triangle the ray hits (either face) within Options.MaxDistance, or InvalidID.
	int32 FindNearestHitTriangle(const FRay3d& Ray,
								 const IMeshSpatial::FQueryOptions& Options = IMeshSpatial::FQueryOptions()) const
	{
		double T;
		int32 Hit;
		FVector3d Bary;
		return FindNearestHitTriangle(Ray, T, Hit, Bary, Options) ? Hit : IndexConstants::InvalidID;
	}
	bool FindNearestHitTriangle(const FRay3d& Ray, double& NearestT, int32& TID,
								const IMeshSpatial::FQueryOptions& Options = IMeshSpatial::FQueryOptions()) const
	{
		FVector3d Bary;
		return FindNearestHitTriangle(Ray, NearestT, TID, Bary, Options);
	}
	// Also gives the barycentric coordinates of the hit point on the triangle's corners.
	bool FindNearestHitTriangle(const FRay3d& Ray, double& NearestT, int32& TID, FVector3d& BaryCoords,
								const IMeshSpatial::FQueryOptions& Options = IMeshSpatial::FQueryOptions()) const
	{
		NearestT = std::numeric_limits<double>::max();
		TID = IndexConstants::InvalidID;
		if (Nodes.Num() == 0 || !IsValid(Options.bAllowUnsafeModifiedMeshQueries))
		{
			return false;
		}
		double Bound = Options.MaxDistance;
		const FVector3d InvDir(1.0 / Ray.Direction.X, 1.0 / Ray.Direction.Y, 1.0 / Ray.Direction.Z);
		int32 Stack[128];
		int32 Top = 0;
		Stack[Top++] = 0;
		while (Top > 0)
		{
			const FNode& Node = Nodes[Stack[--Top]];
			if (!RayHitsBox(Ray, InvDir, Node.Box, Bound))
			{
				continue;
			}
			if (Node.Child0 >= 0)
			{
				Stack[Top++] = Node.Child1;
				Stack[Top++] = Node.Child0;
				continue;
			}
			for (int32 K = Node.First; K < Node.First + Node.Count; ++K)
			{
				const int32 T = LeafTriangles[K];
				if (Options.TriangleFilterF && !Options.TriangleFilterF(T))
				{
					continue;
				}
				FVector3d A, B, C;
				Mesh->GetTriVertices(T, A, B, C);
				double HitT;
				FVector3d Bary;
				if (IntersectRayTriangle(Ray, A, B, C, HitT, Bary) &&
					(HitT < Bound || (HitT == Bound && (TID == IndexConstants::InvalidID || T < TID))))
				{
					Bound = HitT;
					TID = T;
					BaryCoords = Bary;
				}
			}
		}
		if (TID == IndexConstants::InvalidID)
		{
			return false;
		}
		NearestT = Bound;
		return true;
	}

	const TArray<FNode>& GetNodes() const { return Nodes; }
	const TArray<int32>& GetLeafTriangles() const { return LeafTriangles; }

	// Closest point of triangle (A, B, C) to P (Ericson, Real-Time Collision Detection, 5.1.5).
	static FVector3d ClosestPointOnTriangle(const FVector3d& P, const FVector3d& A, const FVector3d& B, const FVector3d& C)
	{
		const FVector3d AB = B - A, AC = C - A, AP = P - A;
		const double D1 = Dot(AB, AP), D2 = Dot(AC, AP);
		if (D1 <= 0.0 && D2 <= 0.0)
		{
			return A;
		}
		const FVector3d BP = P - B;
		const double D3 = Dot(AB, BP), D4 = Dot(AC, BP);
		if (D3 >= 0.0 && D4 <= D3)
		{
			return B;
		}
		const double VC = D1 * D4 - D3 * D2;
		if (VC <= 0.0 && D1 >= 0.0 && D3 <= 0.0)
		{
			return A + AB * (D1 / (D1 - D3));
		}
		const FVector3d CP = P - C;
		const double D5 = Dot(AB, CP), D6 = Dot(AC, CP);
		if (D6 >= 0.0 && D5 <= D6)
		{
			return C;
		}
		const double VB = D5 * D2 - D1 * D6;
		if (VB <= 0.0 && D2 >= 0.0 && D6 <= 0.0)
		{
			return A + AC * (D2 / (D2 - D6));
		}
		const double VA = D3 * D6 - D5 * D4;
		if (VA <= 0.0 && (D4 - D3) >= 0.0 && (D5 - D6) >= 0.0)
		{
			return B + (C - B) * ((D4 - D3) / ((D4 - D3) + (D5 - D6)));
		}
		const double Denom = VA + VB + VC;
		if (!(Denom > 0.0))
		{
			// Degenerate triangle: the nearest of its edges' closest points.
			FVector3d Best = A;
			for (const auto& [S0, S1] : {std::pair(A, B), std::pair(B, C), std::pair(C, A)})
			{
				const FVector3d D = S1 - S0;
				const double L2 = SquaredLength(D);
				const double T = L2 > 0.0 ? std::clamp(Dot(P - S0, D) / L2, 0.0, 1.0) : 0.0;
				const FVector3d Q = S0 + D * T;
				if (DistanceSquared(P, Q) < DistanceSquared(P, Best))
				{
					Best = Q;
				}
			}
			return Best;
		}
		return A + AB * (VB / Denom) + AC * (VC / Denom);
	}

	// Möller–Trumbore; both faces count, t >= 0.
	static bool IntersectRayTriangle(const FRay3d& Ray, const FVector3d& A, const FVector3d& B, const FVector3d& C, double& OutT,
									 FVector3d& OutBary)
	{
		const FVector3d E1 = B - A, E2 = C - A;
		const FVector3d PV = Cross(Ray.Direction, E2);
		const double Det = Dot(E1, PV);
		if (Det == 0.0 || !std::isfinite(Det))
		{
			return false;
		}
		const double InvDet = 1.0 / Det;
		const FVector3d TV = Ray.Origin - A;
		const double U = Dot(TV, PV) * InvDet;
		if (U < 0.0 || U > 1.0)
		{
			return false;
		}
		const FVector3d QV = Cross(TV, E1);
		const double V = Dot(Ray.Direction, QV) * InvDet;
		if (V < 0.0 || U + V > 1.0)
		{
			return false;
		}
		OutT = Dot(E2, QV) * InvDet;
		OutBary = FVector3d(1.0 - U - V, U, V);
		return OutT >= 0.0;
	}

private:
	static constexpr int32 LeafSize = 8;

	const MeshType* Mesh = nullptr;
	TArray<FNode> Nodes;
	TArray<int32> LeafTriangles;
	uint64 BuiltStamp = 0;

	uint64 ReadStamp() const
	{
		if constexpr (requires(const MeshType& M) { M.GetChangeStamp(); })
		{
			return uint64(Mesh->GetChangeStamp());
		}
		return 0;
	}

	// Median split along the widest axis of the triangle centroids; ties ordered by triangle id, so the tree is the
	// same on every run. Depth stays below 64 because every split halves the range. A leaf's box holds its triangles'
	// boxes, an inner node's the boxes of its two children (the same box, by one pass over the triangles less).
	int32 BuildNode(int32 First, int32 Count, const TArray<FAxisAlignedBox3d>& Boxes, const TArray<FVector3d>& Centroids)
	{
		const int32 Index = Nodes.AddDefaulted();
		if (Count <= LeafSize)
		{
			FAxisAlignedBox3d Box;
			for (int32 K = First; K < First + Count; ++K)
			{
				Box.Contain(Boxes[LeafTriangles[K]]);
			}
			Nodes[Index].Box = Box;
			Nodes[Index].First = First;
			Nodes[Index].Count = Count;
			return Index;
		}
		FAxisAlignedBox3d CentroidBox;
		for (int32 K = First; K < First + Count; ++K)
		{
			CentroidBox.Contain(Centroids[LeafTriangles[K]]);
		}
		const double Size[3] = {CentroidBox.Width(), CentroidBox.Height(), CentroidBox.Depth()};
		const int32 Axis = Size[0] >= Size[1] && Size[0] >= Size[2] ? 0 : (Size[1] >= Size[2] ? 1 : 2);
		int32* Begin = LeafTriangles.GetData() + First;
		const int32 Half = Count / 2;
		std::nth_element(Begin, Begin + Half, Begin + Count,
						 [&Centroids, Axis](int32 L, int32 R)
						 {
							 const double CL = Centroids[L][Axis], CR = Centroids[R][Axis];
							 return CL < CR || (CL == CR && L < R);
						 });
		const int32 Child0 = BuildNode(First, Half, Boxes, Centroids);
		const int32 Child1 = BuildNode(First + Half, Count - Half, Boxes, Centroids);
		FAxisAlignedBox3d Box = Nodes[Child0].Box;
		Box.Contain(Nodes[Child1].Box);
		Nodes[Index].Box = Box;
		Nodes[Index].Child0 = Child0;
		Nodes[Index].Child1 = Child1;
		return Index;
	}

	// Slab test; the box must be entered at a t not beyond MaxT.
	static bool RayHitsBox(const FRay3d& Ray, const FVector3d& InvDir, const FAxisAlignedBox3d& Box, double MaxT)
	{
		double T0 = 0.0, T1 = MaxT;
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			const double O = Ray.Origin[Axis], Inv = InvDir[Axis];
			double Near = (Box.Min[Axis] - O) * Inv, Far = (Box.Max[Axis] - O) * Inv;
			if (std::isnan(Near) || std::isnan(Far))
			{
				// Direction component zero with the origin on a slab plane: inside that slab.
				if (O < Box.Min[Axis] || O > Box.Max[Axis])
				{
					return false;
				}
				continue;
			}
			if (Near > Far)
			{
				std::swap(Near, Far);
			}
			T0 = std::max(T0, Near);
			T1 = std::min(T1, Far);
			if (T0 > T1)
			{
				return false;
			}
		}
		return true;
	}
};

} // namespace UE::Geometry
