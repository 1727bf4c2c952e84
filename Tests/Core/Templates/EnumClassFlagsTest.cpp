/*
 * Checks that ENUM_CLASS_FLAGS gives a scoped enum working bit operators and that the query and
 * edit helpers agree with them.
 */
#include "Misc/EnumClassFlags.h"

#include "HAL/Platform.h"

#include <gtest/gtest.h>

namespace
{
enum class ETestFlags : uint8
{
	None = 0,
	A = 1 << 0,
	B = 1 << 1,
	C = 1 << 2,
};
ENUM_CLASS_FLAGS(ETestFlags)
} // namespace

TEST(EnumClassFlags, OperatorsAndQueries)
{
	ETestFlags Flags = ETestFlags::A | ETestFlags::C;
	EXPECT_TRUE(EnumHasAllFlags(Flags, ETestFlags::A | ETestFlags::C));
	EXPECT_FALSE(EnumHasAllFlags(Flags, ETestFlags::A | ETestFlags::B));
	EXPECT_TRUE(EnumHasAnyFlags(Flags, ETestFlags::B | ETestFlags::C));
	// A | C is 5; adding B gives 7, and removing A leaves 6, which is B | C.
	EnumAddFlags(Flags, ETestFlags::B);
	EnumRemoveFlags(Flags, ETestFlags::A);
	EXPECT_EQ(Flags, ETestFlags::B | ETestFlags::C);
	EXPECT_TRUE(!(Flags & ETestFlags::A));
	EXPECT_EQ(~ETestFlags::None & ETestFlags::B, ETestFlags::B);
	Flags ^= ETestFlags::B;
	EXPECT_EQ(Flags, ETestFlags::C);
}
