// STWStaticMeshViewport: the viewport of the Static Mesh collision editor. It owns a preview scene with the edited mesh
// (floor hidden), the paint overlay over 32 chunk components and the single-component highlight overlay, and its
// client draws the editor's collision previews. The toolkit is held weakly and pinned for every use.
#pragma once

#include "CoreMinimal.h"
#include "AdvancedPreviewScene.h"
#include "SCommonEditorViewportToolbarBase.h"
#include "SEditorViewport.h"
#include "Widgets/SLeafWidget.h"

class FSceneViewport;
class FTWSelectionOverlay;
class FTWStaticMeshEditorToolkit;
class FTWStaticMeshViewportClient;
class UDynamicMeshComponent;
class UStaticMeshComponent;
struct FTWMesh;

class STWStaticMeshViewport : public SEditorViewport, public ICommonEditorViewportToolbarInfoProvider
{
public:
	SLATE_BEGIN_ARGS(STWStaticMeshViewport) {}
	SLATE_END_ARGS()

	static constexpr int32 PaintOverlayChunkCount = 32;

	void Construct(const FArguments& InArgs, const TSharedPtr<FTWStaticMeshEditorToolkit>& InToolkit);
	~STWStaticMeshViewport() override;

	void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) override;
	void OnFocusViewportToSelection() override;

	// ICommonEditorViewportToolbarInfoProvider
	TSharedRef<SEditorViewport> GetViewportWidget() override { return SharedThis(this); }
	TSharedPtr<FExtender> GetExtenders() const override;
	void OnFloatingButtonClicked() override {}

	// Frames the mesh and redraws.
	void FrameView();
	// The client's viewport size in pixels; (0, 0) before it has one.
	FIntPoint GetViewportSize() const;
	// True while the client plays a timed scripted stroke; a mouse stroke does not count.
	bool IsStrokeInProgress() const;
	// A scripted stroke through normalized viewport points (see FTWStaticMeshViewportClient::BeginScriptedStroke).
	bool BeginScriptedStroke(TArray<FVector2D> Points, double Seconds, int32 Ticks, bool bErase, FString& OutError);
	// Places the camera of the client's current view type (perspective or orthographic) and redraws; nothing without
	// a client.
	void SetCamera(const FVector& Location, const FRotator& Rotation);
	// Shows the toolkit's current mesh; redraws either way.
	void RefreshPreviewMesh();
	// The paint overlay takes a shared copy of Mesh as its source (pending rebuilds cancelled, selection cleared).
	void SetPaintOverlayMesh(const FTWMesh& Mesh);
	void SetPaintOverlaySelection(TArray<int32> Triangles, TArray<FLinearColor> VertexColors, const FLinearColor& Color);
	// Shows or hides these authoring triangles of the paint overlay, the rest as it is.
	void MarkPaintOverlayTrianglesChanged(TConstArrayView<int32> Triangles, bool bShown);
	// Hands the highlight overlay the mesh (an empty one for null), triangles and colour, only when one of them differs
	// from the previous call.
	void UpdateHighlightOverlay(const TSharedPtr<const FTWMesh>& Mesh, const TArray<int32>& Triangles, const FLinearColor& Color);

	TSharedPtr<FTWStaticMeshViewportClient> GetStaticMeshClient() const;
	FAdvancedPreviewScene* GetPreviewScene() const { return PreviewScene.Get(); }
	UStaticMeshComponent* GetPreviewMeshComponent() const { return PreviewMeshComponent; }
	const TSharedPtr<FTWSelectionOverlay>& GetPaintOverlay() const { return PaintOverlay; }
	const TSharedPtr<FTWSelectionOverlay>& GetHighlightOverlay() const { return HighlightOverlay; }

protected:
	TSharedRef<FEditorViewportClient> MakeEditorViewportClient() override;
	TSharedPtr<SWidget> MakeViewportToolbar() override;
	void PopulateViewportOverlays(TSharedRef<SOverlay> Overlay) override;

private:
	TSharedRef<SWidget> MakeStatusOverlay();
	TSharedRef<SWidget> MakeOutOfDateRow();

	TWeakPtr<FTWStaticMeshEditorToolkit> Toolkit;
	TUniquePtr<FAdvancedPreviewScene> PreviewScene;
	TObjectPtr<UStaticMeshComponent> PreviewMeshComponent;
	TArray<UDynamicMeshComponent*> PaintOverlayComponents;
	TSharedPtr<FTWSelectionOverlay> PaintOverlay;
	TObjectPtr<UDynamicMeshComponent> HighlightComponent;
	TSharedPtr<FTWSelectionOverlay> HighlightOverlay;
	TSharedPtr<const FTWMesh> HighlightMesh;
	TArray<int32> HighlightTriangles;
	FLinearColor HighlightColor = FLinearColor::Transparent;
};

// Paints the scene viewport's debug canvas over the viewport; nothing once the scene viewport is gone.
class STWViewportDebugCanvas : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(STWViewportDebugCanvas) {}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs, const TSharedPtr<FSceneViewport>& InSceneViewport);

	FVector2D ComputeDesiredSize(float) const override { return FVector2D::ZeroVector; }
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
				  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
				  bool bParentEnabled) const override;

private:
	TWeakPtr<FSceneViewport> SceneViewport;
};
