/*
 * Converts a filled FTestHull to JSON text, checks single keys and values in the parsed text, then
 * reads it into a fresh hull and compares the two. A second part feeds hand-written JSON to
 * FTestFitSettings for partial and refused input.
 */
#include "ReflectionTestTypes.h"
#include "JsonObjectConverter.h"
#include "Serialization/JsonSerializer.h"

#include <gtest/gtest.h>

TEST(JsonObjectConverter, StructsRoundTripWithTheEngineKeyCasing)
{
	EXPECT_EQ(FJsonObjectConverter::StandardizeCase(TEXT("HullID")), TEXT("hullId"));
	EXPECT_EQ(FJsonObjectConverter::StandardizeCase(TEXT("bUseBox")), TEXT("bUseBox"));

	FTestHull Hull;
	Hull.Id = FGuid(0xA, 0xB, 0xC, 0xD);
	Hull.Triangles = {4, 8};
	Hull.Weights.Add(4, 0.5f);
	Hull.Fit.Shape = ETestShape::Box;
	Hull.Points = {FVector(1, 2, 3)};
	FString Text;
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(Hull, Text));
	TSharedPtr<FJsonObject> Object;
	ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object));
	// The four 32-bit parts are written as eight hex digits each, without separators, so 0xA
	// becomes 0000000A.
	EXPECT_EQ(Object->GetStringField(TEXT("id")), TEXT("0000000A0000000B0000000C0000000D"));
	EXPECT_EQ(Object->GetObjectField(TEXT("fit"))->GetStringField(TEXT("shape")), TEXT("Box"));
	EXPECT_EQ(Object->GetObjectField(TEXT("fit"))->GetIntegerField(TEXT("maxVertices")), 64);
	EXPECT_EQ(Object->GetArrayField(TEXT("triangles")).Num(), 2);

	FTestHull Back;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(Text, &Back));
	// Compares the reflected fields, so Weights and Points, which have no check of their own
	// above, are covered too.
	EXPECT_TRUE(FTestHull::StaticStruct()->CompareScriptStruct(&Hull, &Back)) << *Text;

	// Keys are matched ignoring case; missing keys keep the value; a value of the wrong type fails.
	FTestFitSettings Fit;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(TEXT("{\"MAXVERTICES\": 9}"), &Fit));
	EXPECT_EQ(Fit.MaxVertices, 9);
	EXPECT_EQ(Fit.Tolerance, 0.1);
	// ETestShape has no Sphere entry.
	EXPECT_FALSE(FJsonObjectConverter::JsonObjectStringToUStruct(TEXT("{\"shape\": \"Sphere\"}"), &Fit));
	// A number is not taken for a bool.
	EXPECT_FALSE(FJsonObjectConverter::JsonObjectStringToUStruct(TEXT("{\"bUseBox\": 3}"), &Fit));
	EXPECT_FALSE(FJsonObjectConverter::JsonObjectStringToUStruct(TEXT("{not json"), &Fit));
}
