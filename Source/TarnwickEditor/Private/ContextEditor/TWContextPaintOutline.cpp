/*
 * Keeps wireframe geometry for the painted triangles and brings it up to date by difference
 * instead of rebuilding it whole. Show compares the wanted ids with those shown, SetShown flips
 * the triangles concerned and queues their chunks, and the queue is emptied before Show returns,
 * so Draw only submits finished geometry. PlaceCorners has to come before any flip, since it sizes
 * the flags and sorts the table that SetShown searches.
 */
#include "ContextEditor/TWContextPaintOutline.h"

#include "Authoring/TWHullDef.h"
#include "ContextEditor/TWSortedIdFlips.h"
#include "Core/Geometry/TWTriangleNormal.h"
#include "Editing/TWContextRegion.h"
#include "SceneManagement.h"

#include <algorithm>

void FTWContextPaintOutline::PlaceCorners(int32 InRegionId, const FTWContextRegion& Region)
{
	const FTWMesh& Mesh = Region.Mesh;
	RegionId = InRegionId;
	RegionTriangleCount = Mesh.Triangles.Num();
	Corners.SetNumUninitialized(3 * RegionTriangleCount);
	TrianglesById.SetNumUninitialized(RegionTriangleCount);
	for (int32 Index = 0; Index < RegionTriangleCount; ++Index)
	{
		const FIntVector3& Tri = Mesh.Triangles[Index];
		// Above the face, on the side it faces.
		const FVector3d Offset = SurfaceOffset * TW::ComputeTriangleNormal(Mesh, Index);
		for (int32 Corner = 0; Corner < 3; ++Corner)
		{
			// The offset is added before the transform, so it turns and scales with the region.
			Corners[3 * Index + Corner] = FVector3f(Region.Transform.TransformPosition(Mesh.Vertices[Tri[Corner]] + Offset));
		}
		TrianglesById[Index] = TPair<int32, int32>(Mesh.GetSourceTriangleId(Index), Index);
	}
	// The index breaks ties, which gives triangles sharing a source id a fixed order.
	const auto ByIdThenIndex = [](const TPair<int32, int32>& A, const TPair<int32, int32>& B)
	{ return A.Key < B.Key || (A.Key == B.Key && A.Value < B.Value); };
	// The check is linear and saves the sort when the mesh already lists its ids in ascending
	// order.
	if (!std::is_sorted(TrianglesById.GetData(), TrianglesById.GetData() + TrianglesById.Num(), ByIdThenIndex))
	{
		TrianglesById.Sort(ByIdThenIndex);
	}
	Shown.Init(false, RegionTriangleCount);
	ShownIds.Reset();
	// Rounds up so that a partial last chunk counts: 4097 triangles give 2 chunks, and none give
	// 0.
	const int32 ChunkCount = (RegionTriangleCount + ChunkTriangles - 1) / ChunkTriangles;
	ChunkGeometry.Init(nullptr, ChunkCount);
	ChunkDirty.Init(false, ChunkCount);
	DirtyChunks.Reset();
}

void FTWContextPaintOutline::Reset()
{
	RegionId = INDEX_NONE;
	RegionTriangleCount = 0;
	Corners.Empty();
	TrianglesById.Empty();
	Shown.Empty();
	ShownIds.Empty();
	ChunkGeometry.Empty();
	ChunkDirty.Empty();
	DirtyChunks.Empty();
}

void FTWContextPaintOutline::SetShown(int32 Id, bool bShown)
{
	const TPair<int32, int32>* Begin = TrianglesById.GetData();
	const TPair<int32, int32>* End = Begin + TrianglesById.Num();
	// Finds the first entry of the id; the loop then walks its whole run. An id without a triangle
	// here changes nothing.
	const TPair<int32, int32>* First =
		std::lower_bound(Begin, End, Id, [](const TPair<int32, int32>& Entry, int32 Key) { return Entry.Key < Key; });
	for (const TPair<int32, int32>* Entry = First; Entry < End && Entry->Key == Id; ++Entry)
	{
		const int32 Index = Entry->Value;
		if (Shown[Index] == bShown)
		{
			continue;
		}
		Shown[Index] = bShown;
		const int32 Chunk = Index / ChunkTriangles;
		// The flag keeps a chunk from being queued twice when several of its triangles flip.
		if (!ChunkDirty[Chunk])
		{
			ChunkDirty[Chunk] = true;
			DirtyChunks.Add(Chunk);
		}
	}
}

