/*
 * Checks that named members, structured bindings and indexed access reach a tuple's elements, and
 * that comparison and hashing take their order into account.
 */
#include "Templates/Tuple.h"

#include <gtest/gtest.h>

#include <string>

TEST(TTuple, PairsNameTheirMembersAndBindStructurally)
{
	TPair<int32, std::string> Pair(1, "one");
	auto& [Key, Value] = Pair;
	Key = 2;
	EXPECT_EQ(Pair.Key, 2);
	EXPECT_EQ(Value, "one");
	auto Triple = MakeTuple(1, 2.5, std::string("x"));
	EXPECT_EQ(Triple.Get<1>(), 2.5);
	EXPECT_EQ(Get<2>(Triple), "x");
	EXPECT_TRUE(MakeTuple(1, 2) < MakeTuple(1, 3));
	EXPECT_FALSE(MakeTuple(1, 3) < MakeTuple(1, 3));
	// The extra argument comes before the elements: 10 + 1 + 2 (2.5 truncated) + 1 = 14.
	EXPECT_EQ(Triple.ApplyAfter(
				  [](int32 Head, int32 A, double B, const std::string& C) { return Head + A + int32(B) + int32(C.size()); }, 10),
			  14);
	EXPECT_EQ(GetTypeHash(MakeTuple(1, 2)), GetTypeHash(MakeTuple(1, 2)));
	EXPECT_NE(GetTypeHash(MakeTuple(1, 2)), GetTypeHash(MakeTuple(2, 1)));
}
