/*
 * Adds a square floor to a preview scene and lets callers hide or move it. The constructor builds
 * the mesh in code, wraps it in a component and adds that to the scene, matching the initial
 * bFloorVisible. SetFloorVisibility and SetFloorOffset then add or remove the same component, so
 * the flag must always agree with whether it is in the scene. Both objects are plain pointers that
 * AddReferencedObjects reports to the garbage collector.
 */
#include "AdvancedPreviewScene.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "Materials/Material.h"
#include "StaticMeshAttributes.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

namespace
{
// Half the width of the square floor, in world units.
constexpr float FloorHalfExtent = 2000.0f;

// A square facing up (+Z) at height zero, in the engine's front-face winding.
UStaticMesh* MakeFloorMesh()
{
	UStaticMesh* Mesh = NewObject<UStaticMesh>(GetTransientPackage(), NAME_None, RF_Transient);
	FMeshDescription& Description = *Mesh->CreateMeshDescription(0);
	FStaticMeshAttributes Attributes(Description);
	Attributes.Register();
	const FVector3f Corners[] = {{-FloorHalfExtent, -FloorHalfExtent, 0.0f},
								 {FloorHalfExtent, -FloorHalfExtent, 0.0f},
								 {FloorHalfExtent, FloorHalfExtent, 0.0f},
								 {-FloorHalfExtent, FloorHalfExtent, 0.0f}};
	TArray<FVertexID> Vertices;
	for (const FVector3f& Corner : Corners)
	{
		Vertices.Add(Description.CreateVertex());
		Attributes.GetVertexPositions()[Vertices.Last()] = Corner;
	}
	const FPolygonGroupID Group = Description.CreatePolygonGroup();
	// Indices into Corners. The triangles share the edge between corners 1 and 3 and turn the same
	// way; swapping two indices of one would turn that half face down.
	const int32 Triangles[2][3] = {{0, 3, 1}, {1, 3, 2}};
	for (const auto& Triangle : Triangles)
	{
		TArray<FVertexInstanceID> Instances;
		for (const int32 Corner : Triangle)
			Instances.Add(Description.CreateVertexInstance(Vertices[Corner]));
		Description.CreateTriangle(Group, Instances);
	}
	// Build works from the committed description, so the commit has to come first.
	Mesh->CommitMeshDescription(0);
	Mesh->Build();
	return Mesh;
}
} // namespace

FAdvancedPreviewScene::FAdvancedPreviewScene(ConstructionValues CVS, float InFloorOffset)
	: FPreviewScene(CVS), FloorOffset(InFloorOffset)
{
	FloorMesh = MakeFloorMesh();
	FloorMeshComponent = NewObject<UStaticMeshComponent>(GetWorld());
	FloorMeshComponent->SetStaticMesh(FloorMesh);
	FloorMeshComponent->SetMaterial(0,
									LoadObject<UMaterial>(nullptr, TEXT("/Engine/EditorMaterials/FloorMaterial.FloorMaterial")));
	// The offset counts downwards: 50 puts the floor at Z = -50.
	AddComponent(FloorMeshComponent, FTransform(FVector(0.0, 0.0, -double(FloorOffset))));
}

FAdvancedPreviewScene::~FAdvancedPreviewScene() = default;

void FAdvancedPreviewScene::SetFloorVisibility(const bool bVisible, const bool /*bDirect*/)
{
	// Keeps the component from being added or removed twice in a row.
	if (bVisible == bFloorVisible)
		return;
	bFloorVisible = bVisible;
	if (bVisible)
		AddComponent(FloorMeshComponent, FTransform(FVector(0.0, 0.0, -double(FloorOffset))));
	else
		RemoveComponent(FloorMeshComponent);
}

void FAdvancedPreviewScene::SetFloorOffset(const float InFloorOffset)
{
	FloorOffset = InFloorOffset;
	// A hidden floor only stores the offset; SetFloorVisibility applies it when the floor is next
	// shown. A visible one is added again because AddComponent is what sets the transform.
	if (bFloorVisible)
	{
		RemoveComponent(FloorMeshComponent);
		AddComponent(FloorMeshComponent, FTransform(FVector(0.0, 0.0, -double(FloorOffset))));
	}
}

void FAdvancedPreviewScene::AddReferencedObjects(FReferenceCollector& Collector)
{
	FPreviewScene::AddReferencedObjects(Collector);
	Collector.AddReferencedObject(FloorMesh);
	// Also covers the time when the floor is hidden and the component is out of the scene.
	Collector.AddReferencedObject(FloorMeshComponent);
}
