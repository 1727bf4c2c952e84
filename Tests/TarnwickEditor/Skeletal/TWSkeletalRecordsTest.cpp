/*
 * Pins the default values, edit conditions and reflected metadata of the skeletal collision
 * records, so that a changed default, clamp or tooltip fails here. The bone rule tests build an
 * FTWBoneRule and ask TWTest::IsEditable about its fields by name, while the metadata tests read
 * properties and enums through reflection and need no instance. No state passes from one test to
 * another. Fields are named by strings, so the compiler does not notice a renamed one; it shows
 * when the tests run.
 */
#include "Editor/TWEditConditionTestUtils.h"
#include "Skeletal/TWBoneRule.h"
#include "Skeletal/TWCharacterCollisionSettings.h"
#include "Skeletal/TWJointInfo.h"
#include "Skeletal/TWSkeletonProfile.h"

#include "UObject/Class.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

TEST(FTWBoneRule, ADefaultRuleGivesABodyAndKeepsTheRoleLimits)
{
	const FTWBoneRule Rule;
	EXPECT_TRUE(Rule.bGetsBody);
	EXPECT_EQ(Rule.Role, ETWJointRole::Other);
	EXPECT_FALSE(Rule.bCustomLimits);
	EXPECT_EQ(Rule.AngularDamping, -1.0f);
	EXPECT_EQ(Rule.MassScale, 1.0f);
	for (const TCHAR* Limit : {TEXT("Kind"), TEXT("Swing1"), TEXT("Swing2"), TEXT("Twist"), TEXT("HingeRange"), TEXT("HingeBack"),
							   TEXT("SlideDistance"), TEXT("BendDirection")})
		EXPECT_FALSE(TWTest::IsEditable(Rule, Limit)) << Limit;
	// bCustomLimits has to be open on a default rule: it is the switch that opens Kind and the
	// limits, which stay closed until it is set.
	for (const TCHAR* Always : {TEXT("Pattern"), TEXT("Role"), TEXT("bGetsBody"), TEXT("bCustomLimits"), TEXT("MassScale")})
		EXPECT_TRUE(TWTest::IsEditable(Rule, Always)) << Always;
}

TEST(FTWBoneRule, CustomLimitsOpenTheFieldsOfTheirJointKind)
{
	struct FCase
	{
		ETWJointKind Kind;
		bool bSwing, bHinge, bSlide;
	};
	// A slider opens everything a cone does and SlideDistance as well; a hinge opens its own three
	// fields in place of the swing ones; a fixed joint opens no limit at all.
	const FCase Cases[] = {
		{ETWJointKind::Cone, true, false, false},
		{ETWJointKind::Hinge, false, true, false},
		{ETWJointKind::Fixed, false, false, false},
		{ETWJointKind::Slider, true, false, true},
	};
	for (const FCase& Case : Cases)
	{
		FTWBoneRule Rule;
		Rule.bCustomLimits = true;
		Rule.Kind = Case.Kind;
		const int32 Kind = int32(Case.Kind);
		// Kind stays open for each kind, Fixed included, since otherwise a rule set to Fixed could
		// not be turned into another kind.
		EXPECT_TRUE(TWTest::IsEditable(Rule, TEXT("Kind"))) << Kind;
		for (const TCHAR* Name : {TEXT("Swing1"), TEXT("Swing2"), TEXT("Twist")})
			EXPECT_EQ(TWTest::IsEditable(Rule, Name), Case.bSwing) << Kind << " " << Name;
		for (const TCHAR* Name : {TEXT("HingeRange"), TEXT("HingeBack"), TEXT("BendDirection")})
			EXPECT_EQ(TWTest::IsEditable(Rule, Name), Case.bHinge) << Kind << " " << Name;
		EXPECT_EQ(TWTest::IsEditable(Rule, TEXT("SlideDistance")), Case.bSlide) << Kind;
	}
}

