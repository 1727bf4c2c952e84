// FConfigCacheIni: the engine's ini files kept in memory, section by section, and written back on Flush. A file is
// named by its path, or by a bare name ("EditorLayout") that stands for <ProjectSaved>/Config/LinuxEditor/<Name>.ini.
// A file is read on first use; a missing file reads as empty. Values are single lines: line breaks in a value are
// stored as the two characters "\n" and read back as a line break. Game thread only.
#pragma once

#include "Containers/Map.h"
#include "Containers/UnrealString.h"

class CORE_API FConfigCacheIni
{
public:
	// False when the file has no such key (OutValue is then unchanged).
	bool GetString(const TCHAR* Section, const TCHAR* Key, FString& OutValue, const FString& Filename);
	void SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename);
	// True when the key existed.
	bool RemoveKey(const TCHAR* Section, const TCHAR* Key, const FString& Filename);
	// Writes every changed file (or only Filename, when given) through a temporary file and a rename, so a failed
	// write keeps the last good file. bRemoveFromCache drops the written files from memory (they are read again on
	// next use). False when a file could not be written.
	bool Flush(bool bRemoveFromCache, const FString& Filename = FString());

	// The path a file name stands for.
	static FString NormalizeConfigIniPath(const FString& Filename);

private:
	struct FConfigFile
	{
		// Sections and their keys, in file order.
		TArray<TPair<FString, TArray<TPair<FString, FString>>>> Sections;
		bool bDirty = false;
	};
	FConfigFile& Find(const FString& Filename);
	static TArray<TPair<FString, FString>>* FindSection(FConfigFile& File, const TCHAR* Section, bool bCreate);
	static bool Write(const FString& Path, const FConfigFile& File);

	TMap<FString, FConfigFile> Files;
};

// The process's config cache; never null.
extern CORE_API FConfigCacheIni* GConfig;
// The file of the editor's window and tab layouts ("EditorLayout").
extern CORE_API FString GEditorLayoutIni;
