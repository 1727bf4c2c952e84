/*
 * Runs the widget application: keeps the open windows and menus, lays them out, paints them to
 * element lists or pixels, and turns pointer and key events into widget calls. Pointer events find
 * the widget path under the cursor or that of the mouse captor, and key events take the focus
 * path. Bubble then asks the path's widgets from the deepest up, and ProcessReply applies the
 * capture, focus and drag requests of the answer. The focused, capturing and hovered widgets are
 * held weakly, so one that has died simply drops out. Create must come before Get.
 */
#include "Framework/Application/SlateApplication.h"

#include "Widgets/SToolTip.h"

namespace
{
// Returned by reference, so Create and Shutdown can replace the pointer itself.
FSlateApplication*& GetInstance()
{
	static FSlateApplication* Instance = nullptr;
	return Instance;
}

// Appends the widgets under Point below Node (Node first, the deepest widget last); false when nothing there is hit.
bool HitTest(const FArrangedWidget& Node, const FVector2D& Point, TArray<FArrangedWidget>& OutPath)
{
	// The test ends the descent, so the part of a child that reaches outside its parent cannot be
	// hit.
	if (!Node.Geometry.IsUnderLocation(Point))
	{
		return false;
	}
	const EVisibility Visibility = Node.Widget->GetVisibility();
	OutPath.Add(Node);
	if (Visibility.AreChildrenHitTestVisible())
	{
		FArrangedChildren Children(EVisibility::Visible);
		Node.Widget->ArrangeChildren(Node.Geometry, Children);
		// Last to first, so where siblings overlap the later one takes the hit and the earlier
		// ones are not asked.
		for (int32 Index = Children.Num() - 1; Index >= 0; --Index)
		{
			if (HitTest(Children[Index], Point, OutPath))
			{
				return true;
			}
		}
	}
	// Reached when no child took the hit. A widget that can be hit itself ends the path here; one
	// that cannot is popped again, and the caller goes on to the sibling before it.
	if (Visibility.IsHitTestVisible())
	{
		return true;
	}
	OutPath.Pop();
	return false;
}

// Searches depth first for Target by identity. Unlike HitTest it looks at no point, so it finds
// widgets away from the cursor too; Filter decides which children are arranged and visited. On
// failure OutPath is as it was before the call.
bool FindPath(const FArrangedWidget& Node, const SWidget* Target, EVisibility Filter, TArray<FArrangedWidget>& OutPath)
{
	OutPath.Add(Node);
	if (&Node.Widget.Get() == Target)
	{
		return true;
	}
	FArrangedChildren Children(Filter);
	Node.Widget->ArrangeChildren(Node.Geometry, Children);
	for (const FArrangedWidget& Child : Children)
	{
		if (FindPath(Child, Target, Filter, OutPath))
		{
			return true;
		}
	}
	OutPath.Pop();
	return false;
}

// For each widget of the path, whether it and all above it are enabled.
TArray<bool> GetEnabledStates(const FWidgetPath& Path)
{
	TArray<bool> Enabled;
	bool bEnabled = true;
	for (const FArrangedWidget& Arranged : Path.Widgets)
	{
		// A disabled widget disables all below it: own states of true, false, true give true,
		// false, false.
		bEnabled = bEnabled && Arranged.Widget->IsEnabled();
		Enabled.Add(bEnabled);
	}
	return Enabled;
}

// Calls Handler from the deepest enabled widget of the path up to the window until one handles the event.
template <typename HandlerType> FReply Bubble(const FWidgetPath& Path, int32& OutHandlerIndex, HandlerType&& Handler)
{
	const TArray<bool> Enabled = GetEnabledStates(Path);
	for (int32 Index = Path.Widgets.Num() - 1; Index >= 0; --Index)
	{
		// Disabled widgets are passed over rather than ending the walk, so an enabled parent can
		// still take the event.
		if (!Enabled[Index])
		{
			continue;
		}
		const FReply Reply = Handler(Path.Widgets[Index]);
		if (Reply.IsEventHandled())
		{
			OutHandlerIndex = Index;
			return Reply;
		}
	}
	OutHandlerIndex = INDEX_NONE;
	return FReply::Unhandled();
}

bool PathHas(const TArray<FArrangedWidget>& Path, const TSharedPtr<SWidget>& Widget)
{
	for (const FArrangedWidget& Arranged : Path)
	{
		if (Arranged.Widget == Widget)
		{
			return true;
		}
	}
	return false;
}
} // namespace

// One open menu: its content, the window that shows it, and a weak link to the widget it was
// opened from, so that an open menu does not keep that widget alive. The application's Menus and
// MenuWindows lists both refer to it until Dismiss takes it out of them.
class FSlateApplication::FMenu : public IMenu, public TSharedFromThis<FSlateApplication::FMenu>
{
public:
	FMenu(const TSharedRef<SWidget>& InParent, const TSharedRef<SWidget>& InContent, const TSharedRef<SWindow>& InWindow)
		: Parent(InParent), Content(InContent), Window(InWindow)
	{
	}
	TSharedPtr<SWidget> GetParentWidget() const { return Parent.Pin(); }
	virtual TSharedPtr<SWidget> GetContent() const override { return Content; }
	virtual TSharedPtr<SWindow> GetOwnedWindow() const override { return Window; }
	virtual FOnMenuDismissed& GetOnMenuDismissed() override { return OnMenuDismissed; }
	virtual void Dismiss() override
	{
		if (bDismissed)
		{
			return;
		}
		// Set first, so a listener that calls Dismiss again returns at once and the broadcast goes
		// out only once.
		bDismissed = true;
		// Keeps the menu alive while the application lets go of it and the listeners hear of it.
		const TSharedRef<FMenu> Self = AsShared();
		// A holder of the menu may dismiss it after Shutdown; then there are no lists to clean and
		// only the listeners are told.
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication& App = FSlateApplication::Get();
			App.MenuWindows.Remove(Window);
			// Backwards, so RemoveAt does not shift the entries still to be visited.
			for (int32 Index = App.Menus.Num() - 1; Index >= 0; --Index)
			{
				if (&App.Menus[Index].Get() == this)
				{
					App.Menus.RemoveAt(Index);
				}
			}
		}
		OnMenuDismissed.Broadcast(Self);
	}

private:
	FOnMenuDismissed OnMenuDismissed;
	bool bDismissed = false;
	TWeakPtr<SWidget> Parent;
	TSharedRef<SWidget> Content;
	TSharedRef<SWindow> Window;
};

FSlateApplication::FSlateApplication()
{
	CurrentBaseApplication = this;
}

FSlateApplication::~FSlateApplication()
{
	CurrentBaseApplication = nullptr;
}

void FSlateApplication::Create()
{
	if (GetInstance() == nullptr)
	{
		GetInstance() = new FSlateApplication();
	}
}

