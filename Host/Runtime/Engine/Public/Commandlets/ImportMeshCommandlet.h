// UImportMeshCommandlet: `-run=ImportMesh -Source=<file> -Dest=/Game/Path/Name` imports an OBJ, FBX or glTF file
// into a new Static Mesh and saves its package; a file with a skinned mesh becomes a Skeletal Mesh and its Skeleton
// ("<Name>_Skeleton"), both saved. Errors print as "Error: ..." and return 1; nothing is saved then.
#pragma once

#include "Commandlets/Commandlet.h"
#include "ImportMeshCommandlet.generated.h"

UCLASS()
class ENGINE_API UImportMeshCommandlet : public UCommandlet
{
	GENERATED_BODY()

public:
	UImportMeshCommandlet();
	int32 Main(const FString& Params) override;
};
