#include "Core/Fitting/TWConvexHullFit.h"

#include "Core/Fitting/TWFittingKernels.h"

#include <bit>
#include <unordered_map>

using UE::Geometry::FIndex3i;

namespace
{
const TCHAR* const NotSolidMessage = TEXT("Convex fitting requires at least four non-coplanar points.");
const TCHAR* const CollapsedMessage = TEXT("Negative inflate collapses the convex hull.");

// The capped hull is accepted as it is when scaling it by at most this much covers every point.
constexpr double AcceptableCoverRatio = 1.001;
// Points closer than this to the selection's hull need no further vertex.
constexpr double SelectionSlack = 2e-4;
constexpr int32 PushRounds = 12;

// OutGathered keeps its storage: the selection rounds gather into the same array again and again.
void GatherPoints(TArrayView<const FVector3d> Points, TArrayView<const int32> Indices, TArray<FVector3d>& OutGathered)
{
	OutGathered.Reset(Indices.Num());
	for (const int32 Index : Indices)
	{
		OutGathered.Add(Points[Index]);
	}
}

bool HasSignificantComponent(const FVector3d& Normal)
{
	return Normal.GetAbsMax() > double(UE_KINDA_SMALL_NUMBER);
}

// A face of the selection's hull as its corners (indices of the hull points, in the face's order) and the exact bits of
// its outward normal: the same key means the same plane, so the same heights of every hull point above it.
struct FSelectionFace
{
	int32 Corners[3];
	uint64 NormalBits[3];

	bool operator==(const FSelectionFace& Other) const
	{
		return Corners[0] == Other.Corners[0] && Corners[1] == Other.Corners[1] && Corners[2] == Other.Corners[2] &&
			   NormalBits[0] == Other.NormalBits[0] && NormalBits[1] == Other.NormalBits[1] &&
			   NormalBits[2] == Other.NormalBits[2];
	}
};

struct FSelectionFaceHash
{
	size_t operator()(const FSelectionFace& Face) const
	{
		uint64 Hash = 0xcbf29ce484222325ull;
		for (const uint64 Word : {uint64(Face.Corners[0]), uint64(Face.Corners[1]), uint64(Face.Corners[2]), Face.NormalBits[0],
								  Face.NormalBits[1], Face.NormalBits[2]})
		{
			Hash = (Hash ^ Word) * 0x100000001b3ull;
			Hash ^= Hash >> 29;
		}
		return size_t(Hash);
	}
};

// The hull point highest above one face (the first of equal heights) and its height; none when no height compares.
struct FFarthestAbove
{
	int32 Index = INDEX_NONE;
	double Height = -TNumericLimits<double>::Max();
};

// The farthest point above each face that the rounds of one selection measured, by face: open addressing with linear
// probing in a power-of-two table at most half full, so that a lookup hashes once and mostly reads one slot.
class FFarthestAboveTable
{
public:
	// Starts empty, keeping the storage: a slot is in use when it carries the current stamp, so emptying the table
	// takes a new stamp rather than a pass over the slots (a table grown by one large fit stays cheap for small ones).
	void Reset()
	{
		NumUsed = 0;
		if (++Stamp == 0)
		{
			for (FSlot& Slot : Slots)
			{
				Slot.Stamp = 0;
			}
			Stamp = 1;
		}
	}

	// The entry of Face; bOutNew when it was just made, with no point yet.
	FFarthestAbove& FindOrAdd(const FSelectionFace& Face, bool& bOutNew)
	{
		if (2 * (NumUsed + 1) > Slots.Num())
		{
			Grow();
		}
		FSlot& Slot = Slots[Probe(Face)];
		bOutNew = Slot.Stamp != Stamp;
		if (bOutNew)
		{
			Slot = {Face, FFarthestAbove(), Stamp};
			++NumUsed;
		}
		return Slot.Above;
	}

private:
	struct FSlot
	{
		FSelectionFace Face;
		FFarthestAbove Above;
		uint32 Stamp = 0;
	};

	// The slot that holds Face, or the free slot where it belongs.
	int32 Probe(const FSelectionFace& Face) const
	{
		const uint32 Mask = uint32(Slots.Num() - 1);
		uint32 Index = uint32(FSelectionFaceHash()(Face)) & Mask;
		while (Slots[int32(Index)].Stamp == Stamp && !(Slots[int32(Index)].Face == Face))
		{
			Index = (Index + 1) & Mask;
		}
		return int32(Index);
	}

