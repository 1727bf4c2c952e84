/*
 * Stores joint limits in the constraint's profile and converts each of the two joint frames
 * between an FTransform and its stored form, a position plus two axes. Limits are clamped on the
 * way in, angles to 0..180 degrees and the linear size to zero or more, so readers of the profile
 * get values in range from these setters.
 */
#include "PhysicsEngine/ConstraintInstance.h"

#include "Math/Matrix.h"

namespace
{
float ClampAngle(float Degrees)
{
	return FMath::Clamp(Degrees, 0.0f, 180.0f);
}
} // namespace

void FConstraintInstance::SetAngularSwing1Limit(EAngularConstraintMotion MotionType, float InSwing1LimitAngle)
{
	ProfileInstance.ConeLimit.Swing1Motion = MotionType;
	ProfileInstance.ConeLimit.Swing1LimitDegrees = ClampAngle(InSwing1LimitAngle);
}

void FConstraintInstance::SetAngularSwing2Limit(EAngularConstraintMotion MotionType, float InSwing2LimitAngle)
{
	ProfileInstance.ConeLimit.Swing2Motion = MotionType;
	ProfileInstance.ConeLimit.Swing2LimitDegrees = ClampAngle(InSwing2LimitAngle);
}

void FConstraintInstance::SetAngularTwistLimit(EAngularConstraintMotion MotionType, float InTwistLimitAngle)
{
	ProfileInstance.TwistLimit.TwistMotion = MotionType;
	ProfileInstance.TwistLimit.TwistLimitDegrees = ClampAngle(InTwistLimitAngle);
}

void FConstraintInstance::SetLinearLimitSize(float NewLimitSize)
{
	ProfileInstance.LinearLimit.Limit = FMath::Max(NewLimitSize, 0.0f);
}

FTransform FConstraintInstance::GetRefFrame(EConstraintFrame::Type Frame) const
{
	const bool bFirst = Frame == EConstraintFrame::Frame1;
	const FVector& X = bFirst ? PriAxis1 : PriAxis2;
	const FVector& Y = bFirst ? SecAxis1 : SecAxis2;
	const FVector& Origin = bFirst ? Pos1 : Pos2;
	// Only two axes are stored; the third comes from the cross product, so X (1,0,0) and Y (0,1,0)
	// give Z (0,0,1). The pair must stay unit length and perpendicular for this to be a pure
	// rotation.
	return FTransform(FMatrix(X, Y, X ^ Y, Origin));
}

void FConstraintInstance::SetRefFrame(EConstraintFrame::Type Frame, const FTransform& RefFrame)
{
	const FQuat Rotation = RefFrame.GetRotation();
	FVector& X = Frame == EConstraintFrame::Frame1 ? PriAxis1 : PriAxis2;
	FVector& Y = Frame == EConstraintFrame::Frame1 ? SecAxis1 : SecAxis2;
	FVector& Origin = Frame == EConstraintFrame::Frame1 ? Pos1 : Pos2;
	// Scale in RefFrame is not kept.
	X = Rotation.RotateVector(FVector(1, 0, 0));
	Y = Rotation.RotateVector(FVector(0, 1, 0));
	Origin = RefFrame.GetTranslation();
}
