#include "Core/Mesh/TWMeshAdapter.h"

#include "Containers/BitArray.h"
#include "Core/Mesh/TWCancelPoll.h"

#include <algorithm>
#include <cmath>

namespace
{
struct FWeldCell
{
	int64 X = 0;
	int64 Y = 0;
	int64 Z = 0;

	bool operator==(const FWeldCell& Other) const { return X == Other.X && Y == Other.Y && Z == Other.Z; }
};

// A 64-bit mix of the three cell coordinates (the multipliers of xxHash64, then its final avalanche).
uint64 HashWeldCell(const FWeldCell& Cell)
{
	uint64 Hash = uint64(Cell.X) * 0x9E3779B185EBCA87ull;
	Hash = (Hash ^ (uint64(Cell.Y) * 0xC2B2AE3D27D4EB4Full)) * 0x165667B19E3779F9ull;
	Hash = (Hash ^ (uint64(Cell.Z) * 0x27D4EB2F165667C5ull)) * 0x9E3779B185EBCA87ull;
	Hash ^= Hash >> 33;
	Hash *= 0xC2B2AE3D27D4EB4Full;
	return Hash ^ (Hash >> 29);
}

// Hash grid of welded vertices. Positions are validated against cells of the weld step s (the range check of the
// clean-up), but stored in cells of 3 s: a ball of radius s then meets at most two cells per axis, the own cell and
// the neighbour on the nearer side, with a margin of half a step against rounding, so eight cells are searched
// instead of 27 and the candidates found are the same. Each cell holds a chain of welded indices linked through
// NextInCell; the chains' heads sit in an open-addressed table, kept at most half full, probed linearly. Most searched cells
// are empty; a bit per hashed cell, sized to stay in cache, answers most of those searches without probing.
class FWeldGrid
{
public:
	// Welded (which must outlive the grid) holds the position of every welded index inserted.
	FWeldGrid(const FVector3d& InOrigin, double InStep, int32 ExpectedVertices, const TArray<FVector3d>& InWelded)
		: Origin(InOrigin), Step(InStep), CellSize(3.0 * InStep), Welded(InWelded)
	{
		NextInCell.Reserve(ExpectedVertices);
		int32 Bits = 1 << 12;
		while (Bits < 8 * ExpectedVertices && Bits < (1 << 26))
		{
			Bits <<= 1;
		}
		OccupiedMask = uint32(Bits - 1);
		Occupied.Init(0, Bits / 64);
		int32 Slots = 16;
		while (Slots < 2 * ExpectedVertices && Slots < MaxSlots)
		{
			Slots <<= 1;
		}
		ResizeSlots(Slots);
	}

	// False when the position cannot be put on the grid at this step.
	bool Locate(const FVector3d& Position, FWeldCell& OutCell, FIntVector3& OutNearerSide) const
	{
		const FVector3d Scaled = (Position - Origin) / Step;
		if (Scaled.ContainsNaN() || Scaled.GetAbsMax() > 9e18)
		{
			return false;
		}
		const FVector3d Cell = (Position - Origin) / CellSize;
		OutCell = CellOf(Position);
		// A floor converted to int64 converts back exactly.
		OutNearerSide = FIntVector3(Cell.X - double(OutCell.X) < 0.5 ? -1 : 1, Cell.Y - double(OutCell.Y) < 0.5 ? -1 : 1,
									Cell.Z - double(OutCell.Z) < 0.5 ? -1 : 1);
		return true;
	}

	// The smallest welded index within Tolerance (at most the step) of Position, or INDEX_NONE.
	int32 FindCandidate(const FWeldCell& Cell, const FIntVector3& NearerSide, const FVector3d& Position, double Tolerance) const
	{
		const double ToleranceSquared = Tolerance * Tolerance;
		int32 Best = INDEX_NONE;
		for (int32 Neighbour = 0; Neighbour < 8; ++Neighbour)
		{
			const FWeldCell Probe{Cell.X + ((Neighbour & 1) ? NearerSide.X : 0), Cell.Y + ((Neighbour & 2) ? NearerSide.Y : 0),
								  Cell.Z + ((Neighbour & 4) ? NearerSide.Z : 0)};
			const uint64 Hash = HashWeldCell(Probe);
			if (!IsMaybeOccupied(Hash))
			{
				continue;
			}
			const int32 Slot = FindSlot(Probe, Hash);
			for (int32 Index = SlotHeads[Slot]; Index != INDEX_NONE; Index = NextInCell[Index])
			{
				if ((Best == INDEX_NONE || Index < Best) && FVector3d::DistSquared(Welded[Index], Position) <= ToleranceSquared)
				{
					Best = Index;
				}
			}
		}
		return Best;
	}

