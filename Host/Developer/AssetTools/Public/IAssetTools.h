// IAssetTools: creating assets in content folders with unique names, and the actions of each asset class.
#pragma once

#include "CoreMinimal.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"

class IAssetTypeActions;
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
	virtual void RegisterAssetTypeActions(const TSharedRef<IAssetTypeActions>& NewActions) = 0;
	virtual void UnregisterAssetTypeActions(const TSharedRef<IAssetTypeActions>& ActionsToRemove) = 0;
	// The actions of the class nearest to Class among those registered (Class itself, else its nearest base); of
	// several for one class, the one registered last. Empty when none is registered.
	virtual TWeakPtr<IAssetTypeActions> GetAssetTypeActionsForClass(const UClass* Class) const = 0;
};
