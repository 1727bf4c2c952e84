// A top-level window of the Slate application. Windows are owned by the application while they are open (added with
// FSlateApplication::AddWindow) and destroyed by it; everybody else keeps weak pointers or the shared reference.
#pragma once

#include "CoreMinimal.h"

class SWindow;
DECLARE_DELEGATE_OneParam(FOnWindowClosed, const TSharedRef<SWindow>&);

class SLATE_API SWindow : public TSharedFromThis<SWindow>
{
public:
	SWindow() = default;
	explicit SWindow(const FText& InTitle) : Title(InTitle) {}

	const FText& GetTitle() const { return Title; }
	void SetTitle(const FText& InTitle) { Title = InTitle; }

	// Called once when the application destroys the window.
	void SetOnWindowClosed(const FOnWindowClosed& InDelegate) { OnWindowClosed = InDelegate; }
	// Queues the window for destruction; the application destroys it on its next tick or DestroyWindowsImmediately.
	void RequestDestroyWindow();
	// True once the application has destroyed the window.
	bool IsDestroyed() const { return bDestroyed; }

private:
	friend class FSlateApplication;
	void NotifyDestroyed();

	FText Title;
	FOnWindowClosed OnWindowClosed;
	bool bDestroyed = false;
};
