#include "Core/Decomposition/TWWindingCache.h"

#include "Async/ParallelFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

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

// Stores made one after another from different threads keep the first value, whichever way the record is read first.
TEST(TWWindingCache, APointStoredAgainFromAnotherThreadKeepsTheFirstValue)
{
	const FVector3d Point(0.25, 8.5, -1.75);
	constexpr int32 NumThreads = 8;
	enum class ERead
	{
		Find,
		AnyOf,
		Num
	};
	for (const ERead Read : {ERead::Find, ERead::AnyOf, ERead::Num})
	{
		FTWWindingCache Cache;
		for (int32 Thread = 0; Thread < NumThreads; ++Thread)
		{
			std::thread([&Cache, &Point, Thread]() { Cache.Add(Point, double(Thread)); }).join();
		}
		switch (Read)
		{
			case ERead::Find:
				break;
			case ERead::AnyOf:
				EXPECT_TRUE(Cache.AnyOf([&Point](const FVector3d& Stored, double Winding)
										{ return Stored == Point && Winding == 0.0; },
										[]() { return false; }));
				break;
			case ERead::Num:
				EXPECT_EQ(Cache.Num(), 1);
				break;
		}
		double Value = -1.0;
		ASSERT_TRUE(Cache.Find(Point, Value)) << int32(Read);
		EXPECT_EQ(Value, 0.0) << int32(Read);
	}
}

TEST(TWWindingCache, AnyOfSeesEveryStoredPointWithItsValueAndStopsWhenAsked)
{
	FTWWindingCache Cache;
	constexpr int32 Count = 5000;
	auto PointOf = [](int32 Index) { return FVector3d(0.5 * Index, -0.25 * (Index % 13), 1.0 / (Index + 1)); };
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Cache.Add(PointOf(Index), double(Index));
	}
	auto Never = []() { return false; };
	// Every point is seen with the value stored for it, exactly once.
	std::atomic<int32> Seen = 0;
	EXPECT_FALSE(Cache.AnyOf(
		[&](const FVector3d& Point, double Winding)
		{
			const int32 Index = int32(Winding);
			EXPECT_EQ(Point, PointOf(Index));
			++Seen;
			return false;
		},
		Never));
	EXPECT_EQ(Seen.load(), Count);
	struct FCase
	{
		double Value;
		bool bExpected;
	};
	for (const FCase& Case : {FCase{0.0, true}, FCase{Count - 1.0, true}, FCase{-1.0, false}, FCase{0.5, false}})
	{
		EXPECT_EQ(Cache.AnyOf([&Case](const FVector3d&, double Winding) { return Winding == Case.Value; }, Never), Case.bExpected)
			<< Case.Value;
	}
	// Stopped before the first shard: no point is looked at, and the answer is false.
	EXPECT_FALSE(Cache.AnyOf([](const FVector3d&, double) { return true; }, []() { return true; }));
	EXPECT_FALSE(FTWWindingCache().AnyOf([](const FVector3d&, double) { return true; }, Never));
}
