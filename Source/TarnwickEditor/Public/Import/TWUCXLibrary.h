// Script functions that move simple collision between Static Meshes and FBX files that follow the engine's collision
// naming (UCX_, UBX_, USP_, UCP_ nodes).
#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"

#include "TWUCXLibrary.generated.h"

class UStaticMesh;

UCLASS()
class TARNWICKEDITOR_API UTWUCXLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	// Reads the collision nodes of an FBX or OBJ file into new hull definitions of Mesh (after its hulls, or instead of
	// them with bReplaceHulls), each carrying its fitted shape, in one undoable "Import Simple Collision" transaction.
	// The mesh's engine collision is not touched. The mesh's own render node (a node named like the mesh) is never
	// read as collision. True when hulls were added (Error is then left as passed); false with Error set, and nothing
	// changed, otherwise. Game thread.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Import Export",
			  meta = (ToolTip = "Imports collision definitions for editing. Bake explicitly to change native collision."))
	static bool ImportCollision(UStaticMesh* Mesh, const FString& Filename, bool bReplaceHulls, FString& Error);

	// Writes Mesh's render geometry (its collision LOD) and the boxes, spheres, capsules and convex elements of its body
	// setup to an FBX file, nodes named after the mesh and the element kinds. True when the file was written (Error
	// empty); false with Error set otherwise, and then no file is written or replaced. Game thread.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Import Export",
			  meta = (ToolTip = "Writes render geometry and native simple collision with UE FBX naming conventions."))
	static bool ExportNativeCollision(UStaticMesh* Mesh, const FString& Filename, FString& Error);
};
