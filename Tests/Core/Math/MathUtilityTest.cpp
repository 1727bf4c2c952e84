#include "Math/NumericLimits.h"
#include "Math/UnrealMathUtility.h"

#include <gtest/gtest.h>

#include <cfloat>

TEST(FMath, IntegerConversionsFollowEngineRounding)
{
	struct FCase
	{
		double Value;
		int64 Floor, Round, Ceil, Trunc;
	};
	// RoundToInt is Floor(x + 0.5): halves go up, also below zero.
	const FCase Cases[] = {
		{2.5, 2, 3, 3, 2}, {-2.5, -3, -2, -2, -2}, {-0.5, -1, 0, 0, 0},
		{1.7, 1, 2, 2, 1}, {-1.7, -2, -2, -1, -1}, {3.0, 3, 3, 3, 3},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FMath::FloorToInt(Case.Value), Case.Floor) << Case.Value;
		EXPECT_EQ(FMath::RoundToInt(Case.Value), Case.Round) << Case.Value;
		EXPECT_EQ(FMath::CeilToInt(Case.Value), Case.Ceil) << Case.Value;
		EXPECT_EQ(FMath::TruncToInt(Case.Value), Case.Trunc) << Case.Value;
		EXPECT_EQ(FMath::RoundToInt(float(Case.Value)), int32(Case.Round)) << Case.Value;
	}
	static_assert(std::is_same_v<decltype(FMath::FloorToInt(1.0)), int64>);
	static_assert(std::is_same_v<decltype(FMath::FloorToInt(1.0f)), int32>);
}

TEST(FMath, TolerancesAndSelections)
{
	EXPECT_TRUE(FMath::IsNearlyEqual(1.0, 1.0 + 1e-8));
	EXPECT_FALSE(FMath::IsNearlyEqual(1.0, 1.0 + 2e-8));
	EXPECT_TRUE(FMath::IsNearlyZero(-1e-8));
	EXPECT_EQ(FMath::Clamp(5, 0, 3), 3);
	EXPECT_EQ(FMath::Clamp(0.5, 0, 1), 0.5);
	EXPECT_EQ(FMath::Max(2, 3.5), 3.5);
	EXPECT_EQ(FMath::Max3(1, 7, 3), 7);
	EXPECT_EQ(FMath::Min3(4.0f, -1.0f, 2.0f), -1.0f);
	EXPECT_EQ(FMath::Sign(-3.0), -1.0);
	EXPECT_EQ(FMath::Sign(0.0), 0.0);
	EXPECT_EQ(FMath::Lerp(10.0, 20.0, 0.25), 12.5);
	EXPECT_EQ(FMath::Fmod(370.0, 360.0), 10.0);
	EXPECT_EQ(FMath::Fmod(-370.0, 360.0), -10.0);
	EXPECT_EQ(FMath::Fmod(5.0, 0.0), 0.0);
	EXPECT_EQ(FMath::InvSqrt(4.0), 0.5);
	EXPECT_NEAR(FMath::DegreesToRadians(180.0), UE_DOUBLE_PI, 0.0);
	EXPECT_NEAR(FMath::RadiansToDegrees(UE_DOUBLE_PI / 2.0), 90.0, 1e-13);
	EXPECT_TRUE(FMath::IsNaN(std::nan("")));
	EXPECT_FALSE(FMath::IsFinite(HUGE_VAL));
	EXPECT_EQ(double(UE_SMALL_NUMBER), 9.99999993922529e-9);
	EXPECT_EQ(1.0 - double(UE_KINDA_SMALL_NUMBER), 0.9999000000025262);
}

TEST(FMath, FastAsinStaysWithinItsErrorBound)
{
	for (double X = -1.0; X <= 1.0; X += 1.0 / 64.0)
	{
		EXPECT_NEAR(FMath::FastAsin(X), std::asin(X), 1e-7) << X;
	}
	EXPECT_EQ(FMath::FastAsin(0.0), 0.0);
}

TEST(TNumericLimits, FloatMinIsSmallestPositive)
{
	EXPECT_EQ(TNumericLimits<float>::Min(), FLT_MIN);
	EXPECT_EQ(TNumericLimits<float>::Lowest(), -FLT_MAX);
	EXPECT_EQ(TNumericLimits<double>::Max(), DBL_MAX);
	EXPECT_EQ(TNumericLimits<int32>::Min(), INT32_MIN);
	EXPECT_EQ(TNumericLimits<uint8>::Max(), 255);
}
