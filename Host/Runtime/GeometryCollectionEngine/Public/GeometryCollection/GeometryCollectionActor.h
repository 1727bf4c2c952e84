// AGeometryCollectionActor: an actor that places a Geometry Collection through its root GeometryCollectionComponent.
#pragma once

#include "GameFramework/Actor.h"
#include "GeometryCollection/GeometryCollectionComponent.h"
#include "GeometryCollectionActor.generated.h"

UCLASS()
class GEOMETRYCOLLECTIONENGINE_API AGeometryCollectionActor : public AActor
{
	GENERATED_BODY()

public:
	AGeometryCollectionActor();
	UGeometryCollectionComponent* GetGeometryCollectionComponent() const { return GeometryCollectionComponent; }

private:
	UPROPERTY(VisibleAnywhere, Category = "Destruction")
	TObjectPtr<UGeometryCollectionComponent> GeometryCollectionComponent;
};
