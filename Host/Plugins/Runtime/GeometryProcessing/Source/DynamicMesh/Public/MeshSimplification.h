// Edge-collapse simplification of a dynamic mesh driven by a quadric error metric.
#pragma once

#include "DynamicMesh/DynamicMesh3.h"
#include "HAL/PlatformMisc.h"
#include "MeshConstraints.h"
#include "Misc/Optional.h"
#include "QuadricError.h"
#include "Util/ProgressCancel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace UE::Geometry
{

// Where the vertex of a collapsed edge goes.
enum class ESimplificationCollapseModes : uint8
{
	// The edge's midpoint.
	AverageVertexPosition,
	// Whichever endpoint has the smaller quadric error.
	MinimalExistingVertexError,
	// The point minimising the quadric error; the best of the endpoints and the midpoint (the midpoint on a tie) where
	// that point is undefined.
	MinimalQuadricPositionError
};

// Collapses edges in order of increasing quadric error (Garland and Heckbert 1997) until a target is met. Every collapse
// keeps the mesh manifold (link condition), never joins two boundaries through an interior edge, and leaves the ids,
// groups, materials and corner elements of the surviving triangles as they were (but for the removed vertex's elements,
// which join the kept vertex's as FDynamicMesh3::CollapseEdge describes). Open boundaries, and seams when they are kept,
// are held in place by constraint planes through each such edge at right angles to its triangle.
// Errors within the rounding noise of their quadric count as zero, so flat and straight regions tie. Ties are broken by
// edge length (shortest first), then by edge id, and a collapse whose midpoint costs no more than either endpoint goes to
// the midpoint: equal-cost regions thin out evenly, as a uniform decimation would, and the result is deterministic.
// External vertex constraints, when set, keep permanent vertices and hold fixed ones where they are: an edge with one
// constrained endpoint collapses onto it, an edge with two never collapses.
template <typename QuadricErrorType> class TMeshSimplification
{
public:
	using RealType = decltype(QuadricErrorType::c);

	// The mesh is simplified in place and must outlive the simplifier.
	explicit TMeshSimplification(FDynamicMesh3* InMesh) : Mesh(InMesh) { check(Mesh); }

	ESimplificationCollapseModes CollapseMode = ESimplificationCollapseModes::MinimalQuadricPositionError;
	// Allow collapsing edges along which an attribute overlay has a seam (different elements on the two sides).
	bool bAllowSeamCollapse = true;
	// Keep accumulating the quadrics of collapsed vertices instead of recomputing the kept vertex's quadric from its
	// current triangles.
	bool bRetainQuadricMemory = false;
	// Refuse a collapse that would turn a surviving triangle's normal by 90 degrees or more.
	bool bPreventNormalFlips = false;
	// Refuse a collapse that would leave a surviving triangle with (almost) no area: below 1e-8 of its longest edge
	// squared.
	bool bPreventTinyTriangles = false;
	// Polled every 256 collapse attempts; a cancel stops the simplification, leaving a valid, partly simplified mesh.
	// May be null.
	FProgressCancel* Progress = nullptr;

	// Constraints on vertices of the mesh as it is now, read when the simplification starts.
	void SetExternalConstraints(TOptional<FMeshConstraints> ConstraintsIn) { Constraints = MoveTemp(ConstraintsIn); }

	// Collapses until the mesh has at most TargetCount triangles or no allowed collapse is left.
	void SimplifyToTriangleCount(int32 TargetCount)
	{
		if (Cancelled())
		{
			return;
		}
		Initialize();
		int32 Attempts = 0;
		while (Mesh->TriangleCount() > TargetCount && !Queue.IsEmpty())
		{
			if ((++Attempts & 255) == 0 && Cancelled())
			{
				return;
			}
			const int32 Edge = Queue.Pop();
			// The id of an edge removed since it was queued may stand for no edge now.
			if (Mesh->IsEdge(Edge))
			{
				TryCollapse(Edge);
			}
		}
	}

private:
	struct FEntry
	{
		RealType Cost;
		RealType LengthSquared;
		int32 Edge;
		// Lowest cost first, then shortest edge, then lowest edge id. Without the length, equal costs would be taken in id
		// order: the kept vertex's re-queued edges would come straight back and one vertex would absorb a whole flat
		// region, its valence (and the cost of every further collapse) growing without bound.
		bool IsBefore(const FEntry& Other) const
		{
			if (Cost != Other.Cost)
			{
				return Cost < Other.Cost;
			}
			return LengthSquared != Other.LengthSquared ? LengthSquared < Other.LengthSquared : Edge < Other.Edge;
		}
	};

	// Edges waiting for a collapse, at most one entry per edge id (queuing an edge again replaces its entry), in a
	// four-way heap whose slots each edge id knows: an entry moves in place instead of leaving a stale copy behind.
	class FEdgeQueue
	{
	public:
		bool IsEmpty() const { return Heap.IsEmpty(); }

		void Reset(int32 MaxEdgeID)
		{
			Heap.Reset();
			Heap.Reserve(MaxEdgeID);
			Slots.Init(INDEX_NONE, MaxEdgeID);
		}

		// Adds the edge, or moves its entry to the new key.
		void Update(const FEntry& Entry)
		{
			while (Entry.Edge >= Slots.Num())
			{
				Slots.Add(INDEX_NONE);
			}
			int32 Slot = Slots[Entry.Edge];
			if (Slot == INDEX_NONE)
			{
				Slot = Heap.Add(Entry);
				SiftUp(Slot);
				return;
			}
			const bool bEarlier = Entry.IsBefore(Heap[Slot]);
			Heap[Slot] = Entry;
			bEarlier ? SiftUp(Slot) : SiftDown(Slot);
		}

		// Removes the first entry and returns its edge.
		int32 Pop()
		{
			const int32 Edge = Heap[0].Edge;
			Slots[Edge] = INDEX_NONE;
			const FEntry Last = Heap.Pop(EAllowShrinking::No);
			if (!Heap.IsEmpty())
			{
				Heap[0] = Last;
				Slots[Last.Edge] = 0;
				SiftDown(0);
			}
			return Edge;
		}

	private:
		static constexpr int32 Arity = 4;

		void Place(int32 Slot, const FEntry& Entry)
		{
			Heap[Slot] = Entry;
			Slots[Entry.Edge] = Slot;
		}

		void SiftUp(int32 Slot)
		{
			const FEntry Entry = Heap[Slot];
			while (Slot > 0)
			{
				const int32 Parent = (Slot - 1) / Arity;
				if (!Entry.IsBefore(Heap[Parent]))
				{
					break;
				}
				Place(Slot, Heap[Parent]);
				Slot = Parent;
			}
			Place(Slot, Entry);
		}

		void SiftDown(int32 Slot)
		{
			const FEntry Entry = Heap[Slot];
			const int32 Num = Heap.Num();
			while (true)
			{
				const int32 First = Slot * Arity + 1;
				if (First >= Num)
				{
					break;
				}
				// The grandchildren are far down a large heap: ask for all of them while the children are compared.
				for (int32 Child = First; Child < std::min(First + Arity, Num); ++Child)
				{
					const int32 Grandchild = Child * Arity + 1;
					if (Grandchild < Num)
					{
						FPlatformMisc::Prefetch(&Heap[Grandchild]);
						FPlatformMisc::Prefetch(&Heap[Grandchild], sizeof(FEntry) * Arity - 1);
					}
				}
				int32 Best = First;
				for (int32 Child = First + 1; Child < std::min(First + Arity, Num); ++Child)
				{
					if (Heap[Child].IsBefore(Heap[Best]))
					{
						Best = Child;
					}
				}
				if (!Heap[Best].IsBefore(Entry))
				{
					break;
				}
				Place(Slot, Heap[Best]);
				Slot = Best;
			}
			Place(Slot, Entry);
		}

		TArray<FEntry> Heap;
		// Heap slot of each edge id's entry, INDEX_NONE when the id has none.
		TArray<int32> Slots;
	};

	struct FCollapsePlan
	{
		int32 Keep;
		int32 Remove;
		TVector<RealType> Position;
		RealType Cost;
		// False when the constraints forbid the collapse.
		bool bAllowed = true;
	};

	// Per-vertex flags from the external constraints.
	enum EVertexLock : uint8
	{
		KeepLock = 1,
		FixLock = 2
	};

	FDynamicMesh3* Mesh;
	TOptional<FMeshConstraints> Constraints;
	// EVertexLock flags of every vertex id; empty without constraints.
	TArray<uint8> VertexLocks;
	TArray<QuadricErrorType> Quadrics;
	FEdgeQueue Queue;
	// Reused between collapses to avoid allocating per step.
	mutable TArray<int32> TriangleScratch;
	TArray<int32> EdgeScratch;

	bool Cancelled() const { return Progress && Progress->Cancelled(); }

	void Initialize()
	{
		VertexLocks.Reset();
		if (Constraints.IsSet())
		{
			VertexLocks.Init(0, Mesh->MaxVertexID());
			for (const auto& Pair : Constraints->GetVertexConstraints())
			{
				if (Mesh->IsVertex(Pair.Key))
				{
					VertexLocks[Pair.Key] = (Pair.Value.bCannotDelete ? KeepLock : 0) | (Pair.Value.bCanMove ? 0 : FixLock);
				}
			}
		}
		Quadrics.SetNum(Mesh->MaxVertexID());
		for (int32 V = 0; V < Mesh->MaxVertexID(); ++V)
		{
			if (Mesh->IsVertex(V))
			{
				Quadrics[V] = ComputeVertexQuadric(V);
			}
		}
		Queue.Reset(Mesh->MaxEdgeID());
		for (int32 E = 0; E < Mesh->MaxEdgeID(); ++E)
		{
			if (Mesh->IsEdge(E))
			{
				UpdateEdge(E);
			}
		}
	}

	// Whether an overlay seam runs along the edge and seams are to be kept.
	bool IsKeptSeam(const FDynamicMeshEdge& Edge) const
	{
		return !bAllowSeamCollapse && Mesh->HasAttributes() &&
			   Mesh->Attributes()->IsSeamEdge(Edge.Vert.A, Edge.Vert.B, Edge.Tri.A, Edge.Tri.B);
	}

	// Area-weighted planes of the vertex's triangles plus the constraint planes of its boundary edges, and of its seam
	// edges when seams are kept: a seam vertex then only slides along its seam, as a boundary vertex along its boundary.
	QuadricErrorType ComputeVertexQuadric(int32 V) const
	{
		QuadricErrorType Q = QuadricErrorType::Zero();
		TArray<int32>& Triangles = TriangleScratch;
		Mesh->GetVtxTriangles(V, Triangles);
		for (int32 T : Triangles)
		{
			FVector3d A, B, C;
			Mesh->GetTriVertices(T, A, B, C);
			const FVector3d N = Cross(B - A, C - A);
			const double Len = Length(N);
			if (Len > 0.0)
			{
				Q.Add(RealType(0.5 * Len), QuadricErrorType(ToReal(N / Len), ToReal(A)));
			}
		}
		for (int32 E : Mesh->GetVtxEdges(V))
		{
			const FDynamicMeshEdge Edge = Mesh->GetEdge(E);
			if (Edge.Tri.B != IndexConstants::InvalidID && !IsKeptSeam(Edge))
			{
				continue;
			}
			const FVector3d P0 = Mesh->GetVertex(Edge.Vert.A), P1 = Mesh->GetVertex(Edge.Vert.B);
			const FVector3d Along = P1 - P0;
			const FVector3d Across = Cross(Mesh->GetTriNormal(Edge.Tri.A), Along);
			const double Len = Length(Across);
			if (Len > 0.0)
			{
				Q.Add(RealType(SquaredLength(Along)), QuadricErrorType(ToReal(Across / Len), ToReal(P0)));
			}
		}
		return Q;
	}

	static TVector<RealType> ToReal(const FVector3d& V) { return TVector<RealType>(RealType(V.X), RealType(V.Y), RealType(V.Z)); }
	static FVector3d ToDouble(const TVector<RealType>& V) { return FVector3d(double(V.X), double(V.Y), double(V.Z)); }

	// Evaluating a quadric cancels terms as large as its planes' weight times their squared distance from the origin (and
	// the evaluated point's), so values below a small multiple of that carry no information about the surface.
	static RealType NoiseFloor(const QuadricErrorType& Q, const TVector<RealType>& PA, const TVector<RealType>& PB)
	{
		const RealType Weight = Q.Axx + Q.Ayy + Q.Azz;
		const RealType Reach = std::max(SquaredLength(PA), SquaredLength(PB)) + DistanceSquared(PA, PB);
		return RealType(4096) * std::numeric_limits<RealType>::epsilon() * (std::abs(Q.c) + Weight * Reach);
	}

	// The plan of PlanFreeCollapse, bent to the constraints of the edge's endpoints: a constrained endpoint is kept, at
	// its own position when it is fixed; two constrained endpoints forbid the collapse (its cost is then the largest).
	FCollapsePlan PlanCollapse(int32 E) const
	{
		if (VertexLocks.IsEmpty())
		{
			return PlanFreeCollapse(E);
		}
		const FIndex2i V = Mesh->GetEdgeV(E);
		const uint8 LockA = VertexLocks[V.A], LockB = VertexLocks[V.B];
		if (LockA == 0 && LockB == 0)
		{
			return PlanFreeCollapse(E);
		}
		const int32 Keep = LockA != 0 ? V.A : V.B;
		const int32 Remove = Keep == V.A ? V.B : V.A;
		const TVector<RealType> KeepPosition = ToReal(Mesh->GetVertex(Keep));
		if (LockA != 0 && LockB != 0)
		{
			return FCollapsePlan{Keep, Remove, KeepPosition, std::numeric_limits<RealType>::max(), false};
		}
		if ((LockA | LockB) & FixLock)
		{
			const QuadricErrorType Q = Quadrics[V.A] + Quadrics[V.B];
			const RealType Cost = Q.Evaluate(KeepPosition);
			const RealType Floor = NoiseFloor(Q, KeepPosition, ToReal(Mesh->GetVertex(Remove)));
			return FCollapsePlan{Keep, Remove, KeepPosition, Cost > Floor ? Cost : RealType(0)};
		}
		FCollapsePlan Plan = PlanFreeCollapse(E);
		Plan.Keep = Keep;
		Plan.Remove = Remove;
		return Plan;
	}

	FCollapsePlan PlanFreeCollapse(int32 E) const
	{
		const FIndex2i V = Mesh->GetEdgeV(E);
		const QuadricErrorType Q = Quadrics[V.A] + Quadrics[V.B];
		const TVector<RealType> PA = ToReal(Mesh->GetVertex(V.A)), PB = ToReal(Mesh->GetVertex(V.B));
		const TVector<RealType> Mid = (PA + PB) * RealType(0.5);
		const RealType Floor = NoiseFloor(Q, PA, PB);
		const auto CostAt = [&Q, Floor](const TVector<RealType>& P)
		{
			const RealType Cost = Q.Evaluate(P);
			return Cost > Floor ? Cost : RealType(0);
		};
		FCollapsePlan Plan{V.A, V.B, Mid, CostAt(Mid)};
		if (CollapseMode == ESimplificationCollapseModes::AverageVertexPosition)
		{
			return Plan;
		}
		if (CollapseMode == ESimplificationCollapseModes::MinimalQuadricPositionError)
		{
			TVector<RealType> Optimal;
			// A nearly singular system can put the optimum far off; only a point near the edge is trusted.
			if (Q.OptimalPoint(Optimal) && DistanceSquared(Optimal, Mid) <= RealType(4) * DistanceSquared(PA, PB))
			{
				Plan.Position = Optimal;
				Plan.Cost = CostAt(Optimal);
				return Plan;
			}
		}
		else
		{
			Plan.Cost = std::numeric_limits<RealType>::max();
		}
		// An endpoint must be strictly better than the midpoint: on a flat or straight stretch all three cost nothing, and
		// snapping to an endpoint there would pull the neighbourhood towards one vertex instead of thinning it evenly.
		const RealType CostA = CostAt(PA), CostB = CostAt(PB);
		if (CostA < Plan.Cost && CostA <= CostB)
		{
			Plan = FCollapsePlan{V.A, V.B, PA, CostA};
		}
		else if (CostB < Plan.Cost)
		{
			Plan = FCollapsePlan{V.B, V.A, PB, CostB};
		}
		return Plan;
	}

	void UpdateEdge(int32 E)
	{
		const FIndex2i V = Mesh->GetEdgeV(E);
		const RealType LengthSquared = RealType(DistanceSquared(Mesh->GetVertex(V.A), Mesh->GetVertex(V.B)));
		Queue.Update({PlanCollapse(E).Cost, LengthSquared, E});
	}

	// Whether triangle T, with its corner V moved to NewPos, passes the normal-flip and tiny-triangle rules.
	bool IsMoveAllowed(int32 T, int32 V, const FVector3d& NewPos) const
	{
		const FIndex3i Corners = Mesh->GetTriangle(T);
		FVector3d P[3], Q[3];
		for (int32 K = 0; K < 3; ++K)
		{
			P[K] = Mesh->GetVertex(Corners[K]);
			Q[K] = Corners[K] == V ? NewPos : P[K];
		}
		const FVector3d After = Cross(Q[1] - Q[0], Q[2] - Q[0]);
		if (bPreventNormalFlips && Dot(Cross(P[1] - P[0], P[2] - P[0]), After) <= 0.0)
		{
			return false;
		}
		if (bPreventTinyTriangles)
		{
			const double Longest =
				std::max(DistanceSquared(Q[0], Q[1]), std::max(DistanceSquared(Q[1], Q[2]), DistanceSquared(Q[2], Q[0])));
			if (0.5 * Length(After) <= 1e-8 * Longest)
			{
				return false;
			}
		}
		return true;
	}

	// Checks the triangles that move with the collapse against the normal-flip and tiny-triangle rules. Each is
	// reached through its two edges at the moving vertex; the second look gives the same answer.
	bool IsGeometryAllowed(const FCollapsePlan& Plan, int32 E) const
	{
		if (!bPreventNormalFlips && !bPreventTinyTriangles)
		{
			return true;
		}
		const FIndex2i EdgeTris = Mesh->GetEdgeT(E);
		const FVector3d NewPos = ToDouble(Plan.Position);
		for (int32 V : {Plan.Keep, Plan.Remove})
		{
			for (int32 RingEdge : Mesh->GetVtxEdges(V))
			{
				const FIndex2i RingTris = Mesh->GetEdgeT(RingEdge);
				for (int32 T : {RingTris.A, RingTris.B})
				{
					if (T != IndexConstants::InvalidID && T != EdgeTris.A && T != EdgeTris.B && !IsMoveAllowed(T, V, NewPos))
					{
						return false;
					}
				}
			}
		}
		return true;
	}

	void TryCollapse(int32 E)
	{
		const FDynamicMeshEdge Edge = Mesh->GetEdge(E);
		if (IsKeptSeam(Edge))
		{
			return;
		}
		// CollapseEdge checks the topology itself, so only the geometry is checked before.
		const FCollapsePlan Plan = PlanCollapse(E);
		if (!Plan.bAllowed || !IsGeometryAllowed(Plan, E))
		{
			return;
		}
		FEdgeCollapseInfo Info;
		if (Mesh->CollapseEdge(Plan.Keep, Plan.Remove, Info) != EMeshResult::Ok)
		{
			return;
		}
		Mesh->SetVertex(Plan.Keep, ToDouble(Plan.Position));

		if (bRetainQuadricMemory)
		{
			Quadrics[Plan.Keep] = Quadrics[Plan.Keep] + Quadrics[Plan.Remove];
		}
		else
		{
			Quadrics[Plan.Keep] = ComputeVertexQuadric(Plan.Keep);
		}
		// Only the kept vertex's edges change cost; its neighbours keep the quadrics they had, as in the classic
		// algorithm.
		TArray<int32>& Touched = EdgeScratch;
		Touched.Reset();
		for (int32 RingEdge : Mesh->GetVtxEdges(Plan.Keep))
		{
			Touched.Add(RingEdge);
		}
		Touched.Sort();
		for (int32 T : Touched)
		{
			UpdateEdge(T);
		}
	}
};

} // namespace UE::Geometry
