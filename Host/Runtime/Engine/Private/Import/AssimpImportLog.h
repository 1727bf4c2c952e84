// What assimp reports while it reads one file. Some of its readers drop faces they cannot use (a glTF index out of
// range) and only say so in a warning; an import that must not give a partial mesh asks this record afterwards.
#pragma once

#include "Containers/UnrealString.h"

#include <memory>
#include <string>

class FAssimpImportLog
{
public:
	// Listens to assimp's log from here until destruction. One capture runs at a time; others wait.
	FAssimpImportLog();
	~FAssimpImportLog();
	FAssimpImportLog(const FAssimpImportLog&) = delete;
	FAssimpImportLog& operator=(const FAssimpImportLog&) = delete;

	// False, with "Source file '<file>' is damaged: <message>", when a warning or error said faces were dropped or
	// indices were out of range: the reader then left a partial mesh, which is not imported.
	bool CheckNothingDropped(const FString& Filename, FString& OutError) const;

private:
	class FStream;
	std::unique_ptr<FStream> Stream;
	bool bCreatedLogger = false;
};
