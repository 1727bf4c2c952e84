// Progress of a long operation on the game thread, in frames of work. Tasks nest: a task made while another is
// running covers the current frame of the outer one. A task may show a progress dialog (MakeDialog, or
// MakeDialogDelayed once the task has run for the threshold), and the dialog's Cancel button is the only source of
// ShouldCancel. The host has no window system of its own here, so the dialog is the state below and its Cancel
// button is pressed through FSlowTask::RequestCancel (tests, scripts, the editor UI).
#pragma once

#include "CoreTypes.h"
#include "Internationalization/Text.h"

class CORE_API FSlowTask
{
public:
	// InAmountOfWork: total work units [Limit: >= 0]; 0 makes EnterProgressFrame only change the message.
	explicit FSlowTask(float InAmountOfWork, const FText& InDefaultMessage = FText(), bool bInEnabled = true);
	~FSlowTask();

	FSlowTask(const FSlowTask&) = delete;
	FSlowTask& operator=(const FSlowTask&) = delete;

	// Puts the task on the stack of running tasks; FScopedSlowTask does this in its constructor.
	void Initialize();
	// Takes the task off the stack; closes its dialog. Idempotent.
	void Destroy();

	// Shows the progress dialog now (only the outermost dialog is shown; an inner task's call joins it).
	void MakeDialog(bool bShowCancelButton = false, bool bAllowInPIE = false);
	// Shows the dialog once the task has been running for Threshold seconds, checked on each frame and cancel poll.
	void MakeDialogDelayed(float Threshold, bool bShowCancelButton = false, bool bAllowInPIE = false);

	// Completes the previous frame and starts one of ExpectedWorkThisFrame units, with its own message when given.
	void EnterProgressFrame(float ExpectedWorkThisFrame = 1.0f, const FText& Text = FText());
	// This task's progress, 0 to 1 (the completed work, not counting the current frame).
	float GetPercentageComplete() const;
	// The message of the current frame, else the task's default message.
	FText GetCurrentMessage() const;
	// True once the user pressed Cancel on a dialog showing a Cancel button while this task runs.
	bool ShouldCancel() const;

	// Presses the Cancel button of the shown dialog. False (and nothing happens) when no dialog with a Cancel button
	// is shown. The request lasts until the outermost task ends.
	static bool RequestCancel();
	// True while a progress dialog is shown.
	static bool IsDialogShown();
	// The innermost running task; null when none runs.
	static const FSlowTask* GetCurrentTask();

	const FText DefaultMessage;
	FText FrameMessage;
	const float TotalAmountOfWork;
	float CompletedWork = 0.0f;
	float CurrentFrameScope = 0.0f;

private:
	void UpdateDelayedDialog() const;

	bool bEnabled;
	bool bInitialized = false;
	bool bCreatedDialog = false;
	mutable double StartTime = 0.0;
	mutable float OpenDialogThreshold = -1.0f; // [s] < 0: no delayed dialog pending
	bool bDelayedDialogShowsCancel = false;
};
