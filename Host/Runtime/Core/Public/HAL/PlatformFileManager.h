// Owner of the process's platform file.
#pragma once

#include "HAL/PlatformFile.h"

class CORE_API FPlatformFileManager
{
public:
	static FPlatformFileManager& Get();

	// The platform file every file operation goes through. Valid for the process lifetime.
	IPlatformFile& GetPlatformFile();

private:
	FPlatformFileManager() = default;
};