void FSlateApplication::Shutdown()
{
	if (FSlateApplication* App = GetInstance())
	{
		// Menus and windows are closed while GetInstance still returns the application, so the
		// callbacks that fire on closing can use Get. Only then is it deleted.
		App->DismissAllMenus();
		// A copy, because DestroyWindowImmediately removes from Windows while the loop runs.
		const TArray<TSharedRef<SWindow>> Remaining = App->Windows;
		for (const TSharedRef<SWindow>& Window : Remaining)
		{
			App->DestroyWindowImmediately(Window);
		}
		delete App;
		GetInstance() = nullptr;
	}
}

bool FSlateApplication::IsInitialized()
{
	return GetInstance() != nullptr;
}

FSlateApplication& FSlateApplication::Get()
{
	checkf(GetInstance(), "FSlateApplication used before FSlateApplication::Create");
	return *GetInstance();
}

// ---- Windows ----

TSharedRef<SWindow> FSlateApplication::AddWindow(TSharedRef<SWindow> InSlateWindow, const bool)
{
	check(!InSlateWindow->IsDestroyed());
	// Adding an open window again keeps its place in the order and only activates it.
	Windows.AddUnique(InSlateWindow);
	ActivateWindow(InSlateWindow);
	return InSlateWindow;
}

void FSlateApplication::AddModalWindow(TSharedRef<SWindow> InSlateWindow, const TSharedPtr<const SWidget>, bool)
{
	// Set before the window joins the list. GetWindowsForInput then leaves out the other ordinary
	// windows for as long as this one is open. The call returns at once and does not wait for the
	// window to close.
	InSlateWindow->bIsModalWindow = true;
	AddWindow(InSlateWindow);
}

void FSlateApplication::RequestDestroyWindow(TSharedRef<SWindow> InWindowToDestroy)
{
	// Windows outside this list, such as menu windows, are ignored. Queuing lets a widget ask for
	// its own window to close from inside an event handler; the next DestroyWindowsImmediately,
	// which Tick calls, carries it out.
	if (Windows.Contains(InWindowToDestroy))
	{
		WindowDestroyQueue.AddUnique(InWindowToDestroy);
	}
}

void FSlateApplication::DestroyWindowImmediately(TSharedRef<SWindow> WindowToDestroy)
{
	// Taken off the queue before the check below, so the loop in DestroyWindowsImmediately ends
	// even when a queued window has already been closed.
	WindowDestroyQueue.Remove(WindowToDestroy);
	if (Windows.Remove(WindowToDestroy) > 0)
	{
		// By now the window is out of Windows, so the focus handlers and the closed callback see
		// it as no longer open.
		const TSharedPtr<SWidget> Focused = FocusedWidget.Pin();
		if (Focused.IsValid() && WindowToDestroy->IsAncestorOf(*Focused))
		{
			ClearKeyboardFocus(EFocusCause::WindowActivate);
		}
		WindowToDestroy->NotifyDestroyed();
	}
}

void FSlateApplication::DestroyWindowsImmediately()
{
	// A closed callback may queue further windows; they go in the same call.
	while (WindowDestroyQueue.Num() > 0)
	{
		DestroyWindowImmediately(WindowDestroyQueue[0]);
	}
}

// A window that was active but has left the list does not count, even if something still holds it.
// The last window in the list then stands in, and with no windows the result is null.
TSharedPtr<SWindow> FSlateApplication::GetActiveTopLevelWindow() const
{
	const TSharedPtr<SWindow> Active = ActiveWindow.Pin();
	if (Active.IsValid() && Windows.Contains(Active.ToSharedRef()))
	{
		return Active;
	}
	return Windows.Num() > 0 ? TSharedPtr<SWindow>(Windows.Last()) : nullptr;
}

TSharedPtr<SWindow> FSlateApplication::GetActiveModalWindow() const
{
	// From the back, so a modal window opened over another modal window is the one that counts.
	for (int32 Index = Windows.Num() - 1; Index >= 0; --Index)
	{
		if (Windows[Index]->IsModalWindow())
		{
			return Windows[Index];
		}
	}
	return nullptr;
}

void FSlateApplication::ActivateWindow(const TSharedRef<SWindow>& Window)
{
	// Menu windows do not become active, so the window a menu was opened from stays the active one
	// for key events and dialogs.
	if (Window->GetType() == EWindowType::Normal)
	{
		ActiveWindow = Window;
	}
}

// The handle is the address of the SWindow, not one from the operating system. It passes no
// ownership, and it is null when no window is open.
const void* FSlateApplication::FindBestParentWindowHandleForDialogs(const TSharedPtr<SWidget>& InWidget) const
{
	TSharedPtr<SWindow> Window = InWidget.IsValid() ? FindWidgetWindow(InWidget.ToSharedRef()) : nullptr;
	if (!Window.IsValid())
	{
		Window = GetActiveTopLevelWindow();
	}
	return Window.Get();
}

// Looks through the ordinary windows before the menu windows. Null means the widget is in no open
// window, which DismissAllMenus uses to recognise focus left in a closed menu.
TSharedPtr<SWindow> FSlateApplication::FindWidgetWindow(TSharedRef<const SWidget> InWidget) const
{
	for (const TArray<TSharedRef<SWindow>>* List : {&Windows, &MenuWindows})
	{
		for (const TSharedRef<SWindow>& Window : *List)
		{
			if (Window->IsAncestorOf(*InWidget))
			{
				return Window;
			}
		}
	}
	return nullptr;
}

bool FSlateApplication::FindPathToWidget(TSharedRef<const SWidget> InWidget, FWidgetPath& OutWidgetPath,
										 EVisibility VisibilityFilter) const
{
	// Emptied first, so after a failure the caller holds an invalid path and not the result of an
	// earlier search.
	OutWidgetPath = FWidgetPath();
	const TSharedPtr<SWindow> Window = FindWidgetWindow(InWidget);
	if (!Window.IsValid())
	{
		return false;
	}
	// Laid out first, so the geometries gathered along the path match the current content and
	// scale.
	LayoutWindow(Window.ToSharedRef());
	TArray<FArrangedWidget> Path;
	if (!FindPath(FArrangedWidget(Window.ToSharedRef(), Window->GetWindowGeometryInScreen()), &InWidget.Get(), VisibilityFilter, Path))
	{
		return false;
	}
	OutWidgetPath.Widgets.GetInternalArray() = MoveTemp(Path);
	OutWidgetPath.TopLevelWindow = Window;
	return true;
}

// ---- Frames ----

