#include "CompGeom/ConvexDecomposition3.h"

#include "CompGeom/ConvexHull3.h"
#include "ConvexPartGeometry.h"
#include "HullVolume.h"
#include "UnionHullVolumeBound.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>
#include <tuple>
#include <unordered_map>

namespace UE::Geometry
{

namespace
{

// Merge candidates come within this gap (working-space units) of each other unless the proximity was set explicitly.
constexpr double TouchingGap = 1e-4;

using FPart = FConvexDecomposition3::FConvexPart;

// The points a part's hull is made of: the vertices its hull triangles use, ascending, or all of its vertices.
TArray<FVector3d> HullPoints(const FPart& Part)
{
	TArray<FVector3d> Points;
	const FDynamicMesh3& Geo = Part.InternalGeo;
	if (Part.HullTriangles.Num() == 0)
	{
		for (int32 V : Geo.VertexIndicesItr())
		{
			Points.Add(Geo.GetVertex(V));
		}
		return Points;
	}
	TArray<uint8> Used;
	Used.SetNumZeroed(Geo.MaxVertexID());
	for (const FIndex3i& T : Part.HullTriangles)
	{
		Used[T.A] = Used[T.B] = Used[T.C] = 1;
	}
	for (int32 V = 0; V < Used.Num(); ++V)
	{
		if (Used[V])
		{
			Points.Add(Geo.GetVertex(V));
		}
	}
	return Points;
}

bool BoundsOverlap(const FAxisAlignedBox3d& A, const FAxisAlignedBox3d& B)
{
	return !(A.Max.X < B.Min.X || B.Max.X < A.Min.X || A.Max.Y < B.Min.Y || B.Max.Y < A.Min.Y || A.Max.Z < B.Min.Z ||
			 B.Max.Z < A.Min.Z);
}

// The squared gap between the boxes, or a value above Limit (at most the squared gap) as soon as the sum over the axes
// so far exceeds it: the terms are never negative, so the full sum would too.
__attribute__((always_inline)) inline double BoxGapSquared(const FAxisAlignedBox3d& A, const FAxisAlignedBox3d& B, double Limit)
{
	double Sum = 0.0;
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		const double Gap = std::max(std::max(A.Min[Axis] - B.Max[Axis], B.Min[Axis] - A.Max[Axis]), 0.0);
		Sum += Gap * Gap;
		if (Sum > Limit)
		{
			break;
		}
	}
	return Sum;
}

// A merge candidate. Until its merged hull is measured (bMeasured), Cost is a lower bound on the cost the measure gives
// (never above it, also under rounding), so the queue's order puts a measured candidate first only when no other
// candidate can cost less: candidates are measured when they reach the front, and those that lose before are never built.
struct FCandidate
{
	double Cost = 0.0;
	int32 A = 0, B = 0;
	int32 StampA = 0, StampB = 0;
	// Error volume of the merged hull, in working space (once measured).
	double Error = 0.0;
	bool bMeasured = false;
	// Where the measured hull's triangles are kept (-1: the points span no volume).
	int32 Hull = -1;

