/*
 * Undoes a component transform on a ray in steps: translation for the origin only, then rotation,
 * then scale.
 */
#include "Editing/TWMeshSpaceRay.h"

namespace
{
FVector DivideModeToolScale(const FVector& Vector, const FVector& Scale)
{
	FVector Result;
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		// A flattened axis has no inverse, so it gives 0 rather than a division by nearly nothing.
		Result[Axis] = FMath::Abs(Scale[Axis]) <= 1e-8 ? 0.0 : Vector[Axis] / Scale[Axis];
	}
	return Result;
}
} // namespace

namespace TW
{
void TransformRayToMeshSpace(const FTransform& ToWorld, const FRay& WorldRay, FVector& OutOrigin, FVector& OutDirection)
{
	const FQuat Inverse = ToWorld.GetRotation().Inverse();
	const FVector Scale = ToWorld.GetScale3D();
	OutOrigin = DivideModeToolScale(Inverse.RotateVector(WorldRay.Origin - ToWorld.GetLocation()), Scale);
	OutDirection = DivideModeToolScale(Inverse.RotateVector(WorldRay.Direction), Scale);
	const double SquaredLength = OutDirection.SizeSquared();
	if (SquaredLength < 1e-8)
	{
		OutDirection = FVector::ZeroVector;
	}
	else if (SquaredLength != 1.0)
	{
		// Scale changes the length: a unit X direction under scale 2 becomes 0.5 long and is
		// divided by 0.5 to be unit again.
		OutDirection /= FMath::Sqrt(SquaredLength);
	}
}
} // namespace TW