void FSlateApplication::LayoutWindow(const TSharedRef<SWindow>& Window) const
{
	// The prepass has to come first, since the desired size read below is computed by it. For an
	// autosized window at scale 1.5, a desired size of 200 by 100 gives 300 by 150 pixels.
	Window->SlatePrepass(Scale);
	if (Window->GetSizingRule() == ESizingRule::Autosized)
	{
		Window->Resize(Window->GetContent()->GetDesiredSize() * double(Scale));
	}
}

void FSlateApplication::Tick(float DeltaTime)
{
	// Before the layout, so windows queued since the last tick are not laid out or ticked again.
	DestroyWindowsImmediately();
	// A negative delta counts as 0, so a tick cannot turn back the clock that the tool tip delay
	// is measured on.
	CurrentTime += FMath::Max(0.0f, DeltaTime);
	for (const TArray<TSharedRef<SWindow>>* List : {&Windows, &MenuWindows})
	{
		// A copy, since a widget's tick may open or close windows and menus while the loop runs.
		const TArray<TSharedRef<SWindow>> Copy = *List;
		for (const TSharedRef<SWindow>& Window : Copy)
		{
			LayoutWindow(Window);
			Window->TickWidgetsRecursively(Window->GetWindowGeometryInScreen(), CurrentTime, DeltaTime);
		}
	}
	const TSharedPtr<SWidget> Owner = ToolTipOwner.Pin();
	// With a delay of 0.5 and a hover that began at 10.0, the tip shows at the first tick at or
	// after 10.5. It is asked for again here, because its text may have become empty since
	// UpdateToolTip chose the owner.
	if (!ActiveToolTip.IsValid() && Owner.IsValid() && CurrentTime - ToolTipHoverStart >= GetToolTipDelay())
	{
		const TSharedPtr<IToolTip> ToolTip = Owner->GetToolTip();
		if (ToolTip.IsValid() && !ToolTip->IsEmpty())
		{
			ActiveToolTip = ToolTip;
		}
	}
}

void FSlateApplication::PaintWindow(const TSharedRef<SWindow>& Window, FSlateWindowElementList& OutElements) const
{
	// Before the geometry is taken, because the layout may resize an autosized window.
	LayoutWindow(Window);
	const FGeometry Geometry = Window->GetWindowGeometryInScreen();
	OutElements = FSlateWindowElementList(Window->GetClientSizeInScreen(), Window->GetPositionInScreen());
	const int32 MaxLayer = Window->Paint(FPaintArgs(nullptr, CurrentTime, 0.0f), Geometry, Window->GetRectInScreen(),
										 OutElements, 0, FWidgetStyle(), true);
	// MaxLayer is the highest layer the widgets used, so one more puts the tip over all of them.
	PaintToolTip(Window, Geometry, MaxLayer + 1, OutElements);
}

void FSlateApplication::PaintToolTip(const TSharedRef<SWindow>& Window, const FGeometry& WindowGeometry, int32 LayerId,
									 FSlateWindowElementList& OutElements) const
{
	const TSharedPtr<SWidget> Owner = ToolTipOwner.Pin();
	FWidgetPath Path;
	// Runs for each window painted, so the tip is drawn only in the one that holds its owner. An
	// owner that has died or left the open windows draws nothing.
	if (!ActiveToolTip.IsValid() || !Owner.IsValid() || !FindPathToWidget(Owner.ToSharedRef(), Path) ||
		Path.GetWindow() != Window)
	{
		return;
	}
	// Below and right of the pointer, as the engine places it, moved back inside the window where it would leave it.
	const TSharedRef<SWidget> ToolTipWidget = ActiveToolTip->AsWidget();
	ToolTipWidget->SlatePrepass(Scale);
	const FVector2D Size = ToolTipWidget->GetDesiredSize();
	const FVector2D WindowSize = WindowGeometry.GetLocalSize();
	const FVector2D Pointer = WindowGeometry.AbsoluteToLocal(CursorPosition);
	const FVector2D Offset(12.0, 16.0);
	FVector2D Position = Pointer + Offset;
	// All values are window-local units: in a window 400 wide, a pointer at 380 puts a tip 100
	// wide at 392, which would end at 492, so it moves back to 300. A tip wider than the window
	// starts at 0.
	if (Position.X + Size.X > WindowSize.X)
	{
		Position.X = FMath::Max(0.0, WindowSize.X - Size.X);
	}
	// Flipped above the pointer instead of slid up, since sliding could put the tip under it. With
	// a window 300 high, a tip 40 high and the pointer at 290, 306 + 40 is too far, so Y becomes
	// 290 - 40 - 4 = 246.
	if (Position.Y + Size.Y > WindowSize.Y)
	{
		Position.Y = FMath::Max(0.0, Pointer.Y - Size.Y - 4.0);
	}
	const FGeometry ToolTipGeometry = WindowGeometry.MakeChild(Position, Size);
	ToolTipWidget->Paint(FPaintArgs(nullptr, CurrentTime, 0.0f), ToolTipGeometry, Window->GetRectInScreen(), OutElements,
						 LayerId, FWidgetStyle(), true);
}

bool FSlateApplication::DrawWindow(const TSharedRef<SWindow>& Window, TArray<FColor>& OutPixels, FIntPoint& OutSize) const
{
	// Cleared before the renderer check, so a call that fails there leaves no old picture with the
	// caller.
	OutPixels.Reset();
	OutSize = FIntPoint(0, 0);
	if (!Renderer.IsValid())
	{
		return false;
	}
	FSlateWindowElementList Elements;
	PaintWindow(Window, Elements);
	// Asked after PaintWindow, whose layout may have changed the size of an autosized window.
	const FVector2D Size = Window->GetClientSizeInScreen();
	OutSize = FIntPoint(FMath::RoundToInt32(Size.X), FMath::RoundToInt32(Size.Y));
	return Renderer->DrawWindowToBuffer(Elements, OutSize, OutPixels);
}

