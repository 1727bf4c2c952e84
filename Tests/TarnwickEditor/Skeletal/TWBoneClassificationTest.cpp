/*
 * Checks how a bone name becomes a joint role. Rules are tried first, in order and against the
 * whole name; when none matches, the name is judged by built-in keywords. Gathering puts a
 * character's own rules ahead of those from the default profile, and because the first match wins,
 * that order decides conflicts. The last test changes the settings' default object, which the
 * whole process shares, and therefore puts the old profile back.
 */
#include "Settings/TWSettings.h"
#include "Skeletal/TWSkeletalCollisionService.h"
#include "Skeletal/TWSkeletonProfile.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
// Fills in the three fields given here and leaves the others at the defaults of the struct.
FTWBoneRule MakeClassificationRule(const TCHAR* Pattern, ETWJointRole Role, bool bGetsBody = true)
{
	FTWBoneRule Rule;
	Rule.Pattern = Pattern;
	Rule.Role = Role;
	Rule.bGetsBody = bGetsBody;
	return Rule;
}
} // namespace

TEST(TWBoneClassification, KeywordsClassifyBonesInTableOrder)
{
	struct FCase
	{
		const TCHAR* Name;
		ETWJointRole Role;
	};
	// Many rows hold two competing words and so pin which one wins. "LeftHandIndex1" is a Finger
	// and not a Wrist, "eyelid_upper" is Face and not Shoulder, and "LeftUpLeg" is a Hip while
	// "LeftLeg" is a Knee. "shoulder_pad_l" and "thigh_armor_r" come out as Other despite their
	// limb words. Reordering the keyword table can break such rows while the plain names still
	// pass.
	const FCase Cases[] = {
		{TEXT("spine_01"), ETWJointRole::Spine},
		{TEXT("clavicle_l"), ETWJointRole::Clavicle},
		{TEXT("upperarm_l"), ETWJointRole::Shoulder},
		{TEXT("lowerarm_l"), ETWJointRole::Elbow},
		{TEXT("hand_l"), ETWJointRole::Wrist},
		{TEXT("thigh_l"), ETWJointRole::Hip},
		{TEXT("calf_l"), ETWJointRole::Knee},
		{TEXT("foot_l"), ETWJointRole::Ankle},
		{TEXT("ball_l"), ETWJointRole::Toe},
		{TEXT("index_01_l"), ETWJointRole::Finger},
		{TEXT("neck_01"), ETWJointRole::Neck},
		{TEXT("LeftUpLeg"), ETWJointRole::Hip},
		{TEXT("LeftLeg"), ETWJointRole::Knee},
		{TEXT("LeftShoulder"), ETWJointRole::Clavicle},
		{TEXT("LeftArm"), ETWJointRole::Shoulder},
		{TEXT("LeftForeArm"), ETWJointRole::Elbow},
		{TEXT("LeftHandIndex1"), ETWJointRole::Finger},
		{TEXT("shoulder_pad_l"), ETWJointRole::Other},
		{TEXT("Up_Arm"), ETWJointRole::Shoulder},
		{TEXT("thigh_armor_r"), ETWJointRole::Other},
		{TEXT("thumb_02_r"), ETWJointRole::Finger},
		{TEXT("ToeBase"), ETWJointRole::Toe},
		{TEXT("eyelid_upper"), ETWJointRole::Face},
		{TEXT("jaw"), ETWJointRole::Face},
		{TEXT("collarbone"), ETWJointRole::Clavicle},
		{TEXT("Hips"), ETWJointRole::Pelvis},
		{TEXT("chest"), ETWJointRole::Spine},
		{TEXT("head"), ETWJointRole::Head},
		{TEXT("ankle_twist_l"), ETWJointRole::Ankle},
		{TEXT("tail_03"), ETWJointRole::Other},
		{TEXT("ring_02_l"), ETWJointRole::Finger},
		{TEXT("kneecap"), ETWJointRole::Knee},
		{TEXT("pinky_03"), ETWJointRole::Finger},
		{TEXT("holster"), ETWJointRole::Other},
		{TEXT("shin_r"), ETWJointRole::Knee},
		{TEXT("RightHand"), ETWJointRole::Wrist},
	};
	for (const FCase& Case : Cases)
		EXPECT_EQ(FTWSkeletalCollisionService::ClassifyBone(FName(Case.Name)), Case.Role) << Case.Name;
}

