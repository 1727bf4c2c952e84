#include "Hash/CityHash.h"
#include "Hash/Fnv.h"
#include "Misc/Crc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

TEST(FCrc, MemCrc32MatchesTheStandardCheckValues)
{
	struct FCase
	{
		const char* Text;
		uint32 Expected;
	};
	const FCase Cases[] = {
		{"", 0x00000000u},
		{"a", 0xE8B7BE43u},
		{"123456789", 0xCBF43926u},
		{"The quick brown fox jumps over the lazy dog", 0x414FA339u},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FCrc::MemCrc32(Case.Text, int32(std::strlen(Case.Text))), Case.Expected) << Case.Text;
	}
}

TEST(FCrc, MemCrc32ChainsOverPieces)
{
	std::mt19937 Random(7);
	std::vector<uint8> Bytes(1031);
	for (uint8& Byte : Bytes)
	{
		Byte = uint8(Random());
	}
	const uint32 Whole = FCrc::MemCrc32(Bytes.data(), int32(Bytes.size()));
	for (const int32 Split : {0, 1, 3, 4, 5, 500, 1030, 1031})
	{
		const uint32 First = FCrc::MemCrc32(Bytes.data(), Split);
		EXPECT_EQ(FCrc::MemCrc32(Bytes.data() + Split, int32(Bytes.size()) - Split, First), Whole) << Split;
	}
	// 24 bytes of a vertex, chained the way mesh fingerprints hash vertex after vertex.
	const double Vertex[3] = {1.0, -2.5, 100.0};
	const uint32 Seeded = FCrc::MemCrc32(Vertex, sizeof(Vertex), 0x12345678u);
	EXPECT_NE(Seeded, FCrc::MemCrc32(Vertex, sizeof(Vertex)));
}

TEST(FFnv1a64, MatchesTheReferenceValuesAndHonoursTheStartValue)
{
	struct FCase
	{
		const char* Text;
		uint64 Expected;
	};
	const FCase Cases[] = {
		{"", 0xcbf29ce484222325ull},
		{"a", 0xaf63dc4c8601ec8cull},
		{"foobar", 0x85944171f73967e8ull},
	};
	for (const FCase& Case : Cases)
	{
		FFnv1a64 Hash;
		Hash.Update(Case.Text, std::strlen(Case.Text));
		EXPECT_EQ(Hash.GetHash(), Case.Expected) << Case.Text;
	}
	FFnv1a64 Custom(0x1234);
	const uint8 Byte = 0x56;
	Custom.Update(&Byte, 1);
	EXPECT_EQ(Custom.GetHash(), (0x1234ull ^ 0x56ull) * FFnv1a64::Prime);
	FFnv1a64 Wide;
	Wide.UpdateValue(uint64(1));
	FFnv1a64 Bytewise;
	const uint8 LittleEndianOne[8] = {1, 0, 0, 0, 0, 0, 0, 0};
	Bytewise.Update(LittleEndianOne, 8);
	EXPECT_EQ(Wide.GetHash(), Bytewise.GetHash());
}

TEST(CityHash64, IsStableAndSensitiveToEveryByte)
{
	const char Key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
	const uint64 Hash = CityHash64(Key, sizeof(Key));
	EXPECT_EQ(Hash, CityHash64(Key, sizeof(Key)));
	for (uint32 Index = 0; Index < sizeof(Key); ++Index)
	{
		char Changed[16];
		std::memcpy(Changed, Key, sizeof(Key));
		Changed[Index] ^= 1;
		EXPECT_NE(CityHash64(Changed, sizeof(Changed)), Hash) << Index;
	}
	EXPECT_NE(CityHash64(Key, 15), Hash);
	EXPECT_NE(CityHash64WithSeed(Key, sizeof(Key), 1), Hash);
	EXPECT_NE(CityHash64("", 0), CityHash64("\0", 1));
}
