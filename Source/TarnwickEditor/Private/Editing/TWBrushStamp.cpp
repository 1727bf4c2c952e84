#include "Editing/TWBrushStamp.h"

#include "Async/ParallelFor.h"
#include "Core/Geometry/TWMesh.h"
#include "Core/Geometry/TWTriangleNeighborTable.h"
#include "Core/Geometry/TWTriangleNormal.h"
#include "Core/Queries/TWTriangleTree.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformTime.h"
#include "Editing/TWTriangleCentroidGrid.h"
#include "Editing/TWTriangleSelection.h"

#include <limits>
#include <type_traits>

namespace
{
// Marks restart before the epoch would wrap past the two values one filter pass takes.
constexpr uint32 BrushStampMaxEpoch = 4294967293u;
// How many candidates ahead the Connected Only walk and the weight update request what they will read.
constexpr int32 BrushStampPrefetchAhead = 8;
// A grid query of this many rows of cells per band or more gathers in bands on threads, at most this many bands.
constexpr int32 BrushStampRowsPerBand = 16;
constexpr int32 BrushStampMaxBands = 8;
// How many stamps of one ray (mirror copies) search at once.
constexpr int32 BrushStampLanes = 2;

// A number with the sign of the dot of the triangle's unit normal (TW::ComputeTriangleNormal) with Direction, and 0
// exactly when that dot is 0. The unnormalized normal's dot has that sign wherever it is clear of the rounding of
// either, which spares the square root and divisions for all but edge-on triangles.
double GetBrushStampFacing(const FTWMesh& Mesh, int32 Triangle, const FVector3d& Direction)
{
	const FIntVector3& T = Mesh.Triangles[Triangle];
	const FVector3d& V0 = Mesh.Vertices[T.X];
	const FVector3d Normal = (Mesh.Vertices[T.Z] - V0).Cross(Mesh.Vertices[T.Y] - V0);
	if (Normal.SizeSquared() < TW::UnitOrZeroMinSizeSquared)
	{
		// A degenerate triangle's unit normal is zero.
		return 0.0;
	}
	// The rounding of either dot is far below a billionth of the sum of the products' sizes; the small constant keeps
	// products near the underflow (and non-finite ones) on the exact path.
	const double Dot = Normal.Dot(Direction);
	const double Scale =
		FMath::Abs(Normal.X * Direction.X) + FMath::Abs(Normal.Y * Direction.Y) + FMath::Abs(Normal.Z * Direction.Z);
	if (FMath::Abs(Dot) > 1e-9 * Scale + 1e-280)
	{
		return Dot;
	}
	return TW::ComputeTriangleNormal(Mesh, Triangle).Dot(Direction);
}

// The falloff's terms, worked out once for every candidate of a ray's stamps: whether every contribution is full, the
// inner radius [cm], the span [cm] over which a contribution fades to 0, and whether the stamps erase.
struct FBrushStampFalloff
{
	bool bFullStrength;
	bool bErase;
	double InnerRadius;
	double FadeSpan;

	FBrushStampFalloff(const FTWBrushSettings& Settings, bool bInErase, bool bFlood)
		: bFullStrength(Settings.Interaction != ETWSelectionInteraction::Brush || bFlood || Settings.Falloff <= 0.0),
		  bErase(bInErase), InnerRadius((1.0 - Settings.Falloff) * Settings.Radius),
		  FadeSpan(FMath::Max(Settings.Radius - InnerRadius, 1e-6))
	{
	}
	// What a triangle at SquaredDistance [cm^2] from the centre adds to its weight, negative for an erase: 1 within
	// the inner radius, fading smoothly to 0 at the radius. A negative SquaredDistance is unmeasured, minus a bound of
	// the measure; Measure() measures it when the bound does not settle the inner radius.
	template <typename FMeasure> float GetContribution(double SquaredDistance, FMeasure&& Measure) const
	{
		double Contribution = 1.0;
		if (!bFullStrength)
		{
			const double Inner = InnerRadius;
			if (SquaredDistance < 0.0 && !(FMath::Sqrt(-SquaredDistance) <= Inner))
			{
				// Unmeasured, and not surely within the inner radius, where the contribution is 1 however near.
				SquaredDistance = Measure();
			}
			if (SquaredDistance >= 0.0)
			{
				const double Distance = FMath::Sqrt(SquaredDistance);
				const double Fade = FMath::Clamp((Distance - Inner) / FadeSpan, 0.0, 1.0);
				Contribution = 1.0 - (3.0 - 2.0 * Fade) * Fade * Fade;
			}
		}
		return float(bErase ? -Contribution : Contribution);
	}
};

// What a stamp needs to know beyond its centre and direction, the same for every stamp of a ray.
struct FBrushStampContext
{
	const FTWPaintStrokeState& Stroke;
	const FTWMesh& Mesh;
	const FTWTriangleTree& Tree;
	const FTWTriangleNeighborTable& Neighbors;
	const FTWBrushSettings& Settings;
	const FTWTriangleCentroidGrid* Grid; // covers the mesh, or null
	bool bIdWeights;					 // the stroke's weights by id are current
	bool bErase;
	bool bFlood;
	FVector3d HitPoint;
	int32 HitTriangle;
	FBrushStampFalloff Falloff{Settings, bErase, bFlood};