// Draws the widget's whole window, lays the open menus over it and then cuts out the widget's
// bounds, so the picture holds whatever covers the widget there. False without a renderer, for a
// widget in no open window, and for bounds that lie wholly outside the window.
bool FSlateApplication::TakeScreenshot(const TSharedRef<SWidget>& Widget, TArray<FColor>& OutColorData, FIntVector& OutSize)
{
	OutColorData.Reset();
	OutSize = FIntVector(0, 0, 0);
	FWidgetPath Path;
	if (!Renderer.IsValid() || !FindPathToWidget(Widget, Path))
	{
		return false;
	}
	TArray<FColor> WindowPixels;
	FIntPoint WindowSize;
	if (!DrawWindow(Path.GetWindow(), WindowPixels, WindowSize))
	{
		return false;
	}
	// The open menus summoned from this window (and their submenus) lie over it on screen, so the picture shows
	// them; menus open in order, so a submenu comes after the menu it opens from.
	TArray<TSharedRef<SWindow>> Owners = {Path.GetWindow()};
	// The list is empty when the widget is itself in a menu window, so no other menu is laid over
	// that picture.
	for (const TSharedRef<IMenu>& Menu : MenuWindows.Contains(Path.GetWindow()) ? TArray<TSharedRef<IMenu>>() : Menus)
	{
		const TSharedPtr<SWidget> Parent = static_cast<const FMenu&>(Menu.Get()).GetParentWidget();
		const TSharedPtr<SWindow> ParentWindow = Parent.IsValid() ? FindWidgetWindow(Parent.ToSharedRef()) : nullptr;
		const TSharedPtr<SWindow> MenuWindow = Menu->GetOwnedWindow();
		TArray<FColor> MenuPixels;
		FIntPoint MenuSize;
		// Owners grows with each menu drawn, so a submenu is accepted only if the menu it was
		// opened from was drawn before it.
		if (!ParentWindow.IsValid() || !MenuWindow.IsValid() || !Owners.Contains(ParentWindow.ToSharedRef()) ||
			!DrawWindow(MenuWindow.ToSharedRef(), MenuPixels, MenuSize))
		{
			continue;
		}
		Owners.Add(MenuWindow.ToSharedRef());
		const FVector2D Offset = MenuWindow->GetPositionInScreen() - Path.GetWindow()->GetPositionInScreen();
		const int32 MenuLeft = FMath::RoundToInt32(Offset.X);
		const int32 MenuTop = FMath::RoundToInt32(Offset.Y);
		// Clips the menu to the window picture. With MenuLeft = -10 the copy starts at menu column
		// 10, which lands in window column 0, and it stops at whichever right edge comes first.
		// Menu pixels replace those below them without blending.
		for (int32 Y = FMath::Max(0, -MenuTop); Y < MenuSize.Y && MenuTop + Y < WindowSize.Y; ++Y)
		{
			for (int32 X = FMath::Max(0, -MenuLeft); X < MenuSize.X && MenuLeft + X < WindowSize.X; ++X)
			{
				WindowPixels[(MenuTop + Y) * WindowSize.X + MenuLeft + X] = MenuPixels[Y * MenuSize.X + X];
			}
		}
	}
	const FVector2D Origin = Path.GetWindow()->GetPositionInScreen();
	// The layout bounds are in screen pixels; less the window's origin, they index WindowPixels.
	// Right and Bottom are clamped no lower than Left and Top, so a widget beyond the window gives
	// an empty rectangle, not one of negative size.
	const FSlateRect Rect = Path.GetLastWidget().Geometry.GetLayoutBoundingRect().OffsetBy(-Origin);
	const int32 Left = FMath::Clamp(FMath::RoundToInt32(Rect.Left), 0, WindowSize.X);
	const int32 Top = FMath::Clamp(FMath::RoundToInt32(Rect.Top), 0, WindowSize.Y);
	const int32 Right = FMath::Clamp(FMath::RoundToInt32(Rect.Right), Left, WindowSize.X);
	const int32 Bottom = FMath::Clamp(FMath::RoundToInt32(Rect.Bottom), Top, WindowSize.Y);
	if (Right <= Left || Bottom <= Top)
	{
		return false;
	}
	OutColorData.Reserve((Right - Left) * (Bottom - Top));
	for (int32 Y = Top; Y < Bottom; ++Y)
	{
		for (int32 X = Left; X < Right; ++X)
		{
			OutColorData.Add(WindowPixels[Y * WindowSize.X + X]);
		}
	}
	OutSize = FIntVector(Right - Left, Bottom - Top, 0);
	return true;
}

// ---- Input ----

TArray<TSharedRef<SWindow>> FSlateApplication::GetWindowsForInput() const
{
	// Menu windows come first, the newest in front. A modal window then ends the list, which keeps
	// input from the windows behind it. Without one, topmost windows precede the others, and
	// within each group the last in Windows comes first.
	TArray<TSharedRef<SWindow>> Result;
	for (int32 Index = MenuWindows.Num() - 1; Index >= 0; --Index)
	{
		Result.Add(MenuWindows[Index]);
	}
	const TSharedPtr<SWindow> Modal = GetActiveModalWindow();
	if (Modal.IsValid())
	{
		Result.Add(Modal.ToSharedRef());
		return Result;
	}
	for (int32 Index = Windows.Num() - 1; Index >= 0; --Index)
	{
		if (Windows[Index]->IsTopmostWindow())
		{
			Result.Add(Windows[Index]);
		}
	}
	for (int32 Index = Windows.Num() - 1; Index >= 0; --Index)
	{
		if (!Windows[Index]->IsTopmostWindow())
		{
			Result.Add(Windows[Index]);
		}
	}
	return Result;
}

// The first window in input order whose rectangle holds the point decides. An empty path means
// there is none, which is also the result over a window that an open modal window shuts out.
FWidgetPath FSlateApplication::LocateWindowUnderMouse(const FVector2D& ScreenspaceMouseCoordinate) const
{
	FWidgetPath Path;
	for (const TSharedRef<SWindow>& Window : GetWindowsForInput())
	{
		if (!Window->GetRectInScreen().ContainsPoint(ScreenspaceMouseCoordinate))
		{
			continue;
		}
		LayoutWindow(Window);
		TArray<FArrangedWidget> Hit;
		// A window lets nothing through: where no widget takes the hit, the path is the window
		// alone and the search does not go on to the windows behind.
		if (!HitTest(FArrangedWidget(Window, Window->GetWindowGeometryInScreen()), ScreenspaceMouseCoordinate, Hit))
		{
			Hit.Reset();
			Hit.Add(FArrangedWidget(Window, Window->GetWindowGeometryInScreen()));
		}
		Path.Widgets.GetInternalArray() = MoveTemp(Hit);
		Path.TopLevelWindow = Window;
		return Path;
	}
	return Path;
}

