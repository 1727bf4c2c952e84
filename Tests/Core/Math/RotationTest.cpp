#include "Math/Matrix.h"
#include "Math/Quat.h"
#include "Math/RotationMatrix.h"
#include "Math/Rotator.h"

#include <gtest/gtest.h>

namespace
{
void ExpectQuatNear(const FQuat& Actual, const FQuat& Expected, double Tolerance)
{
	EXPECT_NEAR(Actual.X, Expected.X, Tolerance);
	EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance);
	EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance);
	EXPECT_NEAR(Actual.W, Expected.W, Tolerance);
}

void ExpectVectorNear(const FVector& Actual, const FVector& Expected, double Tolerance)
{
	EXPECT_NEAR(Actual.X, Expected.X, Tolerance);
	EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance);
	EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance);
}

FVector Row(const FMatrix& M, int32 Index)
{
	return FVector(M.M[Index][0], M.M[Index][1], M.M[Index][2]);
}
} // namespace

TEST(FRotator, QuaternionMatchesEngineHalfAngleFormula)
{
	struct FCase
	{
		FRotator Rotator;
		FQuat Expected;
	};
	const FCase Cases[] = {
		{FRotator(0.0, 0.0, 0.0), FQuat(0.0, 0.0, 0.0, 1.0)},
		{FRotator(0.0, 90.0, 0.0), FQuat(0.0, 0.0, 0.7071067811865475, 0.7071067811865476)},
		{FRotator(90.0, 0.0, 0.0), FQuat(0.0, -0.7071067811865475, 0.0, 0.7071067811865476)},
		{FRotator(0.0, 0.0, 90.0), FQuat(-0.7071067811865475, 0.0, 0.0, 0.7071067811865476)},
		{FRotator(30.0, 60.0, 90.0), FQuat(-0.5, -0.49999999999999994, 0.18301270189221933, 0.6830127018922194)},
		{FRotator(-45.0, 10.0, 170.0),
		 FQuat(-0.9197685401001614, -0.04698885827541833, 0.3867944247762152, 0.046988858275418294)},
		// Whole turns are removed before the half angles are taken.
		{FRotator(390.0, 420.0, 720.0), FRotator(30.0, 60.0, 0.0).Quaternion()},
	};
	for (const FCase& Case : Cases)
	{
		ExpectQuatNear(Case.Rotator.Quaternion(), Case.Expected, 1e-15);
	}
}

TEST(FRotator, QuaternionTurnsForwardOntoRotatorDirection)
{
	const FRotator Rotators[] = {FRotator(30.0, 60.0, 0.0), FRotator(-80.0, 200.0, 45.0), FRotator(10.0, -170.0, -90.0)};
	for (const FRotator& Rotator : Rotators)
	{
		const FQuat Quat = Rotator.Quaternion();
		ExpectVectorNear(Quat.RotateVector(FVector::ForwardVector), Rotator.Vector(), 1e-12);
		// The rotation matrix has the same axes as rows.
		const FMatrix M = FRotationMatrix(Rotator);
		ExpectVectorNear(Quat.GetAxisX(), Row(M, 0), 1e-12);
		ExpectVectorNear(Quat.GetAxisY(), Row(M, 1), 1e-12);
		ExpectVectorNear(Quat.GetAxisZ(), Row(M, 2), 1e-12);
	}
}

TEST(FQuat, RotatorRoundTripsAwayFromThePoles)
{
	const FRotator Rotators[] = {FRotator(30.0, 60.0, 90.0), FRotator(-45.0, 10.0, 170.0), FRotator(89.0, -120.0, -30.0),
								 FRotator(0.0, 180.0, 0.0)};
	for (const FRotator& Rotator : Rotators)
	{
		const FRotator Back = Rotator.Quaternion().Rotator();
		// Pitch goes through the engine's polynomial arcsine, accurate to a few millionths of a degree.
		EXPECT_TRUE(Back.Equals(Rotator, 1e-5)) << *Back.ToString();
		EXPECT_TRUE(Back.Quaternion().Equals(Rotator.Quaternion(), 1e-7));
	}
}

