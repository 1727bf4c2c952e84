/*
 * Checks which answer a dialog gives without a user: the next scripted answer if it fits the
 * buttons, else a default. Scripted answers wait in a queue shared by the whole process, so both
 * tests clear it first. Log captures are opened before the dialogs whose messages they check.
 */
#include "Misc/MessageDialog.h"
#include "Misc/OutputDeviceCapture.h"

#include <gtest/gtest.h>

TEST(FMessageDialog, ScriptedAnswersAreTakenInOrderAndTheMessageIsLogged)
{
	FMessageDialog::ClearScriptedAnswers();
	FMessageDialog::PushScriptedAnswer(EAppReturnType::Yes);
	FMessageDialog::PushScriptedAnswer(EAppReturnType::Cancel);
	FOutputDeviceCapture Log;
	EXPECT_EQ(FMessageDialog::Open(EAppMsgType::YesNoCancel, INVTEXT("Replace the hulls?"), INVTEXT("Import")),
			  EAppReturnType::Yes);
	EXPECT_TRUE(Log.Contains(TEXT("Message dialog \"Import\": Replace the hulls? -> Yes (scripted)")));
	EXPECT_EQ(FMessageDialog::Open(EAppMsgType::OkCancel, INVTEXT("Bake?")), EAppReturnType::Cancel);
	// An empty queue shows that the two dialogs took one answer apiece.
	EXPECT_EQ(FMessageDialog::GetScriptedAnswerCount(), 0);
}

TEST(FMessageDialog, WithoutAUsableScriptedAnswerADialogGivesItsDefault)
{
	FMessageDialog::ClearScriptedAnswers();
	struct FCase
	{
		EAppMsgType::Type Type;
		EAppReturnType::Type Expected;
	};
	// The defaults follow one pattern: Cancel where the dialog has it, otherwise No, otherwise Ok.
	const FCase Cases[] = {
		{EAppMsgType::Ok, EAppReturnType::Ok},
		{EAppMsgType::YesNo, EAppReturnType::No},
		{EAppMsgType::OkCancel, EAppReturnType::Cancel},
		{EAppMsgType::YesNoCancel, EAppReturnType::Cancel},
		{EAppMsgType::CancelRetryContinue, EAppReturnType::Cancel},
		{EAppMsgType::YesNoYesAllNoAll, EAppReturnType::No},
		{EAppMsgType::YesNoYesAllNoAllCancel, EAppReturnType::Cancel},
		{EAppMsgType::YesNoYesAll, EAppReturnType::No},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FMessageDialog::Open(Case.Type, INVTEXT("Question")), Case.Expected) << int(Case.Type);
	}
	// A scripted answer that is not one of the dialog's buttons is used up and refused.
	FMessageDialog::PushScriptedAnswer(EAppReturnType::Yes);
	FOutputDeviceCapture Log;
	// Yes does not fit an Ok dialog, so it is removed from the queue and the default Ok is
	// returned.
	EXPECT_EQ(FMessageDialog::Open(EAppMsgType::Ok, INVTEXT("Done.")), EAppReturnType::Ok);
	EXPECT_TRUE(Log.Contains(TEXT("is not a button of this dialog")));
	EXPECT_EQ(FMessageDialog::GetScriptedAnswerCount(), 0);
	// The caller's default wins over the type's when it is a button.
	EXPECT_EQ(FMessageDialog::Open(EAppMsgType::YesNo, EAppReturnType::Yes, INVTEXT("Q"), INVTEXT("T")), EAppReturnType::Yes);
	// Retry is not a button of a YesNo dialog, so the type's own default, No, applies.
	EXPECT_EQ(FMessageDialog::Open(EAppMsgType::YesNo, EAppReturnType::Retry, INVTEXT("Q"), INVTEXT("T")), EAppReturnType::No);
}