	void Insert(const FWeldCell& Cell, int32 WeldedIndex)
	{
		const uint64 Hash = HashWeldCell(Cell);
		const uint32 Bit = uint32(Hash >> 32) & OccupiedMask;
		Occupied[Bit >> 6] |= uint64(1) << (Bit & 63);
		int32 Slot = FindSlot(Cell, Hash);
		if (SlotHeads[Slot] == INDEX_NONE)
		{
			if (2 * (NumCells + 1) > SlotHeads.Num() && SlotHeads.Num() < MaxSlots)
			{
				ResizeSlots(2 * SlotHeads.Num());
				Slot = FindSlot(Cell, Hash);
			}
			// A full table of the largest size would need more vertices than memory can hold.
			check(NumCells + 1 < SlotHeads.Num());
			++NumCells;
		}
		NextInCell.Add(SlotHeads[Slot]);
		SlotHeads[Slot] = WeldedIndex;
	}

private:
	bool IsMaybeOccupied(uint64 Hash) const
	{
		const uint32 Bit = uint32(Hash >> 32) & OccupiedMask;
		return (Occupied[Bit >> 6] >> (Bit & 63)) & 1;
	}

	// The cell of a position that Locate accepts.
	FWeldCell CellOf(const FVector3d& Position) const
	{
		const FVector3d Cell = (Position - Origin) / CellSize;
		return FWeldCell{static_cast<int64>(std::floor(Cell.X)), static_cast<int64>(std::floor(Cell.Y)),
						 static_cast<int64>(std::floor(Cell.Z))};
	}

	// Rehashes the cells into a table of Slots (a power of two) slots.
	void ResizeSlots(int32 Slots)
	{
		TArray<int32> OldHeads = MoveTemp(SlotHeads);
		SlotMask = uint32(Slots - 1);
		SlotHeads.Init(INDEX_NONE, Slots);
		for (const int32 Head : OldHeads)
		{
			if (Head != INDEX_NONE)
			{
				const FWeldCell Cell = CellOf(Welded[Head]);
				SlotHeads[FindSlot(Cell, HashWeldCell(Cell))] = Head;
			}
		}
	}

	// The slot that holds Cell, or the empty slot where it belongs; the table always keeps an empty slot. A slot
	// stores no cell: its cell is that of its head's position.
	int32 FindSlot(const FWeldCell& Cell, uint64 Hash) const
	{
		uint32 Slot = uint32(Hash) & SlotMask;
		while (SlotHeads[Slot] != INDEX_NONE && !(CellOf(Welded[SlotHeads[Slot]]) == Cell))
		{
			Slot = (Slot + 1) & SlotMask;
		}
		return int32(Slot);
	}

	static constexpr int32 MaxSlots = 1 << 30;

