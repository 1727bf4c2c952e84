/*
 * Connects a viewport to its Slate widget: painting and ticking pass the widget's size in, and
 * input events go out to the viewport client. OnDrawViewport resizes and redraws when the display
 * is dirty, and PaintDebugCanvas turns the recorded debug items into Slate elements. Pointer
 * handlers that receive a geometry first update size and cursor through UpdateMousePosition, in
 * viewport pixels. PressedKeys is shared by mouse and keyboard: it tells key repeats from first
 * presses and decides when mouse capture ends.
 */
#include "Slate/SceneViewport.h"

#include "Brushes/SlateColorBrush.h"
#include "CanvasTypes.h"
#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "Styling/CoreStyle.h"
#include "Widgets/SViewport.h"

FSceneViewport::FSceneViewport(FViewportClient* InViewportClient, TSharedPtr<SViewport> InViewportWidget)
	: FViewport(InViewportClient), ViewportWidget(InViewportWidget)
{
}

FSceneViewport::~FSceneViewport() = default;

void FSceneViewport::ResizeViewport(uint32 NewSizeX, uint32 NewSizeY)
{
	SetSizeXY(NewSizeX, NewSizeY);
	// A changed size marks the display dirty, so this one test covers both a resize and an earlier
	// Invalidate.
	if (IsDisplayDirty())
		Draw();
}

FCanvas* FSceneViewport::GetDebugCanvas()
{
	if (!DebugCanvas)
		DebugCanvas = MakeUnique<FCanvas>(this, nullptr, nullptr, 0, FCanvas::CDM_DeferDrawing, GetDPIScale());
	return DebugCanvas.Get();
}

void FSceneViewport::PaintDebugCanvas(const FGeometry& AllottedGeometry, FSlateWindowElementList& OutDrawElements,
									  int32 LayerId) const
{
	if (!DebugCanvas)
		return;
	// Items are in viewport pixels; the geometry's local units are pixels divided by its scale.
	const double ToLocal = 1.0 / FMath::Max(double(AllottedGeometry.GetScale()), 1e-6);
	const FSlateColorBrush White(FLinearColor::White);
	// The items are only read, not removed: a repaint without a redraw shows them again, until
	// FViewport::Draw discards them.
	for (const FCanvas::FElement& Item : DebugCanvas->GetElements())
	{
		// At a scale of 2 ToLocal is 0.5, so pixel (200, 100) becomes local (100, 50). B is the
		// end point for a line but the size for a box or tile.
		const FVector2D A = Item.A * ToLocal;
		const FVector2D B = Item.B * ToLocal;
		switch (Item.Kind)
		{
			case FCanvas::FElement::KindLine:
				FSlateDrawElement::MakeLines(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), {A, B},
											 ESlateDrawEffect::None, Item.Color, true, Item.Thickness);
				break;
			case FCanvas::FElement::KindBox:
				// Five points, with A repeated to close the outline.
				FSlateDrawElement::MakeLines(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(),
											 {A, A + FVector2D(B.X, 0.0), A + B, A + FVector2D(0.0, B.Y), A},
											 ESlateDrawEffect::None, Item.Color, true, Item.Thickness);
				break;
			case FCanvas::FElement::KindTile:
				FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(A, B), &White,
										   ESlateDrawEffect::None, Item.Color);
				break;
			case FCanvas::FElement::KindText:
			{
				const FSlateFontInfo Font = FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), Item.FontSize);
				// ToLocal is one pixel in local units, which sets the shadow one pixel right and
				// down; it is added first so that the text covers it.
				if (Item.bShadow)
					FSlateDrawElement::MakeText(
						OutDrawElements, LayerId,
						AllottedGeometry.ToPaintGeometry(A + FVector2D(ToLocal, ToLocal), FVector2D::ZeroVector), Item.Text, Font,
						ESlateDrawEffect::None, Item.ShadowColor);
				FSlateDrawElement::MakeText(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(A, FVector2D::ZeroVector),
											Item.Text, Font, ESlateDrawEffect::None, Item.Color);
				break;
			}
			case FCanvas::FElement::KindClear:
				break;
		}
	}
}

bool FSceneViewport::ReadPixels(TArray<FColor>& OutPixels) const
{
	const FRenderTargetPixels& Current = GetPixels();
	// SetSizeXY empties the pixels on a resize, so this fails until the viewport is drawn again;
	// OutPixels is then left as it was.
	if (Current.Size != GetSizeXY() || Current.Color.Num() != Current.Size.X * Current.Size.Y || Current.Color.Num() == 0)
		return false;
	OutPixels = Current.Color;
	return true;
}

void FSceneViewport::OnDrawViewport(const FGeometry& AllottedGeometry)
{
	const FVector2D Size = AllottedGeometry.GetAbsoluteSize();
	// Clamping comes before the cast because a negative size would wrap to a huge unsigned value.
	// A width of 799.6 gives 800.
	ResizeViewport(uint32(FMath::Max(0, int32(FMath::RoundToInt(Size.X)))),
				   uint32(FMath::Max(0, int32(FMath::RoundToInt(Size.Y)))));
}

// Takes over the size without drawing; a change leaves the viewport dirty for the next
// OnDrawViewport.
void FSceneViewport::Tick(const FGeometry& AllottedGeometry, double, float)
{
	const FVector2D Size = AllottedGeometry.GetAbsoluteSize();
	SetSizeXY(uint32(FMath::Max(0, int32(FMath::RoundToInt(Size.X)))), uint32(FMath::Max(0, int32(FMath::RoundToInt(Size.Y)))));
}

