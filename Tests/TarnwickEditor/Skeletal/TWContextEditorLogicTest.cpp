/*
 * Checks how the settings edited in the editor are turned into the settings that character
 * generation takes. One test feeds in values generation cannot use and expects replacements, one
 * checks that other values pass through unchanged, and one checks how the proxy's bone rules are
 * joined with those of a skeleton profile. Each test fills a proxy object, converts it and
 * compares the returned settings, so no mesh and no generation run are needed.
 */
#include "Skeletal/TWContextEditorLogic.h"

#include "Editor/TWContextSettings.h"
#include "Skeletal/TWSkeletonProfile.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
FTWBoneRule MakeRule(const TCHAR* Pattern, ETWJointRole Role)
{
	FTWBoneRule Rule;
	Rule.Pattern = Pattern;
	Rule.Role = Role;
	return Rule;
}

// Keeps order and duplicates, since the rule test compares both.
TArray<FString> Patterns(const TArray<FTWBoneRule>& Rules)
{
	TArray<FString> Out;
	for (const FTWBoneRule& Rule : Rules)
		Out.Add(Rule.Pattern);
	return Out;
}
} // namespace

TEST(FTWContextEditorLogic, ToCharacterSettingsReplacesValuesGenerationCannotUse)
{
	constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
	constexpr double Inf = std::numeric_limits<double>::infinity();
	struct FCase
	{
		int32 LOD, ExpectedLOD;
		int32 MinTriangles, ExpectedMinTriangles;
		double BoneSize, ExpectedBoneSize;
		ETWHullType Limb, ExpectedLimb;
		ETWHullType Torso, ExpectedTorso;
	};
	// Inputs stand next to their expected outputs. A negative LOD becomes 0, a triangle minimum
	// below 1 becomes 1, and a negative or non-finite bone size becomes 0. AutoDecompose turns
	// into Capsule for limbs but Convex for torso and head. The fourth row shows three of these at
	// once: -7, -20 and -2.0 give 0, 1 and 0.0.
	const FCase Cases[] = {
		{0, 0, 12, 12, 1.0, 1.0, ETWHullType::Capsule, ETWHullType::Capsule, ETWHullType::Convex, ETWHullType::Convex},
		{3, 3, 1, 1, 0.25, 0.25, ETWHullType::Box, ETWHullType::Box, ETWHullType::Sphere, ETWHullType::Sphere},
		{-1, 0, 0, 1, 0.0, 0.0, ETWHullType::AutoDecompose, ETWHullType::Capsule, ETWHullType::AutoDecompose,
		 ETWHullType::Convex},
		{-7, 0, -20, 1, -2.0, 0.0, ETWHullType::Cylinder, ETWHullType::Cylinder, ETWHullType::Capsule, ETWHullType::Capsule},
		{1, 1, 300, 300, NaN, 0.0, ETWHullType::Convex, ETWHullType::Convex, ETWHullType::Box, ETWHullType::Box},
		{2, 2, 5, 5, Inf, 0.0, ETWHullType::Sphere, ETWHullType::Sphere, ETWHullType::AutoDecompose, ETWHullType::Convex},
		{0, 0, 5, 5, -Inf, 0.0, ETWHullType::AutoDecompose, ETWHullType::Capsule, ETWHullType::Cylinder, ETWHullType::Cylinder},
	};
	UTWCharacterGenerationSettings* Proxy = NewObject<UTWCharacterGenerationSettings>(GetTransientPackage());
	// One proxy serves all rows, which works because each row sets all five tested fields.
	for (const FCase& Case : Cases)
	{
		Proxy->LOD = Case.LOD;
		Proxy->MinimumDominantTriangles = Case.MinTriangles;
		Proxy->MinimumBoneSize = Case.BoneSize;
		Proxy->LimbType = Case.Limb;
		Proxy->TorsoAndHeadType = Case.Torso;
		const FTWCharacterCollisionSettings Out = FTWContextEditorLogic::ToCharacterSettings(*Proxy);
		const int32 Row = int32(&Case - Cases);
		EXPECT_EQ(Out.LOD, Case.ExpectedLOD) << Row;
		EXPECT_EQ(Out.MinimumDominantTriangles, Case.ExpectedMinTriangles) << Row;
		// A NaN let through would fail here, as it compares unequal to everything.
		EXPECT_EQ(Out.MinimumBoneSize, Case.ExpectedBoneSize) << Row;
		EXPECT_EQ(Out.LimbType, Case.ExpectedLimb) << Row;
		EXPECT_EQ(Out.TorsoAndHeadType, Case.ExpectedTorso) << Row;
	}
}

