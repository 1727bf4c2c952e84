/*
 * Hosts an ISlateViewport inside the widget tree: drawing, ticking and input are passed on to it.
 * The interface is held by a weak pointer, so this widget does not keep it alive, and each method
 * that uses it pins it for the length of the call. Once it has expired, ticks and notifications no
 * longer reach it, input replies Unhandled and nothing is painted.
 */
#include "Widgets/SViewport.h"

#include "Rendering/DrawElements.h"

void SViewport::Construct(const FArguments& InArgs)
{
	ViewportInterface = InArgs._ViewportInterface;
	ViewportSize = InArgs._ViewportSize;
}

void SViewport::Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime)
{
	if (const TSharedPtr<ISlateViewport> Viewport = ViewportInterface.Pin())
		Viewport->Tick(AllottedGeometry, InCurrentTime, InDeltaTime);
}

int32 SViewport::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
						 FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
						 bool bParentEnabled) const
{
	const TSharedPtr<ISlateViewport> Viewport = ViewportInterface.Pin();
	if (!Viewport)
		return LayerId;
	// The interface is called before the draw element that shows it is recorded, so it can act on
	// the current geometry first.
	Viewport->OnDrawViewport(AllottedGeometry);
	FSlateDrawElement::MakeViewport(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), Viewport,
									ShouldBeEnabled(bParentEnabled) ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect,
									InWidgetStyle.GetColorAndOpacityTint());
	// The viewport is drawn on the layer passed in, so no higher layer is reported.
	return LayerId;
}

// The interface's own reply is returned as is, so it decides whether the event is consumed or the
// mouse captured; the other input handlers work the same way.
FReply SViewport::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	const TSharedPtr<ISlateViewport> Viewport = ViewportInterface.Pin();
	return Viewport ? Viewport->OnMouseButtonDown(MyGeometry, MouseEvent) : FReply::Unhandled();
}

FReply SViewport::OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	const TSharedPtr<ISlateViewport> Viewport = ViewportInterface.Pin();
	return Viewport ? Viewport->OnMouseButtonUp(MyGeometry, MouseEvent) : FReply::Unhandled();
}

FReply SViewport::OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	const TSharedPtr<ISlateViewport> Viewport = ViewportInterface.Pin();
	return Viewport ? Viewport->OnMouseMove(MyGeometry, MouseEvent) : FReply::Unhandled();
}

FReply SViewport::OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	const TSharedPtr<ISlateViewport> Viewport = ViewportInterface.Pin();
	return Viewport ? Viewport->OnMouseWheel(MyGeometry, MouseEvent) : FReply::Unhandled();
}

FReply SViewport::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
	const TSharedPtr<ISlateViewport> Viewport = ViewportInterface.Pin();
	return Viewport ? Viewport->OnKeyDown(MyGeometry, InKeyEvent) : FReply::Unhandled();
}

FReply SViewport::OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
	const TSharedPtr<ISlateViewport> Viewport = ViewportInterface.Pin();
	return Viewport ? Viewport->OnKeyUp(MyGeometry, InKeyEvent) : FReply::Unhandled();
}

void SViewport::OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	// The base class is told first and regardless of the interface, so the widget's own handling
	// still happens when the interface has expired.
	SLeafWidget::OnMouseEnter(MyGeometry, MouseEvent);
	if (const TSharedPtr<ISlateViewport> Viewport = ViewportInterface.Pin())
		Viewport->OnMouseEnter(MyGeometry, MouseEvent);
}

void SViewport::OnMouseLeave(const FPointerEvent& MouseEvent)
{
	SLeafWidget::OnMouseLeave(MouseEvent);
	if (const TSharedPtr<ISlateViewport> Viewport = ViewportInterface.Pin())
		Viewport->OnMouseLeave(MouseEvent);
}

void SViewport::OnFocusLost(const FFocusEvent& InFocusEvent)
{
	if (const TSharedPtr<ISlateViewport> Viewport = ViewportInterface.Pin())
		Viewport->OnFocusLost(InFocusEvent);
}