void FTWContextPaintOutline::RebuildChunk(int32 Chunk)
{
	const int32 First = Chunk * ChunkTriangles;
	// The last chunk may be short: with 5000 triangles, chunk 1 runs from 4096 to 5000, not 8192.
	const int32 End = FMath::Min(First + ChunkTriangles, RegionTriangleCount);
	// A new geometry object: the renderer keys what it holds on the device by the geometry.
	const TSharedPtr<FMeshBatchGeometry> Geometry = MakeShared<FMeshBatchGeometry>();
	for (int32 Index = First; Index < End; ++Index)
	{
		if (Shown[Index])
		{
			Geometry->Positions.Append(Corners.GetData() + 3 * Index, 3);
		}
	}
	// Triangles share no vertices here, so each index is simply its own position.
	Geometry->Indices.SetNumUninitialized(Geometry->Positions.Num());
	for (int32 Vertex = 0; Vertex < Geometry->Indices.Num(); ++Vertex)
	{
		Geometry->Indices[Vertex] = uint32(Vertex);
	}
	ChunkGeometry[Chunk] = Geometry->Positions.IsEmpty() ? nullptr : Geometry;
	ChunkDirty[Chunk] = false;
}

void FTWContextPaintOutline::Show(int32 InRegionId, const FTWContextRegion& Region, TConstArrayView<int32> Ids)
{
	// A rebuilt mesh with the same id and triangle count looks unchanged to this test, so Reset
	// must be called before showing it.
	const bool bPlaced = RegionId == InRegionId && RegionTriangleCount == Region.Mesh.Triangles.Num();
	if (bPlaced && Ids.Num() == ShownIds.Num() &&
		FMemory::Memcmp(Ids.GetData(), ShownIds.GetData(), Ids.Num() * sizeof(int32)) == 0)
	{
		return;
	}
	if (!bPlaced)
	{
		PlaceCorners(InRegionId, Region);
	}
	TArray<int32> SortedIds;
	// Duplicates must go as well as disorder. If 5 were stored twice and the next call asked for
	// it once, the walk below would match one copy and hide the triangle for the other.
	if (!TW::AreIdsStrictlyAscending(Ids))
	{
		SortedIds = TArray<int32>(Ids.GetData(), Ids.Num());
		TW::SortUniqueTriangleIds(SortedIds);
		Ids = SortedIds;
	}
	// The ids that left or joined the shown ones, found by one walk of both sorted lists.
	int32 Old = 0, New = 0;
	// With 2, 5, 9 shown and 5, 7, 9 wanted, the walk hides 2, passes 5, shows 7 and passes 9.
	while (Old < ShownIds.Num() || New < Ids.Num())
	{
		if (New == Ids.Num() || (Old < ShownIds.Num() && ShownIds[Old] < Ids[New]))
		{
			SetShown(ShownIds[Old++], false);
		}
		else if (Old == ShownIds.Num() || Ids[New] < ShownIds[Old])
		{
			SetShown(Ids[New++], true);
		}
		else
		{
			++Old;
			++New;
		}
	}
	// An empty SortedIds means that Ids still views the caller's array, which has to be copied to
	// outlive this call.
	ShownIds = SortedIds.IsEmpty() ? TArray<int32>(Ids.GetData(), Ids.Num()) : MoveTemp(SortedIds);
	for (const int32 Chunk : DirtyChunks)
	{
		RebuildChunk(Chunk);
	}
	DirtyChunks.Reset();
}

void FTWContextPaintOutline::Draw(FPrimitiveDrawInterface* PDI, const FMaterialRenderProxy* Material) const
{
	if (!PDI || !Material)
	{
		return;
	}
	FMeshBatch Batch;
	// The corners are already in component space, so no further transform applies.
	Batch.LocalToWorld = FMatrix::Identity;
	Batch.MaterialRenderProxy = Material;
	Batch.DepthPriorityGroup = SDPG_World;
	Batch.bWireframe = true;
	Batch.bDisableBackfaceCulling = true;
	Batch.DepthBias = DepthBias;
	// The outline never blocks picking.
	Batch.bSelectable = false;
	for (const TSharedPtr<const FMeshBatchGeometry>& Geometry : ChunkGeometry)
	{
		if (Geometry)
		{
			Batch.Geometry = Geometry;
			PDI->DrawMesh(Batch);
		}
	}
}
