/*
 * Pins the values of the built-in collision recipe presets. A settings struct filled in by hand
 * serves as the baseline, and each preset is described as that baseline plus a small change, so
 * the tests catch both a changed default and a changed preset. Settings are compared as exported
 * text, which covers the whole struct in one check. The remaining tests cover how presets are
 * looked up by name and that each call makes an independent object.
 */
#include "Recipes/TWCollisionRecipe.h"

#include "Internationalization/Text.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
// Turns the settings into text through reflection. Both sides of a comparison go through this same
// export, so a differing field shows up as differing text in the failure message.
FString ExportDecomposition(const FTWDecompositionSettings& Settings)
{
	FString Text;
	FTWDecompositionSettings::StaticStruct()->ExportText(Text, &Settings, nullptr, nullptr, PPF_None, nullptr);
	return Text;
}

// Every default that recipes start from, written out field by field rather than taken from the struct.
FTWDecompositionSettings MakeDefaultDecompositionByHand()
{
	// S begins with the struct's own defaults, so a field not assigned below would be equal on
	// both sides and its default would go unchecked. A new field needs a line here.
	FTWDecompositionSettings S;
	S.BackendName = TEXT("CoACD");
	S.Threshold = 0.05;
	S.MaxHulls = 32;
	S.MaxVertices = 64;
	S.SampleResolution = 2000;
	S.SearchIterations = 60;
	S.SearchDepth = 3;
	S.Seed = 42;
	S.bPreprocess = true;
	S.bPreferPrimitives = false;
	S.PrimitiveTolerance = 0.25;
	S.MergeTolerance = 0.0;
	S.MinVolume = 0.001;
	S.bProtectNegativeSpace = false;
	S.NegativeSpaceRadius = 5.0;
	S.bProtectWalkableClearance = false;
	S.WalkableSlopeDegrees = 45.0;
	S.WalkableClearanceTolerance = 0.25;
	S.WalkableClearanceHeight = 180.0;
	S.WalkableMaxSamples = 1024;
	return S;
}
} // namespace

TEST(UTWCollisionRecipe, TheDefaultStepHoldsEveryDefaultThatRecipesStartFrom)
{
	const FTWRecipeStep Step;
	EXPECT_EQ(ExportDecomposition(Step.Decomposition), ExportDecomposition(MakeDefaultDecompositionByHand()));
	EXPECT_EQ(Step.Fit.MaxVertices, 64);
	EXPECT_EQ(Step.Fit.Inflate, 0.0);
	EXPECT_EQ(Step.Fit.Tolerance, 0.01);
	EXPECT_FALSE(Step.Fit.bUseAxisAlignedBox);
	EXPECT_EQ(Step.Fit.CylinderSides, 16);
}

