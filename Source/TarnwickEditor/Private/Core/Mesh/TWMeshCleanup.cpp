#include "Core/Mesh/TWMeshAdapter.h"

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

uint32 GetTypeHash(const FWeldCell& Cell)
{
	return HashCombine(HashCombine(::GetTypeHash(Cell.X), ::GetTypeHash(Cell.Y)), ::GetTypeHash(Cell.Z));
}

// Hash grid of welded vertices. Positions are validated against cells of the weld step s (the range check of the
// clean-up), but stored in cells of 3 s: a ball of radius s then meets at most two cells per axis, the own cell and
// the neighbour on the nearer side, with a margin of half a step against rounding, so eight cells are searched
// instead of 27 and the candidates found are the same. Each cell holds a chain of welded indices linked through
// NextInCell. Most searched cells are empty; a bit per hashed cell, sized to stay in cache, answers most of those
// searches without touching the cell map.
class FWeldGrid
{
public:
	FWeldGrid(const FVector3d& InOrigin, double InStep, int32 ExpectedVertices)
		: Origin(InOrigin), Step(InStep), CellSize(3.0 * InStep)
	{
		NextInCell.Reserve(ExpectedVertices);
		int32 Bits = 1 << 12;
		while (Bits < 8 * ExpectedVertices && Bits < (1 << 26))
		{
			Bits <<= 1;
		}
		OccupiedMask = uint32(Bits - 1);
		Occupied.Init(0, Bits / 64);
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
		const double Floors[3] = {std::floor(Cell.X), std::floor(Cell.Y), std::floor(Cell.Z)};
		OutCell = FWeldCell{static_cast<int64>(Floors[0]), static_cast<int64>(Floors[1]), static_cast<int64>(Floors[2])};
		OutNearerSide =
			FIntVector3(Cell.X - Floors[0] < 0.5 ? -1 : 1, Cell.Y - Floors[1] < 0.5 ? -1 : 1, Cell.Z - Floors[2] < 0.5 ? -1 : 1);
		return true;
	}

	// The smallest welded index within Tolerance (at most the step) of Position, or INDEX_NONE.
	int32 FindCandidate(const FWeldCell& Cell, const FIntVector3& NearerSide, const FVector3d& Position, double Tolerance,
						const TArray<FVector3d>& Welded) const
	{
		const double ToleranceSquared = Tolerance * Tolerance;
		int32 Best = INDEX_NONE;
		for (int32 Neighbour = 0; Neighbour < 8; ++Neighbour)
		{
			const FWeldCell Probe{Cell.X + ((Neighbour & 1) ? NearerSide.X : 0), Cell.Y + ((Neighbour & 2) ? NearerSide.Y : 0),
								  Cell.Z + ((Neighbour & 4) ? NearerSide.Z : 0)};
			if (!IsMaybeOccupied(GetTypeHash(Probe)))
			{
				continue;
			}
			const int32* Head = Heads.Find(Probe);
			for (int32 Index = Head ? *Head : INDEX_NONE; Index != INDEX_NONE; Index = NextInCell[Index])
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
		const uint32 Bit = GetTypeHash(Cell) & OccupiedMask;
		Occupied[Bit >> 6] |= uint64(1) << (Bit & 63);
		int32& Head = Heads.FindOrAdd(Cell, INDEX_NONE);
		NextInCell.Add(Head);
		Head = WeldedIndex;
	}

private:
	bool IsMaybeOccupied(uint32 Hash) const
	{
		const uint32 Bit = Hash & OccupiedMask;
		return (Occupied[Bit >> 6] >> (Bit & 63)) & 1;
	}

	FVector3d Origin;
	double Step;
	double CellSize;
	TArray<uint64> Occupied;
	uint32 OccupiedMask = 0;
	TMap<FWeldCell, int32> Heads;
	TArray<int32> NextInCell; // indexed by welded vertex
};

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
	TArray<TPair<FIntPoint, FTWMeshEdgeUse>> Edges;
	if (!Mesh.CheckManifold(Edges, Report.Error, Cancel))
	{
		return false;
	}
	TArray<int32> Next;
	Next.Init(INDEX_NONE, Mesh.Vertices.Num());
	for (const TPair<FIntPoint, FTWMeshEdgeUse>& Edge : Edges)
	{
		if (Edge.Value.UseCount != 1)
		{
			continue;
		}
		++Report.OpenBoundaryEdges;
		if (Next[Edge.Value.FromVertex] != INDEX_NONE)
		{
			return Fail(Report, TEXT("Boundary branches at a non-manifold vertex."));
		}
		Next[Edge.Value.FromVertex] = Edge.Value.ToVertex;
	}
	if (Settings.bCapHoles)
	{
		if (!CapBoundaryLoops(Mesh, Next, Report.OpenBoundaryEdges, Settings, Report))
		{
			return false;
		}
		return Mesh.CheckManifold(Edges, Report.Error, Cancel);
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
	FWeldGrid Grid(Input.Vertices[0], std::max(Settings.WeldTolerance, 1e-12), NumInputVertices);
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
		const int32 Candidate = Grid.FindCandidate(Cell, NearerSide, Position, Settings.WeldTolerance, Working.Vertices);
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

	TSet<FIntVector3> Kept;
	Kept.Reserve(Input.Triangles.Num());
	for (int32 TriangleIndex = 0; TriangleIndex < Input.Triangles.Num(); ++TriangleIndex)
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
		int32 Sorted[3] = {Mapped.X, Mapped.Y, Mapped.Z};
		std::sort(Sorted, Sorted + 3);
		bool bAlreadyKept = false;
		Kept.Add(FIntVector3(Sorted[0], Sorted[1], Sorted[2]), &bAlreadyKept);
		if (bAlreadyKept)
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
