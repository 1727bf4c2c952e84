/*
 * Builds the actor around one component, created as a default subobject and made the root.
 */
#include "GeometryCollection/GeometryCollectionActor.h"

#include "UObject/UObjectGlobals.h"

AGeometryCollectionActor::AGeometryCollectionActor()
{
	GeometryCollectionComponent =
		FObjectInitializer::Get().CreateDefaultSubobject<UGeometryCollectionComponent>(TEXT("GeometryCollectionComponent0"));
	RootComponent = GeometryCollectionComponent.Get();
}
