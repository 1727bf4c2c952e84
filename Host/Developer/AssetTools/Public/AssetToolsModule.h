#pragma once

#include "IAssetTools.h"

// The engine's module front of IAssetTools.
class ASSETTOOLS_API FAssetToolsModule
{
public:
	static FAssetToolsModule& GetModule();
	IAssetTools& Get() const { return IAssetTools::Get(); }
};
