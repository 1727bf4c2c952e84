#include "Core/Decomposition/TWWindingCache.h"

#include "Async/ParallelFor.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(TWWindingCache, StoresValuesByTheExactPointAndKeepsTheFirst)
{
	FTWWindingCache Cache;
	const FVector3d Point(1.5, -2.25, 3.0);
	double Value = -7.0;
	EXPECT_FALSE(Cache.Find(Point, Value));
	EXPECT_EQ(Value, -7.0);
	Cache.Add(Point, 0.625);
	Cache.Add(Point, 0.125);
	ASSERT_TRUE(Cache.Find(Point, Value));
	EXPECT_EQ(Value, 0.625);
	EXPECT_EQ(Cache.Num(), 1);
	// A neighbour one step of the last bit away on any axis is another point.
	const FVector3d Neighbours[] = {
		FVector3d(std::nextafter(1.5, 2.0), -2.25, 3.0),
		FVector3d(1.5, std::nextafter(-2.25, 0.0), 3.0),
		FVector3d(1.5, -2.25, std::nextafter(3.0, 0.0)),
		FVector3d(-2.25, 1.5, 3.0),
	};
	for (const FVector3d& Neighbour : Neighbours)
	{
		EXPECT_FALSE(Cache.Find(Neighbour, Value)) << Neighbour.X << " " << Neighbour.Y << " " << Neighbour.Z;
	}
	Cache.Reset();
	EXPECT_FALSE(Cache.Find(Point, Value));
	EXPECT_EQ(Cache.Num(), 0);
}

TEST(TWWindingCache, ValuesStoredFromManyThreadsAreAllFound)
{
	FTWWindingCache Cache;
	constexpr int32 Count = 20000;
	auto PointOf = [](int32 Index) { return FVector3d(0.01 * (Index % 97), 0.1 * (Index / 97), -0.5 * Index); };
	ParallelFor(Count, [&](int32 Index) { Cache.Add(PointOf(Index), double(Index)); });
	// Readers and writers at once: the second half is stored again while the first is read.
	ParallelFor(Count,
				[&](int32 Index)
				{
					double Value = -1.0;
					if (Index < Count / 2)
					{
						EXPECT_TRUE(Cache.Find(PointOf(Index), Value));
						EXPECT_EQ(Value, double(Index));
					}
					else
					{
						Cache.Add(PointOf(Index), -1.0);
					}
				});
	EXPECT_EQ(Cache.Num(), Count);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		double Value = -1.0;
		ASSERT_TRUE(Cache.Find(PointOf(Index), Value)) << Index;
		ASSERT_EQ(Value, double(Index)) << Index;
	}
}
