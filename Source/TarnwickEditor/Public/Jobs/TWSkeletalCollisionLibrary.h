// UTWSkeletalCollisionLibrary: character collision for editor scripts: create a Physics Asset for a Skeletal Mesh,
// fit one bone, generate a whole character and list the joints, with the same steps the editors run. Every function
// is synchronous, runs on the game thread and reports failures as text.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWFitSettings.h"
#include "Authoring/TWHullTypes.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Skeletal/TWCharacterCollisionSettings.h"
#include "Skeletal/TWJointInfo.h"

#include "TWSkeletalCollisionLibrary.generated.h"

class UPhysicsAsset;
class USkeletalMesh;

UCLASS()
class TARNWICKEDITOR_API UTWSkeletalCollisionLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	// A new Physics Asset for Mesh in the long package PackagePath (the asset is named after the package's last
	// element), previewing Mesh, unsaved. Null with OutError set when the path is invalid or any package or object of
	// that name exists in memory or on disk; nothing is overwritten then.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Skeletal",
			  meta = (ToolTip = "Creates an unsaved Physics Asset. An existing object at PackagePath is never overwritten."))
	static UPhysicsAsset* CreatePhysicsAsset(USkeletalMesh* Mesh, const FString& PackagePath, FString& OutError);

	// Fits one shape of Type to the source triangles SourceTriangleIDs of imported LOD LOD (empty: the bone's whole
	// region) and writes it as BoneName's generated collision in Asset, replacing only what was generated for that
	// bone before.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Skeletal")
	static bool FitBoneCollision(USkeletalMesh* Mesh, UPhysicsAsset* Asset, FName BoneName,
								 const TArray<int32>& SourceTriangleIDs, ETWHullType Type, const FTWFitSettings& Settings,
								 FString& OutError, int32 LOD = 0);

	// Generates the whole character into Asset with Settings: bodies by the body set and bone rules, joints limited by
	// role, the Physics Asset assigned to Mesh when the settings say so.
	UFUNCTION(
		BlueprintCallable, Category = "Tarnwick|Skeletal",
		meta = (ToolTip = "Fits a convex root and capsules for weighted limb bones; preserves user bodies and constraints."))
	static bool GenerateCharacterCollision(USkeletalMesh* Mesh, UPhysicsAsset* Asset,
										   const FTWCharacterCollisionSettings& Settings, FString& OutError,
										   TArray<FString>& OutWarnings);

	// One record per constraint of Asset, in its order; empty for a null asset.
	UFUNCTION(
		BlueprintCallable, Category = "Tarnwick|Skeletal",
		meta =
			(ToolTip = "Every joint of the asset: the bones it ties, the role of the child bone and the three angular limits."))
	static TArray<FTWJointInfo> GetPhysicsAssetJoints(UPhysicsAsset* Asset);
};
