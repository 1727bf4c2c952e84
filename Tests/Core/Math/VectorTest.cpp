/*
 * Pins down the arithmetic of the vector types, largely with exact comparisons rather than
 * tolerances. The thresholds are single-precision constants tested against double components, so
 * several inputs sit just above or just below the float value to show which side they fall on.
 * Normalization, zero tests and the compact text each have such cases. The remaining tests work
 * through products, distances, component queries, formatting and hashes with small numbers.
 */
#include "Math/Vector.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(FVector, SafeNormalFollowsSinglePrecisionTolerance)
{
	struct FCase
	{
		FVector In;
		FVector Expected;
	};
	const FCase Cases[] = {
		// Scaled by 1 / length, not divided: 3 * 0.2 rounds up in the last place.
		{FVector(3.0, 4.0, 0.0), FVector(0.6000000000000001, 0.8, 0.0)},
		{FVector(0.0, 0.0, -2.0), FVector(0.0, 0.0, -1.0)},
		// Squared length 1e-8 (double) is above the float tolerance 9.99999993922529e-9: normalized.
		{FVector(1e-4, 0.0, 0.0), FVector(1.0, 0.0, 0.0)},
		// 9.99999994e-9 lies between the float and the double value of 1e-8: still normalized.
		{FVector(9.99999997e-5, 0.0, 0.0), FVector(1.0, 0.0, 0.0)},
		// Just below the float tolerance: zero.
		{FVector(9.999999969e-5, 0.0, 0.0), FVector(0.0, 0.0, 0.0)},
		{FVector(0.0, 0.0, 0.0), FVector(0.0, 0.0, 0.0)},
	};
	for (const FCase& Case : Cases)
	{
		const FVector Normal = Case.In.GetSafeNormal();
		// Exact equality is needed here: a tolerance would hide the difference between 0.6 and
		// 0.6000000000000001, and so between dividing and multiplying by the reciprocal. The input
		// is printed so that a failure names its case.
		EXPECT_EQ(Normal.X, Case.Expected.X) << *Case.In.ToString();
		EXPECT_EQ(Normal.Y, Case.Expected.Y) << *Case.In.ToString();
		EXPECT_EQ(Normal.Z, Case.Expected.Z) << *Case.In.ToString();
	}
}

TEST(FVector, SafeNormalKeepsExactUnitVectorsAndReturnsFallbackBelowTolerance)
{
	const FVector Unit(0.014141781887304014, 0.0, 0.9999000000025262);
	// The bitwise check below rests on this: with a squared length of exactly 1.0 there is nothing
	// to rescale.
	ASSERT_EQ(Unit.SizeSquared(), 1.0);
	const FVector Same = Unit.GetSafeNormal();
	// Comparing bytes is stricter than ==, which would accept -0.0 in place of 0.0.
	EXPECT_EQ(std::memcmp(&Same, &Unit, sizeof(FVector)), 0);

	const FVector Fallback(0.0, 0.0, 1.0);
	// 2^-14: squared length 2^-28 is below the default tolerance but above 1e-12.
	const FVector Small(6.103515625e-05, 0.0, 0.0);
	// 2^-28 is about 3.7e-9, below 1e-8, so the fallback comes back instead of a zero vector.
	EXPECT_EQ(Small.GetSafeNormal(UE_SMALL_NUMBER, Fallback), Fallback);
	// With the lower tolerance the vector is normalized, and exactly so: 1 / 2^-14 is 16384, a
	// power of two.
	EXPECT_EQ(Small.GetSafeNormal(1e-12), FVector(1.0, 0.0, 0.0));
}

