// What assimp reports while the mesh importers read one file (FAssimpLogCapture), as the importers' error text.
#pragma once

#include "AssimpLogCapture.h"
#include "Containers/UnrealString.h"

class FAssimpImportLog
{
public:
	// False, with "Source file '<file>' is damaged: <message>", when a warning or error said data was dropped: the
	// reader then left a partial mesh, which is not imported.
	bool CheckNothingDropped(const FString& Filename, FString& OutError) const;

private:
	FAssimpLogCapture Capture;
};