	bool IsBrush() const { return Settings.Interaction == ETWSelectionInteraction::Brush; }
	float GetFinalWeight() const { return bErase ? 0.0f : 1.0f; }
	// The stroke's weight of Id; the stamps of a ray read it, and none writes it, while they search.
	float GetWeight(int32 Id) const
	{
		if (bIdWeights)
		{
			return Stroke.IdWeights[Id];
		}
		const float* Weight = Stroke.Weights.Find(Id);
		return Weight ? *Weight : 0.0f;
	}
};

// The sign of a facing number (GetBrushStampFacing).
int8 GetBrushStampFacingSign(double Facing)
{
	return Facing > 0.0 ? 1 : Facing < 0.0 ? -1 : 0;
}

// The candidates of one stamp seeded at triangle Seed, point Point, listed in the lane; returns how many there are, or
// INDEX_NONE when an attribute stamp found no attribute. The grid, when Context has one and bGridQuery, answers the
// radius query and leaves in the lane's findings each candidate's id, whether its weight is final and what it
// contributes, its facing along Direction when bFacing, and CandidateMark; it lists the candidates only when bListGrid,
// since a Connected Only walk reaches them through their marks.
int32 GatherBrushStampCandidates(FTWStampLane& Lane, const FBrushStampContext& Context, int32 Seed, const FVector3d& Point,
								 bool bGridQuery, bool bListGrid, const FVector3d& Direction, bool bFacing, uint32 CandidateMark)
{
	const FTWMesh& Mesh = Context.Mesh;
	const FTWBrushSettings& Settings = Context.Settings;
	const bool bFlood = Context.bFlood;
	TArray<int32>& Candidates = Lane.Candidates;
	Candidates.Reset();
	const ETWSelectionInteraction Interaction = Settings.Interaction;
	if (bFlood || Interaction == ETWSelectionInteraction::Connected)
	{
		Candidates = Mesh.SelectConnectedByAngle(Seed, Settings.FloodAngle);
		return Candidates.Num();
	}
	if (Interaction == ETWSelectionInteraction::Triangle)
	{
		Candidates.Add(Seed);
		return Candidates.Num();
	}
	if (const TArray<int32>* AttributeValues = TW::FindSelectionAttribute(Mesh, Interaction))
	{
		const TArray<int32>& Attribute = *AttributeValues;
		if (Seed >= Attribute.Num() || Attribute[Seed] == -1)
		{
			return INDEX_NONE;
		}
		const int32 Value = Attribute[Seed];
		for (int32 Index = 0; Index < Attribute.Num(); ++Index)
		{
			if (Attribute[Index] == Value)
			{
				Candidates.Add(Index);
			}
		}
		return Candidates.Num();
	}
	const FTWTriangleCentroidGrid* Grid = bGridQuery ? Context.Grid : nullptr;
	if (!Grid)
	{
		Context.Tree.FindTrianglesWithinDistance(Point, Settings.Radius, Candidates);
		return Candidates.Num();
	}
	// Triangles of cells wholly under the brush come unmeasured: only those the inner radius does not settle are
	// measured, and none whose weight is final. Each triangle has its own finding, so bands of rows may gather on
	// threads of their own, counting, or listing into lists that are joined in row order: the same candidates in the
	// same order.
	// A cell whose triangles all face one way along the direction tells their facing at once.
	const double DirectionSize = Direction.Size();
	const bool bCellFacing = bFacing && DirectionSize > 0.0 && FMath::IsFinite(DirectionSize);
	const FVector3d UnitDirection = bCellFacing ? Direction / DirectionSize : FVector3d::ZeroVector;
	// Gathers the rows FirstRow up to EndRow; returns how many candidates they hold, listed into List when bListing.
	const auto GatherInto = [&](auto bListing, TArray<int32>& List, int32 FirstRow, int32 EndRow)
	{
		// What the walk reads for every triangle is held in this band's own locals, which the findings' stores
		// cannot alias, so that it stays at hand through the walk.
		FTWStampCandidate* const Findings = Lane.CandidateFindings.GetData();
		const float FinalWeight = Context.GetFinalWeight();
		const FBrushStampFalloff Falloff = Context.Falloff;
		const float* const IdWeights = Context.bIdWeights ? Context.Stroke.IdWeights.GetData() : nullptr;
		const int32* const SourceIds = Grid->DenseSourceIds.GetData();
		const int32* const CellStarts = Grid->DenseStarts.GetData();
		const uint32 Mark = CandidateMark;
		const bool bFindFacing = bFacing;
		// As the walk enters a cell the list makes sure of room for the cell's triangles (growing seldom, since it is
		// kept between stamps), and takes the count at the end.
		constexpr bool bList = decltype(bListing)::value;
		int32 CellFacing = 0;
		int32 Count = List.Num();
		int32 Room = List.Max();
		int32* Listed = List.GetData();
		// A cell's facing depends on its normal cone alone: neighbouring cells of a smooth or flat part often have
		// the very same cone, whose facing is then taken over without working it out again.
		const FVector3f* const ConeAxes = Grid->DenseCellNormalAxes.GetData();
		const float* const ConeCosines = Grid->DenseCellNormalCosines.GetData();
		int32 FacingCell = INDEX_NONE;
		Grid->ForEachTriangleWithinDistanceByCell(
			Mesh, Point, Settings.Radius,
			[&](int32 Cell)
			{
				if (bCellFacing && (FacingCell == INDEX_NONE || ConeCosines[Cell] != ConeCosines[FacingCell] ||
									ConeAxes[Cell] != ConeAxes[FacingCell]))
				{
					CellFacing = Grid->GetCellFacing(Cell, UnitDirection);
					FacingCell = Cell;
				}
				const int32 Needed = Count + CellStarts[Cell + 1] - CellStarts[Cell];
				if (bList && Needed > Room)
				{
					List.SetNumUninitialized(Count, EAllowShrinking::No);
					List.Reserve(FMath::Max(Needed, 2 * Room));
					Room = List.Max();
					Listed = List.GetData();
				}
			},
			[&](int32 Triangle, double SquaredDistance, int32 Slot)
			{
				if constexpr (bList)
				{
					Listed[Count] = Triangle;
				}
				++Count;
				const int32 Id = SourceIds[Slot];
				// A contribution lies in 0..1, so painting a full weight or erasing none changes nothing.
				const bool bFinal = (IdWeights ? IdWeights[Id] : Context.GetWeight(Id)) == FinalWeight;
				const int16 Facing = !bFindFacing	   ? 0
									 : CellFacing != 0 ? int16(CellFacing)
													   : GetBrushStampFacingSign(GetBrushStampFacing(Mesh, Triangle, Direction));
				const float Contribution =
					bFinal ? 0.0f
						   : Falloff.GetContribution(
								 SquaredDistance,
								 [&] { return FTWTriangleCentroidGrid::MeasureSquaredDistance(Mesh, Triangle, Point); });
				Findings[Triangle] = {Id, Contribution, Facing, bFinal, Mark};
			},
			true, FirstRow, EndRow);
		if constexpr (bList)
		{
			List.SetNumUninitialized(Count, EAllowShrinking::No);
		}
		return Count;
	};
	const auto GatherRows = [&](TArray<int32>& List, int32 FirstRow, int32 EndRow)
	{
		return bListGrid ? GatherInto(std::true_type(), List, FirstRow, EndRow)
						 : GatherInto(std::false_type(), List, FirstRow, EndRow);
	};
	const int32 Rows = Grid->CountQueryRows(Point, Settings.Radius);
	const int32 Bands = FMath::Min(BrushStampMaxBands, Rows / BrushStampRowsPerBand);
	int32 Found = 0;
	if (Bands < 2)
	{
		Found = GatherRows(Candidates, 0, Rows);
	}
	else
	{
		TArray<TArray<int32>>& Lists = Lane.BandCandidates;
		if (Lists.Num() < Bands)
		{
			Lists.SetNum(Bands);
		}
		int32 BandCounts[BrushStampMaxBands] = {};
		ParallelFor(Bands,
					[&](int32 Band)
					{
						TArray<int32>& List = Lists[Band];
						List.Reset();
						BandCounts[Band] =
							GatherRows(List, int32(int64(Rows) * Band / Bands), int32(int64(Rows) * (Band + 1) / Bands));
					});
		for (int32 Band = 0; Band < Bands; ++Band)
		{
			Found += BandCounts[Band];
			if (bListGrid)
			{
				Candidates.Append(Lists[Band]);
			}
		}
	}
	if (bListGrid && Grid->bHasSharedSourceIds)
	{
		// Stamps add the weights of triangles that share an id in triangle order, as the tree lists them.
		Candidates.Sort();
	}
	return Found;
}

// Brings the stroke's weights by id up to date for a grid's stamps; false when some weighted id has no place there.
bool SyncBrushStampIdWeights(FTWPaintStrokeState& Stroke, const FTWTriangleCentroidGrid& Grid)
{
	const bool bWasCurrent = Stroke.bIdWeightsCurrent && Stroke.IdWeights.Num() == Grid.DenseIdCount;
	if (!Stroke.SyncIdPaint(Grid.DenseIdCount))
	{
		return false;
	}
	if (!bWasCurrent)
	{
		// Every weight, selection and listed change is of an id below the count: with room for all of them, the sets
		// and the list never grow (and rehash or move) inside a stamp. Element ids stay as they are.
		Stroke.Weights.Reserve(Grid.DenseIdCount);
		Stroke.Triangles.Reserve(Grid.DenseIdCount);
		Stroke.ChangedIds.Reserve(Stroke.ChangedIds.Num() + Grid.DenseIdCount);
	}
	return true;
}

// Starts a new epoch of the lane's marks (and of its findings' marks) for one search; returns the mark of a candidate,
// one less than the mark of a candidate the Connected Only walk has reached.
uint32 StartBrushStampMarks(FTWStampLane& Lane)
{
	if (Lane.MarkEpoch >= BrushStampMaxEpoch)
	{
		FMemory::Memzero(Lane.TriangleMarks.GetData(), Lane.TriangleMarks.Num() * sizeof(uint32));
		for (FTWStampCandidate& Found : Lane.CandidateFindings)
		{
			Found.Mark = 0;
		}
		Lane.MarkEpoch = 0;
	}
	Lane.MarkEpoch += 2;
	return Lane.MarkEpoch - 1;
}

// Lists in the lane's candidates those of the CandidateCount candidates edge-connected to Seed, in the order the walk
// reaches them, and calls Reach(Triangle) for each as it is reached; returns how many were left out.
// MarkOf(Triangle) is the mark of a triangle of the mesh, which is Candidate for the candidates; the walk sets
// Candidate + 1 on those it reaches.
template <typename FMarkOf, typename FReach>
int32 KeepBrushStampConnected(FTWStampLane& Lane, const FTWTriangleNeighborTable& Neighbors, int32 Seed, uint32 Candidate,
							  int32 CandidateCount, uint32 NumMarks, FMarkOf&& MarkOf, FReach&& Reach)
{
	const uint32 Visited = Candidate + 1;
	// Candidates and the seed are triangles of the mesh the marks cover; each is queued at most once, so the queue
	// never outgrows the candidates. Raw pointers keep the range checks out of the walk.
	TArray<int32>& Queue = Lane.ConnectedQueue;
	Queue.SetNumUninitialized(CandidateCount, EAllowShrinking::No);
	int32* const Queued = Queue.GetData();
	int32 Count = 0;
	if (MarkOf(Seed) == Candidate)
	{
		MarkOf(Seed) = Visited;
		Queued[Count++] = Seed;
		Reach(Seed);
	}
	const int32 NumLists = Neighbors.Num();
	const int32* const Starts = Neighbors.Starts.GetData();
	const int32* const Lists = Neighbors.Neighbors.GetData();
	for (int32 Read = 0; Read < Count; ++Read)
	{
		// On a large mesh the walk waits on the neighbour table: the lists of the triangles queued a little ahead
		// are requested early (their starts earlier still), which changes no result.
		if (Read + 2 * BrushStampPrefetchAhead < Count)
		{
			FPlatformMisc::Prefetch(&Starts[Queued[Read + 2 * BrushStampPrefetchAhead]]);
		}
		if (Read + BrushStampPrefetchAhead < Count && Queued[Read + BrushStampPrefetchAhead] < NumLists)
		{
			FPlatformMisc::Prefetch(&Lists[Starts[Queued[Read + BrushStampPrefetchAhead]]]);
		}
		const int32 Triangle = Queued[Read];
		if (Triangle >= NumLists)
		{
			continue;
		}
		// The end is read once: the walk's stores of marks and queue entries may alias the table.
		for (int32 Index = Starts[Triangle], End = Starts[Triangle + 1]; Index < End; ++Index)
		{
			const int32 Neighbor = Lists[Index];
			if (uint32(Neighbor) < NumMarks && MarkOf(Neighbor) == Candidate)
			{
				MarkOf(Neighbor) = Visited;
				Queued[Count++] = Neighbor;
				Reach(Neighbor);
			}
		}
	}
	Queue.SetNum(Count, EAllowShrinking::No);
	const int32 LeftOut = CandidateCount - Count;
	Swap(Lane.Candidates, Queue);
	return LeftOut;
}

// The search of one stamp of the ray at Point along Direction into Lane: the candidates, the filters and, for each
// eligible candidate whose weight is not final yet, its contribution. It reads the stroke's weights and writes
// nothing else than the lane, so the stamps of one ray search at once: a weight final before the ray's stamps stays
// final through them, since they all paint or all erase.
void SearchBrushStamp(FTWStampLane& Lane, const FBrushStampContext& Context, const FVector3d& Point, const FVector3d& Direction)
{
	const FTWMesh& Mesh = Context.Mesh;
	const FTWBrushSettings& Settings = Context.Settings;
	const int32 TriangleCount = Mesh.Triangles.Num();
	Lane.bSearched = false;
	Lane.bNoAttribute = false;
	Lane.Summary = FTWStrokeSummary();
	Lane.Contributions.Reset();
	int32 Seed = Context.HitTriangle;
	if (Point != Context.HitPoint)
	{
		FVector3d Nearest;
		const double Distance = Context.Tree.FindNearestPoint(Point, Nearest, Seed);
		if (Distance > Settings.Radius || Seed < 0 || Seed >= TriangleCount)
		{
			return;
		}
	}
	Lane.bSearched = true;
	const bool bBrush = Context.IsBrush();
	const bool bFlood = Context.bFlood;
	const bool bGridQuery = Context.Grid && bBrush && !bFlood;
	// A grid query marks in its findings, any other search in the triangle marks: each search sizes only the array it
	// marks in. A new array's zero marks are older than any epoch, so the epoch goes on.
	if (bGridQuery && Lane.CandidateFindings.Num() != TriangleCount)
	{
		Lane.CandidateFindings.Reset();
		Lane.CandidateFindings.SetNumZeroed(TriangleCount);
	}
	if (!bGridQuery && Lane.TriangleMarks.Num() != TriangleCount)
	{
		Lane.TriangleMarks.Reset();
		Lane.TriangleMarks.SetNumZeroed(TriangleCount);
	}
	const uint32 CandidateMark = StartBrushStampMarks(Lane);
	const bool bFrontOnly = Settings.bFrontFacesOnly && bBrush && !bFlood;
	const bool bConnected = Settings.bConnectedOnly && !bFlood && bBrush;
	const int32 CandidateCount =
		GatherBrushStampCandidates(Lane, Context, Seed, Point, bGridQuery, !bConnected, Direction, bFrontOnly, CandidateMark);
	if (CandidateCount == INDEX_NONE)
	{
		Lane.bNoAttribute = true;
		return;
	}
	Lane.Summary.Candidates = CandidateCount;

	const FVector3d SeedNormal = TW::ComputeTriangleNormal(Mesh, Seed);
	const float FinalWeight = Context.GetFinalWeight();
	const double SeedDot = SeedNormal.Dot(Direction);
	if (bGridQuery)
	{
		// Each eligible finding whose weight is not final adds its contribution: written in any case, and kept by
		// counting it.
		FTWStampCandidate* const Findings = Lane.CandidateFindings.GetData();
		Lane.Contributions.SetNumUninitialized(CandidateCount, EAllowShrinking::No);
		FTWStampContribution* const Contributions = Lane.Contributions.GetData();
		// Every candidate taken and not back-facing is eligible.
		int32 Added = 0, BackFacing = 0;
		// The one facing that front faces keep: that of the seed, and none (a facing is -1, 0 or 1) when the seed's
		// dot is not a number.
		const int16 FrontFacing = SeedDot > 0.0 ? 1 : SeedDot <= 0.0 ? -1 : 2;
		const auto Take = [&](int32 Triangle)
		{
			const FTWStampCandidate& Found = Findings[Triangle];
			if (bFrontOnly && Found.Facing != FrontFacing)
			{
				++BackFacing;
				return;
			}
			Contributions[Added] = {Found.Id, Found.Contribution};
			Added += Found.bFinal ? 0 : 1;
		};
		if (bConnected)
		{
			// The walk takes each finding as it reaches it, while the finding's mark has brought it to hand.
			Lane.Summary.LeftOutDisconnected = KeepBrushStampConnected(
				Lane, Context.Neighbors, Seed, CandidateMark, CandidateCount, uint32(TriangleCount),
				[Findings](int32 Triangle) -> uint32& { return Findings[Triangle].Mark; }, Take);
		}
		else
		{
			const TArray<int32>& Candidates = Lane.Candidates;
			for (int32 Index = 0; Index < Candidates.Num(); ++Index)
			{
				if (Index + BrushStampPrefetchAhead < Candidates.Num())
				{
					// Candidates that share ids come sorted by triangle, out of the order the query wrote their
					// findings: one a little ahead is requested early, so that it is at hand in its turn.
					FPlatformMisc::Prefetch(&Findings[Candidates[Index + BrushStampPrefetchAhead]]);
				}
				Take(Candidates[Index]);
			}
		}
		Lane.Contributions.SetNum(Added, EAllowShrinking::No);
		Lane.Summary.Eligible = Lane.Candidates.Num() - BackFacing;
		Lane.Summary.LeftOutBackFacing = BackFacing;
		return;
	}
	if (bConnected)
	{
		uint32* const Marks = Lane.TriangleMarks.GetData();
		for (const int32 Triangle : Lane.Candidates)
		{
			Marks[Triangle] = CandidateMark;
		}
		Lane.Summary.LeftOutDisconnected = KeepBrushStampConnected(
			Lane, Context.Neighbors, Seed, CandidateMark, CandidateCount, uint32(TriangleCount),
			[Marks](int32 Triangle) -> uint32& { return Marks[Triangle]; }, [](int32) {});
	}
	const TArray<int32>& Candidates = Lane.Candidates;
	Lane.Contributions.Reserve(Candidates.Num());
	for (const int32 Candidate : Candidates)
	{
		if (bFrontOnly)
		{
			const double CandidateDot = GetBrushStampFacing(Mesh, Candidate, Direction);
			if (!((SeedDot > 0.0 && CandidateDot > 0.0) || (SeedDot <= 0.0 && CandidateDot < 0.0)))
			{
				++Lane.Summary.LeftOutBackFacing;
				continue;
			}
		}
		++Lane.Summary.Eligible;
		const int32 Id = Mesh.GetSourceTriangleId(Candidate);
		// A contribution lies in 0..1, so painting a full weight or erasing none changes nothing.
		if (Context.GetWeight(Id) == FinalWeight)
		{
			continue;
		}
		// Unmeasured without a bound: measured only where the falloff needs it.
		const float Contribution =
			Context.Falloff.GetContribution(-std::numeric_limits<double>::infinity(), [&]
											{ return FTWTriangleCentroidGrid::MeasureSquaredDistance(Mesh, Candidate, Point); });
		Lane.Contributions.Add({Id, Contribution});
	}
}

// Adds the contributions Lane's search found to the stroke's weights and selection, in their order; true when some
// id joined or left the selection. Built apart for stamps with and without the weights by id, so that neither kind
// asks which it is per contribution.
template <bool bIdWeights> bool AddBrushStampContributions(FTWPaintStrokeState& Stroke, const FTWStampLane& Lane, bool bErase)
{
	bool bChanged = false;
	const float FinalWeight = bErase ? 0.0f : 1.0f;
	// Every id of a stamp with the weights by id lies below their count (SyncIdPaint), and none of the arrays by id
	// or the contributions changes size here: their entries are read through their data, without range checks.
	const FTWStampContribution* const Contributions = Lane.Contributions.GetData();
	const int32 NumContributions = Lane.Contributions.Num();
	float* const IdWeights = Stroke.IdWeights.GetData();
	FSetElementId* const IdWeightElements = Stroke.IdWeightElements.GetData();
	bool* const IdSelected = Stroke.IdSelected.GetData();
	bool* const IdListedChanged = Stroke.IdListedChanged.GetData();
	for (int32 Index = 0; Index < NumContributions; ++Index)
	{
		const int32 Id = Contributions[Index].Id;
		if (bIdWeights && Index + BrushStampPrefetchAhead < NumContributions)
		{
			// The ids lie far apart in the arrays by id; requested early, their entries are at hand in their turn.
			const int32 Ahead = Contributions[Index + BrushStampPrefetchAhead].Id;
			FPlatformMisc::Prefetch(&IdWeights[Ahead]);
			FPlatformMisc::Prefetch(&IdWeightElements[Ahead]);
		}
		float* Existing = bIdWeights ? nullptr : Stroke.Weights.Find(Id);
		const float Old = bIdWeights ? IdWeights[Id] : Existing ? *Existing : 0.0f;
		// An earlier contribution of the ray (from a mirror copy, or a triangle of the same id) may have made it final.
		if (Old == FinalWeight)
		{
			continue;
		}
		const float New = FMath::Clamp(Contributions[Index].Contribution + Old, 0.0f, 1.0f);
		if (New == Old)
		{
			continue;
		}
		if (!bIdWeights)
		{
			Stroke.ChangedIds.Add(Id);
		}
		else if (!IdListedChanged[Id])
		{
			IdListedChanged[Id] = true;
			Stroke.ChangedIds.Add(Id);
		}
		if (bIdWeights)
		{
			IdWeights[Id] = New;
			// The weight's pair is reached through its element id, without hashing.
			FSetElementId& Element = IdWeightElements[Id];
			if (New > 0.0f && Element.IsValidId())
			{
				Stroke.Weights.Get(Element).Value = New;
			}
			else if (New > 0.0f)
			{
				Stroke.Weights.Add(Id, New);
				Element = Stroke.Weights.FindId(Id);
			}
			else
			{
				Stroke.Weights.Remove(Element);
				Element = FSetElementId();
			}
		}
		else if (New > 0.0f)
		{
			if (Existing)
			{
				*Existing = New;
			}
			else
			{
				Stroke.Weights.Add(Id, New);
			}
		}
		else
		{
			Stroke.Weights.Remove(Id);
		}
		const bool bSelected = New >= 0.5f;
		if ((Old >= 0.5f) == bSelected && (bIdWeights ? IdSelected[Id] : Stroke.Triangles.Contains(Id)) == bSelected)
		{
			continue;
		}
		if (bSelected)
		{
			Stroke.Triangles.Add(Id);
		}
		else
		{
			Stroke.Triangles.Remove(Id);
		}
		if (bIdWeights)
		{
			IdSelected[Id] = bSelected;
		}
		if (Stroke.bLogOverlayChanges)
		{
			Stroke.OverlayChangedIds.Add(Id);
		}
		bChanged = true;
	}
	return bChanged;
}
} // namespace