TEST(FVector, NormalizeLeavesTinyVectorsUnchanged)
{
	FVector Tiny(9.999999969e-5, 0.0, 0.0);
	// Below the tolerance Normalize reports false and keeps the input, whereas GetSafeNormal
	// returns zero for the same vector.
	EXPECT_FALSE(Tiny.Normalize());
	EXPECT_EQ(Tiny.X, 9.999999969e-5);

	FVector Big(0.0, -5.0, 0.0);
	EXPECT_TRUE(Big.Normalize());
	EXPECT_EQ(Big, FVector(0.0, -1.0, 0.0));

	// The last digit of X shows that this path also multiplies by the reciprocal length.
	const FVector Unsafe = FVector(3.0, 4.0, 0.0).GetUnsafeNormal();
	EXPECT_EQ(Unsafe.X, 0.6000000000000001);
	EXPECT_EQ(Unsafe.Y, 0.8);
}

TEST(FVector, ProductsDistancesAndComponentQueries)
{
	const FVector A(1.0, 2.0, 3.0);
	const FVector B(-4.0, 5.0, 0.5);
	// The operator | is the dot product: -4 + 10 + 1.5 = 7.5.
	EXPECT_EQ(A | B, 7.5);
	EXPECT_EQ(FVector::DotProduct(A, B), 7.5);
	// The operator ^ is the cross product, here (-14, -12.5, 13).
	EXPECT_EQ(A ^ B, FVector(2.0 * 0.5 - 3.0 * 5.0, 3.0 * -4.0 - 1.0 * 0.5, 1.0 * 5.0 - 2.0 * -4.0));
	EXPECT_EQ(FVector::CrossProduct(FVector::ForwardVector, FVector::RightVector), FVector::UpVector);
	EXPECT_EQ(FVector::DistSquared(A, B), 25.0 + 9.0 + 6.25);
	EXPECT_EQ(FVector::Dist(FVector(0.0), FVector(3.0, 4.0, 0.0)), 5.0);
	EXPECT_EQ(B.GetMax(), 5.0);
	EXPECT_EQ(B.GetMin(), -4.0);
	EXPECT_EQ(B.GetAbsMax(), 5.0);
	EXPECT_EQ(A.ComponentMin(B), FVector(-4.0, 2.0, 0.5));
	EXPECT_EQ(A.ComponentMax(B), FVector(1.0, 5.0, 3.0));
	// Negative zero counts as non-negative and gets the sign +1.
	EXPECT_EQ(FVector(-0.0, 2.0, -3.0).GetSignVector(), FVector(1.0, 1.0, -1.0));
	// The length of the target does not matter: the dot product 20 over the squared length 4 gives
	// 5, and 5 * 2 = 10.
	EXPECT_EQ(FVector(0.0, 0.0, 10.0).ProjectOnTo(FVector(0.0, 0.0, 2.0)), FVector(0.0, 0.0, 10.0));
	EXPECT_EQ(A / 2.0, FVector(0.5, 1.0, 1.5));
	EXPECT_EQ(2.0 * A, FVector(2.0, 4.0, 6.0));
}

TEST(FVector, ZeroAndEqualityTolerances)
{
	// The tolerance is the float 1e-4f (9.99999974737875e-5): the double 1e-4 lies just above it.
	EXPECT_TRUE(FVector(9.99999974737875e-5, -9.99999974737875e-5, 0.0).IsNearlyZero());
	EXPECT_FALSE(FVector(1e-4, 0.0, 0.0).IsNearlyZero());
	EXPECT_TRUE(FVector(0.0).IsZero());
	// IsZero has no tolerance. The square of 1e-300 underflows to 0, so a test on squared length
	// would get this wrong.
	EXPECT_FALSE(FVector(1e-300, 0.0, 0.0).IsZero());
	// Equality is judged per component: differences of 0.00005 pass, while 0.0002 in the next
	// check does not.
	EXPECT_TRUE(FVector(1.0, 2.0, 3.0).Equals(FVector(1.0 + 0.5e-4, 2.0, 3.0 - 0.5e-4)));
	EXPECT_FALSE(FVector(1.0, 2.0, 3.0).Equals(FVector(1.0002, 2.0, 3.0)));
	EXPECT_TRUE(FVector(0.0, std::nan(""), 0.0).ContainsNaN());
	// Infinity is reported as well, so the query really asks whether some component is not finite.
	EXPECT_TRUE(FVector(HUGE_VAL, 0.0, 0.0).ContainsNaN());
	EXPECT_FALSE(FVector(1.0, 2.0, 3.0).ContainsNaN());
}

