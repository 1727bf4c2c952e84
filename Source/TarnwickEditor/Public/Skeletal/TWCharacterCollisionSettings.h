// FTWCharacterCollisionSettings: the settings of Generate Character, as the skeletal collision service reads them.
// The context editor edits them through UTWCharacterGenerationSettings and converts with
// FTWContextEditorLogic::ToCharacterSettings.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWFitSettings.h"
#include "Authoring/TWHullTypes.h"
#include "Skeletal/TWBoneRule.h"
#include "Skeletal/TWSkeletalTypes.h"
#include "UObject/ObjectMacros.h"
#include "TWCharacterCollisionSettings.generated.h"

USTRUCT(BlueprintType)
struct TARNWICKEDITOR_API FTWCharacterCollisionSettings
{
	GENERATED_BODY()

	/** Fit options of every generated bone body. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	FTWFitSettings Fit;

	/** Bones smaller than this fold into their parent. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision", meta = (ClampMin = "0", Units = "cm"))
	double MinimumBoneSize = 1.0;

	/** Bones that own fewer dominant triangles fold into their nearest weighted parent. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision", meta = (ClampMin = "1"))
	int32 MinimumDominantTriangles = 12;

	/** Shape of the pelvis, spine, chest, head and root bones. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	ETWHullType TorsoAndHeadType = ETWHullType::Convex;

	/** Shape of limb bones. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	ETWHullType LimbType = ETWHullType::Capsule;

	/** Imported LOD whose skin weights are read. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision", meta = (ClampMin = "0"))
	int32 LOD = 0;

	/** Twist, roll and corrective bones keep their own skin, so they can get bodies. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	bool bSeparateTwistBones = false;

	/** Create a joint between each new body and the body above it. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	bool bCreateConstraints = true;

	/** Assign the Physics Asset to the Skeletal Mesh after generation. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	bool bAssignToMesh = true;

	/** Which bones get bodies. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	ETWBodySet BodySet = ETWBodySet::MajorJoints;

	/** New joints are limited by what they are (hinges for knees and elbows, cones elsewhere); off: 45 degrees on every axis. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	bool bLimitJointsByType = true;

	/** What the bones are, read before their names; generation adds the project's default skeleton profile after these. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision", meta = (TitleProperty = "Pattern"))
	TArray<FTWBoneRule> BoneRules;

	/** Angular damping given to each new body (the engine's own 0 lets limbs swing for long); below 0 leaves the engine's. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision", meta = (ClampMin = "-1"))
	float AngularDamping = 0.5f;
};
