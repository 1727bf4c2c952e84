/*
 * Holds a window's creation arguments and its place on screen, and paints a flat dark background
 * under its content. Closing and raising go through the application, which keeps the window lists.
 * The application calls NotifyDestroyed after it has taken a window off its list, and the closed
 * callback then runs at most once.
 */
#include "Widgets/SWindow.h"

#include "Framework/Application/SlateApplication.h"
#include "Styling/AppStyle.h"

namespace
{
const FSlateBrush& GetWindowBackground()
{
	static const FSlateBrush Background = []
	{
		FSlateBrush Brush;
		Brush.TintColor = FSlateColor(FLinearColor(0.0242f, 0.0242f, 0.0242f, 1.0f));
		return Brush;
	}();
	return Background;
}
} // namespace

SWindow::SWindow()
{
	SetCanTick(false);
}

SWindow::SWindow(const FText& InTitle) : Title(InTitle)
{
	SetCanTick(false);
}

void SWindow::Construct(const FArguments& InArgs)
{
	Type = InArgs._Type;
	Title = InArgs._Title;
	ClientSize = InArgs._ClientSize;
	ScreenPosition = InArgs._ScreenPosition;
	bHasMaximizeButton = InArgs._SupportsMaximize;
	bHasMinimizeButton = InArgs._SupportsMinimize;
	bIsTopmostWindow = InArgs._IsTopmostWindow;
	SizingRule = InArgs._SizingRule;
	ChildSlot[InArgs._Content.Widget];
}

FGeometry SWindow::GetWindowGeometryInScreen() const
{
	const float Scale = FSlateApplication::IsInitialized() ? FSlateApplication::Get().GetApplicationScale() : 1.0f;
	// At scale 2, a client size of 800 by 600 gives a root of 400 by 300 local units, placed at
	// ScreenPosition.
	return FGeometry::MakeRoot(ClientSize / double(Scale), FSlateLayoutTransform(Scale, ScreenPosition));
}

int32 SWindow::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
					   FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
					   bool bParentEnabled) const
{
	const FSlateBrush& Background = GetWindowBackground();
	FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), &Background, ESlateDrawEffect::None,
							   Background.TintColor.GetSpecifiedColor());
	// One layer up, so the content lands over the background box.
	return SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId + 1, InWidgetStyle,
									bParentEnabled);
}

void SWindow::RequestDestroyWindow()
{
	if (FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().RequestDestroyWindow(StaticCastSharedRef<SWindow>(AsShared()));
	}
}

void SWindow::BringToFront(bool)
{
	if (!FSlateApplication::IsInitialized() || bDestroyed)
	{
		return;
	}
	// Last in the application's list is on top for the pointer and for painting order.
	FSlateApplication& App = FSlateApplication::Get();
	const TSharedRef<SWindow> Self = StaticCastSharedRef<SWindow>(AsShared());
	// A window that is not in the list, such as a menu window, is not added to it.
	if (App.Windows.Remove(Self) > 0)
	{
		App.Windows.Add(Self);
	}
	App.ActivateWindow(Self);
}

void SWindow::NotifyDestroyed()
{
	if (bDestroyed)
	{
		return;
	}
	// Set before the callback, so a handler that leads back here returns early.
	bDestroyed = true;
	OnWindowClosed.ExecuteIfBound(StaticCastSharedRef<SWindow>(AsShared()));
}
