// File names for exporting several Static Meshes into one folder, one FBX file each: valid on disk, told apart by
// their folders when meshes share a name, unique in the batch ignoring case, and either free in the folder or knowingly
// overwriting. Pure functions: they touch no file; whether a name is taken on disk is asked through the caller's test.
#pragma once

#include "CoreMinimal.h"
#include "Containers/ArrayView.h"
#include "Templates/Function.h"

// One mesh of the batch.
struct FTWExportFileSource
{
	// The asset's object name.
	FString MeshName;
	// The asset's package name, such as /Game/Props/SM_Chair (its last part is the asset itself).
	FString PackageName;
};

// The planned file of one mesh, in input order.
struct FTWExportFileName
{
	// Index of the input row.
	int32 MeshIndex = INDEX_NONE;
	// File name with ".fbx", without folder; empty when Error is set.
	FString FileName;
	// The name carries folder names because another mesh of the batch has the same name.
	bool bAddedFolderSuffix = false;
	// A counter was appended because the folder already holds a file of that name.
	bool bRenamedForExistingFile = false;
	// The folder already holds a file of that name and the caller asked to overwrite it.
	bool bOverwritesExistingFile = false;
	// Why no name could be planned (every numbered candidate was taken); empty otherwise.
	FString Error;
};

namespace TW
{
// Counters tried for one name before its row fails.
constexpr int32 MaxExportNameCounter = 100000;

// One row per source, in order. FileExists gets a file name with ".fbx" and no folder and answers whether the target
// folder holds it; it is called on the caller's thread, never for an empty input.
TARNWICKEDITOR_API TArray<FTWExportFileName> MakeExportFileNames(TArrayView<const FTWExportFileSource> Sources,
																 bool bOverwriteExisting,
																 TFunctionRef<bool(const FString&)> FileExists);

// Name passed through FPaths::MakeValidFileName with '_'; "Mesh" when nothing is left.
TARNWICKEDITOR_API FString SanitizeExportName(const FString& Name);
// Folders of a package name: split at "/", empty parts dropped, the last part (the asset) removed.
TARNWICKEDITOR_API TArray<FString> GetPackageFolders(const FString& PackageName);
// The last Count folders (all when there are fewer), each sanitized, in path order, joined with "_".
TARNWICKEDITOR_API FString JoinTrailingFolders(const TArray<FString>& Folders, int32 Count);
// Name + "_" + Suffix; Name alone for an empty suffix.
TARNWICKEDITOR_API FString AppendFolderSuffix(const FString& Name, const FString& Suffix);
} // namespace TW
