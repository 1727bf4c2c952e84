// FMessageDialog: a modal message box with a set of buttons. The host has no desktop, so a dialog never waits for a
// user: every message is logged (LogCore, "Message dialog ...") and answered from a queue of scripted answers that
// tests and the host program fill; with the queue empty, or with a queued answer that is not one of the dialog's
// buttons, the dialog gives its default answer (the engine's unattended answer: Ok, No or Cancel). Game thread only.
#pragma once

#include "Internationalization/Text.h"

namespace EAppMsgType
{
enum Type
{
	Ok,
	YesNo,
	OkCancel,
	YesNoCancel,
	CancelRetryContinue,
	YesNoYesAllNoAll,
	YesNoYesAllNoAllCancel,
	YesNoYesAll,
};
} // namespace EAppMsgType

namespace EAppReturnType
{
enum Type
{
	No,
	Yes,
	YesAll,
	NoAll,
	Cancel,
	Ok,
	Retry,
	Continue,
};
} // namespace EAppReturnType

struct CORE_API FMessageDialog
{
	static EAppReturnType::Type Open(EAppMsgType::Type MessageType, const FText& Message);
	static EAppReturnType::Type Open(EAppMsgType::Type MessageType, const FText& Message, const FText& Title);
	// DefaultValue replaces the type's default answer when it is one of the dialog's buttons.
	static EAppReturnType::Type Open(EAppMsgType::Type MessageType, EAppReturnType::Type DefaultValue, const FText& Message,
									 const FText& Title);

	// Host: the answer of the next dialog; answers are taken in the order they were pushed.
	static void PushScriptedAnswer(EAppReturnType::Type Answer);
	static void ClearScriptedAnswers();
	static int32 GetScriptedAnswerCount();
};
