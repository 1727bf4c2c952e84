// UDataAsset / UPrimaryDataAsset: assets that are plain reflected data. The engine keeps these in Engine; the host
// has no Engine module yet, so they live in CoreUObject.
#pragma once

#include "UObject/Object.h"
#include "DataAsset.generated.h"

UCLASS(Abstract, BlueprintType)
class COREUOBJECT_API UDataAsset : public UObject
{
	GENERATED_BODY()
};

UCLASS(Abstract, BlueprintType)
class COREUOBJECT_API UPrimaryDataAsset : public UDataAsset
{
	GENERATED_BODY()
};
