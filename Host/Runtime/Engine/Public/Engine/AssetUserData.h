// UAssetUserData: data that other systems attach to an asset (held by the asset, saved, duplicated and undone
// with it).
#pragma once

#include "UObject/Object.h"
#include "AssetUserData.generated.h"

UCLASS(Abstract, DefaultToInstanced, EditInlineNew)
class ENGINE_API UAssetUserData : public UObject
{
	GENERATED_BODY()
};