void FSceneViewport::UpdateMousePosition(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	// Input can arrive before the first paint: the event's geometry gives the size that rays are deprojected in.
	// Input never draws: what it changes marks the viewport for redraw, and the next paint draws it once.
	Tick(MyGeometry, 0.0, 0.0f);
	// AbsoluteToLocal divides by the scale and the factor puts it back, giving pixels from the
	// viewport's corner: local 100 at scale 1.5 is 150.
	const FVector2D Local = MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition()) * double(MyGeometry.GetScale());
	MouseX = FMath::TruncToInt(Local.X);
	MouseY = FMath::TruncToInt(Local.Y);
}

bool FSceneViewport::IsAnyMouseButtonDown() const
{
	return PressedKeys.Contains(EKeys::LeftMouseButton) || PressedKeys.Contains(EKeys::RightMouseButton) ||
		   PressedKeys.Contains(EKeys::MiddleMouseButton);
}

FReply FSceneViewport::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	UpdateMousePosition(MyGeometry, MouseEvent);
	const FKey Button = MouseEvent.GetEffectingButton();
	// Recorded before the client is told, so IsAnyMouseButtonDown already counts this button
	// inside InputKey.
	PressedKeys.Add(Button);
	bHasFocus = true;
	FReply Reply = FReply::Handled();
	if (ViewportClient)
		ViewportClient->InputKey(FInputKeyEventArgs(this, 0, Button, IE_Pressed));
	// The widget is held weakly; once it is gone the press still counts as handled but takes no
	// capture.
	if (const TSharedPtr<SViewport> Widget = ViewportWidget.Pin())
	{
		Reply.CaptureMouse(Widget.ToSharedRef()).SetUserFocus(Widget.ToSharedRef());
		bHasMouseCapture = true;
	}
	return Reply;
}

FReply FSceneViewport::OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	UpdateMousePosition(MyGeometry, MouseEvent);
	const FKey Button = MouseEvent.GetEffectingButton();
	PressedKeys.Remove(Button);
	if (ViewportClient)
		ViewportClient->InputKey(FInputKeyEventArgs(this, 0, Button, IE_Released));
	FReply Reply = FReply::Handled();
	// Capture lasts until the last button is up: with left and right held, releasing left keeps
	// it.
	if (!IsAnyMouseButtonDown() && bHasMouseCapture)
	{
		bHasMouseCapture = false;
		Reply.ReleaseMouseCapture();
	}
	return Reply;
}

FReply FSceneViewport::OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	UpdateMousePosition(MyGeometry, MouseEvent);
	if (!ViewportClient)
		return FReply::Unhandled();
	if (bHasMouseCapture)
		ViewportClient->CapturedMouseMove(this, MouseX, MouseY);
	else
		ViewportClient->MouseMove(this, MouseX, MouseY);
	const FVector2D Delta = MouseEvent.GetCursorDelta() * double(MyGeometry.GetScale());
	if (Delta.X != 0.0)
		ViewportClient->InputAxis(this, 0, EKeys::MouseX, float(Delta.X), 0.0f);
	// Screen rows grow downwards; the MouseY axis is positive upwards.
	if (Delta.Y != 0.0)
		ViewportClient->InputAxis(this, 0, EKeys::MouseY, float(-Delta.Y), 0.0f);
	return FReply::Handled();
}

FReply FSceneViewport::OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	UpdateMousePosition(MyGeometry, MouseEvent);
	const float Wheel = MouseEvent.GetWheelDelta();
	if (!ViewportClient || Wheel == 0.0f)
		return FReply::Unhandled();
	const FKey Key = Wheel > 0.0f ? EKeys::MouseScrollUp : EKeys::MouseScrollDown;
	// A wheel notch has no held state, so press and release go out together and PressedKeys stays
	// unchanged.
	ViewportClient->InputKey(FInputKeyEventArgs(this, 0, Key, IE_Pressed));
	ViewportClient->InputKey(FInputKeyEventArgs(this, 0, Key, IE_Released));
	ViewportClient->InputAxis(this, 0, EKeys::MouseWheelAxis, Wheel, 0.0f);
	return FReply::Handled();
}

FReply FSceneViewport::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	const FKey Key = InKeyEvent.GetKey();
	// A key still in PressedKeys is a repeat, so the test must come before the Add.
	const bool bRepeat = PressedKeys.Contains(Key);
	PressedKeys.Add(Key);
	const bool bHandled =
		ViewportClient && ViewportClient->InputKey(FInputKeyEventArgs(this, 0, Key, bRepeat ? IE_Repeat : IE_Pressed));
	return bHandled ? FReply::Handled() : FReply::Unhandled();
}

FReply FSceneViewport::OnKeyUp(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	const FKey Key = InKeyEvent.GetKey();
	PressedKeys.Remove(Key);
	const bool bHandled = ViewportClient && ViewportClient->InputKey(FInputKeyEventArgs(this, 0, Key, IE_Released));
	return bHandled ? FReply::Handled() : FReply::Unhandled();
}

void FSceneViewport::OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	UpdateMousePosition(MyGeometry, MouseEvent);
	if (ViewportClient)
		ViewportClient->MouseEnter(this, MouseX, MouseY);
}

void FSceneViewport::OnMouseLeave(const FPointerEvent&)
{
	if (ViewportClient)
		ViewportClient->MouseLeave(this);
}

void FSceneViewport::OnFocusLost(const FFocusEvent&)
{
	bHasFocus = false;
	// Releases may now go to another widget; a key left in the set would have its next press
	// reported as IE_Repeat.
	PressedKeys.Reset();
	if (ViewportClient)
		ViewportClient->LostFocus(this);
}
