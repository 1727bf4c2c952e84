/*
 * Takes TOptional through unset, set, copied and reset states, with checked access refused while
 * it holds no value.
 */
#include "Misc/Optional.h"

#include "Containers/ExpectCheck.h"

#include <gtest/gtest.h>

#include <string>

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
	// Emplace replaces the copied "set" and returns the new value.
	EXPECT_EQ(Copy.Emplace(2, 'z'), "zz");
	EXPECT_TRUE(Copy == std::string("zz"));
	EXPECT_TRUE(Name == NullOpt);
	EXPECT_FALSE(Name == Copy);
}
