// Reflected types written for the engine tests.
#pragma once

#include "Engine/AssetUserData.h"
#include "EngineTestTypes.generated.h"

UCLASS()
class UEngineTestUserData : public UAssetUserData
{
	GENERATED_BODY()

public:
	UPROPERTY()
	int32 Value = 0;
};
