// UGeometryCollectionComponent: places a Geometry Collection asset (its rest collection) in a level.
#pragma once

#include "Components/PrimitiveComponent.h"
#include "GeometryCollection/GeometryCollectionObject.h"
#include "GeometryCollectionComponent.generated.h"

UCLASS()
class GEOMETRYCOLLECTIONENGINE_API UGeometryCollectionComponent : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	// Refreshes render and physics state; does nothing when the collection is already set.
	void SetRestCollection(const UGeometryCollection* RestCollectionIn, bool bApplyAssetDefaults = true);
	const UGeometryCollection* GetRestCollection() const { return RestCollection; }
	// Draws every piece at its transform in the hierarchy, with the material of each face's material id.
	FPrimitiveSceneProxy* CreateSceneProxy() override;

	UPROPERTY(EditAnywhere, Category = "ChaosPhysics")
	TObjectPtr<UGeometryCollection> RestCollection;
};