TEST(TWBoneClassification, NamesSplitIntoLowerCaseLetterTokens)
{
	using FTokens = TArray<FString>;
	// A capital after a small letter starts a new token. In "IKFoot" none follows a small letter,
	// so the name stays whole.
	EXPECT_EQ(FTWSkeletalCollisionService::TokenizeBoneName(TEXT("UpperArm")), FTokens({TEXT("upper"), TEXT("arm")}));
	EXPECT_EQ(FTWSkeletalCollisionService::TokenizeBoneName(TEXT("IKFoot")), FTokens({TEXT("ikfoot")}));
	// Underscores and digits separate tokens and are dropped, so "01" leaves nothing, and "__9"
	// below gives an empty list.
	EXPECT_EQ(FTWSkeletalCollisionService::TokenizeBoneName(TEXT("thigh_twist_01_l")),
			  FTokens({TEXT("thigh"), TEXT("twist"), TEXT("l")}));
	EXPECT_EQ(FTWSkeletalCollisionService::TokenizeBoneName(TEXT("__9")), FTokens());
}

TEST(TWBoneClassification, RulesMatchWholeNamesWithWildcardsAndTheFirstWins)
{
	// The empty pattern comes first to show that it is passed over, and "*" comes last because it
	// matches whatever reaches it.
	const TArray<FTWBoneRule> Rules = {
		MakeClassificationRule(TEXT(""), ETWJointRole::Head), MakeClassificationRule(TEXT("calf_?"), ETWJointRole::Hip),
		MakeClassificationRule(TEXT("*Tail*"), ETWJointRole::Spine), MakeClassificationRule(TEXT("*"), ETWJointRole::Face)};
	// The result points into the array passed in, so it stays usable only as long as that array
	// does. The match ignores case.
	EXPECT_EQ(FTWSkeletalCollisionService::FindBoneRule(TEXT("CALF_L"), Rules), &Rules[1]);
	EXPECT_EQ(FTWSkeletalCollisionService::FindBoneRule(TEXT("calf_lx"), Rules), &Rules[3]) << "? is exactly one character";
	EXPECT_EQ(FTWSkeletalCollisionService::FindBoneRule(TEXT("my_tail_02"), Rules), &Rules[2]);
	// Both the first rule and the keywords would say Head, so Face proves that the "*" rule
	// decided.
	EXPECT_EQ(FTWSkeletalCollisionService::GetBoneRole(TEXT("head"), Rules), ETWJointRole::Face)
		<< "the empty pattern names none";
	// With no rules at all, the keywords decide.
	EXPECT_EQ(FTWSkeletalCollisionService::GetBoneRole(TEXT("calf_l"), TArray<FTWBoneRule>()), ETWJointRole::Knee);
	const FName Limbs[] = {TEXT("upperarm_l"), TEXT("lowerarm_l"), TEXT("thigh_l"), TEXT("calf_l"), TEXT("spine")};
	EXPECT_TRUE(FTWSkeletalCollisionService::HasRecognizedLimbs(Limbs));
	// The first three names hold a full arm but just the thigh of the leg. The missing calf is
	// enough to refuse the skeleton.
	EXPECT_FALSE(FTWSkeletalCollisionService::HasRecognizedLimbs(TArrayView<const FName>(Limbs, 3)));
}

TEST(TWBoneClassification, GatheredRulesPutTheCharactersOwnBeforeTheDefaultProfile)
{
	UTWSettings* Settings = GetMutableDefault<UTWSettings>();
	const TSoftObjectPtr<UTWSkeletonProfile> Saved = Settings->DefaultSkeletonProfile;
	UTWSkeletonProfile* Profile = NewObject<UTWSkeletonProfile>(GetTransientPackage(), TEXT("GatherProfile"));
	Profile->Rules = {MakeClassificationRule(TEXT("calf_l"), ETWJointRole::Other)};
	Settings->DefaultSkeletonProfile = Profile;
	// Same pattern as in the profile but another role, so the role found later tells which rule
	// came first.
	const TArray<FTWBoneRule> Own = {MakeClassificationRule(TEXT("calf_l"), ETWJointRole::Knee)};
	const TArray<FTWBoneRule> Gathered = FTWSkeletalCollisionService::GatherBoneRules(Own);
	// Both rules are kept although their patterns are equal; the profile's is merely shadowed by
	// the order.
	ASSERT_EQ(Gathered.Num(), 2);
	EXPECT_EQ(FTWSkeletalCollisionService::GetBoneRole(TEXT("calf_l"), Gathered), ETWJointRole::Knee);
	// A profile reference that resolves to another class adds nothing.
	Settings->DefaultSkeletonProfile = TSoftObjectPtr<UTWSkeletonProfile>(FSoftObjectPath(GetTransientPackage()));
	// The transient package is a valid object but no skeleton profile, so just the character's own
	// rule is left.
	EXPECT_EQ(FTWSkeletalCollisionService::GatherBoneRules(Own).Num(), 1);
	Settings->DefaultSkeletonProfile = Saved;
}
