// FSceneViewport: a viewport shown by an SViewport widget. It renders at the widget's pixel size when the widget
// paints and its picture is out of date, and turns the widget's Slate input into viewport client calls: buttons and
// keys to InputKey, pointer moves to MouseMove or (while a button holds the capture) CapturedMouseMove, pointer and
// wheel deltas to InputAxis (MouseX, MouseY with up positive, MouseWheelAxis).
#pragma once

#include "Containers/Set.h"
#include "Templates/UniquePtr.h"
#include "Rendering/RenderingCommon.h"
#include "UnrealClient.h"

class FCanvas;
class FSlateWindowElementList;
class SViewport;

class ENGINE_API FSceneViewport : public FViewport, public ISlateViewport
{
public:
	FSceneViewport(FViewportClient* InViewportClient, TSharedPtr<SViewport> InViewportWidget);
	~FSceneViewport() override;

	void SetViewportWidget(const TSharedPtr<SViewport>& InViewportWidget) { ViewportWidget = InViewportWidget; }
	TSharedPtr<SViewport> GetViewportWidget() const { return ViewportWidget.Pin(); }
	// The client whose calls the viewport makes (null detaches it).
	void SetViewportClient(FViewportClient* InViewportClient) { ViewportClient = InViewportClient; }
	// Sets the pixel size and renders when the picture is out of date (what painting the widget does).
	void ResizeViewport(uint32 NewSizeX, uint32 NewSizeY);

	// Paints the debug canvas's items (lines, boxes, tiles and text, in viewport pixels) over the geometry at LayerId.
	void PaintDebugCanvas(const FGeometry& AllottedGeometry, FSlateWindowElementList& OutDrawElements, int32 LayerId) const;

	// FViewport
	FCanvas* GetDebugCanvas() override;
	bool KeyState(FKey Key) const override { return PressedKeys.Contains(Key); }
	bool HasMouseCapture() const override { return bHasMouseCapture; }
	bool HasFocus() const override { return bHasFocus; }

	// ISlateViewport
	FIntPoint GetSize() const override { return GetSizeXY(); }
	bool ReadPixels(TArray<FColor>& OutPixels) const override;
	void OnDrawViewport(const FGeometry& AllottedGeometry) override;
	// The size follows the widget's layout on every tick too: this host paints windows only for screenshots, and a
	// viewport has the size of its widget from its first frame on, as in an editor that paints every frame.
	void Tick(const FGeometry& AllottedGeometry, double InCurrentTime, float DeltaTime) override;
	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	void OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void OnMouseLeave(const FPointerEvent& MouseEvent) override;
	void OnFocusLost(const FFocusEvent& InFocusEvent) override;

private:
	void UpdateMousePosition(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	bool IsAnyMouseButtonDown() const;

	TWeakPtr<SViewport> ViewportWidget;
	TUniquePtr<FCanvas> DebugCanvas;
	TSet<FKey> PressedKeys;
	bool bHasMouseCapture = false;
	bool bHasFocus = false;
};