	bool operator<(const FCandidate& Other) const
	{
		return std::tie(Cost, A, B, StampA, StampB) < std::tie(Other.Cost, Other.A, Other.B, Other.StampA, Other.StampB);
	}
};

// Point I of a union's points: those of First followed by those of Second.
const FVector3d& UnionPoint(const TArray<FVector3d>& First, const TArray<FVector3d>& Second, int32 I)
{
	return I < First.Num() ? First[I] : Second[I - First.Num()];
}

// Orders Order (indices of boxes) by the boxes' lowest X, one that is not a number last and ties by index, and gives
// the highest X that a box at or before each place in that order reaches.
template <typename FGetBounds> TArray<double> SortByLowestX(TArray<int32>& Order, const FGetBounds& GetBounds)
{
	auto SortKey = [&GetBounds](int32 I)
	{
		const double X = GetBounds(I).Min.X;
		return std::make_tuple(std::isnan(X), std::isnan(X) ? 0.0 : X, I);
	};
	std::sort(Order.GetData(), Order.GetData() + Order.Num(), [&SortKey](int32 L, int32 R) { return SortKey(L) < SortKey(R); });
	TArray<double> EndBefore;
	EndBefore.SetNumUninitialized(Order.Num());
	for (int32 Position = 0; Position < Order.Num(); ++Position)
	{
		const double MaxX = GetBounds(Order[Position]).Max.X;
		EndBefore[Position] = Position > 0 ? std::max(EndBefore[Position - 1], MaxX) : MaxX;
	}
	return EndBefore;
}

// At most the true volume of the hull of a measured union (the points of First followed by those of Second, its
// Triangles wound outwards as TConvexHull3 gives them, its true volume at least VolumeLowerBound, its points within
// Bounds) and one of Extra's points, tried at Extra's lowest and highest
// point along each axis (each point once). A point outside the hull adds the cone over the faces it sees: a tetrahedron per face,
// a sixth of the face normal's dot product with the point's offset from the face's corner. Each rounded product is within 64
// epsilon E^3 of its exact value (E the largest extent of the hull's and the points' bounds), so only faces whose product clears
// that certainly see the point, and each adds at least its product less that much; the sum is taken 1e-12 smaller for its own
// rounding.
double GrownVolumeLowerBound(const TArray<FVector3d>& First, const TArray<FVector3d>& Second, const TArray<FIndex3i>& Triangles,
							 double VolumeLowerBound, const FAxisAlignedBox3d& Bounds, const TArray<FVector3d>& Extra,
							 const FAxisAlignedBox3d& ExtraBounds)
{
	FAxisAlignedBox3d Both = Bounds;
	Both.Contain(ExtraBounds);
	const double Extent = Both.MaxDim();
	const double Margin = 64.0 * std::numeric_limits<double>::epsilon() * Extent * Extent * Extent;
	if (Extra.IsEmpty() || !std::isfinite(Margin))
	{
		return VolumeLowerBound;
	}
	int32 Tried[6];
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		Tried[2 * Axis] = Tried[2 * Axis + 1] = 0;
		for (int32 I = 1; I < Extra.Num(); ++I)
		{
			if (Extra[I][Axis] < Extra[Tried[2 * Axis]][Axis])
			{
				Tried[2 * Axis] = I;
			}
			if (Extra[I][Axis] > Extra[Tried[2 * Axis + 1]][Axis])
			{
				Tried[2 * Axis + 1] = I;
			}
		}
	}
	// The distinct points to try, each with the volume its cone keeps, summed face by face.
	int32 NumPoints = 0;
	FVector3d Points[6];
	double Sums[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
	for (int32 K = 0; K < 6; ++K)
	{
		if (std::find(Tried, Tried + K, Tried[K]) == Tried + K)
		{
			Points[NumPoints++] = Extra[Tried[K]];
		}
	}
	for (const FIndex3i& T : Triangles)
	{
		const FVector3d& P0 = UnionPoint(First, Second, T.A);
		const FVector3d Normal = (UnionPoint(First, Second, T.C) - P0).Cross(UnionPoint(First, Second, T.B) - P0);
		for (int32 K = 0; K < NumPoints; ++K)
		{
			const double Product = Normal.Dot(Points[K] - P0);
			if (Product > Margin)
			{
				Sums[K] += Product - Margin;
			}
		}
	}
	const double Best = *std::max_element(Sums, Sums + NumPoints);
	return (VolumeLowerBound + Best / 6.0) * (1.0 - 1e-12);
}

// What the union hull volume's lower bound knows of a part with the given hull points.
UnionHullVolumeBound::FPointSet MakeBoundPointSet(const FPart& Part, const TArray<FVector3d>& Points)
{
	UnionHullVolumeBound::FPointSet Set;
	for (const FVector3d& P : Points)
	{
		Set.Bounds.Contain(P);
	}
	Set.NumPoints = Points.Num();
	// Only a hull built over these very points says what volume they hold.
	Set.VolumeLowerBound =
		Part.HullTriangles.Num() > 0
			? UnionHullVolumeBound::HullVolumeLowerBound(Part.HullVolume, Part.HullTriangles.Num(), Part.Bounds)
			: 0.0;
	return Set;
}

// The points of NumPoints that Triangles use, in the order the triangles first use them, with Triangles renumbered
// to them.
FDynamicMesh3 CompactHullPoints(int32 NumPoints, TFunctionRef<FVector3d(int32)> GetPoint, TArray<FIndex3i>& Triangles)
{
	FDynamicMesh3 Compact;
	TArray<int32> Ids;
	Ids.Init(-1, NumPoints);
	for (FIndex3i& T : Triangles)
	{
		for (int32 K = 0; K < 3; ++K)
		{
			if (Ids[T[K]] < 0)
			{
				Ids[T[K]] = Compact.AppendVertex(GetPoint(T[K]));
			}
			T[K] = Ids[T[K]];
		}
	}
	return Compact;
}

// The merged part of A and B: compact (only its hull's points) or holding both parts' geometry. UnionHull, when given,
// is the hull of PointsA followed by PointsB as TConvexHull3 builds it (a solved hull, so never empty), and the
// compact part takes it; without one the hull of all the points is built.
TUniquePtr<FPart> MakeMergedPart(const FPart& A, const FPart& B, const TArray<FVector3d>& PointsA,
								 const TArray<FVector3d>& PointsB, bool bAllowCompact, TArray<FIndex3i>* UnionHull)
{
	TUniquePtr<FPart> Merged = MakeUnique<FPart>();
	Merged->GeoVolume = A.GeoVolume + B.GeoVolume;
	Merged->bGeometryVolumeUnreliable = A.bGeometryVolumeUnreliable || B.bGeometryVolumeUnreliable;
	if (!bAllowCompact && !A.bIsCompact && !B.bIsCompact)
	{
		for (const FPart* Source : {&A, &B})
		{
			const FDynamicMesh3& Geo = Source->InternalGeo;
			TArray<int32> Ids;
			Ids.Init(-1, Geo.MaxVertexID());
			for (int32 V : Geo.VertexIndicesItr())
			{
				Ids[V] = Merged->InternalGeo.AppendVertex(Geo.GetVertex(V));
			}
			for (int32 T : Geo.TriangleIndicesItr())
			{
				const FIndex3i Tri = Geo.GetTriangle(T);
				ConvexPartGeometry::AppendTriangleKeepingAll(Merged->InternalGeo, Ids[Tri.A], Ids[Tri.B], Ids[Tri.C]);
			}
		}
		ConvexPartGeometry::ComputeHull(*Merged);
		return Merged;
	}
	Merged->bIsCompact = true;
	if (UnionHull && UnionHull->Num() > 0)
	{
		// The hull's own points straight away: every other point lies in the hull, so the bounds and all that SetHull
		// derives come out as over all the points.
		Merged->InternalGeo = CompactHullPoints(
			PointsA.Num() + PointsB.Num(), [&PointsA, &PointsB](int32 I) { return UnionPoint(PointsA, PointsB, I); }, *UnionHull);
		ConvexPartGeometry::SetHull(*Merged, MoveTemp(*UnionHull));
		return Merged;
	}
	FDynamicMesh3 AllPoints;
	for (const TArray<FVector3d>* Points : {&PointsA, &PointsB})
	{
		for (const FVector3d& P : *Points)
		{
			AllPoints.AppendVertex(P);
		}
	}
	Merged->InternalGeo = MoveTemp(AllPoints);
	ConvexPartGeometry::ComputeHull(*Merged);
	if (Merged->HullTriangles.Num() > 0)
	{
		const FDynamicMesh3& Geo = Merged->InternalGeo;
		Merged->InternalGeo = CompactHullPoints(
			Geo.MaxVertexID(), [&Geo](int32 I) { return Geo.GetVertex(I); }, Merged->HullTriangles);
		Merged->Bounds = Merged->InternalGeo.GetBounds();
	}
	return Merged;
}

bool OverlapsAnySphere(const FPart& Part, const FSphereCovering& Spheres, const FTransform* Transform)
{
	FAxisAlignedBox3d Box;
	for (int32 V : Part.InternalGeo.VertexIndicesItr())
	{
		Box.Contain(Transform ? Transform->TransformPosition(Part.InternalGeo.GetVertex(V)) : Part.InternalGeo.GetVertex(V));
	}
	for (int32 S = 0; S < Spheres.Num(); ++S)
	{
		const double R = Spheres.GetRadius(S);
		if (Box.DistanceSquared(Spheres.GetCenter(S)) < R * R &&
			FConvexDecomposition3::ConvexPartVsSphereOverlap(Part, Spheres.GetCenter(S), R, Transform))
		{
			return true;
		}
	}
	return false;
}

} // namespace

