// The regions of the context editor: one bone of a Skeletal Mesh or one rigid piece of a Geometry Collection, keyed by
// its region id (the bone index, or the transform index), and the rows of the bone or piece tree.
#pragma once

#include "CoreMinimal.h"
#include "Core/Geometry/TWMesh.h"

class FTWTriangleSampleTable;
class FTWTriangleTree;

struct FTWContextRegion
{
	// The triangles the region holds now, in the region's frame; SourceTriangleIds are what working hulls store. A
	// bone also holds the triangles its stored hulls claimed from other bones, so one triangle may lie in two regions.
	FTWMesh Mesh;
	// The region's frame in component space (the bone's reference pose, or the piece's composed transform).
	FTransform Transform;
	// Nearest-point and ray tree over Mesh, rebuilt with the region; null only while a build runs.
	TSharedPtr<FTWTriangleTree> Tree;
	// The samples of Mesh's triangles, built with the tree, which the undo records of the region's paint share; null
	// while Tree is.
	TSharedPtr<const FTWTriangleSampleTable> SampleTable;
	// What Reset Paint restores: the skin-weighted triangles of a bone, or every triangle of a piece.
	TArray<int32> DefaultTriangles;

	// Casts a component-space ray, brought into the region's frame with its direction normalized, on Tree without a
	// distance limit. OutLocalDirection is written always; OutHit (region frame) and OutTriangle only on a hit.
	bool RaycastLocal(const FVector& Origin, const FVector& Direction, FVector3d& OutLocalDirection, FVector3d& OutHit,
					  int32& OutTriangle) const;
};

// One row of the tree: a bone of the reference skeleton or a transform of the collection, with or without a region.
struct FTWContextTreeItem
{
	int32 Id = INDEX_NONE;
	FName Name;
	// Stored collision names this bone, but the mesh no longer gives it triangles.
	bool bOrphaned = false;
	TArray<TSharedPtr<FTWContextTreeItem>> Children;
};

// What a region paint action sets the painted triangles to.
enum class ETWRegionPaintAction : uint8
{
	Clear = 0,
	SelectAll = 1,
	Reset = 2,
};
