// FTWBoneRule: what the bones that one name pattern matches are. Rules are read in order and the first match wins; a
// bone that no rule matches is classified from its name by the skeletal collision service.
#pragma once

#include "CoreMinimal.h"
#include "Skeletal/TWSkeletalTypes.h"
#include "UObject/ObjectMacros.h"
#include "TWBoneRule.generated.h"

USTRUCT(BlueprintType)
struct TARNWICKEDITOR_API FTWBoneRule
{
	GENERATED_BODY()

	/** Bone name, with * for any run of characters and ? for one; case is ignored. Examples: leg_*_lower, *Tentacle*, calf_l */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Rule")
	FString Pattern;

	UPROPERTY(
		EditAnywhere, BlueprintReadWrite, Category = "Rule",
		meta = (ToolTip = "What the bone is. It sets the joint's limits unless Custom Limits is on, and tells left from right "
						  "for the hinge direction."))
	ETWJointRole Role = ETWJointRole::Other;

	/** Off: the bone gets no body and its skin counts for the body above it. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Rule")
	bool bGetsBody = true;

	/** Use the limits below instead of the role's. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Limits")
	bool bCustomLimits = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Limits", meta = (EditCondition = "bCustomLimits"))
	ETWJointKind Kind = ETWJointKind::Cone;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Limits",
			  meta = (ClampMin = "0", ClampMax = "180", Units = "Degrees",
					  EditCondition = "bCustomLimits && (Kind == ETWJointKind::Cone || Kind == ETWJointKind::Slider)"))
	float Swing1 = 45.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Limits",
			  meta = (ClampMin = "0", ClampMax = "180", Units = "Degrees",
					  EditCondition = "bCustomLimits && (Kind == ETWJointKind::Cone || Kind == ETWJointKind::Slider)"))
	float Swing2 = 45.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Limits",
			  meta = (ClampMin = "0", ClampMax = "180", Units = "Degrees",
					  EditCondition = "bCustomLimits && (Kind == ETWJointKind::Cone || Kind == ETWJointKind::Slider)"))
	float Twist = 45.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Limits",
			  meta = (ClampMin = "1", ClampMax = "179", Units = "Degrees",
					  EditCondition = "bCustomLimits && Kind == ETWJointKind::Hinge"))
	float HingeRange = 140.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Limits",
			  meta = (ClampMin = "0", ClampMax = "179", Units = "Degrees",
					  EditCondition = "bCustomLimits && Kind == ETWJointKind::Hinge",
					  ToolTip = "How far the hinge may also go the other way from the reference pose: 10 lets a knee hyperextend "
								"by 10 degrees."))
	float HingeBack = 0.0f;

	/** How far a Slider may move along the bone, each way. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Limits",
			  meta = (ClampMin = "0", Units = "cm", EditCondition = "bCustomLimits && Kind == ETWJointKind::Slider"))
	float SlideDistance = 10.0f;

	/** Multiplies the mass Unreal works out for the bone's new body from its shapes. 1 leaves it alone. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Body", meta = (ClampMin = "0.01"))
	float MassScale = 1.0f;

	/** Angular damping of the bone's new body: higher settles sooner. Below 0 uses the character's Angular Damping. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Body", meta = (ClampMin = "-1"))
	float AngularDamping = -1.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Limits",
			  meta = (EditCondition = "bCustomLimits && Kind == ETWJointKind::Hinge"))
	ETWBendDirection BendDirection = ETWBendDirection::Auto;
};
