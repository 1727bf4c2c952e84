// The joint type of a bone as the bone tree shows it and as its Joint Type menu sets it: the bone rule that applies to
// a bone, the text of a row, and the menu's entries as one table. Game thread (rules are read from loaded objects).
#pragma once

#include "CoreMinimal.h"
#include "Skeletal/TWBoneRule.h"
#include "Templates/Function.h"

class UTWCharacterGenerationSettings;

// One entry of the Joint Type or Hinge That Opens menu. An entry with an empty label is a separator.
struct FTWJointMenuEntry
{
	FText Label;
	FText Tooltip;
	// What the entry does to the bone's new rule; null for Detect From Name (no new rule) and for the hinge submenu.
	TFunction<void(FTWBoneRule&)> Edit;
	// The entry opens the Hinge That Opens submenu.
	bool bHingeSubmenu = false;
};

namespace TW
{
// The first rule matching BoneName among the settings' BoneRules, then the Rules of its Skeleton Profile and of the
// project's default profile, each only when already in memory (nothing is loaded). Null for null settings.
const FTWBoneRule* FindBoneRuleForBone(const UTWCharacterGenerationSettings* Settings, FName BoneName);

// "No body" for a rule without a body, the kind's name for a rule with custom limits, else the role's name; "Plain"
// for a rule whose role is Other; empty for an unclassified bone without a rule.
FText GetJointTypeText(const UTWCharacterGenerationSettings* Settings, FName BoneName);

// Detect From Name, the thirteen roles, Hinge That Opens, Cone, Sliding and Fixed, and No Body, with separators.
TArray<FTWJointMenuEntry> GetJointTypeMenuEntries();
// One hinge per bend direction but Auto.
TArray<FTWJointMenuEntry> GetHingeDirectionMenuEntries();
} // namespace TW
