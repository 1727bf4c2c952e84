/*
 * Answers message dialogs without showing a window: the next queued scripted answer is used if it
 * fits the dialog, otherwise a default, and the outcome is logged. The shorter Open overloads fill
 * in a title or default and forward to the last one.
 */
#include "Misc/MessageDialog.h"

#include "CoreMinimal.h"
#include "Logging/LogMacros.h"

namespace
{
TArray<EAppReturnType::Type>& ScriptedAnswers()
{
	static TArray<EAppReturnType::Type> Answers;
	return Answers;
}

// The buttons of each dialog type; the first is the unattended answer.
TArray<EAppReturnType::Type> GetButtons(EAppMsgType::Type MessageType)
{
	using namespace EAppReturnType;
	switch (MessageType)
	{
		case EAppMsgType::Ok:
			return {Ok};
		case EAppMsgType::YesNo:
			return {No, Yes};
		case EAppMsgType::OkCancel:
			return {Cancel, Ok};
		case EAppMsgType::YesNoCancel:
			return {Cancel, Yes, No};
		case EAppMsgType::CancelRetryContinue:
			return {Cancel, Retry, Continue};
		case EAppMsgType::YesNoYesAllNoAll:
			return {No, Yes, YesAll, NoAll};
		case EAppMsgType::YesNoYesAllNoAllCancel:
			return {Cancel, Yes, No, YesAll, NoAll};
		case EAppMsgType::YesNoYesAll:
			return {No, Yes, YesAll};
	}
	// A type outside the cases still gets one button, so callers can index element 0.
	return {Cancel};
}

const TCHAR* GetAnswerName(EAppReturnType::Type Answer)
{
	static const TCHAR* const Names[] = {TEXT("No"),	 TEXT("Yes"), TEXT("YesAll"), TEXT("NoAll"),
										 TEXT("Cancel"), TEXT("Ok"),  TEXT("Retry"),  TEXT("Continue")};
	// Names is indexed by value and must follow the order of EAppReturnType. The unsigned cast
	// turns a negative value into a large one, which the bound check rejects.
	return uint32(Answer) < UE_ARRAY_COUNT(Names) ? Names[Answer] : TEXT("?");
}
} // namespace

EAppReturnType::Type FMessageDialog::Open(EAppMsgType::Type MessageType, const FText& Message)
{
	return Open(MessageType, Message, FText::FromString(TEXT("Message")));
}

EAppReturnType::Type FMessageDialog::Open(EAppMsgType::Type MessageType, const FText& Message, const FText& Title)
{
	return Open(MessageType, GetButtons(MessageType)[0], Message, Title);
}

EAppReturnType::Type FMessageDialog::Open(EAppMsgType::Type MessageType, EAppReturnType::Type DefaultValue, const FText& Message,
										  const FText& Title)
{
	const TArray<EAppReturnType::Type> Buttons = GetButtons(MessageType);
	// A default that is not a button is replaced: Yes passed for an Ok dialog gives Ok.
	EAppReturnType::Type Answer = Buttons.Contains(DefaultValue) ? DefaultValue : Buttons[0];
	const TCHAR* Source = TEXT("default");
	TArray<EAppReturnType::Type>& Queue = ScriptedAnswers();
	if (Queue.Num() > 0)
	{
		const EAppReturnType::Type Scripted = Queue[0];
		// Removed before it is checked, so each dialog uses up one queued answer even if it does
		// not fit.
		Queue.RemoveAt(0);
		if (Buttons.Contains(Scripted))
		{
			Answer = Scripted;
			Source = TEXT("scripted");
		}
		else
		{
			// With Retry queued, a YesNo dialog opened without a default answers No, and Retry is
			// gone.
			UE_LOG(LogCore, Warning, TEXT("Scripted answer %s is not a button of this dialog; it gives its default answer"),
				   GetAnswerName(Scripted));
		}
	}
	UE_LOG(LogCore, Display, TEXT("Message dialog \"%s\": %s -> %s (%s)"), *Title.ToString(), *Message.ToString(),
		   GetAnswerName(Answer), Source);
	return Answer;
}

void FMessageDialog::PushScriptedAnswer(EAppReturnType::Type Answer)
{
	ScriptedAnswers().Add(Answer);
}

void FMessageDialog::ClearScriptedAnswers()
{
	// Answers left in the queue would go to whichever dialogs open next.
	ScriptedAnswers().Reset();
}

int32 FMessageDialog::GetScriptedAnswerCount()
{
	return ScriptedAnswers().Num();
}
