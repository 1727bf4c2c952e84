/*
 * Checks scale-rotation-translation transforms against hand-worked points and against the 4x4
 * matrices built from them. Points usually go through two routes, such as the product of two
 * transforms and one transform after the other, and the results must agree within a small absolute
 * tolerance. The products read left to right, so A * B applies A first. Mirroring scales and
 * scales near zero get tests of their own, because the plain rules for composing and inverting do
 * not hold there.
 */
#include "Math/Matrix.h"
#include "Math/RotationMatrix.h"
#include "Math/Transform.h"

#include <gtest/gtest.h>

namespace
{
void ExpectTransformedVectorNear(const FVector& Actual, const FVector& Expected, double Tolerance)
{
	EXPECT_NEAR(Actual.X, Expected.X, Tolerance);
	EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance);
	EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance);
}

// Drops W without dividing by it, which suits results whose W is 1, such as points through an
// affine matrix.
FVector ToVector(const FVector4& V)
{
	return FVector(V.X, V.Y, V.Z);
}

// The first four points do not lie in one plane, so two affine maps that agree on them agree
// everywhere.
const FVector Probes[] = {FVector(0.0, 0.0, 0.0), FVector(1.0, 0.0, 0.0), FVector(0.0, 1.0, 0.0), FVector(0.3, -0.7, 1.1),
						  FVector(-5.0, 2.0, 8.0)};
} // namespace

TEST(FTransform, PositionAppliesScaleThenRotationThenTranslation)
{
	const FTransform T(FRotator(0.0, 90.0, 0.0), FVector(10.0, 20.0, 30.0), FVector(2.0, 3.0, 4.0));
	// (1, 1, 1) scaled to (2, 3, 4), yawed 90 degrees to (-3, 2, 4), then moved.
	ExpectTransformedVectorNear(T.TransformPosition(FVector(1.0, 1.0, 1.0)), FVector(7.0, 22.0, 34.0), 1e-13);
	// A vector takes the scale and the rotation but not the translation, so the result stops at
	// (-3, 2, 4).
	ExpectTransformedVectorNear(T.TransformVector(FVector(1.0, 1.0, 1.0)), FVector(-3.0, 2.0, 4.0), 1e-13);
	// The inverse undoes the steps in reverse: subtracting the translation gives (-3, 2, 4),
	// turning back gives (2, 3, 4), dividing by the scale gives (1, 1, 1).
	ExpectTransformedVectorNear(T.InverseTransformPosition(FVector(7.0, 22.0, 34.0)), FVector(1.0, 1.0, 1.0), 1e-13);
	ExpectTransformedVectorNear(ToVector(T.ToMatrixWithScale().TransformPosition(FVector(1.0, 1.0, 1.0))),
								FVector(7.0, 22.0, 34.0), 1e-13);
}

TEST(FTransform, InversePositionZeroesNearlyZeroScale)
{
	struct FCase
	{
		FVector Scale;
		FVector Expected;
	};
	const FCase Cases[] = {
		{FVector(2.0, 1e-9, -4.0), FVector(1.0, 0.0, 2.0)},
		// The tolerance is the float 1e-8f: exactly that value still counts as zero ...
		{FVector(1.0, 9.99999993922529e-9, 1.0), FVector(2.0, 0.0, -8.0)},
		// ... the double 1e-8 lies above it and is inverted.
		{FVector(1.0, 1e-8, 1.0), FVector(2.0, 5e8, -8.0)},
	};
	for (const FCase& Case : Cases)
	{
		const FTransform T(FQuat::Identity, FVector::ZeroVector, Case.Scale);
		// With no rotation or translation, just the reciprocal scale acts on (2, 5, -8): scale (2,
		// 1e-9, -4) gives 2 / 2 = 1, a zeroed Y, and -8 / -4 = 2. The 1e-6 tolerance leaves room
		// for rounding at 5e8, where neighbouring doubles are about 6e-8 apart.
		ExpectTransformedVectorNear(T.InverseTransformPosition(FVector(2.0, 5.0, -8.0)), Case.Expected, 1e-6);
	}
}

TEST(FTransform, ProductMatchesMatrixProductWithoutNegativeScale)
{
	// Both scales are uniform. A non-uniform scale followed by another rotation can shear, which
	// one scale, rotation and translation cannot express, so the matrix comparison would not hold.
	const FTransform A(FRotator(10.0, 20.0, 30.0), FVector(1.0, 2.0, 3.0), FVector(1.5, 1.5, 1.5));
	const FTransform B(FRotator(-40.0, 5.0, 60.0), FVector(4.0, -5.0, 6.0), FVector(2.0, 2.0, 2.0));
	const FTransform C = A * B;
	EXPECT_EQ(C.GetScale3D(), FVector(3.0, 3.0, 3.0));
	EXPECT_TRUE(C.ToMatrixWithScale().Equals(A.ToMatrixWithScale() * B.ToMatrixWithScale(), 1e-12));
	for (const FVector& P : Probes)
	{
		ExpectTransformedVectorNear(C.TransformPosition(P), B.TransformPosition(A.TransformPosition(P)), 1e-12);
	}
	// Relative to B means undoing B on the right: (A * B) relative to B leaves A.
	EXPECT_TRUE(C.GetRelativeTransform(B).Equals(A, 1e-12));
	EXPECT_TRUE((A * A.Inverse()).Equals(FTransform::Identity, 1e-12));
}

