// UStaticMeshComponent: shows a Static Mesh and collides with its body setup.
#pragma once

#include "Components/PrimitiveComponent.h"
#include "Engine/StaticMesh.h"
#include "StaticMeshComponent.generated.h"

UCLASS()
class ENGINE_API UStaticMeshComponent : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	// False when the mesh is already set. Refreshes render and physics state.
	virtual bool SetStaticMesh(UStaticMesh* NewMesh);
	UStaticMesh* GetStaticMesh() const { return StaticMesh; }
	UBodySetup* GetBodySetup() override { return StaticMesh ? StaticMesh->GetBodySetup() : nullptr; }
	FPrimitiveSceneProxy* CreateSceneProxy() override;
	// The mesh's bounding box placed at LocalToWorld.
	FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;

	UPROPERTY(EditAnywhere, Category = "StaticMesh")
	TObjectPtr<UStaticMesh> StaticMesh;
};
