/*
 * Tracks nested long-running tasks and the state of their shared dialog, which here is a set of
 * flags. A task is constructed, then initialized, may then ask for a dialog, and reports through
 * EnterProgressFrame until Destroy or its destructor ends it. The shared stack has no lock; a task
 * constructed off the game thread is disabled, so Initialize keeps it off the stack.
 */
#include "Misc/SlowTask.h"

#include "CoreGlobals.h"
#include "Containers/Array.h"
#include "HAL/PlatformTime.h"
#include "Math/UnrealMathUtility.h"

namespace
{
// The running tasks (innermost last) and the state of the one progress dialog they share.
struct FSlowTaskStack
{
	TArray<FSlowTask*> Tasks;
	bool bDialogShown = false;
	bool bDialogShowsCancel = false;
	bool bCancelRequested = false;
};

FSlowTaskStack& GetStack()
{
	static FSlowTaskStack Stack;
	return Stack;
}
} // namespace

FSlowTask::FSlowTask(float InAmountOfWork, const FText& InDefaultMessage, bool bInEnabled)
	: DefaultMessage(InDefaultMessage), TotalAmountOfWork(FMath::Max(InAmountOfWork, 0.0f)),
	  bEnabled(bInEnabled && IsInGameThread())
{
}

FSlowTask::~FSlowTask()
{
	Destroy();
}

void FSlowTask::Initialize()
{
	if (bEnabled && !bInitialized)
	{
		bInitialized = true;
		StartTime = FPlatformTime::Seconds();
		GetStack().Tasks.Add(this);
	}
}

void FSlowTask::Destroy()
{
	if (!bInitialized)
	{
		return;
	}
	bInitialized = false;
	FSlowTaskStack& Stack = GetStack();
	// Removes this task wherever it stands, so tasks may end out of order.
	Stack.Tasks.RemoveSingle(this);
	// Only the task that opened the dialog closes it; an inner task ending leaves an outer one's
	// dialog up.
	if (bCreatedDialog)
	{
		Stack.bDialogShown = false;
		Stack.bDialogShowsCancel = false;
	}
	// A cancel request outlives the inner tasks, so the outer ones see it as well. It is dropped
	// once the last task ends.
	if (Stack.Tasks.Num() == 0)
	{
		Stack.bDialogShown = false;
		Stack.bDialogShowsCancel = false;
		Stack.bCancelRequested = false;
	}
}

void FSlowTask::MakeDialog(bool bShowCancelButton, bool)
{
	FSlowTaskStack& Stack = GetStack();
	if (!bInitialized || Stack.bDialogShown)
	{
		return;
	}
	Stack.bDialogShown = true;
	Stack.bDialogShowsCancel = bShowCancelButton;
	bCreatedDialog = true;
	// A negative threshold switches the delayed opening off, so this task does not open a second
	// dialog later.
	OpenDialogThreshold = -1.0f;
}

void FSlowTask::MakeDialogDelayed(float Threshold, bool bShowCancelButton, bool bAllowInPIE)
{
	if (!bInitialized)
	{
		return;
	}
	OpenDialogThreshold = FMath::Max(Threshold, 0.0f);
	bDelayedDialogShowsCancel = bShowCancelButton;
	if (Threshold <= 0.0f)
	{
		MakeDialog(bShowCancelButton, bAllowInPIE);
	}
}

// No timer runs: the dialog opens only when EnterProgressFrame or ShouldCancel is called after the
// threshold has passed. The cast is there because ShouldCancel is const.
void FSlowTask::UpdateDelayedDialog() const
{
	if (OpenDialogThreshold >= 0.0f && FPlatformTime::Seconds() - StartTime >= OpenDialogThreshold)
	{
		const_cast<FSlowTask*>(this)->MakeDialog(bDelayedDialogShowsCancel);
	}
}

void FSlowTask::EnterProgressFrame(float ExpectedWorkThisFrame, const FText& Text)
{
	FrameMessage = Text;
	// A frame's work counts only once the next frame begins. With a total of 10 and frames of 4
	// and 3, the first call leaves 0 done and the second 4. A third frame asking for 5 finds 7
	// done and is cut to 3, so progress never passes the total.
	CompletedWork = FMath::Min(CompletedWork + CurrentFrameScope, TotalAmountOfWork);
	CurrentFrameScope = FMath::Min(FMath::Max(ExpectedWorkThisFrame, 0.0f), TotalAmountOfWork - CompletedWork);
	UpdateDelayedDialog();
}

float FSlowTask::GetPercentageComplete() const
{
	// The result is a fraction from 0 to 1; a task without any work stays at 0.
	return TotalAmountOfWork > 0.0f ? CompletedWork / TotalAmountOfWork : 0.0f;
}

FText FSlowTask::GetCurrentMessage() const
{
	return FrameMessage.IsEmpty() ? DefaultMessage : FrameMessage;
}

bool FSlowTask::ShouldCancel() const
{
	if (!bInitialized)
	{
		return false;
	}
	UpdateDelayedDialog();
	return GetStack().bCancelRequested;
}

bool FSlowTask::RequestCancel()
{
	FSlowTaskStack& Stack = GetStack();
	// A request is accepted only while a dialog with a cancel button is up.
	if (!Stack.bDialogShown || !Stack.bDialogShowsCancel)
	{
		return false;
	}
	Stack.bCancelRequested = true;
	return true;
}

bool FSlowTask::IsDialogShown()
{
	return GetStack().bDialogShown;
}

const FSlowTask* FSlowTask::GetCurrentTask()
{
	const FSlowTaskStack& Stack = GetStack();
	return Stack.Tasks.Num() > 0 ? Stack.Tasks.Last() : nullptr;
}
