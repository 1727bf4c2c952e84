// What a widget's input handler answers: whether it handled the event, and what the application should do next
// (capture or release the mouse, move keyboard focus, watch for a drag, start a drag and drop).
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Types/SlateEnums.h"

class SWidget;
class FDragDropOperation;

class FReply
{
public:
	static FReply Handled() { return FReply(true); }
	static FReply Unhandled() { return FReply(false); }

	bool IsEventHandled() const { return bIsHandled; }

	// Routes every further mouse event to the widget until released.
	FReply& CaptureMouse(TSharedRef<SWidget> InMouseCaptor)
	{
		MouseCaptor = InMouseCaptor;
		return *this;
	}
	FReply& ReleaseMouseCapture()
	{
		MouseCaptor.Reset();
		bReleaseMouseCapture = true;
		return *this;
	}
	FReply& SetUserFocus(TSharedRef<SWidget> GiveMeFocus, EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly)
	{
		FocusRecipient = GiveMeFocus;
		FocusChangeReason = ReasonFocusIsChanging;
		bReleaseUserFocus = false;
		return *this;
	}
	FReply& ClearUserFocus(EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly)
	{
		FocusRecipient.Reset();
		FocusChangeReason = ReasonFocusIsChanging;
		bReleaseUserFocus = true;
		return *this;
	}
	// Asks the application to call the widget's OnDragDetected once the pointer moves far enough with the button down.
	FReply& DetectDrag(const TSharedRef<SWidget>& DetectDragInMe, FKey MouseButton)
	{
		DetectDragForWidget = DetectDragInMe;
		DetectDragForMouseButton = MouseButton;
		return *this;
	}
	FReply& BeginDragDrop(TSharedRef<FDragDropOperation> InDragDropContent)
	{
		DragDropContent = InDragDropContent;
		return *this;
	}
	FReply& EndDragDrop()
	{
		bEndDragDrop = true;
		return *this;
	}

	const TSharedPtr<SWidget>& GetMouseCaptor() const { return MouseCaptor; }
	bool ShouldReleaseMouse() const { return bReleaseMouseCapture; }
	const TSharedPtr<SWidget>& GetUserFocusRecepient() const { return FocusRecipient; }
	bool ShouldReleaseUserFocus() const { return bReleaseUserFocus; }
	EFocusCause GetFocusCause() const { return FocusChangeReason; }
	const TSharedPtr<SWidget>& GetDetectDragRequest() const { return DetectDragForWidget; }
	FKey GetDetectDragRequestButton() const { return DetectDragForMouseButton; }
	const TSharedPtr<FDragDropOperation>& GetDragDropContent() const { return DragDropContent; }
	bool ShouldEndDragDrop() const { return bEndDragDrop; }

private:
	explicit FReply(bool bInIsHandled) : bIsHandled(bInIsHandled) {}

	TSharedPtr<SWidget> MouseCaptor;
	TSharedPtr<SWidget> FocusRecipient;
	TSharedPtr<SWidget> DetectDragForWidget;
	TSharedPtr<FDragDropOperation> DragDropContent;
	FKey DetectDragForMouseButton;
	EFocusCause FocusChangeReason = EFocusCause::SetDirectly;
	bool bIsHandled = false;
	bool bReleaseMouseCapture = false;
	bool bReleaseUserFocus = false;
	bool bEndDragDrop = false;
};
