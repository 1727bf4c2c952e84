#pragma once

#include "IAssetTools.h"

// The engine's module front of IAssetTools.
class UNREALED_API FAssetToolsModule
{
public:
	static FAssetToolsModule& GetModule();
	IAssetTools& Get() const { return IAssetTools::Get(); }
};
