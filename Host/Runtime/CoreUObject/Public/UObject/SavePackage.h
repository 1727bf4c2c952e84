// FSavePackageArgs: how UPackage::SavePackage and UPackage::Save write a package.
#pragma once

#include "UObject/Package.h"

struct FSavePackageArgs
{
	// Objects in the package with any of these flags are saved with everything they reach inside the package.
	EObjectFlags TopLevelFlags = RF_Standalone;
	// ESaveFlags values, or-ed together.
	uint32 SaveFlags = SAVE_None;
	FOutputDevice* Error = nullptr;
};
