/*
 * Checks that a GUID survives the trip to text and back in each listed format, that malformed text
 * is refused, and that new GUIDs differ across threads. Most tests use one shared sample or small
 * hand-written values. A failed parse must leave its output as it was, so callers can keep a
 * default there.
 */
#include "Misc/Guid.h"
#include "String/StringTestPrinters.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace
{
// Contains every hex digit, so upper and lower case forms can be told apart.
const FGuid Sample(0x01234567, 0x89ABCDEF, 0x01234567, 0x89ABCDEF);
}

TEST(FGuid, FormatsAndParsesEveryTextForm)
{
	struct FCase
	{
		EGuidFormats Format;
		const char* Expected;
	};
	const FCase Cases[] = {
		{EGuidFormats::Digits, "0123456789ABCDEF0123456789ABCDEF"},
		{EGuidFormats::DigitsLower, "0123456789abcdef0123456789abcdef"},
		{EGuidFormats::DigitsWithHyphens, "01234567-89AB-CDEF-0123-456789ABCDEF"},
		{EGuidFormats::DigitsWithHyphensLower, "01234567-89ab-cdef-0123-456789abcdef"},
		{EGuidFormats::DigitsWithHyphensInBraces, "{01234567-89AB-CDEF-0123-456789ABCDEF}"},
		{EGuidFormats::DigitsWithHyphensInParentheses, "(01234567-89AB-CDEF-0123-456789ABCDEF)"},
		{EGuidFormats::HexValuesInBraces, "{0x01234567,0x89AB,0xCDEF,{0x01,0x23,0x45,0x67,0x89,0xAB,0xCD,0xEF}}"},
		{EGuidFormats::UniqueObjectGuid, "01234567-89ABCDEF-01234567-89ABCDEF"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_STREQ(*Sample.ToString(Case.Format), Case.Expected);
		FGuid Parsed;
		EXPECT_TRUE(FGuid::ParseExact(Case.Expected, Case.Format, Parsed)) << Case.Expected;
		EXPECT_EQ(Parsed, Sample) << Case.Expected;
		FGuid Detected;
		// ParseExact was told the format; Parse has to recognise it from the text alone.
		EXPECT_TRUE(FGuid::Parse(Case.Expected, Detected)) << Case.Expected;
		EXPECT_EQ(Detected, Sample) << Case.Expected;
	}
	EXPECT_STREQ(*Sample.ToString(), "0123456789ABCDEF0123456789ABCDEF");

	for (const EGuidFormats Format : {EGuidFormats::Short, EGuidFormats::Base36Encoded})
	{
		// These two forms are checked by round trip. The all-ones value needs the most digits, and
		// the value 1 shows that leading zeros are kept, so the length stays fixed.
		for (const FGuid& Guid : {Sample, FGuid(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF), FGuid(0, 0, 0, 1)})
		{
			const FString Text = Guid.ToString(Format);
			EXPECT_EQ(Text.Len(), Format == EGuidFormats::Short ? 22 : 25);
			FGuid Parsed;
			EXPECT_TRUE(FGuid::ParseExact(Text, Format, Parsed)) << *Text;
			EXPECT_EQ(Parsed, Guid) << *Text;
		}
	}
	// 35 is the highest base-36 digit, "Z", padded with zeros to 25 characters.
	EXPECT_STREQ(*FGuid(0, 0, 0, 35).ToString(EGuidFormats::Base36Encoded), "000000000000000000000000Z");
}

TEST(FGuid, RejectsMalformedText)
{
	// In order: empty, one digit short, a letter that is no hex digit, an underscore for a hyphen,
	// brackets that do not pair, and 25 base-36 digits whose value exceeds 128 bits.
	const char* const Bad[] = {
		"",
		"0123456789ABCDEF0123456789ABCDE",
		"0123456789ABCDEF0123456789ABCDEG",
		"01234567-89AB-CDEF-0123_456789ABCDEF",
		"{01234567-89AB-CDEF-0123-456789ABCDEF)",
		"ZZZZZZZZZZZZZZZZZZZZZZZZZ",
	};
	for (const char* Text : Bad)
	{
		// A non-zero start value tells an untouched output from one that was cleared.
		FGuid Parsed(1, 2, 3, 4);
		EXPECT_FALSE(FGuid::Parse(Text, Parsed)) << Text;
		EXPECT_EQ(Parsed, FGuid(1, 2, 3, 4)) << Text;
	}
	EXPECT_FALSE(FGuid(FString("nonsense")).IsValid());
}

TEST(FGuid, NewGuidsAreValidAndDistinctAcrossThreads)
{
	std::mutex Mutex;
	std::set<FGuid> Seen;
	std::vector<std::thread> Threads;
	for (int32 ThreadIndex = 0; ThreadIndex < 4; ++ThreadIndex)
	{
		Threads.emplace_back(
			[&]
			{
				for (int32 Index = 0; Index < 1000; ++Index)
				{
					const FGuid Guid = FGuid::NewGuid();
					ASSERT_TRUE(Guid.IsValid());
					// Taken after NewGuid, so the threads really do generate at the same time; the
					// mutex guards just the set.
					const std::lock_guard<std::mutex> Lock(Mutex);
					Seen.insert(Guid);
				}
			});
	}
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	// A set drops duplicates, so 4 times 1000 entries remain only if no two were equal.
	EXPECT_EQ(Seen.size(), 4000u);
}

TEST(FGuid, ComparesComponentWise)
{
	FGuid Guid = Sample;
	EXPECT_TRUE(Guid.IsValid());
	EXPECT_EQ(Guid[1], 0x89ABCDEFu);
	Guid.Invalidate();
	EXPECT_FALSE(Guid.IsValid());
	EXPECT_EQ(Guid, FGuid());
	EXPECT_TRUE(FGuid(1, 0, 0, 0) < FGuid(1, 0, 0, 1));
	// The first part that differs decides, so the larger later parts do not matter.
	EXPECT_TRUE(FGuid(0, 9, 9, 9) < FGuid(1, 0, 0, 0));
	EXPECT_NE(FGuid(1, 2, 3, 4), FGuid(1, 2, 3, 5));
	EXPECT_EQ(GetTypeHash(FGuid(1, 2, 3, 4)), GetTypeHash(FGuid(1, 2, 3, 4)));
}
