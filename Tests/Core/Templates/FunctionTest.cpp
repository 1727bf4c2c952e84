#include "Templates/Function.h"
#include "Templates/Tuple.h"
#include "Templates/UniquePtr.h"
#include "Misc/EnumClassFlags.h"
#include "Misc/Optional.h"

#include "Containers/ExpectCheck.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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

enum class ETestFlags : uint8
{
	None = 0,
	A = 1 << 0,
	B = 1 << 1,
	C = 1 << 2,
};
ENUM_CLASS_FLAGS(ETestFlags)
} // namespace

TEST(TFunction, CopiesOwnTheirCallableAndEmptyCallsAreRefused)
{
	auto Shared = std::make_shared<int32>(2);
	TFunction<int32(int32)> Add = [Shared](int32 Value) { return Value + *Shared; };
	TFunction<int32(int32)> Copy = Add;
	EXPECT_EQ(Shared.use_count(), 3);
	Add.Reset();
	EXPECT_FALSE(Add);
	EXPECT_EQ(Copy(1), 3);
	EXPECT_CHECK(Add(1));
	TFunction<int32(int32)> FromNullPointer = static_cast<int32 (*)(int32)>(nullptr);
	EXPECT_FALSE(FromNullPointer);
	EXPECT_EQ(TFunction<int32(int32)>(&Triple)(2), 6);
	Copy = nullptr;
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
	EXPECT_EQ(CallTwice(Counting), 21);
	EXPECT_EQ(Calls, 2);
	EXPECT_EQ(CallTwice(Triple), 9);
	EXPECT_EQ(CallTwice(&Triple), 9);
}

TEST(TUniquePtr, ReleasesAndResetsOwnership)
{
	TUniquePtr<std::string> Text = MakeUnique<std::string>("abc");
	EXPECT_TRUE(Text.IsValid());
	std::string* Raw = Text.Release();
	EXPECT_FALSE(Text.IsValid());
	Text.Reset(Raw);
	EXPECT_EQ(*Text, "abc");
	TUniquePtr<int32[]> Array = MakeUnique<int32[]>(3);
	EXPECT_EQ(Array[2], 0);
	TUniquePtr<std::string> Empty;
	EXPECT_CHECK(*Empty);
	EXPECT_TRUE(Empty == nullptr);
}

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
	EXPECT_EQ(Triple.ApplyAfter(
				  [](int32 Head, int32 A, double B, const std::string& C) { return Head + A + int32(B) + int32(C.size()); }, 10),
			  14);
	EXPECT_EQ(GetTypeHash(MakeTuple(1, 2)), GetTypeHash(MakeTuple(1, 2)));
	EXPECT_NE(GetTypeHash(MakeTuple(1, 2)), GetTypeHash(MakeTuple(2, 1)));
}

TEST(TOptional, UnsetValuesAreRefusedUnlessADefaultIsGiven)
{
	TOptional<std::string> Name;
	EXPECT_FALSE(Name.IsSet());
	EXPECT_FALSE(Name);
	EXPECT_EQ(Name.Get("none"), "none");
	EXPECT_EQ(Name.GetPtrOrNull(), nullptr);
	EXPECT_CHECK(Name.GetValue());
	Name = std::string("set");
	EXPECT_EQ(*Name, "set");
	EXPECT_EQ(Name->size(), 3u);
	TOptional<std::string> Copy = Name;
	Name.Reset();
	EXPECT_EQ(Copy.Emplace(2, 'z'), "zz");
	EXPECT_TRUE(Copy == std::string("zz"));
	EXPECT_TRUE(Name == NullOpt);
	EXPECT_FALSE(Name == Copy);
}

TEST(EnumClassFlags, OperatorsAndQueries)
{
	ETestFlags Flags = ETestFlags::A | ETestFlags::C;
	EXPECT_TRUE(EnumHasAllFlags(Flags, ETestFlags::A | ETestFlags::C));
	EXPECT_FALSE(EnumHasAllFlags(Flags, ETestFlags::A | ETestFlags::B));
	EXPECT_TRUE(EnumHasAnyFlags(Flags, ETestFlags::B | ETestFlags::C));
	EnumAddFlags(Flags, ETestFlags::B);
	EnumRemoveFlags(Flags, ETestFlags::A);
	EXPECT_EQ(Flags, ETestFlags::B | ETestFlags::C);
	EXPECT_TRUE(!(Flags & ETestFlags::A));
	EXPECT_EQ(~ETestFlags::None & ETestFlags::B, ETestFlags::B);
	Flags ^= ETestFlags::B;
	EXPECT_EQ(Flags, ETestFlags::C);
}
