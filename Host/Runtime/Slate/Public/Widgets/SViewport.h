// SViewport: shows the pixels of an ISlateViewport (a rendered scene) and hands the widget's input to it.
#pragma once

#include "Rendering/RenderingCommon.h"
#include "Widgets/SLeafWidget.h"

// Sits between Slate and a rendered scene: input, ticks and painting arrive through the overrides,
// and the scene's side is an ISlateViewport held by weak pointer. Whoever creates that interface
// must keep it alive; it can be swapped or expire while the widget stays.
class SLATE_API SViewport : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SViewport) : _ViewportSize(FVector2D(320.0, 240.0)) {}
	SLATE_ARGUMENT(TSharedPtr<ISlateViewport>, ViewportInterface)
	// The desired size of the widget [Slate units].
	SLATE_ATTRIBUTE(FVector2D, ViewportSize)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	// The shared reference rules out null but is stored weakly, so the interface expires once its
	// last outside owner lets go.
	void SetViewportInterface(TSharedRef<ISlateViewport> InViewportInterface) { ViewportInterface = InViewportInterface; }
	// Pin the result and test it before use, since the interface may already be gone.
	TWeakPtr<ISlateViewport> GetViewportInterface() const { return ViewportInterface; }

	bool SupportsKeyboardFocus() const override { return true; }
	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	void OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void OnMouseLeave(const FPointerEvent& MouseEvent) override;
	void OnFocusLost(const FFocusEvent& InFocusEvent) override;

protected:
	// Ignores the layout scale and the interface's own size; with ViewportSize left at its default
	// this gives 320 by 240.
	FVector2D ComputeDesiredSize(float) const override { return ViewportSize.Get(); }
	void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
				  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
				  bool bParentEnabled) const override;

private:
	TWeakPtr<ISlateViewport> ViewportInterface;
	TAttribute<FVector2D> ViewportSize;
};