	void Grow()
	{
		TArray<FSlot> Old = MoveTemp(Slots);
		Slots.SetNum(FMath::Max(64, 2 * Old.Num()));
		for (const FSlot& Slot : Old)
		{
			if (Slot.Stamp == Stamp)
			{
				Slots[Probe(Slot.Face)] = Slot;
			}
		}
	}

	TArray<FSlot> Slots;
	int32 NumUsed = 0;
	uint32 Stamp = 1;
};

// The hull of one selection as the rounds read it.
struct FSelectionHull
{
	TArray<FVector3d> Points;	// the selection, in its order
	TArray<FIndex3i> Triangles; // its hull, indices into Points
	TArray<int32> HullVertices; // the points on the hull, ascending
	TArray<FVector3d> Normals;	// one outward unit normal per triangle
};

// The hulls of the selections that the rounds of one thread built last, by the exact bits of the selection's points in
// order. The tries of a cover grow one element from nearly the same points again and again, and their rounds pass
// through the same selections: about half of the lamp's rounds find their selection's hull here. The same points in
// the same order give the same hull, so a found hull is exactly the one the rounds would build.
struct FSelectionHullMemo
{
	// Entries before the memo starts over: at most a few megabytes per thread.
	static constexpr int32 Capacity = 1024;

	std::unordered_map<uint64, int32> EntryOfHash;
	// Once the memo has started over, the entries from NumFilled on are stale: a new hull takes the next of them and
	// keeps its storage.
	TArray<FSelectionHull> Entries;
	int32 NumFilled = 0;
	// Where a hull is built before it takes its entry, swapping storage with the entry it replaces.
	FSelectionHull Building;
};

uint64 HashPointBits(TArrayView<const FVector3d> Points)
{
	uint64 Hash = 0xcbf29ce484222325ull;
	for (const FVector3d& Point : Points)
	{
		for (const double Coordinate : {Point.X, Point.Y, Point.Z})
		{
			Hash = (Hash ^ std::bit_cast<uint64>(Coordinate)) * 0x100000001b3ull;
			Hash ^= Hash >> 29;
		}
	}
	return Hash;
}

// The hull of Selection, from this thread's memo or built and kept there; null when the selection has no solid hull.
// The hull stays valid until the next call on this thread.
const FSelectionHull* FindSelectionHull(TArrayView<const FVector3d> Selection)
{
	thread_local FSelectionHullMemo Memo;
	const uint64 Hash = HashPointBits(Selection);
	const auto Found = Memo.EntryOfHash.find(Hash);
	if (Found != Memo.EntryOfHash.end())
	{
		const FSelectionHull& Entry = Memo.Entries[Found->second];
		if (Entry.Points.Num() == Selection.Num() &&
			FMemory::Memcmp(Entry.Points.GetData(), Selection.GetData(), Selection.Num() * sizeof(FVector3d)) == 0)
		{
			return &Entry;
		}
	}
	FSelectionHull& Hull = Memo.Building;
	if (!TW::ComputeHullTriangles(Selection, Hull.Triangles))
	{
		return nullptr;
	}
	Hull.Points.Reset(Selection.Num());
	Hull.Points.Append(Selection.GetData(), Selection.Num());
	Hull.HullVertices = TW::CollectTriangleVertexIndices(Hull.Triangles);
	Hull.Normals = TW::ComputeOutwardFaceNormals(Selection, Hull.Triangles, Hull.HullVertices);
	int32 Entry;
	if (Found != Memo.EntryOfHash.end())
	{
		// Other points of the same hash: the newer selection takes the entry.
		Entry = Found->second;
	}
	else
	{
		if (Memo.NumFilled >= FSelectionHullMemo::Capacity)
		{
			Memo.NumFilled = 0;
			Memo.EntryOfHash.clear();
		}
		Entry = Memo.NumFilled++;
		if (Entry == Memo.Entries.Num())
		{
			Memo.Entries.AddDefaulted();
		}
		Memo.EntryOfHash.emplace(Hash, Entry);
	}
	Swap(Memo.Entries[Entry], Hull);
	return &Memo.Entries[Entry];
}

// Heights are compared in this many running maxima, so that each height waits on the one four places before it rather
// than on the last.
constexpr int32 HeightLanes = 4;

// The largest of HeightOf(0 .. Num - 1), lane by lane (the tail in the first lane); false when a height is not a number.
// Among numbers the largest does not depend on the order of the comparisons (equal heights differ at most in the sign of
// zero).
template <typename FHeightOf> bool FindLargestHeight(int32 Num, const FHeightOf& HeightOf, double& OutLargest)
{
	double Largest[HeightLanes];
	std::fill(Largest, Largest + HeightLanes, -TNumericLimits<double>::Max());
	bool bUnordered = false;
	const auto Compare = [&](int32 Index, double& Lane)
	{
		const double Height = HeightOf(Index);
		bUnordered |= FMath::IsNaN(Height);
		Lane = FMath::Max(Lane, Height);
	};
	int32 Index = 0;
	for (; Index + HeightLanes <= Num; Index += HeightLanes)
	{
		for (int32 Lane = 0; Lane < HeightLanes; ++Lane)
		{
			Compare(Index + Lane, Largest[Lane]);
		}
	}
	for (; Index < Num; ++Index)
	{
		Compare(Index, Largest[0]);
	}
	OutLargest = FMath::Max(FMath::Max(Largest[0], Largest[1]), FMath::Max(Largest[2], Largest[3]));
	return !bUnordered;
}

// Ratio folded by FMath::Max with each point's height above the centroid along N relative to Height (> 0). Rounded
// division by a positive number never reverses the order of two numerators, so the largest numerator gives the largest
// quotient and one division serves the face; equal quotients of at least the starting 1 have equal bits. A numerator
// that is not a number, or a ratio it already reset, takes the fold through every quotient.
double FoldCoverRatio(TArrayView<const FVector3d> Points, const FVector3d& N, const FVector3d& Centroid, double Height,
					  double Ratio)
{
	const FVector3d* const Data = Points.GetData();
	double Largest = 0.0;
	if (Ratio >= 1.0 && FindLargestHeight(
							Points.Num(), [Data, &N, &Centroid](int32 Index) { return N | (Data[Index] - Centroid); }, Largest))
	{
		return FMath::Max(Ratio, Largest / Height);
	}
	for (const FVector3d& P : Points)
	{
		Ratio = FMath::Max(Ratio, (N | (P - Centroid)) / Height);
	}
	return Ratio;
}

// Height above face T (outward normal N) of the point farthest beyond it, 0 when none is. Only heights beyond the
// selection slack are read, so the sign of a zero height does not matter.
double MeasureFaceExcess(TArrayView<const FVector3d> Points, const FVector3d& N, const FVector3d& Corner)
{
	const double Offset = N | Corner;
	const FVector3d* const Data = Points.GetData();
	double Largest = 0.0;
	if (FindLargestHeight(
			Points.Num(), [Data, &N, Offset](int32 Index) { return (N | Data[Index]) - Offset; }, Largest))
	{
		return FMath::Max(0.0, Largest);
	}
	double Excess = 0.0;
	for (const FVector3d& Q : Points)
	{
		Excess = FMath::Max(Excess, (N | Q) - Offset);
	}
	return Excess;
}

// The first of the points highest above the plane (N, Offset), as one scan in order finds it with a strict comparison:
// each lane keeps its first highest point (the tail goes to the first lane, after its other points), and of equal lane
// heights the lowest index wins.
FFarthestAbove FindFarthestAbove(TArrayView<const FVector3d> Points, const FVector3d& N, double Offset)
{
	FFarthestAbove Lanes[HeightLanes];
	const FVector3d* const Data = Points.GetData();
	const auto Compare = [Data, &N, Offset](int32 Index, FFarthestAbove& Lane)
	{
		const double Distance = (N | Data[Index]) - Offset;
		if (Distance > Lane.Height)
		{
			Lane.Index = Index;
			Lane.Height = Distance;
		}
	};
	int32 Index = 0;
	for (; Index + HeightLanes <= Points.Num(); Index += HeightLanes)
	{
		for (int32 Lane = 0; Lane < HeightLanes; ++Lane)
		{
			Compare(Index + Lane, Lanes[Lane]);
		}
	}
	for (; Index < Points.Num(); ++Index)
	{
		Compare(Index, Lanes[0]);
	}
	FFarthestAbove Farthest = Lanes[0];
	for (int32 Lane = 1; Lane < HeightLanes; ++Lane)
	{
		const FFarthestAbove& Other = Lanes[Lane];
		if (Other.Height > Farthest.Height ||
			(Other.Index != INDEX_NONE && Other.Height == Farthest.Height && Other.Index < Farthest.Index))
		{
			Farthest = Other;
		}
	}
	return Farthest;
}
} // namespace