int32 FConvexDecomposition3::MergeBest(int32 TargetNumParts, double ErrorTolerance, double MinThicknessToleranceWorldSpace,
									   bool bAllowCompact, bool bRequireHullTriangles, int32 MaxOutputHulls,
									   const FSphereCovering* OptionalNegativeSpace,
									   const FTransform* OptionalTransformIntoNegativeSpace)
{
	FMergeSettings Settings;
	Settings.TargetNumParts = TargetNumParts;
	Settings.ErrorTolerance = ErrorTolerance;
	Settings.bErrorToleranceOverridesNumParts = true;
	Settings.MaxOutputHulls = MaxOutputHulls;
	Settings.MinThicknessTolerance = MinThicknessToleranceWorldSpace;
	Settings.bAllowCompact = bAllowCompact;
	Settings.bRequireHullTriangles = bRequireHullTriangles;
	Settings.OptionalNegativeSpace = OptionalNegativeSpace;
	Settings.OptionalTransformIntoNegativeSpace = OptionalTransformIntoNegativeSpace;
	return MergeBest(Settings);
}

int32 FConvexDecomposition3::MergeBest(const FMergeSettings& Settings)
{
	const int32 NumSlots = Decomposition.Num();
	const FVector3d Scale3D = ResultTransform.GetScale3D();
	const double Scale = std::max(std::abs(Scale3D.X), std::max(std::abs(Scale3D.Y), std::abs(Scale3D.Z)));
	const double Tolerance = Settings.ErrorTolerance > 0.0 ? Settings.ErrorTolerance / Scale : 0.0;
	const double VolumeTolerance = Tolerance * Tolerance * Tolerance;
	const double MinThickness = Settings.MinThicknessTolerance > 0.0 ? Settings.MinThicknessTolerance / Scale : 0.0;
	for (int32 I = 0; I < NumSlots; ++I)
	{
		FConvexPart& Part = Decomposition[I];
		if (Part.HullTriangles.Num() == 0 && (Settings.bRequireHullTriangles || MinThickness > 0.0))
		{
			ConvexPartGeometry::ComputeHull(Part);
		}
	}

	// Slots keep their index while merging: a merge puts its result in the lower slot and retires the other; retired
	// slots are removed at the end.
	TArray<uint8> Alive;
	Alive.Init(1, NumSlots);
	TArray<int32> Stamp;
	Stamp.Init(0, NumSlots);
	TArray<TArray<FVector3d>> Points;
	TArray<UnionHullVolumeBound::FPointSet> BoundSets;
	for (int32 I = 0; I < NumSlots; ++I)
	{
		Points.Add(HullPoints(Decomposition[I]));
		BoundSets.Add(MakeBoundPointSet(Decomposition[I], Points[I]));
	}
	std::vector<std::set<int32>> Neighbours(static_cast<size_t>(NumSlots));
	auto Link = [&](int32 A, int32 B)
	{
		if (A != B)
		{
			Neighbours[size_t(A)].insert(B);
			Neighbours[size_t(B)].insert(A);
		}
	};
	if (bProximityFromBounds)
	{
		// The parts with bounds in order of their lowest X, with the highest X reached by a part at or before each place
		// in that order; parts whose X range is not finite (never expected) are kept apart and met by every part.
		TArray<int32> ByMinX, Unordered;
		for (int32 I = 0; I < NumSlots; ++I)
		{
			const FAxisAlignedBox3d& Bounds = Decomposition[I].Bounds;
			if (!Bounds.IsEmpty())
			{
				(std::isfinite(Bounds.Min.X) && std::isfinite(Bounds.Max.X) ? ByMinX : Unordered).Add(I);
			}
		}
		const TArray<double> EndBefore =
			SortByLowestX(ByMinX, [this](int32 I) -> const FAxisAlignedBox3d& { return Decomposition[I].Bounds; });
		TArray<FAxisAlignedBox3d> SortedBounds;
		for (const int32 I : ByMinX)
		{
			SortedBounds.Add(Decomposition[I].Bounds);
		}
		for (int32 I = 0; I < NumSlots; ++I)
		{
			FAxisAlignedBox3d Box = Decomposition[I].Bounds;
			Box.Expand(TouchingGap);
			if (Box.IsEmpty())
			{
				continue;
			}
			auto Meet = [&](int32 J, const FAxisAlignedBox3d& Bounds)
			{
				if (J > I && BoundsOverlap(Box, Bounds))
				{
					Link(I, J);
				}
			};
			for (const int32 J : Unordered)
			{
				Meet(J, Decomposition[J].Bounds);
			}
			if (!std::isfinite(Box.Min.X) || !std::isfinite(Box.Max.X))
			{
				for (int32 Position = 0; Position < ByMinX.Num(); ++Position)
				{
					Meet(ByMinX[Position], SortedBounds[Position]);
				}
				continue;
			}
			// Only parts starting at or before the box's end can overlap it, and of those, walking back, none once
			// every part left ends before the box starts.
			const int32 End =
				int32(std::upper_bound(SortedBounds.GetData(), SortedBounds.GetData() + SortedBounds.Num(), Box.Max.X,
									   [](double X, const FAxisAlignedBox3d& B) { return X < B.Min.X; }) -
					  SortedBounds.GetData());
			for (int32 Position = End - 1; Position >= 0 && EndBefore[Position] >= Box.Min.X; --Position)
			{
				Meet(ByMinX[Position], SortedBounds[Position]);
			}
		}
	}
	else
	{
		for (const FIndex2i& Pair : Proximity)
		{
			if (Pair.A < NumSlots && Pair.B < NumSlots)
			{
				Link(Pair.A, Pair.B);
			}
		}
	}

	// For pairs of live parts, at most the true volume of their union's hull, from measures of the pair or of parts
	// that merged into them since (a part only grows by merging, and so does the hull of its union with another), and
	// from such a measure grown by a point of the part that merged in.
	std::vector<std::unordered_map<int32, double>> KnownVolumes(static_cast<size_t>(NumSlots));
	auto KnowVolume = [&](int32 A, int32 B, double Volume)
	{
		double& AB = KnownVolumes[size_t(A)][B];
		AB = std::max(AB, Volume);
		KnownVolumes[size_t(B)][A] = AB;
	};

	std::set<FCandidate> Queue;
	TArray<FVector3d> Union;
	// The measured candidates' hulls, kept for the merge that picks one of them.
	TArray<TArray<FIndex3i>> MeasuredHulls;
	// The hulls measured for pairs of live parts while both parts stay as they were measured, by the index of their
	// hull, with at most their true volumes: when one of the parts merges with a third, the hull with the third's
	// points added bounds the merged part's union with the other from below.
	TArray<double> MeasuredVolumes;
	std::vector<std::unordered_map<int32, int32>> MeasuredWith(static_cast<size_t>(NumSlots));
	TConvexHull3<double> UnionSolver;
	// The candidate's cost and error from its merged hull's volume (as TConvexHull3::ComputeVolume gives it).
	auto Measure = [&](FCandidate& Candidate)
	{
		Union = Points[Candidate.A];
		Union.Append(Points[Candidate.B]);
		double Volume = 0.0;
		if (UnionSolver.Solve(Union))
		{
			TArray<FIndex3i> Triangles = UnionSolver.MoveTriangles();
			Volume = HullPrivate::SumHullVolume(TArrayView<const FVector3d>(Union), Triangles);
			FAxisAlignedBox3d UnionBounds = BoundSets[Candidate.A].Bounds;
			UnionBounds.Contain(BoundSets[Candidate.B].Bounds);
			const double VolumeLowerBound = UnionHullVolumeBound::HullVolumeLowerBound(Volume, Triangles.Num(), UnionBounds);
			KnowVolume(Candidate.A, Candidate.B, VolumeLowerBound);
			MeasuredVolumes.Add(VolumeLowerBound);
			Candidate.Hull = MeasuredHulls.Add(MoveTemp(Triangles));
			MeasuredWith[size_t(Candidate.A)][Candidate.B] = Candidate.Hull;
			MeasuredWith[size_t(Candidate.B)][Candidate.A] = Candidate.Hull;
		}
		const FConvexPart& PA = Decomposition[Candidate.A];
		const FConvexPart& PB = Decomposition[Candidate.B];
		Candidate.Cost = Volume - PA.HullVolume - PB.HullVolume;
		Candidate.Error = std::max(Volume - PA.GeoVolume - PB.GeoVolume, 0.0);
		Candidate.bMeasured = true;
	};
	auto Push = [&](int32 A, int32 B)
	{
		if (A > B)
		{
			std::swap(A, B);
		}
		FCandidate Candidate;
		Candidate.A = A;
		Candidate.B = B;
		Candidate.StampA = Stamp[A];
		Candidate.StampB = Stamp[B];
		// The cost as the measure computes it, from a volume no larger than the one it will find: never above the cost.
		const auto Known = KnownVolumes[size_t(A)].find(B);
		const double Bound = UnionHullVolumeBound::UnionHullVolumeLowerBound(
			BoundSets[A], BoundSets[B], Known != KnownVolumes[size_t(A)].end() ? Known->second : 0.0);
		Candidate.Cost = Bound - Decomposition[A].HullVolume - Decomposition[B].HullVolume;
		if (!std::isfinite(Candidate.Cost))
		{
			Measure(Candidate);
		}
		Queue.insert(Candidate);
	};
	for (int32 I = 0; I < NumSlots; ++I)
	{
		for (int32 J : Neighbours[size_t(I)])
		{
			if (J > I)
			{
				Push(I, J);
			}
		}
	}
	// When the hull limit cannot be met by touching parts, nearby parts that do not touch become candidates too.
	int32 FarNeighbours = 0;
	auto LinkNearest = [&]()
	{
		FarNeighbours = FarNeighbours == 0 ? 4 : FarNeighbours * 2;
		bool bAdded = false;
		// The live parts and their bounds side by side (linking changes neither).
		TArray<int32> Live;
		TArray<FAxisAlignedBox3d> LiveBounds;
		for (int32 I = 0; I < NumSlots; ++I)
		{
			if (Alive[I])
			{
				Live.Add(I);
				LiveBounds.Add(Decomposition[I].Bounds);
			}
		}
		// The nearest few of each part, by a total order (gap, then index): kept in a max-heap of that many while the
		// gaps are met, then sorted, they come out as a full sort would give them. The parts are visited in order of
		// their bounds' lowest X, outwards from the part, and a side's walk stops once no part left on it can come
		// nearer than the farthest kept one, so each part meets only those about it.
		const int32 Taken = std::max(std::min(FarNeighbours, Live.Num() - 1), 0);
		auto Nearer = [](const TTuple<double, int32>& L, const TTuple<double, int32>& R)
		{ return std::tie(L.Get<0>(), L.Get<1>()) < std::tie(R.Get<0>(), R.Get<1>()); };
		TArray<int32> ByMinX;
		for (int32 L = 0; L < Live.Num(); ++L)
		{
			ByMinX.Add(L);
		}
		// A lowest X that is not a number (never expected) sorts last, so the order stays a strict one.
		const TArray<double> EndBefore =
			SortByLowestX(ByMinX, [&LiveBounds](int32 L) -> const FAxisAlignedBox3d& { return LiveBounds[L]; });
		TArray<TTuple<double, int32>> Nearest;
		Nearest.Reserve(Taken);
		for (int32 L = 0; L < Live.Num() && Taken > 0; ++L)
		{
			const int32 I = Live[L];
			const FAxisAlignedBox3d& Bounds = LiveBounds[L];
			Nearest.Reset();
			auto Consider = [&](int32 K) __attribute__((always_inline))
			{
				if (K == L)
				{
					return;
				}
				// A gap beyond the farthest kept one loses whatever it is exactly.
				const double Limit = Nearest.Num() < Taken ? std::numeric_limits<double>::infinity() : Nearest[0].Get<0>();
				const TTuple<double, int32> Entry = MakeTuple(BoxGapSquared(Bounds, LiveBounds[K], Limit), Live[K]);
				if (Nearest.Num() < Taken)
				{
					Nearest.Add(Entry);
					std::push_heap(Nearest.GetData(), Nearest.GetData() + Nearest.Num(), Nearer);
				}
				else if (Nearer(Entry, Nearest[0]))
				{
					std::pop_heap(Nearest.GetData(), Nearest.GetData() + Nearest.Num(), Nearer);
					Nearest.Last() = Entry;
					std::push_heap(Nearest.GetData(), Nearest.GetData() + Nearest.Num(), Nearer);
				}
			};
			const int32 Split = int32(std::upper_bound(ByMinX.GetData(), ByMinX.GetData() + ByMinX.Num(), Bounds.Max.X,
													   [&LiveBounds](double X, int32 K) { return X < LiveBounds[K].Min.X; }) -
									  ByMinX.GetData());
			// Parts that start past this one's end: the rounded X gap grows along the order and the squared gap sums
			// start with its rounded square, so once that exceeds the farthest kept gap, every later part loses too.
			for (int32 Position = Split; Position < ByMinX.Num(); ++Position)
			{
				const int32 K = ByMinX[Position];
				const double Gap = LiveBounds[K].Min.X - Bounds.Max.X;
				if (Nearest.Num() == Taken && Gap * Gap > Nearest[0].Get<0>())
				{
					break;
				}
				Consider(K);
			}
			// The others, from the latest start back: no part at or before a place ends past EndBefore there, so the
			// rounded X gap of each is at least Bounds.Min.X - EndBefore rounded, which only grows along the walk, and
			// once its rounded square exceeds the farthest kept gap, every part left loses too.
			for (int32 Position = Split - 1; Position >= 0; --Position)
			{
				const double Lower = Bounds.Min.X - EndBefore[Position];
				if (Nearest.Num() == Taken && Lower > 0.0 && Lower * Lower > Nearest[0].Get<0>())
				{
					break;
				}
				Consider(ByMinX[Position]);
			}
			std::sort_heap(Nearest.GetData(), Nearest.GetData() + Nearest.Num(), Nearer);
			for (int32 K = 0; K < Taken; ++K)
			{
				const int32 J = Nearest[K].Get<1>();
				if (!Neighbours[size_t(I)].count(J))
				{
					Link(I, J);
					Push(I, J);
					bAdded = true;
				}
			}
		}
		return bAdded;
	};

	int32 NumAlive = NumSlots;
	int32 Merges = 0;
	for (;;)
	{
		const bool bAboveMax = Settings.MaxOutputHulls > 0 && NumAlive > Settings.MaxOutputHulls;
		TArray<uint8> Thin;
		Thin.Init(0, NumSlots);
		bool bAnyThin = false;
		if (MinThickness > 0.0)
		{
			for (int32 I = 0; I < NumSlots; ++I)
			{
				Thin[I] = Alive[I] && Decomposition[I].HullThickness < MinThickness;
				bAnyThin |= Thin[I] != 0;
			}
		}
		// The cheapest allowed candidate; with thin parts about, one that merges a thin part if any may.
		const FCandidate* Chosen = nullptr;
		TUniquePtr<FConvexPart> Checked;
		for (int32 Pass = bAnyThin ? 0 : 1; Pass < 2 && !Chosen; ++Pass)
		{
			for (auto It = Queue.begin(); It != Queue.end();)
			{
				const FCandidate& C = *It;
				if (!Alive[C.A] || !Alive[C.B] || Stamp[C.A] != C.StampA || Stamp[C.B] != C.StampB)
				{
					It = Queue.erase(It);
					continue;
				}
				if (Pass == 0 && !Thin[C.A] && !Thin[C.B])
				{
					++It;
					continue;
				}
				if (!C.bMeasured)
				{
					// Measured, the candidate moves to its place at or after this one; everything before stays as it was.
					FCandidate Measured = C;
					Measure(Measured);
					It = Queue.erase(It);
					const auto Placed = Queue.insert(Measured).first;
					if (It == Queue.end() || *Placed < *It)
					{
						It = Placed;
					}
					continue;
				}
				bool bAllowed =
					!Settings.CustomAllowMergeParts || Settings.CustomAllowMergeParts(Decomposition[C.A], Decomposition[C.B]);
				if (bAllowed && Settings.OptionalNegativeSpace)
				{
					Checked = MakeMergedPart(Decomposition[C.A], Decomposition[C.B], Points[C.A], Points[C.B],
											 Settings.bAllowCompact, C.Hull >= 0 ? &MeasuredHulls[C.Hull] : nullptr);
					bAllowed = !OverlapsAnySphere(*Checked, *Settings.OptionalNegativeSpace,
												  Settings.OptionalTransformIntoNegativeSpace);
				}
				if (!bAllowed)
				{
					It = Queue.erase(It);
					continue;
				}
				Chosen = &C;
				break;
			}
		}
		if (!Chosen && bAboveMax && LinkNearest())
		{
			continue;
		}
		if (!Chosen)
		{
			break;
		}
		const bool bThinMerge = bAnyThin && (Thin[Chosen->A] || Thin[Chosen->B]);
		bool bMerge = false;
		if (bThinMerge || bAboveMax)
		{
			bMerge = true;
		}
		else if (VolumeTolerance > 0.0)
		{
			bMerge = Chosen->Error <= VolumeTolerance &&
					 (NumAlive > Settings.TargetNumParts || Settings.bErrorToleranceOverridesNumParts);
		}
		else
		{
			bMerge = NumAlive > Settings.TargetNumParts;
		}
		if (!bMerge)
		{
			break;
		}
		const int32 A = Chosen->A, B = Chosen->B;
		TArray<FIndex3i>* UnionHull = Chosen->Hull >= 0 ? &MeasuredHulls[Chosen->Hull] : nullptr;
		Queue.erase(*Chosen);
		if (!Checked)
		{
			Checked = MakeMergedPart(Decomposition[A], Decomposition[B], Points[A], Points[B], Settings.bAllowCompact, UnionHull);
		}
		UpdateNegativeSpaceOverlaps(*Checked, nullptr);
		if (Settings.MergeCallback)
		{
			Settings.MergeCallback(A);
			Settings.MergeCallback(B);
		}
		Decomposition[A] = MoveTemp(*Checked);
		// Bounds from the unions measured with either part, grown by the other part's points, before both change.
		TArray<TTuple<int32, double>> Grown;
		for (const int32 Part : {A, B})
		{
			const int32 Other = Part == A ? B : A;
			for (const auto& [X, Hull] : MeasuredWith[size_t(Part)])
			{
				if (X != Other)
				{
					// Measured as the candidate of the lower index first, from points that have not changed since.
					const int32 Low = std::min(Part, X), High = std::max(Part, X);
					FAxisAlignedBox3d Bounds = BoundSets[Low].Bounds;
					Bounds.Contain(BoundSets[High].Bounds);
					Grown.Add(
						MakeTuple(X, GrownVolumeLowerBound(Points[Low], Points[High], MeasuredHulls[Hull], MeasuredVolumes[Hull],
														   Bounds, Points[Other], BoundSets[Other].Bounds)));
				}
				MeasuredWith[size_t(X)].erase(Part);
			}
			MeasuredWith[size_t(Part)].clear();
		}
		Alive[B] = 0;
		Points[B].Empty();
		KnownVolumes[size_t(A)].erase(B);
		KnownVolumes[size_t(B)].erase(A);
		for (const auto& [X, Volume] : KnownVolumes[size_t(B)])
		{
			KnownVolumes[size_t(X)].erase(B);
			KnowVolume(A, X, Volume);
		}
		KnownVolumes[size_t(B)].clear();
		for (const TTuple<int32, double>& Bound : Grown)
		{
			KnowVolume(A, Bound.Get<0>(), Bound.Get<1>());
		}
		Points[A] = HullPoints(Decomposition[A]);
		BoundSets[A] = MakeBoundPointSet(Decomposition[A], Points[A]);
		++Stamp[A];
		--NumAlive;
		++Merges;
		std::set<int32> Around = Neighbours[size_t(A)];
		Around.insert(Neighbours[size_t(B)].begin(), Neighbours[size_t(B)].end());
		Neighbours[size_t(B)].clear();
		Neighbours[size_t(A)].clear();
		for (int32 X : Around)
		{
			Neighbours[size_t(X)].erase(A);
			Neighbours[size_t(X)].erase(B);
			if (X != A && X != B && Alive[X])
			{
				Link(A, X);
				Push(A, X);
			}
		}
	}

	// Compact: report every part that moves to a lower index, then remove the retired slots.
	if (Settings.MergeCallback)
	{
		int32 Retired = 0;
		for (int32 I = 0; I < NumSlots; ++I)
		{
			if (!Alive[I])
			{
				++Retired;
			}
			else if (Retired > 0)
			{
				Settings.MergeCallback(I);
			}
		}
	}
	TArray<int32> NewIndex;
	NewIndex.Init(-1, NumSlots);
	for (int32 I = 0, Next = 0; I < NumSlots; ++I)
	{
		if (Alive[I])
		{
			NewIndex[I] = Next++;
		}
	}
	for (int32 I = NumSlots - 1; I >= 0; --I)
	{
		if (!Alive[I])
		{
			Decomposition.RemoveAt(I);
		}
	}
	Proximity.Reset();
	for (int32 I = 0; I < NumSlots; ++I)
	{
		for (int32 J : Neighbours[size_t(I)])
		{
			if (Alive[I] && J > I && Alive[J])
			{
				Proximity.Add(FIndex2i(NewIndex[I], NewIndex[J]));
			}
		}
	}
	bProximityFromBounds = false;
	if (Settings.bRequireHullTriangles)
	{
		for (int32 I = 0; I < Decomposition.Num(); ++I)
		{
			if (Decomposition[I].HullTriangles.Num() == 0)
			{
				ConvexPartGeometry::ComputeHull(Decomposition[I]);
			}
		}
	}
	return Merges;
}

} // namespace UE::Geometry
