// UDataAsset / UPrimaryDataAsset: assets that are plain reflected data.
#pragma once

#include "UObject/Object.h"
#include "DataAsset.generated.h"

UCLASS(Abstract, BlueprintType)
class ENGINE_API UDataAsset : public UObject
{
	GENERATED_BODY()
};

UCLASS(Abstract, BlueprintType)
class ENGINE_API UPrimaryDataAsset : public UDataAsset
{
	GENERATED_BODY()
};