// Applies the requests in a fixed order. Release comes before capture, so a reply with both ends
// with the new captor; focus, drag detection, drag start and drag end follow. MouseEvent is null
// for key and focus replies: the last cursor position then serves as the drag start, and a new
// drag enters its first widgets on the next move.
void FSlateApplication::ProcessReply(const FReply& Reply, const FWidgetPath& Path, const FPointerEvent* MouseEvent)
{
	if (Reply.ShouldReleaseMouse())
	{
		ReleaseAllPointerCapture();
	}
	if (const TSharedPtr<SWidget>& Captor = Reply.GetMouseCaptor())
	{
		const TSharedPtr<SWidget> Previous = MouseCaptor.Pin();
		// A captor that captures again while it holds the mouse hears no loss; only a different
		// widget taking over causes one.
		if (Previous.IsValid() && Previous != Captor)
		{
			Previous->bHasMouseCapture = false;
			Previous->OnMouseCaptureLost();
		}
		MouseCaptor = Captor;
		Captor->bHasMouseCapture = true;
	}
	if (Reply.ShouldReleaseUserFocus())
	{
		ClearKeyboardFocus(Reply.GetFocusCause());
	}
	else if (const TSharedPtr<SWidget>& Recipient = Reply.GetUserFocusRecepient())
	{
		SetKeyboardFocus(Recipient, Reply.GetFocusCause());
	}
	if (const TSharedPtr<SWidget>& DetectIn = Reply.GetDetectDragRequest())
	{
		// This only arms the detection. ProcessMouseMoveEvent calls OnDragDetected once the
		// pointer has gone far enough with the button still down.
		DragDetectWidget = DetectIn;
		DragDetectButton = Reply.GetDetectDragRequestButton();
		DragDetectStart = MouseEvent ? MouseEvent->GetScreenSpacePosition() : CursorPosition;
	}
	if (const TSharedPtr<FDragDropOperation>& Operation = Reply.GetDragDropContent())
	{
		// The drag replaces detection and capture: while it runs, moves and the button's release
		// go to the drag handlers and not to a captor.
		DragDetectWidget.Reset();
		ReleaseAllPointerCapture();
		DragDropContent = Operation;
		if (MouseEvent)
		{
			const FDragDropEvent DragEvent(*MouseEvent, DragDropContent);
			// Entered at once, so the widgets already under the pointer hear of the drag without a
			// further move.
			UpdateDragHover(Path, DragEvent);
		}
	}
	if (Reply.ShouldEndDragDrop())
	{
		CancelDragDrop();
	}
}

bool FSlateApplication::ProcessMouseButtonDownEvent(const TSharedPtr<FGenericWindow>&, const FPointerEvent& InMouseEvent)
{
	CursorPosition = InMouseEvent.GetScreenSpacePosition();
	ActiveToolTip.Reset();
	FWidgetPath Path = LocateWindowUnderMouse(CursorPosition);
	// A press inside any menu window leaves the menus open; a press anywhere else, even outside
	// all windows, closes every one of them.
	if (Menus.Num() > 0 && !(Path.IsValid() && MenuWindows.Contains(Path.GetWindow())))
	{
		// A click on the widget that opened a menu only closes it (a combo button does not open it again).
		bool bOnMenuParent = false;
		for (const TSharedRef<IMenu>& Menu : Menus)
		{
			const TSharedPtr<SWidget> Parent = static_cast<const FMenu&>(Menu.Get()).GetParentWidget();
			bOnMenuParent = bOnMenuParent || (Parent.IsValid() && Path.ContainsWidget(Parent.Get()));
		}
		DismissAllMenus();
		if (bOnMenuParent)
		{
			return true;
		}
		// Located again, because the listeners of the closed menus may have changed what lies
		// under the pointer.
		Path = LocateWindowUnderMouse(CursorPosition);
	}
	// The captor's path replaces the one under the pointer, so the press starts at the captor
	// wherever it happens. It still bubbles to the captor's parents. A captor in no open window is
	// passed over.
	if (const TSharedPtr<SWidget> Captor = MouseCaptor.Pin())
	{
		FWidgetPath CaptorPath;
		if (FindPathToWidget(Captor.ToSharedRef(), CaptorPath))
		{
			Path = CaptorPath;
		}
	}
	if (!Path.IsValid())
	{
		return false;
	}
	ActivateWindow(Path.GetWindow());
	int32 HandlerIndex = INDEX_NONE;
	const FReply Reply = Bubble(Path, HandlerIndex, [&InMouseEvent](const FArrangedWidget& Arranged)
								{ return Arranged.Widget->OnMouseButtonDown(Arranged.Geometry, InMouseEvent); });
	ProcessReply(Reply, Path, &InMouseEvent);
	// A focus request in the reply has precedence. Without one, the deepest enabled widget on the
	// path that supports focus gets it, whether or not the press was handled; if there is none,
	// the focus stays where it was.
	if (Reply.GetUserFocusRecepient() == nullptr && !Reply.ShouldReleaseUserFocus())
	{
		const TArray<bool> Enabled = GetEnabledStates(Path);
		for (int32 Index = Path.Widgets.Num() - 1; Index >= 0; --Index)
		{
			if (Enabled[Index] && Path.Widgets[Index].Widget->SupportsKeyboardFocus())
			{
				SetKeyboardFocus(Path.Widgets[Index].Widget, EFocusCause::Mouse);
				break;
			}
		}
	}
	return Reply.IsEventHandled();
}

bool FSlateApplication::ProcessMouseButtonDoubleClickEvent(const TSharedPtr<FGenericWindow>& PlatformWindow,
														   const FPointerEvent& InMouseEvent)
{
	CursorPosition = InMouseEvent.GetScreenSpacePosition();
	const FWidgetPath Path = LocateWindowUnderMouse(CursorPosition);
	if (!Path.IsValid())
	{
		return false;
	}
	int32 HandlerIndex = INDEX_NONE;
	const FReply Reply = Bubble(Path, HandlerIndex, [&InMouseEvent](const FArrangedWidget& Arranged)
								{ return Arranged.Widget->OnMouseButtonDoubleClick(Arranged.Geometry, InMouseEvent); });
	if (!Reply.IsEventHandled())
	{
		// A double click nobody takes counts as a second press.
		return ProcessMouseButtonDownEvent(PlatformWindow, InMouseEvent);
	}
	ProcessReply(Reply, Path, &InMouseEvent);
	return true;
}

bool FSlateApplication::ProcessMouseButtonUpEvent(const FPointerEvent& InMouseEvent)
{
	CursorPosition = InMouseEvent.GetScreenSpacePosition();
	// The button came up before the pointer had gone the trigger distance, so the gesture is a
	// plain click and later moves must not start a drag.
	if (DragDetectButton == InMouseEvent.GetEffectingButton())
	{
		DragDetectWidget.Reset();
	}
	if (DragDropContent.IsValid())
	{
		// Held locally, because DragDropContent is reset before the operation hears the result.
		const TSharedPtr<FDragDropOperation> Operation = DragDropContent;
		const FDragDropEvent DragEvent(InMouseEvent, Operation);
		const FWidgetPath Path = LocateWindowUnderMouse(CursorPosition);
		int32 HandlerIndex = INDEX_NONE;
		const FReply Reply = Path.IsValid() ? Bubble(Path, HandlerIndex, [&DragEvent](const FArrangedWidget& Arranged)
													 { return Arranged.Widget->OnDrop(Arranged.Geometry, DragEvent); })
											: FReply::Unhandled();
		// The empty path sends OnDragLeave to the widgets the drag was over. It comes after their
		// OnDrop and before the operation's own.
		UpdateDragHover(FWidgetPath(), DragEvent);
		DragDropContent.Reset();
		Operation->OnDrop(Reply.IsEventHandled(), InMouseEvent);
		return Reply.IsEventHandled();
	}
	FWidgetPath Path = LocateWindowUnderMouse(CursorPosition);
	if (const TSharedPtr<SWidget> Captor = MouseCaptor.Pin())
	{
		FWidgetPath CaptorPath;
		if (FindPathToWidget(Captor.ToSharedRef(), CaptorPath))
		{
			// Only the captor hears about the release.
			const FArrangedWidget& Arranged = CaptorPath.GetLastWidget();
			const FReply Reply = Arranged.Widget->OnMouseButtonUp(Arranged.Geometry, InMouseEvent);
			// The release of the button does not end the capture by itself; it lasts until a reply
			// or another call releases it.
			ProcessReply(Reply, CaptorPath, &InMouseEvent);
			return Reply.IsEventHandled();
		}
	}
	if (!Path.IsValid())
	{
		return false;
	}
	int32 HandlerIndex = INDEX_NONE;
	const FReply Reply = Bubble(Path, HandlerIndex, [&InMouseEvent](const FArrangedWidget& Arranged)
								{ return Arranged.Widget->OnMouseButtonUp(Arranged.Geometry, InMouseEvent); });
	ProcessReply(Reply, Path, &InMouseEvent);
	return Reply.IsEventHandled();
}

