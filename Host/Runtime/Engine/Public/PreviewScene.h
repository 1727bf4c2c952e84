// FPreviewScene: a small world of its own for an editor viewport, with the components added to it.
#pragma once

#include "CoreMinimal.h"
#include "Math/Transform.h"
#include "Templates/UniquePtr.h"
#include "UObject/GCObject.h"

class FSceneInterface;
class UActorComponent;
class UWorld;

class ENGINE_API FPreviewScene : public FGCObject
{
public:
	struct ConstructionValues
	{
		ConstructionValues& SetCreatePhysicsScene(bool bInCreatePhysicsScene)
		{
			bCreatePhysicsScene = bInCreatePhysicsScene;
			return *this;
		}
		ConstructionValues& SetTransactional(bool bInTransactional)
		{
			bTransactional = bInTransactional;
			return *this;
		}
		ConstructionValues& SetEditor(bool bInEditor)
		{
			bEditor = bInEditor;
			return *this;
		}
		bool bCreatePhysicsScene = true;
		bool bTransactional = true;
		bool bEditor = true;
		// Rotation of the scene's directional light (it travels along the rotation's X axis).
		FRotator LightRotation = FRotator(-40.0f, 27.0f, 0.0f);
	};

	FPreviewScene();
	explicit FPreviewScene(ConstructionValues CVS);
	~FPreviewScene() override;

	// Registers Component with LocalToWorld as its transform (scene components) and adds primitives to the scene.
	virtual void AddComponent(UActorComponent* Component, const FTransform& LocalToWorld, bool bAttachToRoot = false);
	virtual void RemoveComponent(UActorComponent* Component);

	// The directional light of the scene; a sky light fills in from above.
	void SetLightDirection(const FRotator& InLightDir);
	FRotator GetLightDirection() const;

	UWorld* GetWorld() const { return PreviewWorld; }
	FSceneInterface* GetScene() const { return Scene.Get(); }
	const TArray<UActorComponent*>& GetComponents() const { return Components; }

	void AddReferencedObjects(FReferenceCollector& Collector) override;
	FString GetReferencerName() const override { return TEXT("FPreviewScene"); }

private:
	UWorld* PreviewWorld = nullptr;
	TUniquePtr<FSceneInterface> Scene;
	TArray<UActorComponent*> Components;
};