void FTWPaintStrokeState::ResetStroke()
{
	Triangles.Empty();
	Weights.Empty();
	ChangedIds.Reset();
	BrushQuerySeconds = 0.0;
	SelectionUpdateSeconds = 0.0;
	Stamps = 0;
	Summary = FTWStrokeSummary();
	bIdWeightsCurrent = false;
	if (ChangedIdsListed > 0)
	{
		FMemory::Memzero(IdListedChanged.GetData(), IdListedChanged.Num() * sizeof(bool));
	}
	ChangedIdsListedData = nullptr;
	ChangedIdsListed = 0;
	CoveringGrid = nullptr;
	CoveredMesh = nullptr;
	StopChangeLog();
}

bool FTWPaintStrokeState::SyncIdPaint(int32 IdCount)
{
	if (IdListedChanged.Num() != IdCount || ChangedIds.GetData() != ChangedIdsListedData || ChangedIds.Num() < ChangedIdsListed)
	{
		// The ids listed before are no longer known to be in the list: listing them again repeats them at worst.
		IdListedChanged.Reset();
		IdListedChanged.SetNumZeroed(IdCount);
	}
	if (bIdWeightsCurrent && IdWeights.Num() == IdCount)
	{
		return true;
	}
	IdWeights.Reset();
	IdWeights.SetNumZeroed(IdCount);
	IdWeightElements.Reset();
	IdWeightElements.SetNum(IdCount);
	for (auto Weight = Weights.CreateConstIterator(); Weight; ++Weight)
	{
		if (!IdWeights.IsValidIndex(Weight.Key()))
		{
			return false;
		}
		IdWeights[Weight.Key()] = Weight.Value();
		IdWeightElements[Weight.Key()] = Weight.GetId();
	}
	IdSelected.Reset();
	IdSelected.SetNumZeroed(IdCount);
	for (const int32 Id : Triangles)
	{
		if (!IdSelected.IsValidIndex(Id))
		{
			return false;
		}
		IdSelected[Id] = true;
	}
	bIdWeightsCurrent = true;
	return true;
}

