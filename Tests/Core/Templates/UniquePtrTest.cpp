/*
 * Checks that TUniquePtr can give up ownership and take it back, and that it refuses to
 * dereference null.
 */
#include "Templates/UniquePtr.h"

#include "Containers/ExpectCheck.h"

#include <gtest/gtest.h>

#include <string>

TEST(TUniquePtr, ReleasesAndResetsOwnership)
{
	TUniquePtr<std::string> Text = MakeUnique<std::string>("abc");
	EXPECT_TRUE(Text.IsValid());
	std::string* Raw = Text.Release();
	EXPECT_FALSE(Text.IsValid());
	Text.Reset(Raw);
	EXPECT_EQ(*Text, "abc");
	TUniquePtr<int32[]> Array = MakeUnique<int32[]>(3);
	// The array elements are value-initialised, so they start at zero.
	EXPECT_EQ(Array[2], 0);
	TUniquePtr<std::string> Empty;
	EXPECT_CHECK(*Empty);
	EXPECT_TRUE(Empty == nullptr);
}
