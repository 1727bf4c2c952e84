#pragma once

#include "AssetRegistry/IAssetRegistry.h"

// The engine's module front of the registry.
class ASSETREGISTRY_API FAssetRegistryModule
{
public:
	static FAssetRegistryModule& GetModule();
	IAssetRegistry& Get() const { return IAssetRegistry::GetChecked(); }
};