bool FSlateApplication::ProcessMouseMoveEvent(const FPointerEvent& InMouseEvent)
{
	CursorPosition = InMouseEvent.GetScreenSpacePosition();
	const FWidgetPath Path = LocateWindowUnderMouse(CursorPosition);

	const TSharedPtr<SWidget> Detector = DragDetectWidget.Pin();
	// The distance is a straight line from the press: with a trigger distance of 5, a press at
	// (10, 10) and a pointer at (13, 14) are exactly 5 apart, which is enough.
	if (Detector.IsValid() && InMouseEvent.IsMouseButtonDown(DragDetectButton) &&
		FVector2D::Distance(DragDetectStart, CursorPosition) >= GetDragTriggerDistance())
	{
		// Disarmed before the call, so OnDragDetected comes once for each request, whatever the
		// widget answers.
		DragDetectWidget.Reset();
		FWidgetPath DetectorPath;
		if (FindPathToWidget(Detector.ToSharedRef(), DetectorPath))
		{
			const FReply Reply = Detector->OnDragDetected(DetectorPath.GetLastWidget().Geometry, InMouseEvent);
			ProcessReply(Reply, Path, &InMouseEvent);
		}
	}

	// Checked after the detection, so a drag that has just begun is served by this same move.
	// During a drag, hover and tool tip stay as they are and OnMouseMove is not sent.
	if (DragDropContent.IsValid())
	{
		const FDragDropEvent DragEvent(InMouseEvent, DragDropContent);
		UpdateDragHover(Path, DragEvent);
		DragDropContent->OnDragged(DragEvent);
		int32 HandlerIndex = INDEX_NONE;
		const FReply Reply = Path.IsValid() ? Bubble(Path, HandlerIndex, [&DragEvent](const FArrangedWidget& Arranged)
													 { return Arranged.Widget->OnDragOver(Arranged.Geometry, DragEvent); })
											: FReply::Unhandled();
		return Reply.IsEventHandled();
	}

	// Hover and tool tip follow the pointer even while a widget has the mouse captured; only the
	// move itself goes to the captor alone.
	UpdateHover(Path, InMouseEvent);
	UpdateToolTip(Path);
	if (const TSharedPtr<SWidget> Captor = MouseCaptor.Pin())
	{
		FWidgetPath CaptorPath;
		if (FindPathToWidget(Captor.ToSharedRef(), CaptorPath))
		{
			const FArrangedWidget& Arranged = CaptorPath.GetLastWidget();
			const FReply Reply = Arranged.Widget->OnMouseMove(Arranged.Geometry, InMouseEvent);
			ProcessReply(Reply, CaptorPath, &InMouseEvent);
			return Reply.IsEventHandled();
		}
	}
	if (!Path.IsValid())
	{
		return false;
	}
	int32 HandlerIndex = INDEX_NONE;
	const FReply Reply = Bubble(Path, HandlerIndex, [&InMouseEvent](const FArrangedWidget& Arranged)
								{ return Arranged.Widget->OnMouseMove(Arranged.Geometry, InMouseEvent); });
	ProcessReply(Reply, Path, &InMouseEvent);
	return Reply.IsEventHandled();
}

// The wheel goes to the widgets under the pointer, even while another widget has the mouse
// captured.
bool FSlateApplication::ProcessMouseWheelOrGestureEvent(const FPointerEvent& InWheelEvent, const FPointerEvent*)
{
	CursorPosition = InWheelEvent.GetScreenSpacePosition();
	const FWidgetPath Path = LocateWindowUnderMouse(CursorPosition);
	if (!Path.IsValid())
	{
		return false;
	}
	int32 HandlerIndex = INDEX_NONE;
	const FReply Reply = Bubble(Path, HandlerIndex, [&InWheelEvent](const FArrangedWidget& Arranged)
								{ return Arranged.Widget->OnMouseWheel(Arranged.Geometry, InWheelEvent); });
	ProcessReply(Reply, Path, &InWheelEvent);
	return Reply.IsEventHandled();
}

// Compares the new path with the one stored last time, sending the leaves before the enters. When
// the path goes from A, B, C to A, D, first B and C leave, then D enters, and A hears nothing. An
// empty path makes all of them leave.
void FSlateApplication::UpdateHover(const FWidgetPath& NewPath, const FPointerEvent& MouseEvent)
{
	const TArray<FArrangedWidget>& NewWidgets = NewPath.Widgets.GetInternalArray();
	for (const TWeakPtr<SWidget>& Weak : HoveredWidgets)
	{
		const TSharedPtr<SWidget> Widget = Weak.Pin();
		if (Widget.IsValid() && !PathHas(NewWidgets, Widget))
		{
			Widget->bIsHovered = false;
			Widget->OnMouseLeave(MouseEvent);
		}
	}
	TArray<TWeakPtr<SWidget>> NowHovered;
	for (const FArrangedWidget& Arranged : NewWidgets)
	{
		if (!Arranged.Widget->bIsHovered)
		{
			Arranged.Widget->bIsHovered = true;
			Arranged.Widget->OnMouseEnter(Arranged.Geometry, MouseEvent);
		}
		NowHovered.Add(Arranged.Widget);
	}
	HoveredWidgets = MoveTemp(NowHovered);
}

