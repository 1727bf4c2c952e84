// The context editor's details proxies for one-click generation: UTWCharacterGenerationSettings (Generate Character on
// a Skeletal Mesh) and UTWCollectionGenerationSettings (Generate All Pieces on a Geometry Collection). Transient:
// created in the transient package and kept referenced by the context editor for its lifetime.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWDecompositionSettings.h"
#include "Authoring/TWFitSettings.h"
#include "Authoring/TWHullTypes.h"
#include "Delegates/Delegate.h"
#include "Skeletal/TWBoneRule.h"
#include "Skeletal/TWSkeletalTypes.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPtr.h"
#include "TWContextSettings.generated.h"

class UTWSkeletonProfile;

// Mirrors FTWCharacterCollisionSettings so that every field gets a category, clamp and tooltip;
// FTWContextEditorLogic::ToCharacterSettings converts it for generation.

UCLASS(Transient)
class TARNWICKEDITOR_API UTWCharacterGenerationSettings : public UObject
{
	GENERATED_BODY()

public:
	/** Imported LOD whose weighted bone regions are read. Changing it reloads the skeleton tree. */
	UPROPERTY(EditAnywhere, Category = "Character Setup", meta = (ClampMin = "0", UIMin = "0"))
	int32 LOD = 0;

	/** Bones that own fewer dominant triangles fold into their nearest weighted parent. */
	UPROPERTY(EditAnywhere, Category = "Character Setup", meta = (ClampMin = "1", UIMin = "1", UIMax = "256"))
	int32 MinimumDominantTriangles = 12;

	/** Bones whose largest dimension is smaller fold into their parent. */
	UPROPERTY(EditAnywhere, Category = "Character Setup", meta = (ClampMin = "0", Units = "cm"))
	double MinimumBoneSize = 1.0;

	UPROPERTY(EditAnywhere, Category = "Character Setup",
			  meta = (ToolTip = "Off: twist, roll and corrective bones (found by name) only deform the skin; their skin counts "
								"for the joint above them and they get no body. On: every bone keeps its own skin. Changing it "
								"reloads the skeleton tree."))
	bool bSeparateTwistBones = false;

	/** Shape of limb bones. */
	UPROPERTY(EditAnywhere, Category = "Shape Types", meta = (InvalidEnumValues = "AutoDecompose"))
	ETWHullType LimbType = ETWHullType::Capsule;

	/** Shape of the pelvis, spine, chest, head and root bones. */
	UPROPERTY(EditAnywhere, Category = "Shape Types", meta = (InvalidEnumValues = "AutoDecompose"))
	ETWHullType TorsoAndHeadType = ETWHullType::Convex;

	/** Which bones get bodies. A skeleton whose arms and legs are not recognized by name always gets All Bones. */
	UPROPERTY(EditAnywhere, Category = "Character Setup")
	ETWBodySet BodySet = ETWBodySet::MajorJoints;

	/** What the bones are, read before the skeleton profile. */
	UPROPERTY(EditAnywhere, Category = "Character Setup", meta = (TitleProperty = "Pattern"))
	TArray<FTWBoneRule> BoneRules;

	/** A saved naming convention shared by all characters on one rig; the plug-in settings' default profile is read after it. */
	UPROPERTY(EditAnywhere, Category = "Character Setup")
	TSoftObjectPtr<UTWSkeletonProfile> SkeletonProfile;

	/** Create a joint between each new body and the body above it. Existing joints are kept. */
	UPROPERTY(EditAnywhere, Category = "Output")
	bool bCreateConstraints = true;

	/** Off: every new joint gets 45 degrees on every axis. */
	UPROPERTY(EditAnywhere, Category = "Output",
			  meta = (DisplayName = "Limit Joints By Type", EditCondition = "bCreateConstraints"))
	bool bLimitJointsByType = true;

	/** Angular damping of each new body; -1 leaves the engine's default. */
	UPROPERTY(EditAnywhere, Category = "Output", meta = (ClampMin = "-1", UIMin = "0", UIMax = "5"))
	float AngularDamping = 0.5f;

	/** Assign the Physics Asset to the Skeletal Mesh after generation. */
	UPROPERTY(EditAnywhere, Category = "Output")
	bool bAssignToMesh = true;

	/** Fit options of every generated bone body. */
	UPROPERTY(EditAnywhere, Category = "Fit")
	FTWFitSettings Fit;

	// Set by the context editor; either may be unbound. OnPostEditChange is not called while a slider or spin box is
	// being dragged (interactive changes), only when the drag ends.
	FSimpleDelegate OnPreEditChange;
	TDelegate<void(FName)> OnPostEditChange;

	void PreEditChange(FProperty* PropertyAboutToChange) override;
	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;
};

/** Details-panel proxy for Generate All Pieces. Piece Overrides from a Recipe take precedence per piece. */
UCLASS(Transient)
class TARNWICKEDITOR_API UTWCollectionGenerationSettings : public UObject
{
	GENERATED_BODY()

public:
	/** Collision type generated for every rigid piece. */
	UPROPERTY(EditAnywhere, Category = "Piece Collision")
	ETWHullType Type = ETWHullType::AutoDecompose;

	/** Fit options for single-shape piece collision. */
	UPROPERTY(EditAnywhere, Category = "Fit", meta = (EditCondition = "Type != ETWHullType::AutoDecompose", EditConditionHides))
	FTWFitSettings Fit;

	/** Decomposition options for Auto Decompose pieces. */
	UPROPERTY(EditAnywhere, Category = "Decomposition",
			  meta = (EditCondition = "Type == ETWHullType::AutoDecompose", EditConditionHides))
	FTWDecompositionSettings Decomposition;
};
