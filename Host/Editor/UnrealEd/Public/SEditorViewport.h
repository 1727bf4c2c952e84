// SEditorViewport: the widget of an editor viewport: an SViewport showing an FSceneViewport whose client the subclass
// makes, with the toolbar and overlays the subclass adds on top.
#pragma once

#include "Widgets/SCompoundWidget.h"
#include "Widgets/SOverlay.h"

class FEditorViewportClient;
class FUICommandList;
class FSceneViewport;
class SViewport;

class UNREALED_API SEditorViewport : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SEditorViewport) : _ViewportSize(FVector2D(640.0, 480.0)) {}
	// The desired size of the viewport [Slate units].
	SLATE_ATTRIBUTE(FVector2D, ViewportSize)
	SLATE_END_ARGS()

	SEditorViewport();
	~SEditorViewport() override;

	void Construct(const FArguments& InArgs);

	TSharedPtr<FEditorViewportClient> GetViewportClient() const { return Client; }
	TSharedPtr<FSceneViewport> GetSceneViewport() const { return SceneViewport; }
	// Marks the picture out of date; it is rendered again when the widget next paints.
	void Invalidate();
	// Ticks the client once per widget tick.
	void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) override;
	// Marks a realtime client's viewport out of date before its widget paints, so every shown frame draws it.
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
				  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
				  bool bParentEnabled) const override;
	// Frames what the viewport shows (the subclass decides what the selection is).
	virtual void OnFocusViewportToSelection() {}
	bool SupportsKeyboardFocus() const override { return true; }
	FReply OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent) override;
	// Key presses that reach the viewport (it or its viewport has focus) run the matching command of CommandList first.
	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	// The viewport's commands; subclasses append the lists of their editors.
	TSharedRef<FUICommandList> GetCommandList() const { return CommandList; }

protected:
	virtual TSharedRef<FEditorViewportClient> MakeEditorViewportClient() = 0;
	// The toolbar shown over the top of the viewport, or null for none.
	virtual TSharedPtr<SWidget> MakeViewportToolbar() { return nullptr; }
	// Adds widgets over the viewport (status text, buttons).
	virtual void PopulateViewportOverlays(TSharedRef<SOverlay> /*Overlay*/) {}

	TSharedRef<FUICommandList> CommandList;
	TSharedPtr<FEditorViewportClient> Client;
	TSharedPtr<FSceneViewport> SceneViewport;
	TSharedPtr<SViewport> ViewportWidget;
	TSharedPtr<SOverlay> ViewportOverlay;
};