TEST(FQuat, RotatorSnapsPitchAtGimbalPoles)
{
	struct FCase
	{
		FRotator In;
		double ExpectedPitch;
	};
	const FCase Cases[] = {
		{FRotator(90.0, 30.0, 0.0), 90.0}, {FRotator(-90.0, -45.0, 20.0), -90.0}, {FRotator(89.95, 10.0, 0.0), 90.0}};
	for (const FCase& Case : Cases)
	{
		const FQuat Quat = Case.In.Quaternion();
		const FRotator Out = Quat.Rotator();
		EXPECT_EQ(Out.Pitch, Case.ExpectedPitch);
		// Yaw and roll share what a pole cannot separate; the rotation itself survives.
		EXPECT_TRUE(Out.Quaternion().Equals(Quat, 1e-3)) << *Out.ToString();
	}
}

TEST(FQuat, ProductAppliesRightOperandFirst)
{
	const FQuat Yaw90 = FRotator(0.0, 90.0, 0.0).Quaternion();
	const FQuat Pitch90 = FRotator(90.0, 0.0, 0.0).Quaternion();
	// Pitch first turns forward up, yaw then leaves it up.
	ExpectVectorNear((Yaw90 * Pitch90).RotateVector(FVector::ForwardVector), FVector::UpVector, 1e-15);
	// Yaw first turns forward right, pitch then turns right about Y: unchanged.
	ExpectVectorNear((Pitch90 * Yaw90).RotateVector(FVector::ForwardVector), FVector::RightVector, 1e-15);
	const FVector V(1.0, -2.0, 3.0);
	ExpectVectorNear(Yaw90.UnrotateVector(Yaw90.RotateVector(V)), V, 1e-14);
	ExpectVectorNear(Yaw90.Inverse().RotateVector(Yaw90 * V), V, 1e-14);
}

TEST(FQuat, NormalizeFallsBackToIdentity)
{
	FQuat Tiny(1e-5, 0.0, 0.0, 0.0);
	Tiny.Normalize();
	EXPECT_EQ(Tiny, FQuat::Identity);
	FQuat Long(0.0, 0.0, 3.0, 4.0);
	Long.Normalize();
	EXPECT_DOUBLE_EQ(Long.Z, 0.6);
	EXPECT_DOUBLE_EQ(Long.W, 0.8);
	EXPECT_TRUE(FQuat(0.0, 0.0, 0.0, -1.0).Equals(FQuat::Identity));
	// The test is on the squared length, against the float 0.01f.
	EXPECT_TRUE(FQuat(0.0, 0.0, 0.0, std::sqrt(1.005)).IsNormalized());
	EXPECT_FALSE(FQuat(0.0, 0.0, 0.0, std::sqrt(1.02)).IsNormalized());
}

TEST(FQuat, FindBetweenNormalsHandlesOppositeVectors)
{
	const FVector Up(0.0, 0.0, 1.0);
	const FVector Targets[] = {FVector(1.0, 0.0, 0.0), FVector(0.0, 0.6, 0.8), Up, -Up, FVector(-1.0, 0.0, 0.0)};
	for (const FVector& Target : Targets)
	{
		const FQuat Between = FQuat::FindBetweenNormals(Up, Target);
		EXPECT_TRUE(Between.IsNormalized());
		ExpectVectorNear(Between.RotateVector(Up), Target, 1e-12);
	}
}

TEST(FMatrix, ToQuatCoversEveryBranch)
{
	// Positive trace, then 180-degree turns that force each largest-diagonal branch.
	const FRotator Rotators[] = {FRotator(10.0, 20.0, 30.0), FRotator(0.0, 0.0, 180.0), FRotator(180.0, 0.0, 0.0),
								 FRotator(0.0, 180.0, 0.0), FRotator(170.0, -120.0, 95.0)};
	const FVector Probes[] = {FVector(1.0, 0.0, 0.0), FVector(0.0, 1.0, 0.0), FVector(0.3, -2.0, 5.0)};
	for (const FRotator& Rotator : Rotators)
	{
		const FMatrix M = FRotationMatrix(Rotator);
		const FQuat Quat = M.ToQuat();
		EXPECT_NEAR(Quat.SizeSquared(), 1.0, 1e-14);
		for (const FVector& Probe : Probes)
		{
			const FVector4 Expected = M.TransformVector(Probe);
			ExpectVectorNear(Quat.RotateVector(Probe), FVector(Expected.X, Expected.Y, Expected.Z), 1e-12);
		}
		EXPECT_TRUE(Quat.ToMatrix().Equals(M, 1e-12));
	}
	// A matrix with a zero axis has no rotation to read.
	FMatrix Flat;
	Flat.SetAxis(1, FVector::ZeroVector);
	EXPECT_EQ(Flat.ToQuat(), FQuat::Identity);
}