void FSlateApplication::UpdateDragHover(const FWidgetPath& NewPath, const FDragDropEvent& DragEvent)
{
	const TArray<FArrangedWidget>& NewWidgets = NewPath.Widgets.GetInternalArray();
	// A copy, because the handlers called below may end the drag and so come back into this
	// method.
	TArray<TWeakPtr<SWidget>> Previous = DragHoveredWidgets;
	for (const TWeakPtr<SWidget>& Weak : Previous)
	{
		const TSharedPtr<SWidget> Widget = Weak.Pin();
		if (Widget.IsValid() && !PathHas(NewWidgets, Widget))
		{
			Widget->OnDragLeave(DragEvent);
		}
	}
	TArray<TWeakPtr<SWidget>> Now;
	for (const FArrangedWidget& Arranged : NewWidgets)
	{
		bool bWasHovered = false;
		for (const TWeakPtr<SWidget>& Weak : Previous)
		{
			// No flag on the widget tells that a drag is over it, so the previous list decides
			// whether it is entered now.
			bWasHovered = bWasHovered || Weak.Pin() == Arranged.Widget;
		}
		if (!bWasHovered)
		{
			Arranged.Widget->OnDragEnter(Arranged.Geometry, DragEvent);
		}
		Now.Add(Arranged.Widget);
	}
	DragHoveredWidgets = MoveTemp(Now);
}

void FSlateApplication::UpdateToolTip(const FWidgetPath& NewPath)
{
	TSharedPtr<SWidget> Owner;
	// The deepest widget with a tip that is not empty becomes the owner, so a child's tip goes
	// before its parent's.
	for (int32 Index = NewPath.Widgets.Num() - 1; Index >= 0 && !Owner.IsValid(); --Index)
	{
		const TSharedRef<SWidget>& Widget = NewPath.Widgets[Index].Widget;
		const TSharedPtr<IToolTip> ToolTip = Widget->GetToolTip();
		if (ToolTip.IsValid() && !ToolTip->IsEmpty())
		{
			Owner = Widget;
		}
	}
	// While the owner stays the same, the pointer may move within it without hiding the tip or
	// restarting the delay. A new owner, or none, does both.
	if (Owner != ToolTipOwner.Pin())
	{
		ToolTipOwner = Owner;
		ActiveToolTip.Reset();
		ToolTipHoverStart = CurrentTime;
	}
}

// The path for key events. With no focused widget in an open window it is that of the modal window
// or, without one, the active window. That path ends at the window, so its content does not hear
// the key. It is invalid when no window is open.
FWidgetPath FSlateApplication::GetFocusPath() const
{
	FWidgetPath Path;
	if (const TSharedPtr<SWidget> Focused = FocusedWidget.Pin())
	{
		if (FindPathToWidget(Focused.ToSharedRef(), Path))
		{
			return Path;
		}
	}
	if (const TSharedPtr<SWindow> Window = GetActiveModalWindow().IsValid() ? GetActiveModalWindow() : GetActiveTopLevelWindow())
	{
		FindPathToWidget(Window.ToSharedRef(), Path);
	}
	return Path;
}

bool FSlateApplication::ProcessKeyDownEvent(const FKeyEvent& InKeyEvent)
{
	// Recorded before the path is checked, so GetModifierKeys is right even when no window is
	// there to take the key.
	if (InKeyEvent.GetKey().IsModifierKey())
	{
		PressedModifiers.Add(InKeyEvent.GetKey());
	}
	const FWidgetPath Path = GetFocusPath();
	if (!Path.IsValid())
	{
		return false;
	}
	int32 HandlerIndex = INDEX_NONE;
	const FReply Reply = Bubble(Path, HandlerIndex, [&InKeyEvent](const FArrangedWidget& Arranged)
								{ return Arranged.Widget->OnKeyDown(Arranged.Geometry, InKeyEvent); });
	ProcessReply(Reply, Path, nullptr);
	return Reply.IsEventHandled();
}

bool FSlateApplication::ProcessKeyUpEvent(const FKeyEvent& InKeyEvent)
{
	// Removing a key that was not recorded does nothing, so other keys need no check.
	PressedModifiers.Remove(InKeyEvent.GetKey());
	const FWidgetPath Path = GetFocusPath();
	if (!Path.IsValid())
	{
		return false;
	}
	int32 HandlerIndex = INDEX_NONE;
	const FReply Reply = Bubble(Path, HandlerIndex, [&InKeyEvent](const FArrangedWidget& Arranged)
								{ return Arranged.Widget->OnKeyUp(Arranged.Geometry, InKeyEvent); });
	ProcessReply(Reply, Path, nullptr);
	return Reply.IsEventHandled();
}

// Characters are events of their own: a key press handled in OnKeyDown does not hold back the
// character here.
bool FSlateApplication::ProcessKeyCharEvent(const FCharacterEvent& InCharacterEvent)
{
	const FWidgetPath Path = GetFocusPath();
	if (!Path.IsValid())
	{
		return false;
	}
	int32 HandlerIndex = INDEX_NONE;
	const FReply Reply = Bubble(Path, HandlerIndex, [&InCharacterEvent](const FArrangedWidget& Arranged)
								{ return Arranged.Widget->OnKeyChar(Arranged.Geometry, InCharacterEvent); });
	ProcessReply(Reply, Path, nullptr);
	return Reply.IsEventHandled();
}

FModifierKeysState FSlateApplication::GetModifierKeys() const
{
	// Built from the key events the application was given, not from the state of the keyboard, so
	// a modifier counts until its key-up arrives.
	return FModifierKeysState(PressedModifiers.Contains(EKeys::LeftShift), PressedModifiers.Contains(EKeys::RightShift),
							  PressedModifiers.Contains(EKeys::LeftControl), PressedModifiers.Contains(EKeys::RightControl),
							  PressedModifiers.Contains(EKeys::LeftAlt), PressedModifiers.Contains(EKeys::RightAlt),
							  PressedModifiers.Contains(EKeys::LeftCommand), PressedModifiers.Contains(EKeys::RightCommand), false);
}

// ---- Focus and capture ----

bool FSlateApplication::SetKeyboardFocus(const TSharedPtr<SWidget>& OptionalWidgetToFocus, EFocusCause ReasonFocusIsChanging)
{
	const TSharedPtr<SWidget> Old = FocusedWidget.Pin();
	// Giving the focus to its present holder sends no events. The result tells whether a widget
	// has it, so clearing a focus that nobody holds gives false.
	if (Old == OptionalWidgetToFocus)
	{
		return OptionalWidgetToFocus.IsValid();
	}
	// Changed before OnFocusLost is called, so the handler of the old widget already sees the new
	// focus.
	FocusedWidget = OptionalWidgetToFocus;
	const FFocusEvent Event(ReasonFocusIsChanging);
	if (Old.IsValid())
	{
		Old->bHasKeyboardFocus = false;
		Old->OnFocusLost(Event);
	}
	if (!OptionalWidgetToFocus.IsValid())
	{
		return false;
	}
	OptionalWidgetToFocus->bHasKeyboardFocus = true;
	FWidgetPath Path;
	// A widget in no open window can receive the focus too; it is then given its cached geometry.
	const FGeometry Geometry = FindPathToWidget(OptionalWidgetToFocus.ToSharedRef(), Path) ? Path.GetLastWidget().Geometry
																						   : OptionalWidgetToFocus->GetCachedGeometry();
	const FReply Reply = OptionalWidgetToFocus->OnFocusReceived(Geometry, Event);
	// Only a capture request is taken from this reply. Its focus and drag requests are left out,
	// so receiving the focus cannot pass it on through the reply.
	if (Reply.GetMouseCaptor().IsValid())
	{
		ProcessReply(FReply::Handled().CaptureMouse(Reply.GetMouseCaptor().ToSharedRef()), Path, nullptr);
	}
	return true;
}

