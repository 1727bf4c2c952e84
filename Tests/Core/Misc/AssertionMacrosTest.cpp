/*
 * Checks how failed ensures and checks are reported by swapping in handlers that record or throw.
 * Each test that swaps a handler puts the previous one back, since the handler is shared state.
 */
#include "Misc/AssertionMacros.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// The installed handler holds this object's address, so the object must stay where it was built
// until the destructor restores the previous handler.
struct FCapturedEnsures
{
	std::vector<std::string> Messages;
	FDebug::FEnsureHandler Previous;
	FCapturedEnsures()
	{
		Previous = FDebug::SetEnsureHandler([this](const FAssertInfo& Info)
			{ Messages.push_back(std::string(Info.Expression) + "|" + Info.Message); });
	}
	~FCapturedEnsures() { FDebug::SetEnsureHandler(Previous); }
};

// Gives the tests one call site to fail repeatedly. Once it has reported, later failures here stay
// silent, but the condition's value still comes back.
int32 EnsurePositive(int32 Value)
{
	return ensureMsgf(Value > 0, "value %d", Value) ? Value : 0;
}
} // namespace

TEST(FDebug, EnsureReportsOncePerCallSiteAndGoesOn)
{
	FCapturedEnsures Captured;
	EXPECT_EQ(EnsurePositive(3), 3);
	EXPECT_EQ(EnsurePositive(-1), 0);
	EXPECT_EQ(EnsurePositive(-2), 0);
	ASSERT_EQ(Captured.Messages.size(), 1u);
	EXPECT_EQ(Captured.Messages[0], "Value > 0|value -1");
}

TEST(FDebug, EnsureAlwaysReportsEveryFailure)
{
	FCapturedEnsures Captured;
	for (int32 Index = 0; Index < 3; ++Index)
	{
		EXPECT_FALSE(ensureAlways(Index < 0));
	}
	EXPECT_EQ(Captured.Messages.size(), 3u);
}

TEST(FDebug, FailedCheckReachesTheAssertHandler)
{
	FDebug::FAssertHandler Previous = FDebug::SetAssertHandler([](const FAssertInfo& Info)
		{ throw std::runtime_error(std::string(Info.Expression) + "|" + Info.Message); });
	try
	{
		const int32 Count = 2;
		checkf(Count == 3, "count was %d", Count);
		ADD_FAILURE() << "check did not fail";
	}
	catch (const std::runtime_error& Error)
	{
		EXPECT_STREQ(Error.what(), "Count == 3|count was 2");
	}
	FDebug::SetAssertHandler(Previous);
}

TEST(FDebug, SourceLocationNamesFileAndLine)
{
	const std::string Location = UE_SOURCE_LOCATION;
	// The line number is left out so that edits above do not break the test.
	EXPECT_NE(Location.find("AssertionMacrosTest.cpp:"), std::string::npos);
}
