/*
 * Checks the edit condition expression from both sides: text it must accept and the truth value it
 * gives, and text it must refuse with an exact reason. Parse checks names against the class of
 * UTWDetailsTestObject and fills the error string; Evaluate then reads the values from an
 * instance. Each case uses a new expression, so no parsed state carries over from the case before.
 */
#include "EditConditionExpression.h"
#include "PropertyEditorTestTypes.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

TEST(FEditConditionExpression, EvaluatesTheGrammarAgainstTheContainer)
{
	UTWDetailsTestObject* Object = NewObject<UTWDetailsTestObject>(GetTransientPackage());
	Object->bEnabled = true;
	Object->Shape = ETWTestShape::Sphere;
	Object->MaxCount = 4;
	Object->Length = 2.5;
	struct FCase
	{
		const TCHAR* Text;
		bool bExpected;
	};
	// MaxCount is 4, so !(MaxCount > 3) turns a true comparison into false, while >= 4 and <= 4
	// both hold at the bound.
	const FCase Cases[] = {
		{TEXT("bEnabled"), true},
		{TEXT("!bEnabled"), false},
		{TEXT("Shape == ETWTestShape::Sphere"), true},
		{TEXT("Shape != ETWTestShape::Sphere"), false},
		{TEXT("bEnabled && Shape == ETWTestShape::Box"), false},
		{TEXT("bEnabled && (Shape == ETWTestShape::Box || Shape == ETWTestShape::Sphere)"), true},
		{TEXT("!(MaxCount > 3)"), false},
		{TEXT("MaxCount >= 4 && MaxCount <= 4 && MaxCount < 5"), true},
		{TEXT("Length == 2.5"), true},
		{TEXT("Length != -1"), true},
		{TEXT("Asset == nullptr"), true},
		{TEXT("Asset != nullptr || false"), false},
		{TEXT("  bEnabled==true  "), true},
	};
	for (const FCase& Case : Cases)
	{
		TW::FEditConditionExpression Expression;
		FString Error;
		ASSERT_TRUE(Expression.Parse(Case.Text, UTWDetailsTestObject::StaticClass(), Error)) << Case.Text << ": " << *Error;
		EXPECT_EQ(Expression.Evaluate(Object), Case.bExpected) << Case.Text;
	}
	// Asset was null for the whole table; setting it now shows the null comparison giving the
	// other answer.
	Object->Asset = NewObject<UTWDetailsTestAsset>(GetTransientPackage());
	TW::FEditConditionExpression Expression;
	FString Error;
	ASSERT_TRUE(Expression.Parse(TEXT("Asset != nullptr"), UTWDetailsTestObject::StaticClass(), Error));
	EXPECT_TRUE(Expression.Evaluate(Object));
}

TEST(FEditConditionExpression, RefusesTextOutsideTheGrammarWithAReason)
{
	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* Error;
	};
	// Note is a declared FString property, yet it is refused like a missing name. An unexpected
	// token is reported with the text after it, so ') ' keeps its trailing blank.
	const FCase Cases[] = {
		{TEXT(""), TEXT("Expected a value")},
		{TEXT("bMissing"), TEXT("Unknown property 'bMissing'")},
		{TEXT("Note"), TEXT("Unknown property 'Note'")},
		{TEXT("(bEnabled"), TEXT("Expected ')'")},
		{TEXT("bEnabled &&"), TEXT("Expected a value")},
		{TEXT("bEnabled ) "), TEXT("Unexpected ') '")},
		{TEXT("Shape == ETWTestShape::Cube"), TEXT("Unknown enum value 'ETWTestShape::Cube'")},
		{TEXT("MaxCount == ETWTestShape::Box"), TEXT("'ETWTestShape::Box' is not a value of the compared property's enum")},
		{TEXT("bEnabled # 2"), TEXT("Unexpected '# 2'")},
	};
	for (const FCase& Case : Cases)
	{
		TW::FEditConditionExpression Expression;
		FString Error;
		EXPECT_FALSE(Expression.Parse(Case.Text, UTWDetailsTestObject::StaticClass(), Error)) << Case.Text;
		EXPECT_EQ(Error, Case.Error) << Case.Text;
		// A failed parse must leave the expression empty, so that Evaluate can answer true even
		// for a null container.
		EXPECT_FALSE(Expression.IsValid());
		EXPECT_TRUE(Expression.Evaluate(nullptr)) << "an empty condition never locks a row";
	}
}
