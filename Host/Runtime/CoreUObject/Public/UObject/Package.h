// UPackage: the outermost object of an asset file. Its name is the long package name ("/Game/Meshes/Rock"); the
// mount points map it to a file ("<project>/Content/Meshes/Rock.uasset"). Saved packages are JSON documents of
// their objects' tagged properties; large arrays go to a binary bulk-data file beside them (".ubulk").
#pragma once

#include "UObject/Object.h"
#include "Containers/UnrealString.h"

class UMetaData;
class FOutputDevice;

// Flags of a save, combined into FSavePackageArgs::SaveFlags.
enum ESaveFlags : uint32
{
	SAVE_None = 0,
	SAVE_NoError = 1u << 0,
};

struct FSavePackageArgs;

enum class ESavePackageResult : uint8
{
	Success,
	Error,
};

struct FSavePackageResultStruct
{
	ESavePackageResult Result = ESavePackageResult::Error;
	bool IsSuccessful() const { return Result == ESavePackageResult::Success; }
};

class COREUOBJECT_API UPackage : public UObject
{
public:
	using Super = UObject;
	using ThisClass = UPackage;
	static UClass* StaticClass();
	using UObject::UObject;

	void SetDirtyFlag(bool bIsDirty);
	bool IsDirty() const { return bDirty; }
	// The package's metadata object, created on first use.
	UMetaData* GetMetaData();
	FString GetLoadedPath() const { return LoadedPath; }
	bool IsFullyLoaded() const { return true; }
	void FullyLoad() {}

	// Writes InOuter to Filename. Returns false (with the reason on SaveArgs.Error and in the log) when the file
	// cannot be written.
	static bool SavePackage(UPackage* InOuter, UObject* Asset, const TCHAR* Filename, const FSavePackageArgs& SaveArgs);
	static FSavePackageResultStruct Save(UPackage* InOuter, UObject* Asset, const TCHAR* Filename,
										 const FSavePackageArgs& SaveArgs);

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

private:
	friend class FPackageLoader;
	friend class FPackageSaver;
	bool bDirty = false;
	FString LoadedPath;
	// The package file as this package last read or wrote it (see PackageFileStamp.h); empty for a new package.
	FString FileStamp;
	UMetaData* MetaData = nullptr;
};
