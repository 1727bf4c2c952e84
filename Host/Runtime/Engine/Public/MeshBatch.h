// FMeshBatch: one draw of triangles with a material, recorded by FPrimitiveDrawInterface::DrawMesh and drawn by the
// renderer. The geometry is shared, so a scene proxy can keep it between frames and a dynamic builder can hand its
// arrays over without a copy.
#pragma once

#include "CoreMinimal.h"
#include "HitProxies.h"
#include "Math/Color.h"
#include "Math/Matrix.h"
#include "Templates/SharedPointer.h"

class FMaterialRenderProxy;

// Triangles in the batch's local space. Colors is empty or one per position (multiplies the material colour).
// An owner that rewrites vertices in place (same count, same indices) raises Revision and records the vertex range it
// rewrote, so a renderer holding the geometry on the device sends only those vertices again.
struct FMeshBatchGeometry
{
	struct FVertexRangeChange
	{
		uint32 Revision = 0;
		int32 FirstVertex = 0;
		int32 NumVertices = 0;
	};
	// Changes kept: a renderer more revisions behind than this sends the whole geometry again.
	static constexpr int32 MaxKeptChanges = 64;

	TArray<FVector3f> Positions;
	TArray<FColor> Colors;
	TArray<uint32> Indices;
	uint32 Revision = 0;
	// The latest changes, oldest first, one per revision up to Revision.
	TArray<FVertexRangeChange> Changes;

	int32 GetNumTriangles() const { return Indices.Num() / 3; }
	// Records an in-place rewrite of NumVertices vertices from FirstVertex as the next revision.
	void AddVertexRangeChange(int32 FirstVertex, int32 NumVertices)
	{
		++Revision;
		if (Changes.Num() >= MaxKeptChanges)
		{
			Changes.RemoveAt(0);
		}
		Changes.Add({Revision, FirstVertex, NumVertices});
	}
};

struct FMeshBatch
{
	TSharedPtr<const FMeshBatchGeometry> Geometry;
	FMatrix LocalToWorld;
	const FMaterialRenderProxy* MaterialRenderProxy = nullptr;
	uint8 DepthPriorityGroup = 0;
	// Triangles drawn as their edges.
	bool bWireframe = false;
	bool bDisableBackfaceCulling = false;
	// Depth offset toward the viewer, in the units of the depth buffer (scaled like a polygon offset).
	float DepthBias = 0.0f;
	FHitProxyId BatchHitProxyId;
	// Whether the batch shows in the hit proxy map (false for overlays that must not block picking).
	bool bSelectable = true;
};
