#include "Core/Decomposition/TWSolverProxy.h"

#include "Core/Decomposition/TWParallelWork.h"
#include "Core/Mesh/TWMeshAdapter.h"
#include "Core/Mesh/TWProxySimplification.h"
#include "TWCancellationToken.h"

#include <algorithm>

namespace TW
{
namespace
{
// A source of more than this many times the budget is simplified chunk by chunk first, and no chunk is larger.
constexpr int32 ChunkedReductionFactor = 16;
// The chunks together are simplified to about this many times the budget.
constexpr int32 ChunkedTargetFactor = 4;
// At most 2^MaxSolverProxyChunkDepth chunks.
constexpr int32 MaxSolverProxyChunkDepth = 6;
// Vertex owner of a vertex that triangles of more than one chunk use.
constexpr int32 SolverProxySharedVertex = -2;

// One chunk: its source triangles, ascending, and what its simplification left.
struct FTWSolverProxyChunk
{
	TArray<int32> SourceTriangles;
	TArray<FVector3d> Positions;
	// Per position, the source vertex it stands for, or INDEX_NONE for a copy made to detach a refused triangle.
	TArray<int32> SourceVertices;
	// Indices into Positions.
	TArray<FIntVector3> Triangles;
	// Per triangle, the source triangle it descends from.
	TArray<int32> Ancestors;
	FString Error;
};

struct FTWSolverProxyJob
{
	const FTWMesh* Source = nullptr;
	// Per source vertex: the chunk whose triangles alone use it, SolverProxySharedVertex, or INDEX_NONE when none does.
	const TArray<int32>* VertexOwners = nullptr;
	TArray<FTWSolverProxyChunk>* Chunks = nullptr;
	int32 TargetTriangles = 0;
	const FTWCancellationToken* Cancel = nullptr;
};

// Strict order of triangles along one axis: centroid coordinate, then index.
struct FTWCentroidOrder
{
	const TArray<FVector3d>* Centroids;
	int32 Axis;
	bool operator()(int32 A, int32 B) const
	{
		const double CA = (*Centroids)[A][Axis], CB = (*Centroids)[B][Axis];
		return CA != CB ? CA < CB : A < B;
	}
};

// Halves Order[Begin, End) at its median along the longest side of its centroids' box, Depth levels deep; the leaves go
// to OutChunks in order, their triangles ascending.
void SplitSolverProxyChunks(TArray<int32>& Order, const TArray<FVector3d>& Centroids, int32 Begin, int32 End, int32 Depth,
							TArray<FTWSolverProxyChunk>& OutChunks)
{
	if (Depth == 0)
	{
		FTWSolverProxyChunk& Chunk = OutChunks.AddDefaulted_GetRef();
		Chunk.SourceTriangles.Append(Order.GetData() + Begin, End - Begin);
		std::sort(Chunk.SourceTriangles.GetData(), Chunk.SourceTriangles.GetData() + Chunk.SourceTriangles.Num());
		return;
	}
	FBox3d Box(ForceInit);
	for (int32 Index = Begin; Index < End; ++Index)
	{
		Box += Centroids[Order[Index]];
	}
	const FVector3d Size = Box.GetSize();
	const int32 Axis = Size.X >= Size.Y && Size.X >= Size.Z ? 0 : (Size.Y >= Size.Z ? 1 : 2);
	const int32 Middle = Begin + (End - Begin) / 2;
	std::nth_element(Order.GetData() + Begin, Order.GetData() + Middle, Order.GetData() + End,
					 FTWCentroidOrder{&Centroids, Axis});
	SplitSolverProxyChunks(Order, Centroids, Begin, Middle, Depth - 1, OutChunks);
	SplitSolverProxyChunks(Order, Centroids, Middle, End, Depth - 1, OutChunks);
}

// The constraints that keep a chunk joinable: its shared vertices stay where they are, and their neighbours in the chunk
// stay (they may move). No collapse then removes, joins or adds an edge between two shared vertices, or a triangle on
// one, so the edges the chunk shares with the others stay as they are.
UE::Geometry::FMeshConstraints HoldSolverProxyChunkBorder(const FTWMesh& Local, const TArray<int32>& Vertices,
														  const TArray<int32>& VertexOwners)
{
	TArray<uint8> Held;
	Held.Init(0, Vertices.Num());
	for (const FIntVector3& Corners : Local.Triangles)
	{
		const int32 Shared = (VertexOwners[Vertices[Corners.X]] == SolverProxySharedVertex ? 1 : 0) |
							 (VertexOwners[Vertices[Corners.Y]] == SolverProxySharedVertex ? 2 : 0) |
							 (VertexOwners[Vertices[Corners.Z]] == SolverProxySharedVertex ? 4 : 0);
		if (Shared != 0)
		{
			for (int32 Corner = 0; Corner < 3; ++Corner)
			{
				uint8& Hold = Held[Corners[Corner]];
				Hold = std::max<uint8>(Hold, (Shared >> Corner) & 1 ? 2 : 1);
			}
		}
	}
	UE::Geometry::FMeshConstraints Constraints;
	for (int32 Vertex = 0; Vertex < Held.Num(); ++Vertex)
	{
		if (Held[Vertex] != 0)
		{
			Constraints.SetOrUpdateVertexConstraint(Vertex, UE::Geometry::FVertexConstraint(true, Held[Vertex] == 1));
		}
	}
	return Constraints;
}

// Simplifies one chunk with its shared vertices held; the result, or an error, goes into the chunk.
void ReduceSolverProxyChunk(void* JobPointer, int32 ChunkIndex)
{
	const FTWSolverProxyJob& Job = *static_cast<const FTWSolverProxyJob*>(JobPointer);
	FTWSolverProxyChunk& Chunk = (*Job.Chunks)[ChunkIndex];
	const FTWMesh& Source = *Job.Source;
	if (Job.Cancel->ShouldStop())
	{
		Chunk.Error = ProxyCancelledMessage;
		return;
	}

	// The chunk's own mesh: its vertices in ascending source order, its triangles in theirs.
	TArray<int32> Vertices;
	Vertices.Reserve(Chunk.SourceTriangles.Num() * 3);
	for (const int32 Triangle : Chunk.SourceTriangles)
	{
		const FIntVector3& Corners = Source.Triangles[Triangle];
		Vertices.Append({Corners.X, Corners.Y, Corners.Z});
	}
	std::sort(Vertices.GetData(), Vertices.GetData() + Vertices.Num());
	Vertices.SetNum(
		static_cast<int32>(std::unique(Vertices.GetData(), Vertices.GetData() + Vertices.Num()) - Vertices.GetData()));
	const auto LocalVertex = [&Vertices](int32 SourceVertex)
	{
		const int32* const First = Vertices.GetData();
		return static_cast<int32>(std::lower_bound(First, First + Vertices.Num(), SourceVertex) - First);
	};
	FTWMesh Local;
	Local.Vertices.Reserve(Vertices.Num());
	for (const int32 Vertex : Vertices)
	{
		Local.Vertices.Add(Source.Vertices[Vertex]);
	}
	Local.Triangles.Reserve(Chunk.SourceTriangles.Num());
	for (const int32 Triangle : Chunk.SourceTriangles)
	{
		const FIntVector3& Corners = Source.Triangles[Triangle];
		Local.Triangles.Add(FIntVector3(LocalVertex(Corners.X), LocalVertex(Corners.Y), LocalVertex(Corners.Z)));
	}

	const FTWCancellationToken* Cancel = Job.Cancel;
	const TFunction<bool()> CancelF = [Cancel]() { return Cancel->ShouldStop(); };
	UE::Geometry::FDynamicMesh3 Dynamic;
	if (!BuildProxyDynamicMesh(Local, CancelF, Dynamic, Chunk.Error))
	{
		return;
	}
	UE::Geometry::FMeshConstraints Constraints = HoldSolverProxyChunkBorder(Local, Vertices, *Job.VertexOwners);
	const int32 Target =
		static_cast<int32>(std::max<int64>(1, int64(Chunk.SourceTriangles.Num()) * Job.TargetTriangles / Source.Triangles.Num()));
	FProgressCancel Progress;
	Progress.CancelF = CancelF;
	SimplifyProxyMesh(Dynamic, Target, Progress, MoveTemp(Constraints));
	if (Progress.WasCancelled() || Cancel->ShouldStop())
	{
		Chunk.Error = ProxyCancelledMessage;
		return;
	}

	TArray<int32> Compact;
	Compact.Init(INDEX_NONE, Dynamic.MaxVertexID());
	for (int32 Vertex = 0; Vertex < Dynamic.MaxVertexID(); ++Vertex)
	{
		if (Dynamic.IsVertex(Vertex))
		{
			Compact[Vertex] = Chunk.Positions.Add(Dynamic.GetVertex(Vertex));
			// Dynamic vertex i < the chunk's vertex count is chunk vertex i; the rest detach refused triangles.
			Chunk.SourceVertices.Add(Vertex < Vertices.Num() ? Vertices[Vertex] : INDEX_NONE);
		}
	}
	for (int32 Triangle = 0; Triangle < Dynamic.MaxTriangleID(); ++Triangle)
	{
		if (Dynamic.IsTriangle(Triangle))
		{
			const UE::Geometry::FIndex3i Corners = Dynamic.GetTriangle(Triangle);
			Chunk.Triangles.Add(FIntVector3(Compact[Corners.A], Compact[Corners.B], Compact[Corners.C]));
			Chunk.Ancestors.Add(Chunk.SourceTriangles[Dynamic.GetTriangleGroup(Triangle)]);
		}
	}
}

// A validated mesh has a per-triangle array for every triangle or for none.
void CarrySolverProxyValue(const TArray<int32>& SourceValues, int32 Ancestor, TArray<int32>& OutValues)
{
	if (!SourceValues.IsEmpty())
	{
		OutValues.Add(SourceValues[Ancestor]);
	}
}

// The chunks joined into one mesh: chunk by chunk, each vertex once (a shared vertex is held in every chunk, so all of
// them keep it where it was), each triangle with its ancestor's material slot, polygroup and UV island.
FTWMesh JoinSolverProxyChunks(const FTWMesh& Source, const TArray<int32>& VertexOwners, const TArray<FTWSolverProxyChunk>& Chunks)
{
	FTWMesh Joined;
	TArray<int32> SharedIndex;
	SharedIndex.Init(INDEX_NONE, Source.Vertices.Num());
	TArray<int32> Index;
	for (const FTWSolverProxyChunk& Chunk : Chunks)
	{
		Index.SetNumUninitialized(Chunk.Positions.Num());
		for (int32 Vertex = 0; Vertex < Chunk.Positions.Num(); ++Vertex)
		{
			const int32 SourceVertex = Chunk.SourceVertices[Vertex];
			if (SourceVertex == INDEX_NONE || VertexOwners[SourceVertex] != SolverProxySharedVertex)
			{
				Index[Vertex] = Joined.Vertices.Add(Chunk.Positions[Vertex]);
				continue;
			}
			if (SharedIndex[SourceVertex] == INDEX_NONE)
			{
				SharedIndex[SourceVertex] = Joined.Vertices.Add(Chunk.Positions[Vertex]);
			}
			Index[Vertex] = SharedIndex[SourceVertex];
		}
		for (int32 Triangle = 0; Triangle < Chunk.Triangles.Num(); ++Triangle)
		{
			const FIntVector3& Corners = Chunk.Triangles[Triangle];
			Joined.Triangles.Add(FIntVector3(Index[Corners.X], Index[Corners.Y], Index[Corners.Z]));
			const int32 Ancestor = Chunk.Ancestors[Triangle];
			CarrySolverProxyValue(Source.MaterialSlots, Ancestor, Joined.MaterialSlots);
			CarrySolverProxyValue(Source.Polygroups, Ancestor, Joined.Polygroups);
			CarrySolverProxyValue(Source.UVIslands, Ancestor, Joined.UVIslands);
		}
	}
	return Joined;
}
} // namespace

bool BuildSolverProxy(const FTWMesh& Source, int32 Budget, const FTWCancellationToken& Cancel, int32 HelperCount,
					  UE::Tasks::ETaskPriority Priority, FTWMesh& OutProxy, FString& OutError)
{
	const TFunction<bool()> CancelF = [&Cancel]() { return Cancel.ShouldStop(); };
	const int32 ChunkLimit =
		Budget > 0 && Budget <= TNumericLimits<int32>::Max() / ChunkedReductionFactor ? ChunkedReductionFactor * Budget : 0;
	if (ChunkLimit == 0 || Source.Triangles.Num() <= ChunkLimit)
	{
		return FTWMeshAdapter::BuildBoundedProxy(Source, Budget, OutProxy, OutError, CancelF);
	}
	OutError.Empty();
	if (!Source.Validate(OutError))
	{
		return false;
	}
	int32 Depth = 0;
	while (Depth < MaxSolverProxyChunkDepth && (int64(Source.Triangles.Num()) + (int64(1) << Depth) - 1) >> Depth > ChunkLimit)
	{
		++Depth;
	}

	TArray<FVector3d> Centroids;
	Centroids.Reserve(Source.Triangles.Num());
	TArray<int32> Order;
	Order.Reserve(Source.Triangles.Num());
	for (int32 Triangle = 0; Triangle < Source.Triangles.Num(); ++Triangle)
	{
		const FIntVector3& Corners = Source.Triangles[Triangle];
		Centroids.Add((Source.Vertices[Corners.X] + Source.Vertices[Corners.Y] + Source.Vertices[Corners.Z]) / 3.0);
		Order.Add(Triangle);
	}
	TArray<FTWSolverProxyChunk> Chunks;
	SplitSolverProxyChunks(Order, Centroids, 0, Order.Num(), Depth, Chunks);
	Centroids.Empty();
	Order.Empty();

	TArray<int32> VertexOwners;
	VertexOwners.Init(INDEX_NONE, Source.Vertices.Num());
	for (int32 ChunkIndex = 0; ChunkIndex < Chunks.Num(); ++ChunkIndex)
	{
		for (const int32 Triangle : Chunks[ChunkIndex].SourceTriangles)
		{
			const FIntVector3& Corners = Source.Triangles[Triangle];
			for (const int32 Vertex : {Corners.X, Corners.Y, Corners.Z})
			{
				int32& Owner = VertexOwners[Vertex];
				Owner = Owner == INDEX_NONE || Owner == ChunkIndex ? ChunkIndex : SolverProxySharedVertex;
			}
		}
	}

	FTWSolverProxyJob Job{&Source, &VertexOwners, &Chunks, ChunkedTargetFactor * Budget, &Cancel};
	RunParallelWork(Chunks.Num(), &ReduceSolverProxyChunk, &Job, HelperCount, Priority);
	for (const FTWSolverProxyChunk& Chunk : Chunks)
	{
		if (!Chunk.Error.IsEmpty())
		{
			OutError = Cancel.ShouldStop() ? FString(ProxyCancelledMessage) : Chunk.Error;
			return false;
		}
	}
	const FTWMesh Joined = JoinSolverProxyChunks(Source, VertexOwners, Chunks);
	Chunks.Empty();
	return FTWMeshAdapter::BuildBoundedProxy(Joined, Budget, OutProxy, OutError, CancelF);
}
} // namespace TW
