// Reads OBJ, FBX and glTF files (through assimp) into a Static Mesh description, and imports or reimports Static
// Mesh assets from them.
//
// Results are in centimetres with Z up: OBJ is taken as written (centimetres, Z up), FBX is scaled by its unit
// scale factor (centimetres per file unit) and turned by its up axis, glTF is metres with Y up. Positions are
// welded by exact value; every face corner gets its own vertex instance with the file's normal and first UV set
// (V flipped, as the engine's importers do). One polygon group per material slot the file uses, named after the
// material ("Material_<index>" when it has no name).
#pragma once

#include "Containers/UnrealString.h"
#include "CoreMinimal.h"
#include "MeshDescription.h"

class UStaticMesh;

struct ENGINE_API FStaticMeshSourceReader
{
	// Fills OutMesh (replaced only on success) and OutSlotNames (one per polygon group, in group id order). False
	// with the reason in OutError for a missing, unreadable, empty or non-finite file.
	[[nodiscard]] static bool ReadFile(const FString& Filename, FMeshDescription& OutMesh, TArray<FName>& OutSlotNames,
									   FString& OutError);

	// A new Static Mesh in a new package DestPackageName ("/Game/Path/Name"), built and marked dirty; the object is
	// named after the last path element. Null with OutError set on failure, and then no package is created.
	static UStaticMesh* ImportStaticMesh(const FString& SourceFile, const FString& DestPackageName, FString& OutError);

	// Replaces source model 0 of Mesh with the file's geometry and rebuilds. On failure the mesh is unchanged. The
	// editor's FReimportManager::Reimport calls this between its notifications.
	static bool ReimportStaticMesh(UStaticMesh* Mesh, const FString& SourceFile, FString& OutError);
};
