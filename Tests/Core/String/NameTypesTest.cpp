/*
 * Checks how names split into text and number, compare without case, and share one table among
 * threads. Table entries outlive the test that adds them, so tests that depend on first use pick
 * texts with their own prefix. Numbers are stored one higher than they are written, which leaves 0
 * free to mean that there is no suffix.
 */
#include "UObject/NameTypes.h"
#include "String/StringTestPrinters.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(FName, SplitsOnlyCanonicalNumberSuffixes)
{
	struct FCase
	{
		const char* Text;
		const char* PlainName;
		int32 InternalNumber;
	};
	// "Wheel_3" is stored as 4 and "Wheel_0" as 1. A suffix with a leading zero stays in the text,
	// since "Hull_01" would otherwise print back as "Hull_1". 2147483646 is the largest suffix
	// that still fits an int32 after adding one, and "_5" has no text before it to split from.
	const FCase Cases[] = {
		{"Wheel_3", "Wheel", 4},
		{"Wheel_0", "Wheel", 1},
		{"Hull_01", "Hull_01", 0},
		{"Hull_00", "Hull_00", 0},
		{"Hull_10", "Hull", 11},
		{"Hull", "Hull", 0},
		{"Hull_", "Hull_", 0},
		{"Hull3", "Hull3", 0},
		{"A_B_7", "A_B", 8},
		{"Big_2147483646", "Big", 2147483647},
		{"Big_2147483647", "Big_2147483647", 0},
		{"Big_99999999999", "Big_99999999999", 0},
		{"_5", "_5", 0},
	};
	for (const FCase& Case : Cases)
	{
		const FName Name(Case.Text);
		EXPECT_STREQ(*Name.GetPlainNameString(), Case.PlainName) << Case.Text;
		EXPECT_EQ(Name.GetNumber(), Case.InternalNumber) << Case.Text;
		EXPECT_STREQ(*Name.ToString(), Case.Text);
	}
	// This constructor takes the stored number, so 4 means "_3". The macro on the next line
	// converts a written 12.
	EXPECT_EQ(FName("Wheel", 4), FName("Wheel_3"));
	EXPECT_STREQ(*FName(FName("Wheel"), NAME_EXTERNAL_TO_INTERNAL(12)).ToString(), "Wheel_12");
}

TEST(FName, ComparesIgnoringCaseAndKeepsTheFirstSpelling)
{
	// The spelling must be new to the table: had other code added it earlier in another case,
	// ToString would return that one.
	const FName First("TWStrings_FirstSpelling");
	const FName Second("twstrings_firstSPELLING");
	EXPECT_EQ(First, Second);
	EXPECT_EQ(GetTypeHash(First), GetTypeHash(Second));
	EXPECT_EQ(First.Compare(Second), 0);
	EXPECT_STREQ(*Second.ToString(), "TWStrings_FirstSpelling");
	EXPECT_TRUE(First == "TWSTRINGS_FIRSTSPELLING");
	EXPECT_FALSE(First == "TWStrings_NeverAdded");
	EXPECT_NE(FName("Hull_1"), FName("Hull_2"));
}

TEST(FName, NoneIsEmptyOrTheWordNone)
{
	EXPECT_TRUE(FName().IsNone());
	EXPECT_TRUE(FName(NAME_None).IsNone());
	EXPECT_TRUE(FName("").IsNone());
	EXPECT_TRUE(FName(static_cast<const TCHAR*>(nullptr)).IsNone());
	EXPECT_TRUE(FName("none").IsNone());
	EXPECT_EQ(FName(), NAME_None);
	EXPECT_STREQ(*FName().ToString(), "None");
	EXPECT_FALSE(FName("None_1").IsNone());
	// FNAME_Find looks a name up without adding it, so this must run before Added puts the text in
	// the table.
	EXPECT_TRUE(FName("TWStrings_NotInTable", FNAME_Find).IsNone());
	const FName Added("TWStrings_NotInTable_4");
	EXPECT_EQ(FName("twstrings_notintable_4", FNAME_Find), Added);
}

TEST(FName, LexicalOrderIgnoresCaseThenUsesTheNumber)
{
	struct FCase
	{
		const char* A;
		const char* B;
		int32 ExpectedSign;
	};
	// Text decides first and the number only on a tie. Numbers compare by value, so "Hull_2"
	// precedes "Hull_10", and "Hull" with stored 0 precedes "Hull_0" with stored 1.
	const FCase Cases[] = {
		{"apple", "Banana", -1}, {"Banana", "apple", 1}, {"Hull_2", "Hull_10", -1},
		{"HULL_2", "hull_2", 0}, {"Hull", "Hull_0", -1}, {"Hull_9", "Hulk", 1},
	};
	for (const FCase& Case : Cases)
	{
		const int32 Result = FName(Case.A).Compare(FName(Case.B));
		// Reduces the result to -1, 0 or 1, because only its sign is checked.
		EXPECT_EQ((Result > 0) - (Result < 0), Case.ExpectedSign) << Case.A << " vs " << Case.B;
		EXPECT_EQ(FName(Case.A).LexicalLess(FName(Case.B)), Case.ExpectedSign < 0);
	}
}

TEST(FName, ThreadsAddingTheSameNamesAgreeOnTheirIndices)
{
	constexpr int32 NamesPerThread = 2000;
	// Sized before the threads start, as each holds a reference to its own element. Writing to
	// separate vectors needs no lock.
	std::vector<std::vector<FName>> Results(4);
	std::vector<std::thread> Threads;
	for (std::vector<FName>& Result : Results)
	{
		Threads.emplace_back(
			[&Result]
			{
				for (int32 Index = 0; Index < NamesPerThread; ++Index)
				{
					Result.push_back(FName(*FString::Printf("TWStrings_Concurrent%d", Index)));
				}
			});
	}
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	for (int32 Index = 0; Index < NamesPerThread; ++Index)
	{
		for (const std::vector<FName>& Result : Results)
		{
			ASSERT_EQ(Result[Index], Results[0][Index]);
		}
	}
	EXPECT_STREQ(*Results[3][1234].ToString(), "TWStrings_Concurrent1234");
}
