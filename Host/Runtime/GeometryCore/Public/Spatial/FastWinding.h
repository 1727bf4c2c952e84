// Fast generalized winding number of a triangle mesh (Barill, Dickson, Schmidt, Levin, Jacobson 2018).
#pragma once

#include "Async/ParallelFor.h"
#include "Spatial/MeshAABBTree3.h"

#include <cmath>

namespace UE::Geometry
{

// Winding number of the tree's mesh at a point: the signed solid angle of its triangles over 4 pi. Sign: a closed mesh
// whose triangles have (P1 - P0) x (P2 - P0) pointing into the enclosed region (the engine's winding, front faces
// (P2 - P0) x (P1 - P0) outward) gives 1 inside and 0 outside; the opposite orientation gives -1 inside. Open meshes give
// values in between. A cluster of triangles farther than FWNBeta times its radius is replaced by the Taylor expansion of
// the kernel about its area-weighted centre (order 0: dipole; 1: adds the first moments; 2: adds the second moments of
// the triangles, as Barill et al. do); near triangles are summed exactly.
// The tree must outlive this object; Build copies what queries read from the mesh (the leaves' corners), so queries see a
// change of the mesh after the next Build. Queries are const and thread-safe.
template <typename MeshType> class TFastWindingTree
{
public:
	// Expansion order of far clusters. [Limit: 0..2]
	int32 FWNApproximationOrder = 2;
	// A cluster is expanded once the point is this many cluster radii from its centre. [Limit: > 1]
	double FWNBeta = 2.0;

	explicit TFastWindingTree(TMeshAABBTree3<MeshType>* InTree, bool bAutoBuild = true) : Tree(InTree)
	{
		check(Tree);
		if (bAutoBuild)
		{
			Build();
		}
	}

	const TMeshAABBTree3<MeshType>* GetTree() const { return Tree; }

	// (Re)computes the cluster expansions from the tree as it is now.
	void Build(bool bAlwaysBuildRegardlessOfTimestamp = true)
	{
		(void)bAlwaysBuildRegardlessOfTimestamp;
		const auto& Nodes = Tree->GetNodes();
		Clusters.SetNum(Nodes.Num());
		// Every cluster sums over its own triangles only, so the clusters are built side by side, each exactly as
		// alone.
		ParallelFor(
			TEXT("FastWindingClusters"), Nodes.Num(), 64, [this](int32 Index) { BuildCluster(Index); },
			EParallelForFlags::Unbalanced);
		Walk.SetNum(Nodes.Num());
		for (int32 Index = 0; Index < Nodes.Num(); ++Index)
		{
			const auto& Node = Nodes[Index];
			FWalkNode& Entry = Walk[Index];
			Entry.Center = Clusters[Index].Center;
			Entry.Radius = Clusters[Index].Radius;
			Entry.Child0 = Node.Child0;
			Entry.Child1 = Node.Child1;
			Entry.First = Node.First;
			Entry.Count = Node.Count;
		}
		const TArray<int32>& Triangles = Tree->GetLeafTriangles();
		LeafCorners.SetNum(3 * Triangles.Num());
		for (int32 K = 0; K < Triangles.Num(); ++K)
		{
			Tree->GetMesh()->GetTriVertices(Triangles[K], LeafCorners[3 * K], LeafCorners[3 * K + 1], LeafCorners[3 * K + 2]);
		}
	}

	double FastWindingNumber(const FVector3d& P) const
	{
		if (Clusters.Num() == 0)
		{
			return 0.0;
		}
		double Sum = 0.0;
		int32 Stack[128];
		int32 Top = 0;
		Stack[Top++] = 0;
		const double Beta2 = FWNBeta * FWNBeta;
		const FWalkNode* const WalkNodes = Walk.GetData();
		const FVector3d* const Corners = LeafCorners.GetData();
		while (Top > 0)
		{
			const int32 Index = Stack[--Top];
			const FWalkNode& Node = WalkNodes[Index];
			const FVector3d D = Node.Center - P;
			const double R2 = SquaredLength(D);
			if (R2 > Beta2 * Node.Radius * Node.Radius)
			{
				Sum += Expand(Clusters[Index], D, R2);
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
				const FVector3d* const Corner = Corners + 3 * K;
				Sum += SolidAngle(Corner[0] - P, Corner[2] - P, Corner[1] - P);
			}
		}
		return Sum * (1.0 / (4.0 * 3.141592653589793));
	}

	bool IsInside(const FVector3d& P, double WindingIsoThreshold = 0.5) const
	{
		return FastWindingNumber(P) > WindingIsoThreshold;
	}

private:
	struct FCluster
	{
		FVector3d Center = FVector3d(0, 0, 0);
		double Radius = 0.0;
		// Sum of the triangles' front-face area vectors (P2 - P0) x (P1 - P0) / 2.
		FVector3d Dipole = FVector3d(0, 0, 0);
		// First moments: Sum over triangles of (centroid - Center)_j * AreaVector_i, stored as Second[j][i].
		double Second[3][3] = {};
		// Second moments: Sum over triangles of E[(x - Center)_j (x - Center)_k] * AreaVector_i, as Third[j][k][i].
		double Third[3][3][3] = {};
	};

	// What the walk of a query reads at every node it reaches, packed apart from the expansions it reads only where
	// it stops: the cluster's centre and radius and the tree node's children and leaf range.
	struct FWalkNode
	{
		FVector3d Center = FVector3d(0, 0, 0);
		double Radius = 0.0;
		int32 Child0 = -1;
		int32 Child1 = -1;
		int32 First = 0;
		int32 Count = 0;
	};

	TMeshAABBTree3<MeshType>* Tree;
	TArray<FCluster> Clusters;
	TArray<FWalkNode> Walk;
	// The corners of the leaves' triangles in leaf order, three per triangle as the mesh gives them.
	TArray<FVector3d> LeafCorners;

	// Area-weighted centre and radius from the triangles themselves, so a cluster's radius bounds every triangle point.
	void BuildCluster(int32 Index)
	{
		const int32 First = FirstTriangle(Index), Last = LastTriangle(Index);
		const TArray<int32>& Triangles = Tree->GetLeafTriangles();
		FCluster& Cluster = Clusters[Index];
		Cluster = FCluster();
		double AreaSum = 0.0;
		FVector3d Weighted(0, 0, 0), Plain(0, 0, 0);
		for (int32 K = First; K < Last; ++K)
		{
			FVector3d A, B, C;
			Tree->GetMesh()->GetTriVertices(Triangles[K], A, B, C);
			const FVector3d Centroid = (A + B + C) * (1.0 / 3.0);
			const double Area = 0.5 * Length(Cross(B - A, C - A));
			AreaSum += Area;
			Weighted += Centroid * Area;
			Plain += Centroid;
		}
		Cluster.Center = AreaSum > 0.0 ? Weighted / AreaSum : Plain / double(std::max(Last - First, 1));
		for (int32 K = First; K < Last; ++K)
		{
			FVector3d A, B, C;
			Tree->GetMesh()->GetTriVertices(Triangles[K], A, B, C);
			const FVector3d AreaVector = Cross(C - A, B - A) * 0.5;
			const FVector3d Offset = (A + B + C) * (1.0 / 3.0) - Cluster.Center;
			Cluster.Dipole += AreaVector;
			// Mean of (x - Center)(x - Center)^T over the triangle: (sum of e e^T over its corners + g g^T) / 12 with
			// e = corner - Center and g the sum of the e.
			const FVector3d EA = A - Cluster.Center, EB = B - Cluster.Center, EC = C - Cluster.Center;
			const FVector3d G = EA + EB + EC;
			for (int32 J = 0; J < 3; ++J)
			{
				for (int32 I = 0; I < 3; ++I)
				{
					Cluster.Second[J][I] += Offset[J] * AreaVector[I];
				}
				for (int32 K = 0; K < 3; ++K)
				{
					const double Moment = (EA[J] * EA[K] + EB[J] * EB[K] + EC[J] * EC[K] + G[J] * G[K]) * (1.0 / 12.0);
					for (int32 I = 0; I < 3; ++I)
					{
						Cluster.Third[J][K][I] += Moment * AreaVector[I];
					}
				}
			}
			for (const FVector3d& V : {A, B, C})
			{
				Cluster.Radius = std::max(Cluster.Radius, Distance(V, Cluster.Center));
			}
		}
	}

	// Leaves are stored in tree order, so a node's triangles are one range: from its leftmost to its rightmost leaf.
	int32 FirstTriangle(int32 Index) const
	{
		const auto& Nodes = Tree->GetNodes();
		while (Nodes[Index].Child0 >= 0)
		{
			Index = Nodes[Index].Child0;
		}
		return Nodes[Index].First;
	}
	int32 LastTriangle(int32 Index) const
	{
		const auto& Nodes = Tree->GetNodes();
		while (Nodes[Index].Child0 >= 0)
		{
			Index = Nodes[Index].Child1;
		}
		return Nodes[Index].First + Nodes[Index].Count;
	}

	// Taylor expansion of the kernel (x - P) / |x - P|^3 about the centre, D = Center - P; the 4 pi is applied by the
	// caller.
	double Expand(const FCluster& Cluster, const FVector3d& D, double R2) const
	{
		const double R = std::sqrt(R2);
		const double InvR3 = 1.0 / (R2 * R);
		double Value = Dot(D, Cluster.Dipole) * InvR3;
		if (FWNApproximationOrder >= 1)
		{
			const double Trace = Cluster.Second[0][0] + Cluster.Second[1][1] + Cluster.Second[2][2];
			double DMD = 0.0;
			for (int32 J = 0; J < 3; ++J)
			{
				for (int32 I = 0; I < 3; ++I)
				{
					DMD += D[J] * Cluster.Second[J][I] * D[I];
				}
			}
			Value += Trace * InvR3 - 3.0 * DMD * InvR3 / R2;
		}
		if (FWNApproximationOrder >= 2)
		{
			// Half the third derivative of the kernel, -3 (d_ij D_k + d_ik D_j + d_jk D_i) / r^5 + 15 D_i D_j D_k / r^7,
			// contracted with the second moments.
			double Mixed = 0.0, Cubic = 0.0;
			for (int32 I = 0; I < 3; ++I)
			{
				for (int32 K = 0; K < 3; ++K)
				{
					Mixed += 2.0 * D[K] * Cluster.Third[I][K][I] + D[I] * Cluster.Third[K][K][I];
					for (int32 J = 0; J < 3; ++J)
					{
						Cubic += D[I] * D[J] * D[K] * Cluster.Third[J][K][I];
					}
				}
			}
			const double InvR5 = InvR3 / R2;
			Value += 0.5 * (-3.0 * Mixed * InvR5 + 15.0 * Cubic * InvR5 / R2);
		}
		return Value;
	}

	// Signed solid angle of the triangle (A, B, C) seen from the origin (Van Oosterom and Strackee 1983); positive
	// when A . (B x C) > 0.
	static double SolidAngle(const FVector3d& A, const FVector3d& B, const FVector3d& C)
	{
		const double LA = Length(A), LB = Length(B), LC = Length(C);
		const double Det = Dot(A, Cross(B, C));
		const double Denom = LA * LB * LC + Dot(A, B) * LC + Dot(A, C) * LB + Dot(B, C) * LA;
		return 2.0 * std::atan2(Det, Denom);
	}
};

} // namespace UE::Geometry
