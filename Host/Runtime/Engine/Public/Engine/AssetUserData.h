// UAssetUserData: data that other systems attach to an asset (held by the asset, saved, duplicated and undone
// with it). The engine keeps this in Engine; the host has no Engine module yet, so it lives in CoreUObject.
#pragma once

#include "UObject/Object.h"
#include "AssetUserData.generated.h"

UCLASS(Abstract, DefaultToInstanced, EditInlineNew)
class COREUOBJECT_API UAssetUserData : public UObject
{
	GENERATED_BODY()
};
