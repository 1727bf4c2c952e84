// FConstraintInstance: a joint between two bodies of a Physics Asset: the bones it ties (ConstraintBone1 is the
// child, ConstraintBone2 the parent), its frame in each body, and its limits (ProfileInstance).
#pragma once

#include "Math/Transform.h"
#include "PhysicsEngine/ConstraintTypes.h"
#include "ConstraintInstance.generated.h"

namespace EConstraintFrame
{
enum Type : uint8
{
	Frame1 = 0,
	Frame2 = 1,
};
} // namespace EConstraintFrame

USTRUCT()
struct ENGINE_API FConstraintProfileProperties
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Linear")
	FLinearConstraint LinearLimit;

	UPROPERTY(EditAnywhere, Category = "Angular")
	FConeConstraint ConeLimit;

	UPROPERTY(EditAnywhere, Category = "Angular")
	FTwistConstraint TwistLimit;

	// The two bodies do not collide with each other.
	UPROPERTY(EditAnywhere, Category = "Constraint")
	bool bDisableCollision = true;

	bool operator==(const FConstraintProfileProperties& Other) const
	{
		return LinearLimit == Other.LinearLimit && ConeLimit == Other.ConeLimit && TwistLimit == Other.TwistLimit &&
			   bDisableCollision == Other.bDisableCollision;
	}
};

USTRUCT()
struct ENGINE_API FConstraintInstance
{
	GENERATED_BODY()

	// The name Physics Assets look constraints up by; the child bone's name by default.
	UPROPERTY(EditAnywhere, Category = "Constraint")
	FName JointName;

	// The child bone.
	UPROPERTY(EditAnywhere, Category = "Constraint")
	FName ConstraintBone1;

	// The parent bone.
	UPROPERTY(EditAnywhere, Category = "Constraint")
	FName ConstraintBone2;

	// [cm] The joint's frame in body 1: origin and primary (twist) and secondary axes.
	UPROPERTY(EditAnywhere, Category = "Constraint")
	FVector Pos1 = FVector::ZeroVector;
	UPROPERTY(EditAnywhere, Category = "Constraint")
	FVector PriAxis1 = FVector(1, 0, 0);
	UPROPERTY(EditAnywhere, Category = "Constraint")
	FVector SecAxis1 = FVector(0, 1, 0);

	// [cm] The joint's frame in body 2.
	UPROPERTY(EditAnywhere, Category = "Constraint")
	FVector Pos2 = FVector::ZeroVector;
	UPROPERTY(EditAnywhere, Category = "Constraint")
	FVector PriAxis2 = FVector(1, 0, 0);
	UPROPERTY(EditAnywhere, Category = "Constraint")
	FVector SecAxis2 = FVector(0, 1, 0);

	UPROPERTY(EditAnywhere, Category = "Constraint")
	FConstraintProfileProperties ProfileInstance;

	EAngularConstraintMotion GetAngularSwing1Motion() const { return ProfileInstance.ConeLimit.Swing1Motion; }
	EAngularConstraintMotion GetAngularSwing2Motion() const { return ProfileInstance.ConeLimit.Swing2Motion; }
	EAngularConstraintMotion GetAngularTwistMotion() const { return ProfileInstance.TwistLimit.TwistMotion; }
	float GetAngularSwing1Limit() const { return ProfileInstance.ConeLimit.Swing1LimitDegrees; }
	float GetAngularSwing2Limit() const { return ProfileInstance.ConeLimit.Swing2LimitDegrees; }
	float GetAngularTwistLimit() const { return ProfileInstance.TwistLimit.TwistLimitDegrees; }
	// [deg] The limit is clamped to 0..180.
	void SetAngularSwing1Limit(EAngularConstraintMotion MotionType, float InSwing1LimitAngle);
	void SetAngularSwing2Limit(EAngularConstraintMotion MotionType, float InSwing2LimitAngle);
	void SetAngularTwistLimit(EAngularConstraintMotion MotionType, float InTwistLimitAngle);
	void SetAngularSwing1Motion(EAngularConstraintMotion MotionType) { ProfileInstance.ConeLimit.Swing1Motion = MotionType; }
	void SetAngularSwing2Motion(EAngularConstraintMotion MotionType) { ProfileInstance.ConeLimit.Swing2Motion = MotionType; }
	void SetAngularTwistMotion(EAngularConstraintMotion MotionType) { ProfileInstance.TwistLimit.TwistMotion = MotionType; }

	ELinearConstraintMotion GetLinearXMotion() const { return ProfileInstance.LinearLimit.XMotion; }
	ELinearConstraintMotion GetLinearYMotion() const { return ProfileInstance.LinearLimit.YMotion; }
	ELinearConstraintMotion GetLinearZMotion() const { return ProfileInstance.LinearLimit.ZMotion; }
	float GetLinearLimit() const { return ProfileInstance.LinearLimit.Limit; }
	void SetLinearXMotion(ELinearConstraintMotion MotionType) { ProfileInstance.LinearLimit.XMotion = MotionType; }
	void SetLinearYMotion(ELinearConstraintMotion MotionType) { ProfileInstance.LinearLimit.YMotion = MotionType; }
	void SetLinearZMotion(ELinearConstraintMotion MotionType) { ProfileInstance.LinearLimit.ZMotion = MotionType; }
	// [cm] Negative sizes become 0.
	void SetLinearLimitSize(float NewLimitSize);

	void SetDisableCollision(bool bInDisableCollision) { ProfileInstance.bDisableCollision = bInDisableCollision; }
	bool IsCollisionDisabled() const { return ProfileInstance.bDisableCollision; }

	// The frame's origin and axes as a transform (X the primary axis, Y the secondary one).
	FTransform GetRefFrame(EConstraintFrame::Type Frame) const;
	// Sets the frame from a transform; its scale is ignored.
	void SetRefFrame(EConstraintFrame::Type Frame, const FTransform& RefFrame);

	bool operator==(const FConstraintInstance& Other) const
	{
		return JointName == Other.JointName && ConstraintBone1 == Other.ConstraintBone1 &&
			   ConstraintBone2 == Other.ConstraintBone2 && Pos1 == Other.Pos1 && PriAxis1 == Other.PriAxis1 &&
			   SecAxis1 == Other.SecAxis1 && Pos2 == Other.Pos2 && PriAxis2 == Other.PriAxis2 && SecAxis2 == Other.SecAxis2 &&
			   ProfileInstance == Other.ProfileInstance;
	}
};
