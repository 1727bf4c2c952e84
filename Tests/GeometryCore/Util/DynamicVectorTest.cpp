#include "Util/DynamicVector.h"

#include <gtest/gtest.h>

using UE::Geometry::TDynamicVector;

// Values keep their index across block boundaries, values past the first block keep their address, and copies hold
// their own values.
TEST(TDynamicVector, ValuesStayInPlaceAcrossBlocksAndCopiesAreDeep)
{
	constexpr int32 Count = 3 * TDynamicVector<int32>::BlockSize + 5;
	TDynamicVector<int32> Vector;
	const int32* FirstOfSecondBlock = nullptr;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		ASSERT_EQ(Vector.Add(7 * Index), Index);
		if (Index == TDynamicVector<int32>::BlockSize)
			FirstOfSecondBlock = &Vector[Index];
	}
	EXPECT_EQ(&Vector[TDynamicVector<int32>::BlockSize], FirstOfSecondBlock);
	TDynamicVector<int32> Copy = Vector;
	Vector[Count - 1] = -1;
	ASSERT_EQ(Copy.Num(), Count);
	for (int32 Index = 0; Index < Count; ++Index)
		ASSERT_EQ(Copy[Index], 7 * Index);
}
