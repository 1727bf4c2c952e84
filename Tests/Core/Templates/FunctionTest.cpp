/*
 * Covers three callable wrappers by how they hold their target: TFunction copies it,
 * TUniqueFunction also takes move-only ones, and TFunctionRef only borrows it. A shared_ptr
 * captured by a lambda makes the copies countable.
 */
#include "Templates/Function.h"
#include "Templates/UniquePtr.h"

#include "Containers/ExpectCheck.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
int32 Triple(int32 Value)
{
	return Value * 3;
}

int32 CallTwice(TFunctionRef<int32(int32)> Function)
{
	return Function(Function(1));
}
} // namespace

TEST(TFunction, CopiesOwnTheirCallableAndEmptyCallsAreRefused)
{
	auto Shared = std::make_shared<int32>(2);
	TFunction<int32(int32)> Add = [Shared](int32 Value) { return Value + *Shared; };
	TFunction<int32(int32)> Copy = Add;
	// Three owners: the local Shared, the capture inside Add and the capture inside Copy.
	EXPECT_EQ(Shared.use_count(), 3);
	Add.Reset();
	EXPECT_FALSE(Add);
	EXPECT_EQ(Copy(1), 3);
	EXPECT_CHECK(Add(1));
	TFunction<int32(int32)> FromNullPointer = static_cast<int32 (*)(int32)>(nullptr);
	EXPECT_FALSE(FromNullPointer);
	EXPECT_EQ(TFunction<int32(int32)>(&Triple)(2), 6);
	Copy = nullptr;
	// Resetting Add and assigning null to Copy each destroyed a captured pointer, so only the
	// local one remains.
	EXPECT_EQ(Shared.use_count(), 1);
}

TEST(TUniqueFunction, HoldsMoveOnlyCallables)
{
	TUniqueFunction<int32()> Function = [Owned = MakeUnique<int32>(9)]() { return *Owned; };
	TUniqueFunction<int32()> Moved = MoveTemp(Function);
	EXPECT_FALSE(Function);
	EXPECT_EQ(Moved(), 9);
	TFunction<int32()> Copyable;
	TUniqueFunction<int32()> FromEmpty = Copyable;
	EXPECT_FALSE(FromEmpty) << "an empty TFunction makes an empty TUniqueFunction";
}

TEST(TFunctionRef, CallsWhatItBorrows)
{
	int32 Calls = 0;
	auto Counting = [&Calls](int32 Value)
	{
		++Calls;
		return Value + 10;
	};
	// 1 becomes 11, and 11 becomes 21.
	EXPECT_EQ(CallTwice(Counting), 21);
	EXPECT_EQ(Calls, 2);
	EXPECT_EQ(CallTwice(Triple), 9);
	EXPECT_EQ(CallTwice(&Triple), 9);
}
