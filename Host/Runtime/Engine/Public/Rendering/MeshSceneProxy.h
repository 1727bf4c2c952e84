// FMeshSceneProxy: the scene proxy of a primitive drawn as one triangle list (static meshes, skeletal meshes in their
// reference pose, geometry collections): its geometry in component space, the material of each triangle range, and
// the show flag that hides it.
#pragma once

#include "MeshBatch.h"
#include "PrimitiveSceneProxy.h"
#include "ShowFlags.h"

class FPositionVertexBuffer;
class FRawStaticIndexBuffer;
class UMaterialInterface;

class ENGINE_API FMeshSceneProxy : public FPrimitiveSceneProxy
{
public:
	// One triangle range [FirstTriangle, FirstTriangle + NumTriangles) with its material.
	struct FSection
	{
		int32 FirstTriangle = 0;
		int32 NumTriangles = 0;
		const UMaterialInterface* Material = nullptr;
	};

	// Triangles whose corners name a missing vertex are left out (and the ranges shrink with them).
	FMeshSceneProxy(const UPrimitiveComponent* InComponent, TConstArrayView<FVector3f> Positions, TConstArrayView<uint32> Indices,
					TArray<FSection> InSections, int32 InShowFlagIndex);
	// InShowFlagIndex: the FEngineShowFlags index (FindIndexByName) of the flag that shows this primitive.

	void DrawDynamicElements(FPrimitiveDrawInterface* PDI, const FSceneView* View) override;
	bool IsShown(const FSceneView* View) const override;

	// The index list of a vertex/index buffer pair as 32-bit indices.
	static TArray<uint32> CopyIndices(const FRawStaticIndexBuffer& IndexBuffer);
	static TConstArrayView<FVector3f> GetPositions(const FPositionVertexBuffer& PositionBuffer);

private:
	TArray<TSharedPtr<const FMeshBatchGeometry>> SectionGeometry;
	TArray<FSection> Sections;
	int32 ShowFlagIndex;
};
