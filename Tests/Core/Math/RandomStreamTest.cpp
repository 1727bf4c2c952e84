#include "Math/RandomStream.h"

#include <gtest/gtest.h>

TEST(FRandomStream, SeededSequenceFollowsTheLinearCongruence)
{
	// state' = state * 196314165 + 907633515 (mod 2^32); fraction = mantissa bits state >> 9 of a float in [1, 2), minus 1.
	struct FStep
	{
		uint32 State;
		float Fraction;
	};
	const FStep Steps[] = {
		{0x655beab4u, 0.39593374729156494f},  {0x6f01caafu, 0.43362104892730713f}, {0x5b5795a6u, 0.35680508613586426f},
		{0x0d76f6c9u, 0.052596449851989746f}, {0x88851f08u, 0.5332812070846558f},  {0x2840f013u, 0.1572408676147461f},
	};
	const FRandomStream Stream(192837);
	for (const FStep& Step : Steps)
	{
		EXPECT_EQ(Stream.GetFraction(), Step.Fraction);
		EXPECT_EQ(uint32(Stream.GetCurrentSeed()), Step.State);
	}
	Stream.Reset();
	EXPECT_EQ(Stream.GetCurrentSeed(), 192837);
	EXPECT_EQ(Stream.FRand(), Steps[0].Fraction);
}

TEST(FRandomStream, FisherYatesShuffleFromKnownSeed)
{
	// j = truncation of fraction * (i + 1) in single precision, for i from N - 1 down to 1.
	FRandomStream Stream(192837);
	int32 Order[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
	const int32 ExpectedDraws[9] = {3, 3, 2, 0, 3, 0, 2, 0, 0};
	for (int32 I = 9; I >= 1; --I)
	{
		const int32 J = Stream.RandHelper(I + 1);
		EXPECT_EQ(J, ExpectedDraws[9 - I]);
		std::swap(Order[I], Order[J]);
	}
	const int32 ExpectedOrder[10] = {1, 5, 4, 7, 6, 8, 0, 2, 9, 3};
	for (int32 Index = 0; Index < 10; ++Index)
	{
		EXPECT_EQ(Order[Index], ExpectedOrder[Index]);
	}
	EXPECT_EQ(Stream.GetCurrentSeed(), 591256348);
}

TEST(FRandomStream, RangesStayInsideTheirBounds)
{
	FRandomStream Stream(7);
	EXPECT_EQ(Stream.RandHelper(0), 0);
	EXPECT_EQ(Stream.RandHelper(-3), 0);
	for (int32 Draw = 0; Draw < 1000; ++Draw)
	{
		const int32 Value = Stream.RandRange(-2, 3);
		EXPECT_GE(Value, -2);
		EXPECT_LE(Value, 3);
		const float Fraction = Stream.FRandRange(10.0f, 20.0f);
		EXPECT_GE(Fraction, 10.0f);
		EXPECT_LT(Fraction, 20.0f);
		const FVector Unit = Stream.GetUnitVector();
		EXPECT_NEAR(Unit.Size(), 1.0, 1e-12);
	}
	// The zero seed is a valid stream too: its first state is the increment.
	FRandomStream Zero;
	Zero.GetFraction();
	EXPECT_EQ(uint32(Zero.GetCurrentSeed()), 907633515u);
}
