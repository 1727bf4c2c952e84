// Fast generalized winding number of a triangle mesh (Barill, Dickson, Schmidt, Levin, Jacobson 2018).
#pragma once

#include "Async/ParallelFor.h"
#include "Spatial/MeshAABBTree3.h"

#include <cmath>
#include <emmintrin.h>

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
		int32 NumPairs = 0;
		for (int32 Index = 0; Index < Nodes.Num(); ++Index)
		{
			const auto& Node = Nodes[Index];
			FWalkNode& Entry = Walk[Index];
			Entry.Center = Clusters[Index].Center;
			Entry.Radius = Clusters[Index].Radius;
			Entry.Child0 = Node.Child0;
			Entry.Child1 = Node.Child1;
			Entry.FirstPair = NumPairs;
			Entry.Count = Node.Count;
			if (Node.Child0 < 0)
			{
				check(Node.Count <= MaxLeafTriangles);
				NumPairs += (Node.Count + 1) / 2;
			}
		}
		const TArray<int32>& Triangles = Tree->GetLeafTriangles();
		LeafPairs.SetNumZeroed(NumPairs);
		for (int32 Index = 0; Index < Nodes.Num(); ++Index)
		{
			const auto& Node = Nodes[Index];
			if (Node.Child0 >= 0)
			{
				continue;
			}
			for (int32 Local = 0; Local < Node.Count; ++Local)
			{
				FVector3d Corners[3];
				Tree->GetMesh()->GetTriVertices(Triangles[Node.First + Local], Corners[0], Corners[2], Corners[1]);
				FTrianglePair& Pair = LeafPairs[Walk[Index].FirstPair + Local / 2];
				for (int32 Corner = 0; Corner < 3; ++Corner)
				{
					for (int32 Axis = 0; Axis < 3; ++Axis)
					{
						Pair.Coordinates[Corner][Axis][Local % 2] = Corners[Corner][Axis];
					}
				}
			}
		}
	}

	double FastWindingNumber(const FVector3d& P) const
	{
		if (Clusters.Num() == 0)
		{
			return 0.0;
		}
		FTerms Terms;
		int32 Stack[128];
		int32 Top = 0;
		Stack[Top++] = 0;
		const double Beta2 = FWNBeta * FWNBeta;
		const FWalkNode* const WalkNodes = Walk.GetData();
		const __m128d Origin[3] = {_mm_set1_pd(P.X), _mm_set1_pd(P.Y), _mm_set1_pd(P.Z)};
		while (Top > 0)
		{
			const int32 Index = Stack[--Top];
			const FWalkNode& Node = WalkNodes[Index];
			const FVector3d D = Node.Center - P;
			const double R2 = SquaredLength(D);
			if (R2 > Beta2 * Node.Radius * Node.Radius)
			{
				if (Terms.Num == FTerms::Capacity)
				{
					Flush(Terms);
				}
				Terms.AddFar(Index, D, R2);
				continue;
			}
			if (Node.Child0 >= 0)
			{
				Stack[Top++] = Node.Child1;
				Stack[Top++] = Node.Child0;
				continue;
			}
			// The arguments of a leaf's triangles two at a time, then their arc tangents one by one in leaf order, so
			// that the library calls do not interrupt the vector arithmetic.
			if (Terms.Num + Node.Count > FTerms::Capacity)
			{
				Flush(Terms);
			}
			alignas(16) double Det[MaxLeafTriangles], Denom[MaxLeafTriangles];
			const FTrianglePair* const Pairs = LeafPairs.GetData() + Node.FirstPair;
			for (int32 Pair = 0; 2 * Pair < Node.Count; ++Pair)
			{
				SolidAngleArguments(Origin, Pairs[Pair], Det + 2 * Pair, Denom + 2 * Pair);
			}
			for (int32 K = 0; K < Node.Count; ++K)
			{
				Terms.Values[Terms.Num++] = 2.0 * std::atan2(Det[K], Denom[K]);
			}
		}
		Flush(Terms);
		return Terms.Sum * (1.0 / (4.0 * 3.141592653589793));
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
		// A leaf's first entry in LeafPairs.
		int32 FirstPair = 0;
		int32 Count = 0;
	};

	// Two neighbouring triangles of a leaf, the mesh's corners 0, 2, 1 as A, B, C, each coordinate as a pair of lanes
	// (Coordinates[Corner][Axis][Lane]) so that a pair loads as one block; a leaf with an odd count ends with a pair
	// whose second lane is zeros.
	struct FTrianglePair
	{
		alignas(16) double Coordinates[3][3][2];
	};
	// The most triangles in a leaf of the tree.
	static constexpr int32 MaxLeafTriangles = 8;

	TMeshAABBTree3<MeshType>* Tree;
	TArray<FCluster> Clusters;
	TArray<FWalkNode> Walk;
	// The leaves' triangles in leaf order, each leaf's from its FirstPair on.
	TArray<FTrianglePair> LeafPairs;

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

	// The walk's terms in walk order: the arc tangents of near triangles as they are taken, and slots for the far
	// clusters, whose expansions are computed two at a time when the batch is full or the walk ends. The sum then adds
	// the terms one by one in walk order, so it is the sum of the walk's terms one by one.
	struct FTerms
	{
		static constexpr int32 Capacity = 128;
		double Values[Capacity];
		int32 Num = 0;
		// The far clusters: their node, their term's slot, and Center - P with its squared length, one array per
		// coordinate so that two neighbouring entries load as one pair.
		int32 FarNode[Capacity];
		int32 FarSlot[Capacity];
		double FarD[3][Capacity];
		double FarR2[Capacity];
		int32 NumFar = 0;
		double Sum = 0.0;

		void AddFar(int32 Node, const FVector3d& D, double R2)
		{
			FarNode[NumFar] = Node;
			FarSlot[NumFar] = Num++;
			FarD[0][NumFar] = D.X;
			FarD[1][NumFar] = D.Y;
			FarD[2][NumFar] = D.Z;
			FarR2[NumFar] = R2;
			++NumFar;
		}
	};

	// Fills the far clusters' slots, then adds the terms to the sum in order and empties the batch.
	void Flush(FTerms& Terms) const
	{
		if (Terms.NumFar % 2 == 1)
		{
			// The odd last cluster is paired with itself.
			const int32 Last = Terms.NumFar - 1;
			Terms.FarNode[Last + 1] = Terms.FarNode[Last];
			Terms.FarSlot[Last + 1] = Terms.FarSlot[Last];
			for (int32 Axis = 0; Axis < 3; ++Axis)
			{
				Terms.FarD[Axis][Last + 1] = Terms.FarD[Axis][Last];
			}
			Terms.FarR2[Last + 1] = Terms.FarR2[Last];
		}
		for (int32 Far = 0; Far < Terms.NumFar; Far += 2)
		{
			const __m128d D[3] = {_mm_loadu_pd(Terms.FarD[0] + Far), _mm_loadu_pd(Terms.FarD[1] + Far),
								  _mm_loadu_pd(Terms.FarD[2] + Far)};
			double Values[2];
			_mm_storeu_pd(Values, ExpandPair(Clusters[Terms.FarNode[Far]], Clusters[Terms.FarNode[Far + 1]], D,
											 _mm_loadu_pd(Terms.FarR2 + Far)));
			Terms.Values[Terms.FarSlot[Far]] = Values[0];
			Terms.Values[Terms.FarSlot[Far + 1]] = Values[1];
		}
		for (int32 Term = 0; Term < Terms.Num; ++Term)
		{
			Terms.Sum += Terms.Values[Term];
		}
		Terms.Num = 0;
		Terms.NumFar = 0;
	}

	// Taylor expansion of the kernel (x - P) / |x - P|^3 about the centres of two clusters, one per lane, D = Center - P
	// and R2 = |D|^2; the 4 pi is applied by the caller. Each lane runs the operations of one cluster's expansion in
	// the order written, so its value does not depend on the other lane.
	__m128d ExpandPair(const FCluster& C0, const FCluster& C1, const __m128d D[3], __m128d R2) const
	{
		auto Pair = [](double Lane0, double Lane1) { return _mm_set_pd(Lane1, Lane0); };
		const __m128d R = _mm_sqrt_pd(R2);
		const __m128d InvR3 = _mm_div_pd(_mm_set1_pd(1.0), _mm_mul_pd(R2, R));
		const __m128d DotDipole = _mm_add_pd(
			_mm_add_pd(_mm_mul_pd(D[0], Pair(C0.Dipole.X, C1.Dipole.X)), _mm_mul_pd(D[1], Pair(C0.Dipole.Y, C1.Dipole.Y))),
			_mm_mul_pd(D[2], Pair(C0.Dipole.Z, C1.Dipole.Z)));
		__m128d Value = _mm_mul_pd(DotDipole, InvR3);
		if (FWNApproximationOrder >= 1)
		{
			__m128d Second[3][3];
			for (int32 J = 0; J < 3; ++J)
			{
				for (int32 I = 0; I < 3; ++I)
				{
					Second[J][I] = Pair(C0.Second[J][I], C1.Second[J][I]);
				}
			}
			const __m128d Trace = _mm_add_pd(_mm_add_pd(Second[0][0], Second[1][1]), Second[2][2]);
			__m128d DMD = _mm_setzero_pd();
			for (int32 J = 0; J < 3; ++J)
			{
				for (int32 I = 0; I < 3; ++I)
				{
					DMD = _mm_add_pd(DMD, _mm_mul_pd(_mm_mul_pd(D[J], Second[J][I]), D[I]));
				}
			}
			// Trace / r^3 - 3 D.M.D / r^5.
			Value = _mm_add_pd(Value, _mm_sub_pd(_mm_mul_pd(Trace, InvR3),
												 _mm_div_pd(_mm_mul_pd(_mm_mul_pd(_mm_set1_pd(3.0), DMD), InvR3), R2)));
		}
		if (FWNApproximationOrder >= 2)
		{
			// Half the third derivative of the kernel, -3 (d_ij D_k + d_ik D_j + d_jk D_i) / r^5 + 15 D_i D_j D_k / r^7,
			// contracted with the second moments.
			auto Third = [&C0, &C1](int32 J, int32 K, int32 I) { return _mm_set_pd(C1.Third[J][K][I], C0.Third[J][K][I]); };
			__m128d Mixed = _mm_setzero_pd(), Cubic = _mm_setzero_pd();
			const __m128d Two = _mm_set1_pd(2.0);
			for (int32 I = 0; I < 3; ++I)
			{
				for (int32 K = 0; K < 3; ++K)
				{
					Mixed = _mm_add_pd(
						Mixed, _mm_add_pd(_mm_mul_pd(_mm_mul_pd(Two, D[K]), Third(I, K, I)), _mm_mul_pd(D[I], Third(K, K, I))));
					for (int32 J = 0; J < 3; ++J)
					{
						Cubic = _mm_add_pd(Cubic, _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(D[I], D[J]), D[K]), Third(J, K, I)));
					}
				}
			}
			const __m128d InvR5 = _mm_div_pd(InvR3, R2);
			const __m128d Derivative = _mm_add_pd(_mm_mul_pd(_mm_mul_pd(_mm_set1_pd(-3.0), Mixed), InvR5),
												  _mm_div_pd(_mm_mul_pd(_mm_mul_pd(_mm_set1_pd(15.0), Cubic), InvR5), R2));
			Value = _mm_add_pd(Value, _mm_mul_pd(_mm_set1_pd(0.5), Derivative));
		}
		return Value;
	}

	// The arguments of atan2 in the signed solid angles of a pair of leaf triangles seen from Origin (Van Oosterom
	// and Strackee 1983): with A, B, C their corners 0, 2, 1 less Origin, Det = A . (B x C) and Denom = |A| |B| |C| +
	// (A . B) |C| + (A . C) |B| + (B . C) |A|, each operation as on one triangle; the angle is positive when Det is.
	void SolidAngleArguments(const __m128d Origin[3], const FTrianglePair& Pair, double* OutDet, double* OutDenom) const
	{
		__m128d V[3][3];
		for (int32 Corner = 0; Corner < 3; ++Corner)
		{
			for (int32 Axis = 0; Axis < 3; ++Axis)
			{
				V[Corner][Axis] = _mm_sub_pd(_mm_load_pd(Pair.Coordinates[Corner][Axis]), Origin[Axis]);
			}
		}
		auto DotOf = [&V](int32 I, int32 J) {
			return _mm_add_pd(_mm_add_pd(_mm_mul_pd(V[I][0], V[J][0]), _mm_mul_pd(V[I][1], V[J][1])),
							  _mm_mul_pd(V[I][2], V[J][2]));
		};
		const __m128d LA = _mm_sqrt_pd(DotOf(0, 0)), LB = _mm_sqrt_pd(DotOf(1, 1)), LC = _mm_sqrt_pd(DotOf(2, 2));
		const __m128d CrossX = _mm_sub_pd(_mm_mul_pd(V[1][1], V[2][2]), _mm_mul_pd(V[1][2], V[2][1]));
		const __m128d CrossY = _mm_sub_pd(_mm_mul_pd(V[1][2], V[2][0]), _mm_mul_pd(V[1][0], V[2][2]));
		const __m128d CrossZ = _mm_sub_pd(_mm_mul_pd(V[1][0], V[2][1]), _mm_mul_pd(V[1][1], V[2][0]));
		_mm_store_pd(OutDet, _mm_add_pd(_mm_add_pd(_mm_mul_pd(V[0][0], CrossX), _mm_mul_pd(V[0][1], CrossY)),
										_mm_mul_pd(V[0][2], CrossZ)));
		_mm_store_pd(OutDenom, _mm_add_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(_mm_mul_pd(LA, LB), LC), _mm_mul_pd(DotOf(0, 1), LC)),
													 _mm_mul_pd(DotOf(0, 2), LB)),
										  _mm_mul_pd(DotOf(1, 2), LA)));
	}
};

} // namespace UE::Geometry
