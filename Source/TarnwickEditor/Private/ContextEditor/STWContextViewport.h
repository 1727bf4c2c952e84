// STWContextViewport: the viewport of the context editor. It shows the edited asset in its own preview scene without
// a floor: a Skeletal Mesh in its reference pose, the pose the regions are built from, or a Geometry Collection at
// rest. Its client turns mouse input into painting, picking and triangle selection, and draws the toolkit's region
// overlays. The toolkit is held weakly and pinned for every use.
#pragma once

#include "CoreMinimal.h"
#include "AdvancedPreviewScene.h"
#include "SCommonEditorViewportToolbarBase.h"
#include "SEditorViewport.h"

class FTWContextEditorToolkit;
class FTWContextViewportClient;
class UPrimitiveComponent;

class STWContextViewport : public SEditorViewport, public ICommonEditorViewportToolbarInfoProvider
{
public:
	SLATE_BEGIN_ARGS(STWContextViewport) {}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs, const TSharedPtr<FTWContextEditorToolkit>& InToolkit);
	~STWContextViewport() override;

	// The scene viewport takes the widget's size before the first picture is drawn, so input that arrives first
	// deprojects through the right view; the first size also frames every region, as construction asked.
	void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) override;
	// Frames the toolkit's selection bounds at once.
	void OnFocusViewportToSelection() override;

	// ICommonEditorViewportToolbarInfoProvider
	TSharedRef<SEditorViewport> GetViewportWidget() override { return SharedThis(this); }
	TSharedPtr<FExtender> GetExtenders() const override;
	void OnFloatingButtonClicked() override {}

	// Gives a Geometry Collection component the edited collection again, marks the component's render state dirty
	// and redraws.
	void RefreshPreview();
	// Frames Box at once when it is valid and the viewport has a client; redraws either way.
	void FocusOnBox(const FBox& Box);

	// The Skeletal Mesh or Geometry Collection component; null for any other asset.
	UPrimitiveComponent* GetPreviewComponent() const { return PreviewComponent; }
	TSharedPtr<FTWContextViewportClient> GetContextClient() const;

protected:
	TSharedRef<FEditorViewportClient> MakeEditorViewportClient() override;
	TSharedPtr<SWidget> MakeViewportToolbar() override;
	// Adds nothing: no engine overlay widget sits over the context viewport.
	void PopulateViewportOverlays(TSharedRef<SOverlay> Overlay) override;

private:
	TWeakPtr<FTWContextEditorToolkit> Toolkit;
	TUniquePtr<FAdvancedPreviewScene> PreviewScene;
	TObjectPtr<UPrimitiveComponent> PreviewComponent;
	bool bFramedWithSize = false;
};
