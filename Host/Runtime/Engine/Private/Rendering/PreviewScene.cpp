/*
 * Owns a preview world and a render scene and keeps the components placed in them. Adding
 * registers a component with the world and, if it is a primitive, puts it in the scene; removal
 * undoes both.
 */
#include "PreviewScene.h"

#include "Components/PrimitiveComponent.h"
#include "Engine/World.h"
#include "Materials/MaterialInterface.h"
#include "SceneInterface.h"
#include "Templates/Casts.h"
#include "UObject/GCObject.h"
#include "UObject/UObjectGlobals.h"

FPreviewScene::FPreviewScene() : FPreviewScene(ConstructionValues{}) {}

FPreviewScene::FPreviewScene(ConstructionValues)
{
	UMaterialInterface::InitDefaultMaterials();
	PreviewWorld = UWorld::CreateWorld(EWorldType::EditorPreview,
									   MakeUniqueObjectName(nullptr, UWorld::StaticClass(), TEXT("PreviewWorld")));
	Scene = MakeUnique<FSceneInterface>(PreviewWorld);
}

FPreviewScene::~FPreviewScene()
{
	// Components are unregistered while the scene still exists.
	for (UActorComponent* Component : Components)
		if (Component)
			Component->UnregisterComponent();
	Scene.Reset();
}

void FPreviewScene::AddComponent(UActorComponent* Component, const FTransform& LocalToWorld, bool)
{
	if (!Component)
		return;
	// Adding a component again keeps a single entry, so one Remove is enough.
	Components.AddUnique(Component);
	// Placed before registration, so the component registers at its final transform.
	if (USceneComponent* SceneComponent = Cast<USceneComponent>(Component))
		SceneComponent->SetRelativeTransform(LocalToWorld);
	if (PreviewWorld)
		Component->RegisterComponentWithWorld(PreviewWorld);
	else
		Component->RegisterComponent();
	Component->MarkRenderStateDirty();
	if (UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Component))
		Scene->AddPrimitive(Primitive);
}

void FPreviewScene::RemoveComponent(UActorComponent* Component)
{
	if (!Component)
		return;
	Components.Remove(Component);
	if (UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Component))
		Scene->RemovePrimitive(Primitive);
	Component->UnregisterComponent();
}

void FPreviewScene::AddReferencedObjects(FReferenceCollector& Collector)
{
	// Reporting these references keeps garbage collection from destroying the world and components
	// while the scene uses them.
	Collector.AddReferencedObject(PreviewWorld);
	Collector.AddReferencedObjects(Components);
}