	FVector3d Origin;
	double Step;
	double CellSize;
	TArray<uint64> Occupied;
	uint32 OccupiedMask = 0;
	const TArray<FVector3d>& Welded;
	TArray<int32> SlotHeads; // most recent welded index of the slot's cell; INDEX_NONE for an empty slot
	uint32 SlotMask = 0;
	int32 NumCells = 0;
	TArray<int32> NextInCell; // indexed by welded vertex
};

// Marks every triangle whose three corners, in any order and winding, an earlier triangle of the list already has;
// returns how many it marked. The triangles are counted into buckets by their smallest corner and each bucket is
// sorted by the other two corners and then by position, so that the first of each run of equal corners is the
// earliest, without a hash set of corner triples.
int32 MarkRepeatedTriangles(const TArray<FIntVector3>& Triangles, int32 NumVertices, TBitArray<>& OutRepeated)
{
	struct FCornerPair
	{
		int32 Middle;
		int32 Largest;
		int32 Position;

		bool operator<(const FCornerPair& Other) const
		{
			return Middle != Other.Middle	  ? Middle < Other.Middle
				   : Largest != Other.Largest ? Largest < Other.Largest
											  : Position < Other.Position;
		}
	};
	auto Sorted = [](const FIntVector3& Triangle)
	{
		int32 Corners[3] = {Triangle.X, Triangle.Y, Triangle.Z};
		std::sort(Corners, Corners + 3);
		return FIntVector3(Corners[0], Corners[1], Corners[2]);
	};
	TArray<int32> Offsets;
	Offsets.Init(0, NumVertices + 1);
	for (const FIntVector3& Triangle : Triangles)
	{
		++Offsets[std::min({Triangle.X, Triangle.Y, Triangle.Z}) + 1];
	}
	for (int32 Vertex = 0; Vertex < NumVertices; ++Vertex)
	{
		Offsets[Vertex + 1] += Offsets[Vertex];
	}
	TArray<FCornerPair> Pairs;
	Pairs.SetNumUninitialized(Triangles.Num());
	TArray<int32> Cursor(Offsets.GetData(), NumVertices);
	for (int32 Position = 0; Position < Triangles.Num(); ++Position)
	{
		const FIntVector3 Corners = Sorted(Triangles[Position]);
		Pairs[Cursor[Corners.X]++] = FCornerPair{Corners.Y, Corners.Z, Position};
	}
	OutRepeated.Init(false, Triangles.Num());
	int32 NumRepeated = 0;
	for (int32 Vertex = 0; Vertex < NumVertices; ++Vertex)
	{
		FCornerPair* const First = Pairs.GetData() + Offsets[Vertex];
		FCornerPair* const Last = Pairs.GetData() + Offsets[Vertex + 1];
		std::sort(First, Last);
		for (const FCornerPair* Pair = First + 1; Pair < Last; ++Pair)
		{
			if (Pair->Middle == Pair[-1].Middle && Pair->Largest == Pair[-1].Largest)
			{
				OutRepeated[Pair->Position] = true;
				++NumRepeated;
			}
		}
	}
	return NumRepeated;
}

// Removes the marked triangles with their per-triangle entries (all five arrays filled), keeping the order.
void RemoveMarkedTriangles(FTWMesh& Mesh, const TBitArray<>& Marked)
{
	int32 Kept = 0;
	for (int32 Triangle = 0; Triangle < Mesh.Triangles.Num(); ++Triangle)
	{
		if (!Marked[Triangle])
		{
			Mesh.Triangles[Kept] = Mesh.Triangles[Triangle];
			Mesh.SourceTriangleIds[Kept] = Mesh.SourceTriangleIds[Triangle];
			Mesh.MaterialSlots[Kept] = Mesh.MaterialSlots[Triangle];
			Mesh.Polygroups[Kept] = Mesh.Polygroups[Triangle];
			Mesh.UVIslands[Kept] = Mesh.UVIslands[Triangle];
			++Kept;
		}
	}
	Mesh.Triangles.SetNum(Kept, EAllowShrinking::No);
	Mesh.SourceTriangleIds.SetNum(Kept, EAllowShrinking::No);
	Mesh.MaterialSlots.SetNum(Kept, EAllowShrinking::No);
	Mesh.Polygroups.SetNum(Kept, EAllowShrinking::No);
	Mesh.UVIslands.SetNum(Kept, EAllowShrinking::No);
}

bool Fail(FTWMeshCleanupReport& Report, const TCHAR* Message)
{
	Report.Error = Message;
	return false;
}

bool HasLengthMismatch(const FTWMesh& Mesh)
{
	const int32 NumTriangles = Mesh.Triangles.Num();
	auto Mismatch = [](const TArray<int32>& Array, int32 Expected) { return !Array.IsEmpty() && Array.Num() != Expected; };
	return Mismatch(Mesh.MaterialSlots, NumTriangles) || Mismatch(Mesh.Polygroups, NumTriangles) ||
		   Mismatch(Mesh.UVIslands, NumTriangles) || Mismatch(Mesh.SourceTriangleIds, NumTriangles) ||
		   Mismatch(Mesh.SourceVertexIds, Mesh.Vertices.Num());
}

// Walks every open boundary loop from its smallest start vertex and caps it. Next maps a boundary edge's start
// vertex to its end vertex (INDEX_NONE where no boundary edge starts).
bool CapBoundaryLoops(FTWMesh& Mesh, TArray<int32>& Next, int32 NumBoundaryEdges, const FTWMeshCleanupSettings& Settings,
					  FTWMeshCleanupReport& Report)
{
	const double PlanarTolerance = std::max(4.0 * Settings.WeldTolerance, 1e-6);
	TArray<int32> Loop;
	int32 Remaining = NumBoundaryEdges;
	int32 SearchFrom = 0;
	while (Remaining > 0)
	{
		while (Next[SearchFrom] == INDEX_NONE)
		{
			++SearchFrom;
		}
		const int32 Start = SearchFrom;
		Loop.Reset();
		int32 Current = Start;
		do
		{
			if (Next[Current] == INDEX_NONE || Loop.Num() >= Settings.MaxBoundaryLoopEdges)
			{
				return Fail(Report, TEXT("Boundary is not a simple loop within the configured edge limit."));
			}
			Loop.Add(Current);
			const int32 To = Next[Current];
			Next[Current] = INDEX_NONE;
			--Remaining;
			Current = To;
		} while (Current != Start);
		if (Loop.Num() < 3 || !Mesh.CapPlanarBoundaryLoop(MoveTemp(Loop), PlanarTolerance, Report.CapTriangles))
		{
			return Fail(Report, TEXT("Only simple planar boundary loops can be capped automatically."));
		}
	}
	return true;
}

bool RepairTopology(FTWMesh& Mesh, const FTWMeshCleanupSettings& Settings, FTWMeshCleanupReport& Report,
					const FTWCancellationToken* Cancel)
{
	Report.SplitVertices = Mesh.SplitNonManifoldVertices(Cancel);
	TArray<FTWMeshEdgeUse> OpenEdges;
	if (!Mesh.CheckManifold(OpenEdges, Report.Error, Cancel))
	{
		return false;
	}
	TArray<int32> Next;
	Next.Init(INDEX_NONE, Mesh.Vertices.Num());
	for (const FTWMeshEdgeUse& Edge : OpenEdges)
	{
		++Report.OpenBoundaryEdges;
		if (Next[Edge.FromVertex] != INDEX_NONE)
		{
			return Fail(Report, TEXT("Boundary branches at a non-manifold vertex."));
		}
		Next[Edge.FromVertex] = Edge.ToVertex;
	}
	if (Settings.bCapHoles)
	{
		if (!CapBoundaryLoops(Mesh, Next, Report.OpenBoundaryEdges, Settings, Report))
		{
			return false;
		}
		return Mesh.CheckManifold(OpenEdges, Report.Error, Cancel);
	}
	if (Report.OpenBoundaryEdges > 0)
	{
		Report.Notes.Add(
			FString::Printf(TEXT("Mesh has %d open boundary edges; closed-volume decomposition may require hole filling."),
							Report.OpenBoundaryEdges));
	}
	return true;
}
} // namespace