namespace TW
{
FTWScaledHull ScaleHullToCover(TArrayView<const FVector3d> PointsToCover, TArrayView<const FVector3d> HullPoints,
							   TArrayView<const FIndex3i> HullTriangles, double InflateN, const FVector3d& BoxCenter,
							   const FVector3d& BoxBound)
{
	FTWScaledHull Result;
	const TArray<int32> Used = CollectTriangleVertexIndices(HullTriangles);
	if (Used.Num() <= 3)
	{
		return Result;
	}
	FVector3d Centroid = FVector3d::ZeroVector;
	for (const int32 Index : Used)
	{
		Centroid += HullPoints[Index];
	}
	Centroid *= 1.0 / double(Used.Num());

	double NearestFace = TNumericLimits<double>::Max();
	double SixVolume = 0.0;
	for (const FIndex3i& Triangle : HullTriangles)
	{
		const FVector3d& A = HullPoints[Triangle.A];
		const FVector3d& B = HullPoints[Triangle.B];
		const FVector3d& C = HullPoints[Triangle.C];
		FVector3d N = ComputeSafeTriangleNormal(A, B, C);
		if (!((N | (A - Centroid)) >= 0.0))
		{
			N = -N;
		}
		const double Height = N | (A - Centroid);
		if (!(Height > 1e-14))
		{
			return Result;
		}
		NearestFace = FMath::Min(NearestFace, Height);
		SixVolume += FMath::Abs((A - Centroid) | ((B - Centroid) ^ (C - Centroid)));
		Result.Ratio = FoldCoverRatio(PointsToCover, N, Centroid, Height, Result.Ratio);
	}

	// Scaling by Ratio brings every face out to the farthest point beyond it; InflateN / NearestFace then moves the
	// nearest face out by exactly the inflate and the others in proportion to their distance from the centroid.
	const double Scale = InflateN / NearestFace + Result.Ratio;
	if (!(Scale > 1e-10))
	{
		Result.bCollapsed = true;
		return Result;
	}
	Result.Vertices.Reserve(Used.Num());
	for (const int32 Index : Used)
	{
		const FVector3d Moved = Centroid + (HullPoints[Index] - Centroid) * Scale;
		const FVector3d Offset = (Moved - BoxCenter).GetAbs();
		if (Moved.ContainsNaN() || Offset.X > BoxBound.X || Offset.Y > BoxBound.Y || Offset.Z > BoxBound.Z)
		{
			Result.Vertices.Reset();
			return Result;
		}
		Result.Vertices.Add(Moved);
	}
	Result.Volume = Scale * Scale * Scale * SixVolume;
	Result.bValid = true;
	return Result;
}

bool SelectHullVertices(TArrayView<const FVector3d> Points, int32 Budget, TArray<FVector3d>& OutHullPoints,
						TArray<FVector3d>& OutSelection, TArray<FIndex3i>* OutSelectionTriangles)
{
	OutHullPoints.Reset();
	OutSelection.Reset();
	if (OutSelectionTriangles)
	{
		OutSelectionTriangles->Reset();
	}
	TArray<FIndex3i> Triangles;
	if (!ComputeHullTriangles(Points, Triangles, FMath::Max(4 * Budget, 512)))
	{
		return false;
	}
	GatherPoints(Points, CollectTriangleVertexIndices(Triangles), OutHullPoints);
	if (OutHullPoints.Num() <= Budget)
	{
		OutSelection = OutHullPoints;
		return true;
	}
	if (!ComputeHullTriangles(OutHullPoints, Triangles, FMath::Min(Budget, 6)))
	{
		return false;
	}
	TArray<int32> Selection = CollectTriangleVertexIndices(Triangles);

	// Most faces of a round's hull were faces of the round before; each face's farthest point is measured once.
	thread_local FFarthestAboveTable FarthestAboveFace;
	FarthestAboveFace.Reset();
	const FSelectionHull* Hull = nullptr;
	for (int32 Round = 0; Round < 2 * Budget; ++Round)
	{
		GatherPoints(OutHullPoints, Selection, OutSelection);
		Hull = FindSelectionHull(OutSelection);
		if (!Hull)
		{
			return false;
		}
		const TArray<FIndex3i>& HullTriangles = Hull->Triangles;
		const TArray<int32>& HullVertices = Hull->HullVertices;
		if (HullVertices.Num() >= Budget)
		{
			break;
		}
		const TArray<FVector3d>& Normals = Hull->Normals;
		// The first face in order with the greatest height, and its first point of that height, as one scan of every
		// face and point in order finds them.
		int32 Farthest = INDEX_NONE;
		double FarthestDistance = SelectionSlack;
		for (int32 Face = 0; Face < HullTriangles.Num(); ++Face)
		{
			const FVector3d& N = Normals[Face];
			const FIndex3i& Triangle = HullTriangles[Face];
			const FSelectionFace Key = {{Selection[Triangle.A], Selection[Triangle.B], Selection[Triangle.C]},
										{std::bit_cast<uint64>(N.X), std::bit_cast<uint64>(N.Y), std::bit_cast<uint64>(N.Z)}};
			bool bNew = false;
			FFarthestAbove& Above = FarthestAboveFace.FindOrAdd(Key, bNew);
			if (bNew)
			{
				Above = FindFarthestAbove(OutHullPoints, N, N | OutSelection[Triangle.A]);
			}
			if (Above.Height > FarthestDistance)
			{
				Farthest = Above.Index;
				FarthestDistance = Above.Height;
			}
		}
		if (Farthest == INDEX_NONE)
		{
			break;
		}
		// Selected points that stopped being hull vertices drop out, so the selection stays convexly independent.
		TArray<int32> NextSelection;
		NextSelection.Reserve(HullVertices.Num() + 1);
		for (const int32 Vertex : HullVertices)
		{
			NextSelection.Add(Selection[Vertex]);
		}
		Selection = MoveTemp(NextSelection);
		if (Selection.Contains(Farthest))
		{
			break;
		}
		Selection.Add(Farthest);
	}
	// Every way out of the rounds leaves Hull as the hull of OutSelection as it is returned; a budget below one runs
	// no round.
	if (OutSelectionTriangles && Hull)
	{
		*OutSelectionTriangles = Hull->Triangles;
	}
	return OutSelection.Num() > 3;
}

void PushHullOutward(TArrayView<const FVector3d> PointsToCover, TArray<FVector3d>& InOutSelection)
{
	for (int32 Round = 0; Round < PushRounds; ++Round)
	{
		// The first round's hull is that of the selection as the rounds of SelectHullVertices left it.
		const FSelectionHull* Hull = FindSelectionHull(InOutSelection);
		if (!Hull)
		{
			return;
		}
		const TArray<FIndex3i>& Triangles = Hull->Triangles;
		const TArray<FVector3d>& Normals = Hull->Normals;
		TArray<double> Excess;
		TArray<int32> Violators;
		Excess.SetNumZeroed(Triangles.Num());
		for (int32 Face = 0; Face < Triangles.Num(); ++Face)
		{
			if (HasSignificantComponent(Normals[Face]))
			{
				Excess[Face] = MeasureFaceExcess(PointsToCover, Normals[Face], InOutSelection[Triangles[Face].A]);
			}
			if (Excess[Face] > SelectionSlack)
			{
				Violators.Add(Face);
			}
		}
		if (Violators.Num() == 0)
		{
			return;
		}
		Violators.Sort([&Excess](int32 I, int32 J) { return CompareByValueDescending(Excess, I, J); });

		// A vertex shared by several violating faces moves far enough along each normal to cover half of that face's
		// excess, counting what earlier faces already moved it.
		TArray<FVector3d> Displacement;
		Displacement.Init(FVector3d::ZeroVector, InOutSelection.Num());
		for (const int32 Face : Violators)
		{
			const FVector3d& N = Normals[Face];
			for (int32 Corner = 0; Corner < 3; ++Corner)
			{
				FVector3d& D = Displacement[Triangles[Face][Corner]];
				const double Missing = 0.5 * Excess[Face] - (N | D);
				if (Missing > 0.0)
				{
					D += N * Missing;
				}
			}
		}
		for (int32 Vertex = 0; Vertex < InOutSelection.Num(); ++Vertex)
		{
			InOutSelection[Vertex] += Displacement[Vertex];
		}
	}
}

bool MakeFallbackConvex(const FBox3d& Bounds, int32 MaxVertices, double InflateN, double TolN, TArray<FVector3d>& OutVertices,
						FString& OutError)
{
	const FVector3d Center = Bounds.GetCenter();
	FVector3d Half = Bounds.GetExtent() + FVector3d(InflateN);
	if (Half.GetMin() < 0.0)
	{
		OutError = CollapsedMessage;
		return false;
	}
	const double Floor = FMath::Max(TolN, 1e-9);
	Half = FVector3d(FMath::Max(Half.X, Floor), FMath::Max(Half.Y, Floor), FMath::Max(Half.Z, Floor));
	OutVertices.Reset();
	if (MaxVertices >= 8)
	{
		for (const double SX : {-1.0, 1.0})
		{
			for (const double SY : {-1.0, 1.0})
			{
				for (const double SZ : {-1.0, 1.0})
				{
					OutVertices.Add(Center + FVector3d(SX * Half.X, SY * Half.Y, SZ * Half.Z));
				}
			}
		}
		return true;
	}
	// Each face of this tetrahedron touches one of the box corners it does not use, so it encloses the box.
	static constexpr double Signs[4][3] = {{1.0, 1.0, 1.0}, {-1.0, -1.0, 1.0}, {-1.0, 1.0, -1.0}, {1.0, -1.0, -1.0}};
	for (const auto& Sign : Signs)
	{
		OutVertices.Add(Center + FVector3d(Half.X * Sign[0], Half.Y * Sign[1], Half.Z * Sign[2]) * 3.0);
	}
	return true;
}

bool FitConvexHull(TArrayView<const FVector3d> Points, int32 MaxVertices, double InflateN, double TolN,
				   TArray<FVector3d>& OutVertices, FString& OutError)
{
	const FBox3d Bounds(Points.GetData(), Points.Num());
	const FVector3d Center = Bounds.GetCenter();
	// No candidate vertex may leave this box, so a nearly flat candidate can never produce far-away vertices.
	const double BoundFactor = MaxVertices < 8 ? 4.0 : 2.0;
	const FVector3d BoxBound = (Bounds.GetExtent() + FVector3d(FMath::Abs(InflateN) + TolN)) * BoundFactor;

	TArray<FIndex3i> Triangles;
	if (!ComputeHullTriangles(Points, Triangles, MaxVertices))
	{
		OutError = NotSolidMessage;
		return false;
	}
	FTWScaledHull Best = ScaleHullToCover(Points, Points, Triangles, InflateN, Center, BoxBound);

	TArray<FVector3d> HullPoints;
	TArray<FVector3d> Selection;
	TArray<FIndex3i> SelectionTriangles;
	if ((!Best.bValid || Best.Ratio > AcceptableCoverRatio) &&
		SelectHullVertices(Points, MaxVertices, HullPoints, Selection, &SelectionTriangles))
	{
		for (int32 Pass = 0; Pass < 2; ++Pass)
		{
			if (Pass == 1)
			{
				PushHullOutward(HullPoints, Selection);
			}
			// The first pass reads the selection's hull as the rounds left it, where they built one; a push that
			// ended without moving a vertex left its last round's hull in the memo.
			if (Pass == 0 && !SelectionTriangles.IsEmpty())
			{
				Triangles = MoveTemp(SelectionTriangles);
			}
			else if (const FSelectionHull* Hull = FindSelectionHull(Selection))
			{
				Triangles = Hull->Triangles;
			}
			else
			{
				continue;
			}
			FTWScaledHull Candidate = ScaleHullToCover(Points, Selection, Triangles, InflateN, Center, BoxBound);
			if (Candidate.bValid && Candidate.Vertices.Num() <= MaxVertices && (!Best.bValid || Candidate.Volume < Best.Volume))
			{
				Best = MoveTemp(Candidate);
			}
		}
	}

	if (Best.bValid)
	{
		OutVertices = MoveTemp(Best.Vertices);
		return true;
	}
	if (Best.bCollapsed)
	{
		OutError = CollapsedMessage;
		return false;
	}
	return MakeFallbackConvex(Bounds, MaxVertices, InflateN, TolN, OutVertices, OutError);
}
} // namespace TW