TEST(UTWCollisionRecipe, EachPresetIsTheDefaultStepPreferringPrimitivesWithItsOwnChanges)
{
	struct FCase
	{
		const TCHAR* Name;
		const TCHAR* DisplayName;
		// Applies only what the preset changes. The lambdas in the table capture nothing, so they
		// convert to this plain function pointer.
		void (*Tune)(FTWDecompositionSettings&);
	};
	const FCase Cases[] = {
		{TEXT("Prop"), TEXT("Prop"), [](FTWDecompositionSettings&) {}},
		{TEXT("Vehicle"), TEXT("Vehicle"),
		 [](FTWDecompositionSettings& S)
		 {
			 S.MaxHulls = 48;
			 S.Threshold = 0.035;
			 // Equal to the baseline's 64, so Vehicle differs from Prop only in MaxHulls and
			 // Threshold.
			 S.MaxVertices = 64;
		 }},
		{TEXT("Building"), TEXT("Building"),
		 [](FTWDecompositionSettings& S)
		 {
			 S.MaxHulls = 64;
			 S.bProtectNegativeSpace = true;
			 S.NegativeSpaceRadius = 20.0;
		 }},
		{TEXT("VRGrabbable"), TEXT("VR Grabbable"),
		 [](FTWDecompositionSettings& S)
		 {
			 S.MaxHulls = 16;
			 S.Threshold = 0.025;
			 S.PrimitiveTolerance = 0.1;
		 }},
		{TEXT("Walkable"), TEXT("Walkable"),
		 [](FTWDecompositionSettings& S)
		 {
			 S.bProtectWalkableClearance = true;
			 S.Threshold = 0.02;
			 S.MaxHulls = 64;
			 S.bProtectNegativeSpace = true;
			 S.NegativeSpaceRadius = 10.0;
		 }},
	};
	// Collects the names in table order; the comparison after the loop therefore also fixes the
	// order in which GetPresetNames lists them.
	TArray<FName> Expected;
	for (const FCase& Case : Cases)
	{
		Expected.Add(FName(Case.Name));
		// A null outer must put the recipe in the transient package, as checked below.
		const UTWCollisionRecipe* Recipe = UTWCollisionRecipe::CreatePresetRecipe(nullptr, FName(Case.Name));
		ASSERT_NE(Recipe, nullptr) << Case.Name;
		EXPECT_EQ(Recipe->GetOuter(), GetTransientPackage()) << Case.Name;
		ASSERT_EQ(Recipe->Steps.Num(), 1) << Case.Name;

		FTWRecipeStep ExpectedStep;
		ExpectedStep.Decomposition = MakeDefaultDecompositionByHand();
		ExpectedStep.Decomposition.bPreferPrimitives = true;
		// Tune runs last, on top of the baseline and bPreferPrimitives. For Walkable this gives
		// MaxHulls 64 instead of 32, Threshold 0.02 instead of 0.05 and NegativeSpaceRadius 10
		// instead of 5, while MaxVertices stays 64.
		Case.Tune(ExpectedStep.Decomposition);
		const FTWRecipeStep& Step = Recipe->Steps[0];
		EXPECT_EQ(ExportDecomposition(Step.Decomposition), ExportDecomposition(ExpectedStep.Decomposition)) << Case.Name;
		EXPECT_EQ(Step.Operation, ETWRecipeOperation::AutoDecompose) << Case.Name;
		EXPECT_EQ(Step.PrimitiveType, ETWHullType::Box) << Case.Name;
		EXPECT_EQ(Step.Amount, 0.0) << Case.Name;
		EXPECT_EQ(Step.CollisionEnabled, ECollisionEnabled::QueryAndPhysics) << Case.Name;
		EXPECT_TRUE(Step.bContributeToMass) << Case.Name;
		EXPECT_EQ(Step.Fit.MaxVertices, FTWFitSettings().MaxVertices) << Case.Name;

		const FText Display = UTWCollisionRecipe::GetPresetDisplayName(FName(Case.Name));
		EXPECT_EQ(Display.ToString(), Case.DisplayName) << Case.Name;
		// The display name must be localizable text, not a bare string. The key is built from the
		// preset's name, so VRGrabbable gives PresetVRGrabbable. Get with an empty fallback turns
		// a missing key into a failed comparison instead of an assert.
		EXPECT_EQ(FTextInspector::GetNamespace(Display).Get(FString()), TEXT("TarnwickRecipe")) << Case.Name;
		EXPECT_EQ(FTextInspector::GetKey(Display).Get(FString()), FString(TEXT("Preset")) + Case.Name) << Case.Name;
	}
	EXPECT_EQ(UTWCollisionRecipe::GetPresetNames(), Expected);
}

TEST(UTWCollisionRecipe, PresetsAreFoundByNameInAnyCaseButNeverByDisplayText)
{
	const UTWCollisionRecipe* Lower = UTWCollisionRecipe::CreatePresetRecipe(nullptr, FName(TEXT("vehicle")));
	ASSERT_NE(Lower, nullptr);
	// FName comparison ignores case. The hull limit of 48 belongs to Vehicle alone, so it shows
	// that the right preset was found.
	EXPECT_EQ(Lower->Steps[0].Decomposition.MaxHulls, 48);

	for (const TCHAR* Unknown : {TEXT("VR Grabbable"), TEXT("Props"), TEXT("")})
	{
		EXPECT_EQ(UTWCollisionRecipe::CreatePresetRecipe(nullptr, FName(Unknown)), nullptr) << Unknown;
	}
	// A name that is no preset comes back unchanged as its own display text.
	EXPECT_EQ(UTWCollisionRecipe::GetPresetDisplayName(FName(TEXT("Crate"))).ToString(), TEXT("Crate"));
}

TEST(UTWCollisionRecipe, EveryPresetCallMakesADistinctRecipeInTheGivenOuter)
{
	UPackage* Outer = CreatePackage(TEXT("/Game/TWRecipePresetsTest/Recipes"));
	UTWCollisionRecipe* First = UTWCollisionRecipe::CreatePresetRecipe(Outer, FName(TEXT("Prop")));
	UTWCollisionRecipe* Second = UTWCollisionRecipe::CreatePresetRecipe(Outer, FName(TEXT("Prop")));
	ASSERT_NE(First, nullptr);
	ASSERT_NE(Second, nullptr);
	EXPECT_NE(First, Second);
	// Two live objects in one outer cannot share a name, so each call has to pick a new one.
	EXPECT_NE(First->GetFName(), Second->GetFName());
	EXPECT_EQ(First->GetOuter(), Outer);
	// Changes one recipe and reads the other: Second must keep Prop's 32, which shows that the
	// steps are not shared.
	First->Steps[0].Decomposition.MaxHulls = 3;
	EXPECT_EQ(Second->Steps[0].Decomposition.MaxHulls, 32);
	// Lets the garbage collector take the test package.
	Outer->MarkAsGarbage();
}