bool FTWMeshAdapter::CleanupMesh(const FTWMesh& Input, FTWMesh& OutMesh, FTWMeshCleanupReport& OutReport,
								 const FTWMeshCleanupSettings& Settings, const FTWCancellationToken* Cancel)
{
	OutReport = FTWMeshCleanupReport();
	if (Input.Vertices.IsEmpty() || Input.Triangles.IsEmpty() || !std::isfinite(Settings.WeldTolerance) ||
		Settings.WeldTolerance < 0.0 || !std::isfinite(Settings.MinTriangleArea) || Settings.MinTriangleArea < 0.0 ||
		Settings.MaxBoundaryLoopEdges < 3)
	{
		return Fail(OutReport, TEXT("Mesh cleanup requires geometry and valid tolerances."));
	}
	if (HasLengthMismatch(Input))
	{
		return Fail(OutReport, TEXT("Mesh source-map or attribute length mismatch."));
	}

	// A welded vertex keeps the position of the input vertex that created it and later vertices are measured
	// against that, so merging does not chain along a line of close vertices.
	FTWMesh Working;
	const int32 NumInputVertices = Input.Vertices.Num();
	TArray<int32> WeldedIndex;
	WeldedIndex.SetNumUninitialized(NumInputVertices);
	// Vertices are reserved for the worst case, every input vertex kept; pages never written are never touched.
	Working.Vertices.Reserve(NumInputVertices);
	Working.SourceVertexIds.Reserve(NumInputVertices);
	FWeldGrid Grid(Input.Vertices[0], std::max(Settings.WeldTolerance, 1e-12), NumInputVertices, Working.Vertices);
	for (int32 Vertex = 0; Vertex < NumInputVertices; ++Vertex)
	{
		if (TW::ShouldStopAtElement(Cancel, Vertex))
		{
			return Fail(OutReport, TW::GetMeshStageCancelledMessage());
		}
		const FVector3d& Position = Input.Vertices[Vertex];
		FWeldCell Cell;
		FIntVector3 NearerSide;
		if (Position.ContainsNaN() || !Grid.Locate(Position, Cell, NearerSide))
		{
			return Fail(OutReport, TEXT("Mesh coordinate range is invalid for the requested weld tolerance."));
		}
		const int32 Candidate = Grid.FindCandidate(Cell, NearerSide, Position, Settings.WeldTolerance);
		if (Candidate != INDEX_NONE)
		{
			WeldedIndex[Vertex] = Candidate;
			++OutReport.WeldedVertices;
			continue;
		}
		const int32 NewIndex = Working.Vertices.Add(Position);
		Working.SourceVertexIds.Add(Input.SourceVertexIds.IsEmpty() ? Vertex : Input.SourceVertexIds[Vertex]);
		Grid.Insert(Cell, NewIndex);
		WeldedIndex[Vertex] = NewIndex;
	}

	// Triangles that keep three corners and their area go to the output on welded vertices, in input order; those
	// that repeat an earlier one's corners are taken out after. The arrays are reserved for every input triangle.
	const int32 NumInputTriangles = Input.Triangles.Num();
	Working.Triangles.Reserve(NumInputTriangles);
	Working.SourceTriangleIds.Reserve(NumInputTriangles);
	Working.MaterialSlots.Reserve(NumInputTriangles);
	Working.Polygroups.Reserve(NumInputTriangles);
	Working.UVIslands.Reserve(NumInputTriangles);
	for (int32 TriangleIndex = 0; TriangleIndex < NumInputTriangles; ++TriangleIndex)
	{
		if (TW::ShouldStopAtElement(Cancel, TriangleIndex))
		{
			return Fail(OutReport, TW::GetMeshStageCancelledMessage());
		}
		const FIntVector3& Triangle = Input.Triangles[TriangleIndex];
		const int32 Corners[3] = {Triangle.X, Triangle.Y, Triangle.Z};
		for (const int32 Corner : Corners)
		{
			if (Corner < 0 || Corner >= NumInputVertices)
			{
				return Fail(OutReport, TEXT("Triangle has an invalid vertex index."));
			}
		}
		const FIntVector3 Mapped(WeldedIndex[Corners[0]], WeldedIndex[Corners[1]], WeldedIndex[Corners[2]]);
		if (Mapped.X == Mapped.Y || Mapped.Y == Mapped.Z || Mapped.Z == Mapped.X)
		{
			++OutReport.RemovedTriangles;
			continue;
		}
		const FVector3d& P0 = Working.Vertices[Mapped.X];
		const double Area =
			0.5 * FVector3d::CrossProduct(Working.Vertices[Mapped.Y] - P0, Working.Vertices[Mapped.Z] - P0).Size();
		if (Area <= Settings.MinTriangleArea)
		{
			++OutReport.RemovedTriangles;
			continue;
		}
		Working.Triangles.Add(Mapped);
		Working.SourceTriangleIds.Add(Input.SourceTriangleIds.IsEmpty() ? TriangleIndex : Input.SourceTriangleIds[TriangleIndex]);
		Working.MaterialSlots.Add(Input.MaterialSlots.IsEmpty() ? 0 : Input.MaterialSlots[TriangleIndex]);
		Working.Polygroups.Add(Input.Polygroups.IsEmpty() ? INDEX_NONE : Input.Polygroups[TriangleIndex]);
		Working.UVIslands.Add(Input.UVIslands.IsEmpty() ? INDEX_NONE : Input.UVIslands[TriangleIndex]);
	}
	TBitArray<> Repeated;
	const int32 NumRepeated = MarkRepeatedTriangles(Working.Triangles, Working.Vertices.Num(), Repeated);
	OutReport.RemovedTriangles += NumRepeated;
	if (NumRepeated > 0)
	{
		RemoveMarkedTriangles(Working, Repeated);
	}
	if (Working.Triangles.IsEmpty())
	{
		return Fail(OutReport, TEXT("Mesh cleanup removed every triangle."));
	}

	if (Settings.bRepairTopology && !RepairTopology(Working, Settings, OutReport, Cancel))
	{
		return false;
	}
	if (Cancel && Cancel->ShouldStop())
	{
		return Fail(OutReport, TW::GetMeshStageCancelledMessage());
	}
	if (!Working.Validate(OutReport.Error))
	{
		return false;
	}
	OutMesh = MoveTemp(Working);
	return true;
}
