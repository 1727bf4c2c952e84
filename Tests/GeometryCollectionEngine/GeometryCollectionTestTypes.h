// Reflected types written for the Geometry Collection tests.
#pragma once

#include "Engine/AssetUserData.h"
#include "GeometryCollectionTestTypes.generated.h"

UCLASS()
class UCollectionTestUserData : public UAssetUserData
{
	GENERATED_BODY()

public:
	UPROPERTY()
	FString Note;
};
