// The Slate application: the open top-level windows, their ticking and painting, and the routing of input. It
// exists between Create and Shutdown (the engine loop creates it when the editor renders); IsInitialized says
// whether it does. Game thread only.
//
// Input arrives as events at screen positions (there are no native windows: the platform window arguments are
// ignored). Pointer events go to the widgets under the pointer in the topmost window there, from the deepest
// widget up until one handles them, or to the widget that captured the mouse. Key and character events go to the
// widget with keyboard focus and bubble up to its window. Disabled widgets and their descendants get no input.
// While a modal window is open, windows under it get no input.
#pragma once

#include "Application/SlateApplicationBase.h"
#include "CoreMinimal.h"
#include "Framework/Application/IMenu.h"
#include "GenericPlatform/GenericWindow.h"
#include "Layout/WidgetPath.h"
#include "Rendering/SlateRenderer.h"
#include "Widgets/SWindow.h"

class SLATE_API FSlateApplication : public FSlateApplicationBase
{
public:
	static void Create();
	// Destroys every window, then the application.
	static void Shutdown();
	static bool IsInitialized();
	// A fatal check when the application does not exist.
	static FSlateApplication& Get();

	// ---- Renderer ----
	void InitializeRenderer(TSharedRef<FSlateRenderer> InRenderer) { Renderer = InRenderer; }
	// Null when no renderer was given (nothing is drawn).
	FSlateRenderer* GetRenderer() const { return Renderer.Get(); }
	float GetApplicationScale() const { return Scale; }
	void SetApplicationScale(float InScale) { Scale = FMath::Max(0.1f, InScale); }

	// ---- Windows ----
	// Opens the window (once) and keeps it until it is destroyed. It becomes the active window.
	TSharedRef<SWindow> AddWindow(TSharedRef<SWindow> InSlateWindow, const bool bShowImmediately = true);
	// Opens a modal window above the others: windows under it get no input until it is destroyed. The host has no
	// platform message loop to block in, so the call returns at once and the window stays open.
	void AddModalWindow(TSharedRef<SWindow> InSlateWindow, const TSharedPtr<const SWidget> InParentWidget, bool bSlowTaskWindow = false);
	// Queues the window for destruction at the next Tick or DestroyWindowsImmediately.
	void RequestDestroyWindow(TSharedRef<SWindow> InWindowToDestroy);
	// Destroys the window now, whether queued or not.
	void DestroyWindowImmediately(TSharedRef<SWindow> WindowToDestroy);
	// Destroys every window queued for destruction.
	void DestroyWindowsImmediately();
	// The open windows in the order they were added (queued ones included until destroyed); menus and tool tips
	// are not among them.
	const TArray<TSharedRef<SWindow>>& GetTopLevelWindows() const { return Windows; }
	// The window last added or clicked; null when none is open.
	TSharedPtr<SWindow> GetActiveTopLevelWindow() const;
	TSharedPtr<SWindow> GetActiveModalWindow() const;
	// The window the widget is in; null when it is in none.
	TSharedPtr<SWindow> FindWidgetWindow(TSharedRef<const SWidget> InWidget) const;
	// The parent a desktop dialog should open over: the widget's window, else the active window. The host has no
	// native windows, so the handle is that SWindow's address (only compared, never dereferenced by a dialog);
	// null when no window is open.
	const void* FindBestParentWindowHandleForDialogs(const TSharedPtr<SWidget>& InWidget) const;
	// The path from its window to the widget, arranged as the last tick laid it out; false when it is in no window
	// or not visible.
	bool FindPathToWidget(TSharedRef<const SWidget> InWidget, FWidgetPath& OutWidgetPath,
						  EVisibility VisibilityFilter = EVisibility::Visible) const;

	// ---- Frames ----
	// One frame: destroys the queued windows, advances the time, lays out and ticks every window, times tool tips.
	void Tick(float DeltaTime = 0.0f);
	virtual double GetCurrentTime() const override { return CurrentTime; }
	// Lays out the window and paints it into draw elements (screen pixels).
	// Paints the window and, over it, the tooltip shown for a widget of that window.
	void PaintWindow(const TSharedRef<SWindow>& Window, FSlateWindowElementList& OutElements) const;
	// The window's pixels through the renderer; false without a renderer.
	bool DrawWindow(const TSharedRef<SWindow>& Window, TArray<FColor>& OutPixels, FIntPoint& OutSize) const;
	// The pixels of the widget's rectangle in its window (the whole window for a window), 8-bit BGRA, row by row;
	// false without a renderer, when the widget is in no window or its rectangle is empty.
	bool TakeScreenshot(const TSharedRef<SWidget>& Widget, TArray<FColor>& OutColorData, FIntVector& OutSize);

	// ---- Input ----
	bool ProcessMouseButtonDownEvent(const TSharedPtr<FGenericWindow>& PlatformWindow, const FPointerEvent& InMouseEvent);
	bool ProcessMouseButtonUpEvent(const FPointerEvent& InMouseEvent);
	bool ProcessMouseButtonDoubleClickEvent(const TSharedPtr<FGenericWindow>& PlatformWindow, const FPointerEvent& InMouseEvent);
	bool ProcessMouseMoveEvent(const FPointerEvent& InMouseEvent);
	bool ProcessMouseWheelOrGestureEvent(const FPointerEvent& InWheelEvent, const FPointerEvent* InGestureEvent);
	bool ProcessKeyDownEvent(const FKeyEvent& InKeyEvent);
	bool ProcessKeyUpEvent(const FKeyEvent& InKeyEvent);
	bool ProcessKeyCharEvent(const FCharacterEvent& InCharacterEvent);

