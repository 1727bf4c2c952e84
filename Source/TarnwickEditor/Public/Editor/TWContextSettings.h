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
	/** Imported LOD the weighted bone regions are read from. Changing it reloads the Skeleton Tree. */
	UPROPERTY(EditAnywhere, Category = "Character Setup", meta = (ClampMin = "0", UIMin = "0"))
	int32 LOD = 0;

	/** Bones that own fewer dominant triangles are folded into their nearest weighted parent. */
	UPROPERTY(EditAnywhere, Category = "Character Setup", meta = (ClampMin = "1", UIMin = "1", UIMax = "256"))
	int32 MinimumDominantTriangles = 12;

	/** Bones whose largest dimension is smaller than this are folded into their parent. */
	UPROPERTY(EditAnywhere, Category = "Character Setup", meta = (ClampMin = "0", UIMin = "0", Units = "cm"))
	double MinimumBoneSize = 1.0;

	UPROPERTY(
		EditAnywhere, Category = "Character Setup",
		meta = (ToolTip = "Off: twist, roll and corrective bones (found by name) only deform the skin, so their skin "
						  "counts for the joint above them\nand they get no body. Turn this on when your rig gives real "
						  "joints those names. Every bone then keeps its own skin, so a\njoint whose twist bones carry all "
						  "its weight (Manny's thigh_l and upperarm_l) gets no body and its twist bones get one.\nChanging "
						  "it reloads the Skeleton Tree. Opening an asset whose collision sits on such a bone turns it on."))
	bool bSeparateTwistBones = false;

	/** Shape used for limb bones. */
	UPROPERTY(EditAnywhere, Category = "Shape Types", meta = (InvalidEnumValues = "AutoDecompose"))
	ETWHullType LimbType = ETWHullType::Capsule;

	/** Shape used for the pelvis, spine, chest, head and root bones. */
	UPROPERTY(EditAnywhere, Category = "Shape Types", meta = (InvalidEnumValues = "AutoDecompose"))
	ETWHullType TorsoAndHeadType = ETWHullType::Convex;

	UPROPERTY(EditAnywhere, Category = "Character Setup",
			  meta = (ToolTip = "Major Joints gives a recognized character a ragdoll's bodies: pelvis, spine, neck, head, "
								"clavicles, arms, hands, legs and\nfeet. Fingers, toes, face joints and extras such as a scarf "
								"or a pouch count for the body above them. All Bones gives every\nweighted bone that passes the "
								"two minimums a body. A skeleton whose arms and legs are not recognized by name always gets All "
								"Bones."))
	ETWBodySet BodySet = ETWBodySet::MajorJoints;

	UPROPERTY(EditAnywhere, Category = "Character Setup",
			  meta = (TitleProperty = "Pattern",
					  ToolTip = "What this character's bones are, for a rig the names do not explain: extra legs, tentacles, "
								"wings, your own naming. Read\nbefore the Skeleton Profile. Each rule names bones by a pattern "
								"(leg_*_lower, calf_l) and says what they are, whether they\nget a body, and optionally their "
								"own limits."))
	TArray<FTWBoneRule> BoneRules;

	UPROPERTY(EditAnywhere, Category = "Character Setup",
			  meta = (ToolTip = "A saved naming convention shared by all characters on one rig. The default from Editor "
								"Preferences, Tarnwick, is read after it."))
	TSoftObjectPtr<UTWSkeletonProfile> SkeletonProfile;

	/** Create a joint between each new body and the body above it. Existing joints are kept. */
	UPROPERTY(EditAnywhere, Category = "Output")
	bool bCreateConstraints = true;

	UPROPERTY(EditAnywhere, Category = "Output",
			  meta = (DisplayName = "Limit Joints By Type", EditCondition = "bCreateConstraints",
					  ToolTip = "New joints are limited by what they are: knees and elbows are hinges that only bend one way, "
								"shoulders and hips are ball\njoints, the spine and neck bend a little. Off: every new joint "
								"gets 45 degrees on every axis."))
	bool bLimitJointsByType = true;

	UPROPERTY(EditAnywhere, Category = "Output",
			  meta = (ClampMin = "-1", UIMin = "0", UIMax = "5",
					  ToolTip = "Angular damping of each new body. Unreal's default is 0, which lets a ragdoll's limbs swing "
								"for a long time; higher settles\nsooner. A bone rule can give one bone its own value and a "
								"mass scale. -1 leaves Unreal's default."))
	float AngularDamping = 0.5f;

	/** Assign the Physics Asset to the Skeletal Mesh after generation. */
	UPROPERTY(EditAnywhere, Category = "Output")
	bool bAssignToMesh = true;

	/** Fit options applied to every generated bone body. */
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
