// FPackageName: long package names ("/Game/Meshes/Rock"), object paths ("/Game/Meshes/Rock.Rock") and the mount
// points that map them to files. /Game/ is the project's Content/ folder; /Engine/ holds the host's built-in objects
// and has no folder; further roots can be registered.
#pragma once

#include "CoreMinimal.h"
#include "Containers/UnrealString.h"
#include "Containers/Array.h"

class COREUOBJECT_API FPackageName
{
public:
	static const TCHAR* GetAssetPackageExtension() { return TEXT(".uasset"); }
	static const TCHAR* GetBulkDataExtension() { return TEXT(".ubulk"); }

	// Maps RootPath ("/Game/") to ContentPath (a folder ending in '/'); replaces an earlier mapping of the root.
	static void RegisterMountPoint(const FString& RootPath, const FString& ContentPath);
	static void UnRegisterMountPoint(const FString& RootPath, const FString& ContentPath);
	static bool MountPointExists(const FString& RootPath);
	// The mounted roots that have a content folder ("/Game/" always).
	static void QueryRootContentPaths(TArray<FString>& OutRootContentPaths);

	// "/Game/Meshes/Rock" -> "<Content>/Meshes/Rock.uasset"; false for a name outside every mounted root.
	static bool TryConvertLongPackageNameToFilename(const FString& InLongPackageName, FString& OutFilename,
													const FString& InExtension = TEXT(".uasset"));
	static FString LongPackageNameToFilename(const FString& InLongPackageName, const FString& InExtension = TEXT(".uasset"));
	static bool TryConvertFilenameToLongPackageName(const FString& InFilename, FString& OutPackageName,
													FString* OutFailureReason = nullptr);
	static bool DoesPackageExist(const FString& LongPackageName, FString* OutFilename = nullptr);

	// Starts with '/', has a root and a name, no '.', ':' or "//"; OutReason says why not.
	static bool IsValidLongPackageName(const FString& InLongPackageName, bool bIncludeReadOnlyRoots = false,
									   FText* OutReason = nullptr);
	// "/Game/Meshes/Rock.Rock" -> "/Game/Meshes/Rock".
	static FString ObjectPathToPackageName(const FString& InObjectPath);
	// "/Game/Meshes/Rock.Rock" -> "Rock".
	static FString ObjectPathToObjectName(const FString& InObjectPath);
	// "/Game/Meshes/Rock" -> "Rock".
	static FString GetLongPackageAssetName(const FString& InLongPackageName);
	// "/Game/Meshes/Rock" -> "/Game/Meshes".
	static FString GetLongPackagePath(const FString& InLongPackageName);
	// Appends an object name to an object path: "/Game/Rock" + "Rock" -> "/Game/Rock.Rock", "/Game/Rock.Rock" +
	// "Sub" -> "/Game/Rock.Rock:Sub", "/Game/Rock.Rock:Sub" + "Next" -> "/Game/Rock.Rock:Sub.Next"; a dotted name
	// appends each of its parts in turn, and a name that starts with '/' is a whole path and replaces ObjectPath.
	// (The engine takes string views; the host has none, and FString arguments suit both.)
	static FString ObjectPathCombine(const FString& ObjectPath, const FString& NextName);
};