bool FSlateApplication::SetUserFocus(uint32, const TSharedPtr<SWidget>& WidgetToFocus, EFocusCause ReasonFocusIsChanging)
{
	return SetKeyboardFocus(WidgetToFocus, ReasonFocusIsChanging);
}

void FSlateApplication::ClearKeyboardFocus(EFocusCause ReasonFocusIsChanging)
{
	SetKeyboardFocus(nullptr, ReasonFocusIsChanging);
}

bool FSlateApplication::HasFocusedDescendants(const TSharedRef<const SWidget>& Widget) const
{
	const TSharedPtr<SWidget> Focused = FocusedWidget.Pin();
	// A widget that holds the focus itself does not count as its own descendant.
	return Focused.IsValid() && Focused.Get() != &Widget.Get() && Widget->IsAncestorOf(*Focused);
}

void FSlateApplication::ReleaseAllPointerCapture()
{
	if (const TSharedPtr<SWidget> Captor = MouseCaptor.Pin())
	{
		// Reset before the captor is told, so a handler that calls this again causes no second
		// OnMouseCaptureLost.
		MouseCaptor.Reset();
		Captor->bHasMouseCapture = false;
		Captor->OnMouseCaptureLost();
	}
	MouseCaptor.Reset();
}

void FSlateApplication::CancelDragDrop()
{
	if (const TSharedPtr<FDragDropOperation> Operation = DragDropContent)
	{
		// Cleared first, so a handler below that cancels again finds no drag and returns.
		DragDropContent.Reset();
		const FPointerEvent Event(CursorPosition, CursorPosition, TSet<FKey>(), EKeys::LeftMouseButton, 0.0f, GetModifierKeys());
		UpdateDragHover(FWidgetPath(), FDragDropEvent(Event, Operation));
		// False tells the operation that nothing took the drop.
		Operation->OnDrop(false, Event);
	}
}

// ---- Menus and tool tips ----

TSharedPtr<IMenu> FSlateApplication::PushMenu(const TSharedRef<SWidget>& InParentWidget, const FWidgetPath&, const TSharedRef<SWidget>& InContent,
											  const FVector2D& SummonLocation, const FPopupTransitionEffect&, const bool bFocusImmediately)
{
	TSharedRef<SWindow> MenuWindow =
		SNew(SWindow).Type(EWindowType::Menu).ScreenPosition(SummonLocation).SizingRule(ESizingRule::Autosized)[InContent];
	MenuWindows.Add(MenuWindow);
	// Laid out now, because the fitting below needs the size the content gives the menu.
	LayoutWindow(MenuWindow);
	// A menu that would reach past the window it opens from (the host's screen) moves back inside it, as the engine
	// keeps menus on the work area; a submenu is kept inside the window of its first menu.
	TSharedPtr<SWindow> Owner = FindWidgetWindow(InParentWidget);
	// Climbs from a submenu's window to the widget that opened it and on to that widget's window,
	// until a window that is no menu is reached. Depth ends the climb after as many steps as there
	// are open menus.
	for (int32 Depth = 0; Owner.IsValid() && MenuWindows.Contains(Owner.ToSharedRef()) && Depth < Menus.Num(); ++Depth)
	{
		const TSharedRef<IMenu>* Opener =
			Menus.FindByPredicate([&Owner](const TSharedRef<IMenu>& Open) { return Open->GetOwnedWindow() == Owner; });
		const TSharedPtr<SWidget> Parent = Opener ? static_cast<const FMenu&>(Opener->Get()).GetParentWidget() : nullptr;
		Owner = Parent.IsValid() ? FindWidgetWindow(Parent.ToSharedRef()) : nullptr;
	}
	if (Owner.IsValid() && !MenuWindows.Contains(Owner.ToSharedRef()))
	{
		const FSlateRect Area = Owner->GetRectInScreen();
		const FVector2D Size = MenuWindow->GetSizeInScreen();
		// With an area from 0 to 800 and a menu 200 wide summoned at 700, X is min(700, 600) =
		// 600. The outer Max wins for a menu wider than the area, which keeps its left edge in
		// view.
		const double X = FMath::Max(Area.Left, FMath::Min(SummonLocation.X, Area.Right - Size.X));
		const double Y = FMath::Max(Area.Top, FMath::Min(SummonLocation.Y, Area.Bottom - Size.Y));
		MenuWindow->MoveWindowTo(FVector2D(X, Y));
	}
	TSharedRef<IMenu> Menu = MakeShared<FMenu>(InParentWidget, InContent, MenuWindow);
	// Appended, so Menus stays in opening order, which DismissAllMenus and TakeScreenshot rely on.
	Menus.Add(Menu);
	// Content that takes no focus leaves it where it was, so keys go on to the widget that had it.
	if (bFocusImmediately && InContent->SupportsKeyboardFocus())
	{
		SetKeyboardFocus(InContent, EFocusCause::SetDirectly);
	}
	return Menu;
}

void FSlateApplication::DismissAllMenus()
{
	// A copy, because each Dismiss removes its menu from Menus. From the back, submenus close
	// before the menus they were opened from; one that a listener has already closed ignores the
	// call.
	const TArray<TSharedRef<IMenu>> Open = Menus;
	for (int32 Index = Open.Num() - 1; Index >= 0; --Index)
	{
		Open[Index]->Dismiss();
	}
	// Focus that was inside a closed menu now belongs to no open window and is cleared; focus in a
	// window that is still open is kept.
	const TSharedPtr<SWidget> Focused = FocusedWidget.Pin();
	if (Focused.IsValid() && !FindWidgetWindow(Focused.ToSharedRef()).IsValid())
	{
		ClearKeyboardFocus(EFocusCause::Cleared);
	}
}

TSharedRef<IToolTip> FSlateApplication::MakeToolTip(const TAttribute<FText>& ToolTipText)
{
	return SNew(SToolTip).Text(ToolTipText);
}
