/*
 * Hosts a viewport client in a Slate widget. Construction links the client, the scene viewport and
 * the SViewport widget, then stacks the toolbar and overlays above them. Afterwards ticks are
 * forwarded to the client, painting refreshes realtime views, and keys are tried as commands
 * first.
 */
#include "SEditorViewport.h"

#include "EditorViewportClient.h"
#include "Framework/Commands/UICommandList.h"
#include "Slate/SceneViewport.h"
#include "Widgets/SViewport.h"

SEditorViewport::SEditorViewport() : CommandList(MakeShared<FUICommandList>()) {}

SEditorViewport::~SEditorViewport()
{
	// The client goes before the viewport it draws into; the viewport must not call it afterwards.
	if (SceneViewport)
		SceneViewport->SetViewportClient(nullptr);
	// If something else still holds the client, a cleared pointer turns its Invalidate into a
	// no-op.
	if (Client)
		Client->Viewport = nullptr;
}

void SEditorViewport::Construct(const FArguments& InArgs)
{
	ViewportWidget = SNew(SViewport).ViewportSize(InArgs._ViewportSize);
	// The client must exist before the scene viewport, which takes it as a raw pointer, and must
	// not be null, as it is dereferenced below.
	Client = MakeEditorViewportClient();
	SceneViewport = MakeShared<FSceneViewport>(Client.Get(), ViewportWidget);
	ViewportWidget->SetViewportInterface(SceneViewport.ToSharedRef());
	Client->Viewport = SceneViewport.Get();

	ViewportOverlay = SNew(SOverlay) + SOverlay::Slot()[ViewportWidget.ToSharedRef()];
	// Runs after the client and scene viewport are linked, so a toolbar may use both. A null
	// result means no toolbar.
	if (const TSharedPtr<SWidget> Toolbar = MakeViewportToolbar())
		ViewportOverlay->AddSlot().VAlign(VAlign_Top)[Toolbar.ToSharedRef()];
	PopulateViewportOverlays(ViewportOverlay.ToSharedRef());
	ChildSlot[ViewportOverlay.ToSharedRef()];
}

void SEditorViewport::Invalidate()
{
	if (SceneViewport)
		SceneViewport->Invalidate();
}

void SEditorViewport::Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime)
{
	SCompoundWidget::Tick(AllottedGeometry, InCurrentTime, InDeltaTime);
	if (Client)
		Client->Tick(InDeltaTime);
}

int32 SEditorViewport::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
							   FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
							   bool bParentEnabled) const
{
	// A realtime viewport draws in every frame it is shown; others only when something marked them out of date.
	if (Client && Client->IsRealtime() && SceneViewport)
		SceneViewport->InvalidateDisplay();
	return SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle,
									bParentEnabled);
}

FReply SEditorViewport::OnFocusReceived(const FGeometry&, const FFocusEvent&)
{
	// Passes focus on to the inner widget, which carries the scene viewport and so the client's
	// input.
	return FReply::Handled().SetUserFocus(ViewportWidget.ToSharedRef());
}

FReply SEditorViewport::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
	if (CommandList->ProcessCommandBindings(InKeyEvent))
		return FReply::Handled();
	return SCompoundWidget::OnKeyDown(MyGeometry, InKeyEvent);
}
