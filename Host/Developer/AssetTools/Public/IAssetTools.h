// IAssetTools: creating assets in content folders with unique names.
#pragma once

#include "CoreMinimal.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"

class UClass;
class UFactory;
class UObject;

class ASSETTOOLS_API IAssetTools
{
public:
	virtual ~IAssetTools() = default;
	static IAssetTools& Get();

	// Creates "<PackagePath>/<AssetName>" through Factory (or as a plain object of AssetClass when Factory is
	// null). Null, with a warning, when the name is invalid, taken in memory or on disk, or the factory fails.
	virtual UObject* CreateAsset(const FString& AssetName, const FString& PackagePath, UClass* AssetClass, UFactory* Factory,
								 FName CallingContext = NAME_None) = 0;
	// Base + Suffix when free, else Base + Suffix + "_1", "_2", ... (free in memory and on disk).
	virtual void CreateUniqueAssetName(const FString& InBasePackageName, const FString& InSuffix, FString& OutPackageName,
									   FString& OutAssetName) = 0;
};