TEST(FTWContextEditorLogic, ToCharacterSettingsCopiesEveryOtherValue)
{
	UTWCharacterGenerationSettings* Proxy = NewObject<UTWCharacterGenerationSettings>(GetTransientPackage());
	Proxy->bSeparateTwistBones = true;
	Proxy->BodySet = ETWBodySet::AllBones;
	Proxy->bCreateConstraints = false;
	Proxy->bLimitJointsByType = false;
	// Unlike the minimums in the test above, a negative damping passes through unchanged.
	Proxy->AngularDamping = -1.0f;
	Proxy->bAssignToMesh = false;
	Proxy->Fit.MaxVertices = 20;
	Proxy->Fit.bUseAxisAlignedBox = true;
	const FTWCharacterCollisionSettings Out = FTWContextEditorLogic::ToCharacterSettings(*Proxy);
	EXPECT_TRUE(Out.bSeparateTwistBones);
	EXPECT_EQ(Out.BodySet, ETWBodySet::AllBones);
	EXPECT_FALSE(Out.bCreateConstraints);
	EXPECT_FALSE(Out.bLimitJointsByType);
	EXPECT_EQ(Out.AngularDamping, -1.0f);
	EXPECT_FALSE(Out.bAssignToMesh);
	EXPECT_EQ(Out.Fit.MaxVertices, 20);
	EXPECT_TRUE(Out.Fit.bUseAxisAlignedBox);

	// A default proxy converts to the default generation settings.
	const FTWCharacterCollisionSettings Defaults =
		FTWContextEditorLogic::ToCharacterSettings(*NewObject<UTWCharacterGenerationSettings>(GetTransientPackage()));
	const FTWCharacterCollisionSettings Fresh;
	FString Expected, Actual;
	// With no defaults to compare against, the export writes out the reflected fields whatever
	// their value. A default that differs between the proxy and the generation settings therefore
	// shows up, even in a field added later.
	FTWCharacterCollisionSettings::StaticStruct()->ExportText(Expected, &Fresh, nullptr, nullptr, PPF_None, nullptr);
	FTWCharacterCollisionSettings::StaticStruct()->ExportText(Actual, &Defaults, nullptr, nullptr, PPF_None, nullptr);
	EXPECT_EQ(Actual, Expected);
}

TEST(FTWContextEditorLogic, ProxyRulesComeBeforeTheRulesOfALoadedProfile)
{
	UTWCharacterGenerationSettings* Proxy = NewObject<UTWCharacterGenerationSettings>(GetTransientPackage());
	Proxy->BoneRules = {MakeRule(TEXT("tail_*"), ETWJointRole::Spine), MakeRule(TEXT("calf_l"), ETWJointRole::Knee)};

	EXPECT_EQ(Patterns(FTWContextEditorLogic::ToCharacterSettings(*Proxy).BoneRules),
			  TArray<FString>({TEXT("tail_*"), TEXT("calf_l")}));

	// A profile that is not loaded contributes nothing; conversion never loads it.
	Proxy->SkeletonProfile = FSoftObjectPath(TEXT("/Game/TWLogicTest/SP_Missing.SP_Missing"));
	EXPECT_EQ(FTWContextEditorLogic::ToCharacterSettings(*Proxy).BoneRules.Num(), 2);

	UPackage* Package = CreatePackage(TEXT("/Game/TWLogicTest/SP_Biped"));
	UTWSkeletonProfile* Profile = NewObject<UTWSkeletonProfile>(Package, TEXT("SP_Biped"));
	Profile->Rules = {MakeRule(TEXT("*Tentacle*"), ETWJointRole::Other), MakeRule(TEXT("tail_*"), ETWJointRole::Neck)};
	Proxy->SkeletonProfile = Profile;
	// Both lists hold a tail_* rule and neither is dropped: two proxy rules and two profile rules
	// give four, with the proxy's Spine rule ahead of the profile's Neck rule.
	const FTWCharacterCollisionSettings Out = FTWContextEditorLogic::ToCharacterSettings(*Proxy);
	EXPECT_EQ(Patterns(Out.BoneRules), TArray<FString>({TEXT("tail_*"), TEXT("calf_l"), TEXT("*Tentacle*"), TEXT("tail_*")}));
	EXPECT_EQ(Out.BoneRules[0].Role, ETWJointRole::Spine);
	// Conversion copies the rules; the shared profile must neither lose its own nor gain the
	// proxy's.
	EXPECT_EQ(Profile->Rules.Num(), 2);
	Package->MarkAsGarbage();
}
