// FTWContextPaintOutline: the outline of the triangles painted into one context-editor region, kept between frames as
// wireframe mesh batches. The region's triangles are split into chunks of consecutive triangles; each chunk with
// painted triangles has a geometry of just those, their corners raised off the face along its normal and placed in
// component space, which the renderer keeps on the device until the geometry changes. A change of the paint rebuilds
// only the chunks of the triangles whose state changed, from corners placed once when the region is first shown.
// Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "MeshBatch.h"

class FMaterialRenderProxy;
class FPrimitiveDrawInterface;
struct FTWContextRegion;

class FTWContextPaintOutline
{
public:
	// Shows the triangles of Region (id RegionId) whose source ids are in Ids (the hull's triangles, sorted ascending
	// as hulls keep them; another order is sorted first). The corners are placed when another region, or none, was
	// shown; otherwise only the chunks of the triangles whose state differs from the last call are rebuilt. Cost when
	// nothing changed: one comparison of Ids with the ids shown.
	void Show(int32 RegionId, const FTWContextRegion& Region, TConstArrayView<int32> Ids);
	// Forgets the region shown (its mesh is gone or rebuilt); the next Show places the corners again.
	void Reset();
	// One wireframe batch per chunk with shown triangles, in Material's colour and without hit proxy.
	void Draw(FPrimitiveDrawInterface* PDI, const FMaterialRenderProxy* Material) const;

	// Triangles per chunk: few enough that a dab rebuilds little, enough that a frame draws few batches.
	static constexpr int32 ChunkTriangles = 4096;
	// Painted-triangle lines sit this far above their faces [region units] and carry this depth bias.
	static constexpr double SurfaceOffset = 0.1;
	static constexpr float DepthBias = 0.1f;

private:
	void PlaceCorners(int32 InRegionId, const FTWContextRegion& Region);
	// Shows or hides every triangle whose source id is Id and marks the chunks that change.
	void SetShown(int32 Id, bool bShown);
	void RebuildChunk(int32 Chunk);

	int32 RegionId = INDEX_NONE;
	int32 RegionTriangleCount = 0;
	// Three raised component-space corners per triangle of the region.
	TArray<FVector3f> Corners;
	// (source id, triangle index) of every triangle of the region, sorted.
	TArray<TPair<int32, int32>> TrianglesById;
	TArray<bool> Shown;
	// The source ids shown, sorted and unique.
	TArray<int32> ShownIds;
	// Per chunk: its geometry (null while it shows nothing) and whether it must be rebuilt.
	TArray<TSharedPtr<const FMeshBatchGeometry>> ChunkGeometry;
	TArray<bool> ChunkDirty;
	TArray<int32> DirtyChunks;
};
