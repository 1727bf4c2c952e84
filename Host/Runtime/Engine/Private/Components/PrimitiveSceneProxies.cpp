// The scene proxies of the engine's mesh components and the materials they draw with.
#include "Components/SkeletalMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Materials/Material.h"
#include "PhysicsEngine/BodySetup.h"
#include "Rendering/MeshSceneProxy.h"
#include "SceneView.h"
#include "StaticMeshResources.h"

namespace
{
// A Static Mesh's triangles, and with the view's Collision show flag its body setup's simple shapes as wireframes in
// the engine's simple-collision colour.
class FStaticMeshSceneProxy : public FMeshSceneProxy
{
public:
	FStaticMeshSceneProxy(const UStaticMeshComponent* InComponent, TConstArrayView<FVector3f> Positions,
						  TConstArrayView<uint32> Indices, TArray<FSection> InSections, const UBodySetup* BodySetup)
		: FMeshSceneProxy(InComponent, Positions, Indices, MoveTemp(InSections),
						  FEngineShowFlags::FindIndexByName(TEXT("StaticMeshes")))
	{
		// The shapes are copied, so drawing does not go back to the body setup. Without one the
		// lists stay empty and no wireframes appear.
		if (BodySetup)
			SimpleCollision = BodySetup->AggGeom;
	}

	void DrawDynamicElements(FPrimitiveDrawInterface* PDI, const FSceneView* View) override
	{
		FMeshSceneProxy::DrawDynamicElements(PDI, View);
		// The triangles above are drawn regardless; only the wireframes need a view whose family
		// has the Collision flag, and a null view counts as off.
		if (!View || !View->Family || !View->Family->EngineShowFlags.Collision)
			return;
		const FColor SimpleCollisionColor(157, 149, 223, 255);
		const FTransform ToWorld(GetLocalToWorld());
		for (const FKBoxElem& Box : SimpleCollision.BoxElems)
			Box.DrawElemWire(PDI, ToWorld, 1.0f, SimpleCollisionColor);
		for (const FKSphereElem& Sphere : SimpleCollision.SphereElems)
			Sphere.DrawElemWire(PDI, ToWorld, 1.0f, SimpleCollisionColor);
		for (const FKSphylElem& Capsule : SimpleCollision.SphylElems)
			Capsule.DrawElemWire(PDI, ToWorld, 1.0f, SimpleCollisionColor);
		for (const FKConvexElem& Convex : SimpleCollision.ConvexElems)
			Convex.DrawElemWire(PDI, ToWorld, 1.0f, SimpleCollisionColor);
	}

private:
	FKAggregateGeom SimpleCollision;
};
} // namespace

UMaterialInterface* UPrimitiveComponent::GetMaterial(int32 ElementIndex) const
{
	// An index outside the list, negative ones included, and an empty slot both fall through to
	// the default surface material.
	if (OverrideMaterials.IsValidIndex(ElementIndex) && OverrideMaterials[ElementIndex])
		return OverrideMaterials[ElementIndex];
	return UMaterial::GetDefaultMaterial(MD_Surface);
}

void UPrimitiveComponent::SetMaterial(int32 ElementIndex, UMaterialInterface* Material)
{
	if (ElementIndex < 0)
		return;
	// Setting element 3 on an empty list makes four slots; 0 to 2 stay null, and GetMaterial
	// answers those with the default material.
	if (OverrideMaterials.Num() <= ElementIndex)
		OverrideMaterials.SetNum(ElementIndex + 1);
	OverrideMaterials[ElementIndex] = Material;
	MarkRenderStateDirty();
}

// Builds the proxy from LOD 0, or returns null when there is no mesh, render data or LOD.
// Materials are resolved through GetMaterial here, so a later material change reaches the proxy
// only when it is created again, which is why SetMaterial marks the render state dirty.
FPrimitiveSceneProxy* UStaticMeshComponent::CreateSceneProxy()
{
	const FStaticMeshRenderData* RenderData = StaticMesh ? StaticMesh->GetRenderData() : nullptr;
	if (!RenderData || RenderData->LODResources.Num() == 0)
		return nullptr;
	const FStaticMeshLODResources& LOD = RenderData->LODResources[0];
	TArray<FMeshSceneProxy::FSection> Sections;
	// FirstIndex counts indices but the proxy's section counts triangles, so a FirstIndex of 36
	// becomes first triangle 12.
	for (const FStaticMeshSection& Section : LOD.Sections)
		Sections.Add({int32(Section.FirstIndex / 3), int32(Section.NumTriangles), GetMaterial(Section.MaterialIndex)});
	// Without sections the whole LOD is drawn as a single one with element 0's material.
	if (Sections.Num() == 0)
		Sections.Add({0, LOD.GetNumTriangles(), GetMaterial(0)});
	const TArray<uint32> Indices = FMeshSceneProxy::CopyIndices(LOD.IndexBuffer);
	return new FStaticMeshSceneProxy(this, FMeshSceneProxy::GetPositions(LOD.VertexBuffers.PositionVertexBuffer), Indices,
									 MoveTemp(Sections), StaticMesh->GetBodySetup());
}

// Works like the static mesh version, but passes no collision shapes and uses the SkeletalMeshes
// show flag. It hands over the stored vertex positions and no bone transforms.
FPrimitiveSceneProxy* USkeletalMeshComponent::CreateSceneProxy()
{
	const FSkeletalMeshRenderData* RenderData = SkeletalMeshAsset ? SkeletalMeshAsset->GetResourceForRendering() : nullptr;
	if (!RenderData || RenderData->LODRenderData.Num() == 0)
		return nullptr;
	const FSkeletalMeshLODRenderData& LOD = RenderData->LODRenderData[0];
	TArray<FMeshSceneProxy::FSection> Sections;
	for (const FSkelMeshRenderSection& Section : LOD.RenderSections)
		Sections.Add({int32(Section.BaseIndex / 3), int32(Section.NumTriangles), GetMaterial(Section.MaterialIndex)});
	// Copied before the fallback below, which takes its triangle count from this array.
	const TArray<uint32> Indices = FMeshSceneProxy::CopyIndices(LOD.IndexBuffer);
	if (Sections.Num() == 0)
		Sections.Add({0, Indices.Num() / 3, GetMaterial(0)});
	return new FMeshSceneProxy(this, FMeshSceneProxy::GetPositions(LOD.StaticVertexBuffers.PositionVertexBuffer), Indices,
							   MoveTemp(Sections), FEngineShowFlags::FindIndexByName(TEXT("SkeletalMeshes")));
}