namespace TW
{
FTWStampResult ApplyStrokeStamp(FTWPaintStrokeState& Stroke, const FTWMesh& Mesh, const FTWTriangleTree& Tree,
								const FTWTriangleNeighborTable& Neighbors, const FTWBrushSettings& Settings,
								const FVector3d& RayOrigin, const FVector3d& RayDirection, bool bErase, bool bFlood,
								const FTWTriangleCentroidGrid* Grid)
{
	FTWStampResult Result;
	const double Start = FPlatformTime::Seconds();
	double SelectionSeconds = 0.0;
	const int32 TriangleCount = Mesh.Triangles.Num();
	FVector3d HitPoint;
	int32 HitTriangle = -1;
	if (Tree.Raycast(RayOrigin, RayDirection, HitPoint, HitTriangle, TNumericLimits<double>::Max()) && HitTriangle >= 0 &&
		HitTriangle < TriangleCount)
	{
		Result.bHit = true;
		Result.HitPoint = HitPoint;
		Result.HitTriangle = HitTriangle;
		++Stroke.Summary.Hits;

		// The stamp and its mirror copies: each set axis doubles the list, negating that coordinate.
		TArray<FTWStampCenter, TInlineAllocator<8>> Stamps;
		Stamps.Emplace(HitPoint, RayDirection);
		const bool bMirror[3] = {Settings.bMirrorX, Settings.bMirrorY, Settings.bMirrorZ};
		AddMirroredStamps(Stamps, bMirror);
		if (Grid && (Grid != Stroke.CoveringGrid || &Mesh != Stroke.CoveredMesh))
		{
			if (Grid->Covers(Mesh))
			{
				Stroke.CoveringGrid = Grid;
				Stroke.CoveredMesh = &Mesh;
			}
			else
			{
				Grid = nullptr;
			}
		}
		const bool bIdWeights = Grid && Grid->DenseIdCount > 0 && SyncBrushStampIdWeights(Stroke, *Grid);
		if (!bIdWeights)
		{
			// This stamp edits the weights and the selection without the arrays by id, which then no longer follow them.
			Stroke.bIdWeightsCurrent = false;
		}
		const FBrushStampContext Context{Stroke,	 Mesh,	 Tree,	 Neighbors, Settings,	Grid,
										 bIdWeights, bErase, bFlood, HitPoint,	HitTriangle};

		// Stamps search in pairs, the second on a worker while the first searches here; their contributions are then
		// added in stamp order, as one stamp after the other would add them.
		const int32 LaneCount = FMath::Min(Stamps.Num(), BrushStampLanes);
		if (Stroke.Lanes.Num() < LaneCount)
		{
			Stroke.Lanes.SetNum(LaneCount);
		}
		for (int32 First = 0; First < Stamps.Num(); First += LaneCount)
		{
			const int32 Count = FMath::Min(LaneCount, Stamps.Num() - First);
			ParallelFor(Count, [&](int32 Lane)
						{ SearchBrushStamp(Stroke.Lanes[Lane], Context, Stamps[First + Lane].Key, Stamps[First + Lane].Value); });
			const double SelectionStart = FPlatformTime::Seconds();
			for (int32 Lane = 0; Lane < Count; ++Lane)
			{
				const FTWStampLane& Searched = Stroke.Lanes[Lane];
				Result.bNoAttribute = Result.bNoAttribute || Searched.bNoAttribute;
				if (!Searched.bSearched || Searched.bNoAttribute)
				{
					continue;
				}
				Stroke.Summary.Candidates += Searched.Summary.Candidates;
				Stroke.Summary.LeftOutDisconnected += Searched.Summary.LeftOutDisconnected;
				Stroke.Summary.LeftOutBackFacing += Searched.Summary.LeftOutBackFacing;
				Stroke.Summary.Eligible += Searched.Summary.Eligible;
				Result.bChanged = (bIdWeights ? AddBrushStampContributions<true>(Stroke, Searched, bErase)
											  : AddBrushStampContributions<false>(Stroke, Searched, bErase)) ||
								  Result.bChanged;
			}
			SelectionSeconds += FPlatformTime::Seconds() - SelectionStart;
		}
		if (bIdWeights)
		{
			Stroke.ChangedIdsListedData = Stroke.ChangedIds.GetData();
			Stroke.ChangedIdsListed = Stroke.ChangedIds.Num();
		}
	}
	Stroke.BrushQuerySeconds += FPlatformTime::Seconds() - Start - SelectionSeconds;
	Stroke.SelectionUpdateSeconds += SelectionSeconds;
	++Stroke.Stamps;
	return Result;
}

void AddMirroredStamps(TArray<FTWStampCenter, TInlineAllocator<8>>& Stamps, const bool bMirror[3])
{
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		if (!bMirror[Axis])
		{
			continue;
		}
		const int32 Count = Stamps.Num();
		for (int32 Index = 0; Index < Count; ++Index)
		{
			FTWStampCenter Copy = Stamps[Index];
			Copy.Key[Axis] = -Copy.Key[Axis];
			Copy.Value[Axis] = -Copy.Value[Axis];
			Stamps.Add(Copy);
		}
	}
}

double GetLiveFitDueTime(double Now, double LastStart)
{
	return LastStart > 0.0 ? FMath::Max(LastStart + 0.03, Now) : Now;
}
} // namespace TW