TEST(FTransform, NegativeScaleProductGoesThroughMatrices)
{
	// A local yaw of 90 degrees under a parent that mirrors X. The quaternion rule would keep yaw +90 with scale
	// (-1, 1, 1), mirroring the child's own X instead of the world's; the matrix path finds yaw -90.
	const FTransform Local(FRotator(0.0, 90.0, 0.0), FVector(1.0, 2.0, 3.0));
	const FTransform Parent(FQuat::Identity, FVector(10.0, 0.0, 0.0), FVector(-1.0, 1.0, 1.0));
	const FTransform Composed = Local * Parent;

	EXPECT_EQ(Composed.GetScale3D(), FVector(-1.0, 1.0, 1.0));
	// Traced on the axes: Local turns X to +Y and Y to -X, and the mirror makes the latter +X.
	// Scale (-1, 1, 1) followed by yaw -90 gives the same: X becomes -X, then +Y, while Y becomes
	// +X.
	EXPECT_TRUE(Composed.GetRotation().Equals(FRotator(0.0, -90.0, 0.0).Quaternion(), 1e-12));
	// The child's offset (1, 2, 3) is mirrored to (-1, 2, 3) before the parent's 10 is added to X.
	ExpectTransformedVectorNear(Composed.GetTranslation(), FVector(9.0, 2.0, 3.0), 1e-12);
	EXPECT_TRUE(Composed.ToMatrixWithScale().Equals(Local.ToMatrixWithScale() * Parent.ToMatrixWithScale(), 1e-12));
	for (const FVector& P : Probes)
	{
		ExpectTransformedVectorNear(Composed.TransformPosition(P), Parent.TransformPosition(Local.TransformPosition(P)), 1e-12);
	}
	// Relative to the mirroring parent the local transform comes back.
	const FTransform Relative = Composed.GetRelativeTransform(Parent);
	for (const FVector& P : Probes)
	{
		ExpectTransformedVectorNear(Relative.TransformPosition(P), Local.TransformPosition(P), 1e-12);
	}
}

TEST(FTransform, MatrixRoundTripTurnsMirrorIntoNegativeX)
{
	// The matrix records that handedness is flipped, not which axis was negated. The extraction
	// puts the minus sign on X and the rotation makes up the difference, so scale and rotation may
	// differ from the input while points still map alike.
	const FTransform Mirrored(FRotator(20.0, 30.0, 40.0), FVector(5.0, 6.0, 7.0), FVector(2.0, -3.0, 4.0));
	const FTransform FromMatrix(Mirrored.ToMatrixWithScale());
	EXPECT_LT(FromMatrix.GetScale3D().X, 0.0);
	EXPECT_GT(FromMatrix.GetScale3D().Y, 0.0);
	for (const FVector& P : Probes)
	{
		ExpectTransformedVectorNear(FromMatrix.TransformPosition(P), Mirrored.TransformPosition(P), 1e-12);
	}
}

TEST(FMatrix, InverseAndDeterminant)
{
	const FTransform T(FRotator(20.0, 30.0, 40.0), FVector(5.0, 6.0, 7.0), FVector(2.0, 3.0, 4.0));
	const FMatrix M = T.ToMatrixWithScale();
	// Rotation and translation leave the determinant alone, so it is the product of the scales: 2
	// * 3 * 4 = 24. One negative factor, as in Mirror below, flips the sign.
	EXPECT_NEAR(M.Determinant(), 24.0, 1e-12);
	EXPECT_TRUE((M * M.InverseFast()).Equals(FMatrix::Identity, 1e-14));
	// Without shear (uniform scale) the transform inverse and the matrix inverse agree.
	const FTransform Uniform(FRotator(20.0, 30.0, 40.0), FVector(5.0, 6.0, 7.0), FVector(3.0, 3.0, 3.0));
	EXPECT_TRUE(Uniform.ToMatrixWithScale().Inverse().Equals(Uniform.Inverse().ToMatrixWithScale(), 1e-14));
	for (const FVector& P : Probes)
	{
		ExpectTransformedVectorNear(M.InverseTransformPosition(T.TransformPosition(P)), P, 1e-12);
	}
	const FTransform Mirror(FQuat::Identity, FVector::ZeroVector, FVector(-2.0, 3.0, 4.0));
	EXPECT_NEAR(Mirror.ToMatrixWithScale().Determinant(), -24.0, 1e-12);
	// A singular matrix has no inverse; Inverse answers the identity.
	FMatrix Singular;
	Singular.SetAxis(2, FVector(1.0, 0.0, 0.0));
	EXPECT_EQ(Singular.Determinant(), 0.0);
	EXPECT_EQ(Singular.Inverse(), FMatrix::Identity);
}

TEST(FTransform, ToStringListsTranslationRotationScale)
{
	const FTransform T(FRotator(0.0, -90.0, 45.0), FVector(1.0, 2.0, 3.0), FVector(1.0, 1.0, 2.0));
	// The text holds translation, then pitch, yaw and roll in degrees, then scale, with bars
	// between the groups and six decimals.
	EXPECT_STREQ(*T.ToString(), "1.000000,2.000000,3.000000|0.000000,-90.000000,45.000000|1.000000,1.000000,2.000000");
}
