#include "Util/DynamicVector.h"

#include <gtest/gtest.h>

using UE::Geometry::TDynamicVector;

// Values keep their index across block boundaries, values of full blocks keep their address, copies hold their own
// values and take appends of their own, and a moved-from vector is empty.
TEST(TDynamicVector, ValuesStayInPlaceAcrossBlocksAndCopiesAreDeep)
{
	constexpr int32 BlockSize = 8;
	constexpr int32 Count = 3 * BlockSize + 5;
	TDynamicVector<int32, BlockSize> Vector;
	const int32* FirstOfSecondBlock = nullptr;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Vector.Add(7 * Index);
		ASSERT_EQ(Vector.Num(), size_t(Index + 1));
		if (Index == BlockSize)
			FirstOfSecondBlock = &Vector[Index];
	}
	EXPECT_EQ(&Vector[BlockSize], FirstOfSecondBlock);
	TDynamicVector<int32, BlockSize> Copy = Vector;
	Vector[Count - 1] = -1;
	Copy.Add(-2);
	ASSERT_EQ(Copy.Num(), size_t(Count + 1));
	ASSERT_EQ(Vector.Num(), size_t(Count));
	for (int32 Index = 0; Index < Count; ++Index)
		ASSERT_EQ(Copy[Index], 7 * Index);
	EXPECT_EQ(Copy[Count], -2);

	TDynamicVector<int32, BlockSize> Moved = MoveTemp(Vector);
	EXPECT_EQ(Moved.Num(), size_t(Count));
	EXPECT_EQ(Moved[Count - 1], -1);
	EXPECT_EQ(Vector.Num(), size_t(0));
	Vector.Add(5);
	EXPECT_EQ(Vector[0], 5);

	// The engine's block size when none is given.
	TDynamicVector<double> Default;
	for (int32 Index = 0; Index < 1500; ++Index)
		Default.Add(0.5 * Index);
	EXPECT_EQ(Default.Num(), size_t(1500));
	EXPECT_EQ(Default[1499], 749.5);
}
