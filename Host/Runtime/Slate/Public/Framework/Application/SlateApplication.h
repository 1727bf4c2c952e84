// The Slate application: the open top-level windows and their orderly destruction. It exists between Create and
// Shutdown (the engine loop creates it when the editor renders); IsInitialized says whether it does. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "Widgets/SWindow.h"

class SLATE_API FSlateApplication
{
public:
	static void Create();
	// Destroys every window, then the application.
	static void Shutdown();
	static bool IsInitialized();
	// A fatal check when the application does not exist.
	static FSlateApplication& Get();

	// Opens the window (once) and keeps it until it is destroyed.
	TSharedRef<SWindow> AddWindow(TSharedRef<SWindow> InSlateWindow, const bool bShowImmediately = true);
	// Queues the window for destruction at the next Tick or DestroyWindowsImmediately.
	void RequestDestroyWindow(TSharedRef<SWindow> InWindowToDestroy);
	// Destroys the window now, whether queued or not.
	void DestroyWindowImmediately(TSharedRef<SWindow> WindowToDestroy);
	// Destroys every window queued for destruction.
	void DestroyWindowsImmediately();
	// The open windows in the order they were added (queued ones included until destroyed).
	const TArray<TSharedRef<SWindow>>& GetTopLevelWindows() const { return Windows; }
	// Closes every open menu. The host has no menus open outside a widget tree yet, so this only closes none.
	void DismissAllMenus() {}

	// One frame of the application: destroys the queued windows.
	void Tick(float DeltaTime = 0.0f);

private:
	FSlateApplication() = default;
	TArray<TSharedRef<SWindow>> Windows;
	TArray<TSharedRef<SWindow>> WindowDestroyQueue;
};