	// The widgets under a screen position, from the topmost window down to the deepest hit widget.
	FWidgetPath LocateWindowUnderMouse(const FVector2D& ScreenspaceMouseCoordinate) const;

	// ---- Focus, capture, modifiers ----
	bool SetKeyboardFocus(const TSharedPtr<SWidget>& OptionalWidgetToFocus, EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly);
	bool SetUserFocus(uint32 InUserIndex, const TSharedPtr<SWidget>& WidgetToFocus, EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly);
	void ClearKeyboardFocus(EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly);
	TSharedPtr<SWidget> GetKeyboardFocusedWidget() const { return FocusedWidget.Pin(); }
	bool HasAnyMouseCaptor() const { return MouseCaptor.IsValid(); }
	TSharedPtr<SWidget> GetMouseCaptor() const { return MouseCaptor.Pin(); }
	void ReleaseAllPointerCapture();
	FModifierKeysState GetModifierKeys() const;
	FVector2D GetCursorPos() const { return CursorPosition; }
	// Pixels the pointer must travel with a button held before a drag starts.
	float GetDragTriggerDistance() const { return 5.0f; }

	// ---- Drag and drop ----
	bool IsDragDropping() const { return DragDropContent.IsValid(); }
	TSharedPtr<FDragDropOperation> GetDragDroppingContent() const { return DragDropContent; }
	void CancelDragDrop();

	// ---- Menus and tool tips ----
	// Opens the content as a menu window at the screen location; a click outside every menu closes all menus (and
	// goes on to the widget under it, unless that is the widget that opened a menu).
	TSharedPtr<IMenu> PushMenu(const TSharedRef<SWidget>& InParentWidget, const FWidgetPath& InOwnerPath,
							   const TSharedRef<SWidget>& InContent, const FVector2D& SummonLocation,
							   const FPopupTransitionEffect& TransitionEffect, const bool bFocusImmediately = true);
	// Closes every open menu.
	void DismissAllMenus();
	bool AnyMenusVisible() const { return Menus.Num() > 0; }
	const TArray<TSharedRef<SWindow>>& GetMenuWindows() const { return MenuWindows; }
	// The tool tip shown for the widget under the pointer once it rested there for the tool tip delay.
	TSharedPtr<IToolTip> GetActiveToolTip() const { return ActiveToolTip; }
	float GetToolTipDelay() const { return 0.15f; }
	virtual TSharedRef<IToolTip> MakeToolTip(const TAttribute<FText>& ToolTipText) override;
	virtual bool HasFocusedDescendants(const TSharedRef<const SWidget>& Widget) const override;

	// Asks for the window to be laid out and painted again; the host paints on request only.
	void InvalidateAllWidgets(bool) {}

private:
	FSlateApplication();
	virtual ~FSlateApplication() override;

	class FMenu;

	// Windows that take pointer input, topmost first (menus, then the modal window or every window).
	TArray<TSharedRef<SWindow>> GetWindowsForInput() const;
	void ProcessReply(const FReply& Reply, const FWidgetPath& Path, const FPointerEvent* MouseEvent);
	void UpdateHover(const FWidgetPath& NewPath, const FPointerEvent& MouseEvent);
	void UpdateDragHover(const FWidgetPath& NewPath, const FDragDropEvent& DragEvent);
	void UpdateToolTip(const FWidgetPath& NewPath);
	void PaintToolTip(const TSharedRef<SWindow>& Window, const FGeometry& WindowGeometry, int32 LayerId,
					  FSlateWindowElementList& OutElements) const;
	FWidgetPath GetFocusPath() const;
	void LayoutWindow(const TSharedRef<SWindow>& Window) const;
	// Also reached through SWindow::BringToFront.
	void ActivateWindow(const TSharedRef<SWindow>& Window);
	friend class SWindow;

	TSharedPtr<FSlateRenderer> Renderer;
	TArray<TSharedRef<SWindow>> Windows;
	TArray<TSharedRef<SWindow>> WindowDestroyQueue;
	TArray<TSharedRef<SWindow>> MenuWindows;
	TArray<TSharedRef<IMenu>> Menus;
	TWeakPtr<SWindow> ActiveWindow;
	TArray<TWeakPtr<SWidget>> HoveredWidgets;
	TArray<TWeakPtr<SWidget>> DragHoveredWidgets;
	TWeakPtr<SWidget> FocusedWidget;
	TWeakPtr<SWidget> MouseCaptor;
	TWeakPtr<SWidget> DragDetectWidget;
	FKey DragDetectButton;
	FVector2D DragDetectStart = FVector2D(0.0, 0.0);
	TSharedPtr<FDragDropOperation> DragDropContent;
	TWeakPtr<SWidget> ToolTipOwner;
	TSharedPtr<IToolTip> ActiveToolTip;
	double ToolTipHoverStart = 0.0;
	FVector2D CursorPosition = FVector2D(0.0, 0.0);
	TSet<FKey> PressedModifiers;
	double CurrentTime = 0.0;
	float Scale = 1.0f;
};