TEST(FRotationMatrix, MakeFromZSwitchesReferenceAxisAtThreshold)
{
	// Both inputs are exact unit vectors, so the safe normalization keeps them bit for bit. At |Z.z| =
	// 0.9999000000025262 (1 - 1e-4f) the reference is world X and X = X_world x Z points to -Y; just below it the
	// reference is world Z and X points to +Y.
	const FVector AtThreshold(0.014141781887304014, 0.0, 0.9999000000025262);
	const FVector BelowThreshold(0.014141781887311865, 0.0, 0.9999000000025261);
	ASSERT_EQ(AtThreshold.SizeSquared(), 1.0);
	ASSERT_EQ(BelowThreshold.SizeSquared(), 1.0);

	const FMatrix At = FRotationMatrix::MakeFromZ(AtThreshold);
	ExpectVectorNear(Row(At, 0), FVector(0.0, -1.0, 0.0), 1e-15);
	EXPECT_EQ(Row(At, 2), AtThreshold);
	const FMatrix Below = FRotationMatrix::MakeFromZ(BelowThreshold);
	ExpectVectorNear(Row(Below, 0), FVector(0.0, 1.0, 0.0), 1e-15);

	for (const FMatrix& M : {At, Below})
	{
		ExpectVectorNear(Row(M, 1), Row(M, 2) ^ Row(M, 0), 0.0);
		EXPECT_EQ(M.M[0][3], 0.0);
		EXPECT_EQ(M.M[3][3], 1.0);
		EXPECT_EQ(M.GetOrigin(), FVector::ZeroVector);
	}
}

TEST(FRotationMatrix, MakeFromZOfZeroDirectionGivesZeroAxes)
{
	const FMatrix M = FRotationMatrix::MakeFromZ(FVector::ZeroVector);
	for (int32 Index = 0; Index < 3; ++Index)
	{
		EXPECT_EQ(Row(M, Index), FVector::ZeroVector);
	}
}

TEST(FRotationMatrix, TwoAxisBuildersReplaceParallelHints)
{
	struct FCase
	{
		FMatrix Built;
		FVector X, Y, Z;
	};
	const double H = 0.7071067811865475;
	const FCase Cases[] = {
		// A hint parallel to X is replaced by world Z.
		{FRotationMatrix::MakeFromXY(FVector(1.0, 0.0, 0.0), FVector(2.0, 0.0, 0.0)), FVector(1.0, 0.0, 0.0),
		 FVector(0.0, 0.0, 1.0), FVector(0.0, -1.0, 0.0)},
		{FRotationMatrix::MakeFromXZ(FVector(1.0, 0.0, 0.0), FVector(-3.0, 0.0, 0.0)), FVector(1.0, 0.0, 0.0),
		 FVector(0.0, 1.0, 0.0), FVector(0.0, 0.0, 1.0)},
		// ... and by world X when X is vertical.
		{FRotationMatrix::MakeFromXY(FVector(0.0, 0.0, 5.0), FVector(0.0, 0.0, 1.0)), FVector(0.0, 0.0, 1.0),
		 FVector(1.0, 0.0, 0.0), FVector(0.0, 1.0, 0.0)},
		// Y keeps only the part of the hint orthogonal to X.
		{FRotationMatrix::MakeFromXY(FVector(1.0, 1.0, 0.0), FVector(0.0, 1.0, 0.0)), FVector(H, H, 0.0), FVector(-H, H, 0.0),
		 FVector(0.0, 0.0, 1.0)},
		{FRotationMatrix::MakeFromXZ(FVector(0.0, 2.0, 0.0), FVector(0.0, 1.0, 1.0)), FVector(0.0, 1.0, 0.0),
		 FVector(-1.0, 0.0, 0.0), FVector(0.0, 0.0, 1.0)},
	};
	for (const FCase& Case : Cases)
	{
		ExpectVectorNear(Row(Case.Built, 0), Case.X, 1e-15);
		ExpectVectorNear(Row(Case.Built, 1), Case.Y, 1e-15);
		ExpectVectorNear(Row(Case.Built, 2), Case.Z, 1e-15);
		EXPECT_NEAR(Case.Built.RotDeterminant(), 1.0, 1e-15);
	}
}