TEST(FVector, CompactStringListsOnlyNonZeroComponents)
{
	struct FCase
	{
		FVector In;
		const char* Expected;
	};
	// Two thresholds are at work. A vector whose components are all within 1e-4f prints as V(0);
	// otherwise a component is left out under a much smaller limit, so 5e-5 beside 1.0 still
	// prints as X=0.00 while 1e-9 disappears.
	const FCase Cases[] = {
		{FVector(12.5, 0.0, -3.0), "V(X=12.50, Z=-3.00)"},
		{FVector(0.0, 0.0, 0.0), "V(0)"},
		{FVector(5e-5, -9.9e-5, 0.0), "V(0)"},
		// 1e-4 is above the float tolerance of the zero test, so the vector is printed.
		{FVector(1e-4, 0.0, 0.0), "V(X=0.00)"},
		{FVector(5e-5, 1.0, 0.0), "V(X=0.00, Y=1.00)"},
		{FVector(1e-9, 2.0, 0.0), "V(Y=2.00)"},
		{FVector(0.0, 0.0, 0.126), "V(Z=0.13)"},
		{FVector(-1.0, 2.0, 3.0), "V(X=-1.00, Y=2.00, Z=3.00)"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_STREQ(*Case.In.ToCompactString(), Case.Expected);
	}
}

TEST(FVector, ToStringUsesThreeDecimals)
{
	EXPECT_STREQ(*FVector(1.0, 2.0, 3.0).ToString(), "X=1.000 Y=2.000 Z=3.000");
	EXPECT_STREQ(*FVector3f(-0.5f, 0.0f, 1234.5678f).ToString(), "X=-0.500 Y=0.000 Z=1234.568");
	EXPECT_STREQ(*FVector2D(1.0, -2.0).ToString(), "X=1.000 Y=-2.000");
}

TEST(FVector2D, SafeNormalZeroesBelowTolerance)
{
	const FVector2D Normal = FVector2D(3.0, 4.0).GetSafeNormal();
	EXPECT_EQ(Normal.X, 0.6000000000000001);
	EXPECT_EQ(Normal.Y, 0.8);
	EXPECT_EQ(FVector2D(9.999999969e-5, 0.0).GetSafeNormal(), FVector2D(0.0, 0.0));
	// In two dimensions ^ yields a scalar: 1 * 4 - 2 * 3 = -2.
	EXPECT_EQ(FVector2D(1.0, 2.0) ^ FVector2D(3.0, 4.0), -2.0);
	EXPECT_EQ(FVector2D(1.0, 2.0) | FVector2D(3.0, 4.0), 11.0);
}

TEST(FIntVector, HashesDistinguishComponentOrder)
{
	EXPECT_EQ(GetTypeHash(FIntPoint(3, 4)), GetTypeHash(FIntPoint(3, 4)));
	// A symmetric mix, such as a plain sum or XOR of the components, would fail here. Unequal
	// hashes are checked for these values and are not promised for every pair.
	EXPECT_NE(GetTypeHash(FIntPoint(3, 4)), GetTypeHash(FIntPoint(4, 3)));
	EXPECT_NE(GetTypeHash(FIntVector3(1, 2, 3)), GetTypeHash(FIntVector3(3, 2, 1)));
	EXPECT_EQ(FIntPoint(3, 4) + FIntPoint(1, -1), FIntPoint(4, 3));
	EXPECT_STREQ(*FIntPoint(3, -4).ToString(), "X=3 Y=-4");
	EXPECT_STREQ(*FIntVector(1, 2, 3).ToString(), "X=1 Y=2 Z=3");
}
