// Which unknown switches of a batch commandlet are taken as misspellings of its own (refused) and which are only
// unknown (a warning): the distance counts inserted, removed and replaced letters, ignoring case.
#include "Batch/TWCommandLineSwitches.h"

#include "Misc/OutputDeviceCapture.h"

#include <gtest/gtest.h>

namespace
{
const TCHAR* const OwnSwitches[] = {TEXT("Assets"), TEXT("Folder"),		TEXT("Csv"),
									TEXT("DryRun"), TEXT("ReplaceAll"), TEXT("help")};
} // namespace

TEST(TWCommandLineSwitches, ASwitchWithinTwoLettersOfAnOwnOneIsTakenForIt)
{
	struct FCase
	{
		const TCHAR* Token;
		const TCHAR* Near; // null: no own switch is near
	};
	const FCase Cases[] = {
		{TEXT("-DryRn"), TEXT("DryRun")},	// one letter left out
		{TEXT("-dryrunn"), TEXT("DryRun")}, // one too many, other case
		{TEXT("-DyrRun"), TEXT("DryRun")},	// two letters swapped: two replacements
		{TEXT("-Csvv=a.csv"), TEXT("Csv")}, // named by the text before '='
		{TEXT("-Folde=/Game"), TEXT("Folder")},	  {TEXT("-Asset"), TEXT("Assets")},
		{TEXT("-ReplaceAl"), TEXT("ReplaceAll")}, {TEXT("-DryRunNow"), nullptr}, // three letters more
		{TEXT("-Frobnicate"), nullptr},			  {TEXT("-Verbose"), nullptr},
	};
	for (const FCase& Case : Cases)
	{
		const TCHAR* Near = TW::FindNearSwitch(Case.Token, OwnSwitches);
		EXPECT_STREQ(Near ? Near : TEXT("(none)"), Case.Near ? Case.Near : TEXT("(none)")) << Case.Token;
	}
}

TEST(TWCommandLineSwitches, AMisspellingIsRefusedAndOtherUnknownSwitchesOnlyWarn)
{
	struct FCase
	{
		const TCHAR* Params;
		bool bAccepted;
		const TCHAR* Message;
	};
	const FCase Cases[] = {
		{TEXT("-run=TWApplyRecipe -Assets=/Game/A -DryRn -unattended"), false,
		 TEXT("Unknown switch '-DryRn': did you mean -DryRun?")},
		{TEXT("-run=TWApplyRecipe -Assets=/Game/A -Frobnicate -DryRun"), true, TEXT("Unknown switch '-Frobnicate' is ignored.")},
		{TEXT("-run=TWApplyRecipe -Folder=/Game -nullrhi -log -stdout -ini:Engine:[Core.Log]:LogTarnwick=Verbose"), true,
		 TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		FOutputDeviceCapture Log;
		FString Error;
		EXPECT_EQ(TW::CheckSwitches(Case.Params, OwnSwitches, Error), Case.bAccepted) << Case.Params;
		if (*Case.Message)
		{
			EXPECT_TRUE(Error.Contains(Case.Message) || Log.Contains(Case.Message)) << Case.Params << ": " << *Error;
		}
		else
		{
			EXPECT_TRUE(Log.GetFormattedLines().IsEmpty()) << Case.Params;
		}
	}
}