TEST(FTWBoneRule, LimitsAreClampedInDegreesAndCentimetres)
{
	struct FCase
	{
		const TCHAR* Property;
		const TCHAR* ClampMin;
		const TCHAR* ClampMax;
		const TCHAR* Units;
	};
	const FCase Cases[] = {
		{TEXT("Swing1"), TEXT("0"), TEXT("180"), TEXT("Degrees")},
		{TEXT("Twist"), TEXT("0"), TEXT("180"), TEXT("Degrees")},
		{TEXT("HingeRange"), TEXT("1"), TEXT("179"), TEXT("Degrees")},
		{TEXT("HingeBack"), TEXT("0"), TEXT("179"), TEXT("Degrees")},
		{TEXT("SlideDistance"), TEXT("0"), TEXT(""), TEXT("cm")},
		{TEXT("MassScale"), TEXT("0.01"), TEXT(""), TEXT("")},
		{TEXT("AngularDamping"), TEXT("-1"), TEXT(""), TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		const FProperty* Property = FindFProperty<FProperty>(FTWBoneRule::StaticStruct(), Case.Property);
		// Asserted because the next lines dereference the property; a failure leaves the test, so
		// the remaining cases do not run.
		ASSERT_NE(Property, nullptr) << Case.Property;
		// Metadata is text and is compared as text: a clamp of 180.0 in place of 180 is the same
		// number but fails here.
		EXPECT_EQ(Property->GetMetaData(TEXT("ClampMin")), Case.ClampMin) << Case.Property;
		EXPECT_EQ(Property->GetMetaData(TEXT("ClampMax")), Case.ClampMax) << Case.Property;
		EXPECT_EQ(Property->GetMetaData(TEXT("Units")), Case.Units) << Case.Property;
	}
}

TEST(FTWCharacterCollisionSettings, DefaultsMakeARagdollOfMajorJoints)
{
	const FTWCharacterCollisionSettings Settings;
	EXPECT_EQ(Settings.TorsoAndHeadType, ETWHullType::Convex);
	EXPECT_EQ(Settings.LimbType, ETWHullType::Capsule);
	EXPECT_TRUE(Settings.bLimitJointsByType);
	EXPECT_TRUE(Settings.bCreateConstraints);
	EXPECT_EQ(Settings.BodySet, ETWBodySet::MajorJoints);
	EXPECT_TRUE(Settings.bAssignToMesh);
	EXPECT_EQ(Settings.MinimumDominantTriangles, 12);
	EXPECT_EQ(Settings.AngularDamping, 0.5f);
	EXPECT_TRUE(Settings.BoneRules.IsEmpty());
}

TEST(FTWJointInfo, ADefaultJointIsFreeAndDoesNotSlide)
{
	const FTWJointInfo Joint;
	// -1 lies below the 0 to 180 degrees that the clamps allow for a rule's Swing1 and Twist, so
	// it cannot be mistaken for one of those limits, whereas 0 would be one.
	EXPECT_EQ(Joint.Swing1, -1.0f);
	EXPECT_EQ(Joint.Swing2, -1.0f);
	EXPECT_EQ(Joint.Twist, -1.0f);
	EXPECT_EQ(Joint.Slide, 0.0f);
	EXPECT_EQ(Joint.Role, ETWJointRole::Other);
}

TEST(UTWSkeletonProfile, RulesAreRowsTitledByTheirPattern)
{
	const FProperty* Rules = FindFProperty<FProperty>(UTWSkeletonProfile::StaticClass(), TEXT("Rules"));
	ASSERT_NE(Rules, nullptr);
	// TitleProperty refers to the member by its name as text, so renaming Pattern means changing
	// this entry as well.
	EXPECT_EQ(Rules->GetMetaData(TEXT("TitleProperty")), TEXT("Pattern"));
	EXPECT_EQ(Rules->GetMetaData(TEXT("Category")), TEXT("Skeleton Profile"));
	EXPECT_EQ(Rules->GetMetaData(TEXT("ToolTip")),
			  TEXT("Read in order; the first rule whose pattern matches a bone decides it."));
	EXPECT_TRUE(UTWSkeletonProfile::StaticClass()->IsChildOf(UDataAsset::StaticClass()));
}

TEST(ETWJointKind, KindsAndRolesCarryTheirTooltips)
{
	const UEnum* Kind = StaticEnum<ETWJointKind>();
	// GetMetaData takes the position of an entry, not its value. The cast works as long as the
	// enumerators are numbered from 0 without gaps.
	EXPECT_EQ(Kind->GetMetaData(TEXT("ToolTip"), int32(ETWJointKind::Slider)),
			  TEXT("A cone that can also slide along the bone by Slide Distance: a tentacle, a tail segment, a piston."));
	EXPECT_EQ(Kind->GetMetaData(TEXT("ToolTip")), TEXT("How a joint with its own limits moves."));
	const UEnum* Role = StaticEnum<ETWJointRole>();
	EXPECT_EQ(Role->GetMetaData(TEXT("ToolTip"), int32(ETWJointRole::Knee)),
			  TEXT("Calf or shin: hinge that only bends backward."));
	EXPECT_EQ(Role->GetMetaData(TEXT("ToolTip"), int32(ETWJointRole::Pelvis)), TEXT(""));
	EXPECT_EQ(StaticEnum<ETWBendDirection>()->GetMetaData(TEXT("ToolTip"), int32(ETWBendDirection::Outward)),
			  TEXT("Away from the middle of the character, as a spider's leg lifts."));
	EXPECT_EQ(StaticEnum<ETWBodySet>()->GetMetaData(TEXT("ToolTip"), int32(ETWBodySet::AllBones)),
			  TEXT("Every weighted bone that passes the minimum size and triangle count."));
}
