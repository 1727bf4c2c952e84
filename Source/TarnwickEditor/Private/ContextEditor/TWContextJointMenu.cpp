/*
 * Finds the rule that governs a bone, turns it into the short text of a tree row, and builds the
 * two joint menus as tables. The row text and the rule lookup share one search order, with the
 * bone's name as the last resort for the text. Menu entries know neither bone nor settings: each
 * holds a function that fills in a rule handed to it, and the caller decides where that rule is
 * stored.
 */
#include "ContextEditor/TWContextJointMenu.h"

#include "Editor/TWContextSettings.h"
#include "Settings/TWSettings.h"
#include "Skeletal/TWSkeletalCollisionService.h"
#include "Skeletal/TWSkeletonProfile.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

#define LOCTEXT_NAMESPACE "Tarnwick"

namespace
{
template <typename EnumType> FText GetJointEnumName(EnumType Value)
{
	return StaticEnum<EnumType>()->GetDisplayNameTextByValue(int64(Value));
}

template <typename EnumType> FText GetJointEnumTooltip(EnumType Value)
{
	const UEnum* Enum = StaticEnum<EnumType>();
	// The tooltip call takes the position within the enum, not the value, so the value is
	// converted first.
	return Enum->GetToolTipTextByIndex(Enum->GetIndexByValue(int64(Value)));
}

const FTWBoneRule* FindJointRuleInProfile(const TSoftObjectPtr<UTWSkeletonProfile>& Profile, FName BoneName)
{
	const UTWSkeletonProfile* Loaded = Profile.Get();
	return Loaded ? FTWSkeletalCollisionService::FindBoneRule(BoneName, Loaded->Rules) : nullptr;
}
} // namespace

const FTWBoneRule* TW::FindBoneRuleForBone(const UTWCharacterGenerationSettings* Settings, FName BoneName)
{
	if (!Settings)
	{
		return nullptr;
	}
	// The settings' own rules come first, so a choice saved from the Joint Type menu overrides
	// what either profile says about the bone.
	if (const FTWBoneRule* Rule = FTWSkeletalCollisionService::FindBoneRule(BoneName, Settings->BoneRules))
	{
		return Rule;
	}
	if (const FTWBoneRule* Rule = FindJointRuleInProfile(Settings->SkeletonProfile, BoneName))
	{
		return Rule;
	}
	return FindJointRuleInProfile(GetDefault<UTWSettings>()->DefaultSkeletonProfile, BoneName);
}

FText TW::GetJointTypeText(const UTWCharacterGenerationSettings* Settings, FName BoneName)
{
	const FTWBoneRule* Rule = FindBoneRuleForBone(Settings, BoneName);
	// Tested before the limits, so a rule that has custom limits but no body still reads as "No
	// body".
	if (Rule && !Rule->bGetsBody)
	{
		return LOCTEXT("JointNoBody", "No body");
	}
	if (Rule && Rule->bCustomLimits)
	{
		return GetJointEnumName(Rule->Kind);
	}
	// A rule's role is final even when it is Other. A bone whose name would classify as a knee,
	// but whose rule says Other, therefore reads "Plain"; the name is consulted only when no rule
	// matches.
	const ETWJointRole Role = Rule ? Rule->Role : FTWSkeletalCollisionService::ClassifyBone(BoneName);
	if (Role != ETWJointRole::Other)
	{
		return GetJointEnumName(Role);
	}
	return Rule ? LOCTEXT("JointPlain", "Plain") : FText::GetEmpty();
}

TArray<FTWJointMenuEntry> TW::GetJointTypeMenuEntries()
{
	// Builds an edit for one joint kind. Both fields are needed, because GetJointTypeText looks at
	// the kind only when custom limits are on and would otherwise show the role.
	const auto Kind = [](ETWJointKind Value)
	{
		return [Value](FTWBoneRule& Rule)
		{
			Rule.bCustomLimits = true;
			Rule.Kind = Value;
		};
	};
	TArray<FTWJointMenuEntry> Entries;
	Entries.Add({LOCTEXT("JointDetect", "Detect From Name"),
				 LOCTEXT("JointDetectTip", "Remove this bone's rule and read the bone from its name."), nullptr});
	// A default entry has an empty label, which the menu builder draws as a separator.
	Entries.AddDefaulted();
	for (const ETWJointRole Role :
		 {ETWJointRole::Pelvis, ETWJointRole::Spine, ETWJointRole::Neck, ETWJointRole::Head, ETWJointRole::Clavicle,
		  ETWJointRole::Shoulder, ETWJointRole::Elbow, ETWJointRole::Wrist, ETWJointRole::Hip, ETWJointRole::Knee,
		  ETWJointRole::Ankle, ETWJointRole::Toe, ETWJointRole::Finger})
	{
		// Only the role is set, so the new rule keeps its default limit settings.
		Entries.Add({GetJointEnumName(Role), GetJointEnumTooltip(Role), [Role](FTWBoneRule& Rule) { Rule.Role = Role; }});
	}
	Entries.AddDefaulted();
	// The null edit is harmless here because the trailing true makes this entry open the direction
	// submenu instead of running an action.
	Entries.Add({LOCTEXT("JointHinge", "Hinge That Opens"),
				 LOCTEXT("JointHingeTip", "Turns about one axis, from the reference pose to 140 degrees in the chosen "
										  "direction. Edit the range in Bone Rules."),
				 nullptr, true});
	Entries.Add({LOCTEXT("JointCone", "Cone (45 Degrees)"),
				 LOCTEXT("JointConeTip", "Swings and twists within limits. Edit the three limits in Bone Rules."),
				 Kind(ETWJointKind::Cone)});
	Entries.Add({LOCTEXT("JointSlider", "Sliding (Tentacle)"),
				 LOCTEXT("JointSliderTip", "A cone that can also slide 10 cm along the bone: a tentacle, a tail segment, a "
										   "piston. Edit the distance and the limits in Bone Rules."),
				 Kind(ETWJointKind::Slider)});
	Entries.Add({LOCTEXT("JointFixed", "Fixed"),
				 LOCTEXT("JointFixedTip", "The bone gets a body that does not move against the body above it."),
				 Kind(ETWJointKind::Fixed)});
	Entries.AddDefaulted();
	Entries.Add({LOCTEXT("JointNone", "No Body"),
				 LOCTEXT("JointNoneTip", "The bone gets no body. Its skin counts for the body above it."),
				 [](FTWBoneRule& Rule) { Rule.bGetsBody = false; }});
	return Entries;
}

TArray<FTWJointMenuEntry> TW::GetHingeDirectionMenuEntries()
{
	TArray<FTWJointMenuEntry> Entries;
	for (const ETWBendDirection Direction : {ETWBendDirection::Forward, ETWBendDirection::Backward, ETWBendDirection::Up,
											 ETWBendDirection::Down, ETWBendDirection::Outward, ETWBendDirection::Inward})
	{
		Entries.Add({GetJointEnumName(Direction), GetJointEnumTooltip(Direction),
					 [Direction](FTWBoneRule& Rule)
					 {
						 // All three are set together: the first makes the kind count, and the
						 // direction completes the hinge.
						 Rule.bCustomLimits = true;
						 Rule.Kind = ETWJointKind::Hinge;
						 Rule.BendDirection = Direction;
					 }});
	}
	return Entries;
}

#undef LOCTEXT_NAMESPACE
