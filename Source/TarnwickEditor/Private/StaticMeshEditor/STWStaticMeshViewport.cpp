/*
 * Shows a static mesh in its own preview scene with two triangle overlays, one for painting and
 * one for highlights, plus a legend for the distance heatmap. Construction builds the scene and
 * overlays first, then lets the base class create the viewport client that the camera and stroke
 * calls go through. Overlay setters hand over new data, and the widget's tick lets the overlays
 * process it and redraws when either reports a change. The toolkit is held weakly, so each use
 * pins it first and copes with its absence. Legend texts, colors and visibility are computed on
 * demand.
 */
#include "StaticMeshEditor/STWStaticMeshViewport.h"

#include "UObject/UObjectGlobals.h"
#include "AdvancedPreviewScene.h"
#include "Authoring/TWSelectionOverlay.h"
#include "Components/DynamicMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Framework/Commands/UICommandList.h"
#include "Framework/MultiBox/MultiBoxExtender.h"
#include "Settings/TWSettings.h"
#include "Slate/SceneViewport.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"
#include "StaticMeshEditor/TWStaticMeshViewportClient.h"
#include "Styling/AppStyle.h"
#include "UObject/Package.h"
#include "Widgets/Colors/SColorBlock.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SSpacer.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "TarnwickEditor"

// Toolkit and PreviewScene are set before the base Construct because that call runs
// MakeEditorViewportClient, which passes both to the new client.
void STWStaticMeshViewport::Construct(const FArguments&, const TSharedPtr<FTWStaticMeshEditorToolkit>& InToolkit)
{
	Toolkit = InToolkit;
	PreviewScene = MakeUnique<FAdvancedPreviewScene>();
	// The second argument hides the floor directly in this scene and leaves the shared preview
	// profile unchanged.
	PreviewScene->SetFloorVisibility(false, true);

	PreviewMeshComponent = NewObject<UStaticMeshComponent>(GetTransientPackage());
	PreviewMeshComponent->SetStaticMesh(InToolkit.IsValid() ? InToolkit->GetMesh() : nullptr);
	PreviewMeshComponent->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	PreviewScene->AddComponent(PreviewMeshComponent, FTransform::Identity);

	// The array is filled completely before the overlay receives a view of it, since a later Add
	// could move the storage the view points to.
	for (int32 Index = 0; Index < PaintOverlayChunkCount; ++Index)
	{
		PaintOverlayComponents.Add(NewObject<UDynamicMeshComponent>(GetTransientPackage()));
	}
	PaintOverlay = MakeShared<FTWSelectionOverlay>(TConstArrayView<UDynamicMeshComponent*>(PaintOverlayComponents));
	for (UDynamicMeshComponent* Component : PaintOverlayComponents)
	{
		PreviewScene->AddComponent(Component, FTransform::Identity);
	}

	HighlightComponent = NewObject<UDynamicMeshComponent>(GetTransientPackage());
	HighlightOverlay = MakeShared<FTWSelectionOverlay>(HighlightComponent);
	PreviewScene->AddComponent(HighlightComponent, FTransform::Identity);

	SEditorViewport::Construct(SEditorViewport::FArguments());
	if (InToolkit.IsValid())
	{
		// Makes the toolkit's command bindings work while this viewport has the focus.
		GetCommandList()->Append(InToolkit->GetToolkitCommands());
	}
	// Frames the mesh at once; this needs the client that the base Construct has just created.
	OnFocusViewportToSelection();
}

// Ends a running paint stroke while the overlays still exist, then takes the components out of the
// scene before the overlays and the scene itself are released. The toolkit may already be gone, in
// which case there is no stroke to cancel.
STWStaticMeshViewport::~STWStaticMeshViewport()
{
	if (const TSharedPtr<FTWStaticMeshEditorToolkit> Pinned = Toolkit.Pin())
	{
		Pinned->CancelPaintStroke();
	}
	PreviewScene->RemoveComponent(PreviewMeshComponent);
	for (UDynamicMeshComponent* Component : PaintOverlayComponents)
	{
		PreviewScene->RemoveComponent(Component);
	}
	PreviewScene->RemoveComponent(HighlightComponent);
	PaintOverlay.Reset();
	HighlightOverlay.Reset();
}

TSharedRef<FEditorViewportClient> STWStaticMeshViewport::MakeEditorViewportClient()
{
	const TSharedRef<FTWStaticMeshViewportClient> NewClient =
		MakeShared<FTWStaticMeshViewportClient>(PreviewScene.Get(), SharedThis(this), Toolkit);
	// Records the newest client in a static, so opening another viewport of this kind replaces the
	// entry.
	FTWStaticMeshViewportClient::MostRecentClient = NewClient;
	return NewClient;
}

TSharedPtr<SWidget> STWStaticMeshViewport::MakeViewportToolbar()
{
	return SNew(SCommonEditorViewportToolbarBase, SharedThis(this));
}

// An empty extender adds nothing to the toolbar.
TSharedPtr<FExtender> STWStaticMeshViewport::GetExtenders() const
{
	return MakeShared<FExtender>();
}

void STWStaticMeshViewport::PopulateViewportOverlays(TSharedRef<SOverlay> Overlay)
{
	// The canvas covers the whole viewport, so it is invisible to hit tests and lets mouse input
	// reach the viewport below.
	Overlay->AddSlot()[SNew(STWViewportDebugCanvas, SceneViewport).Visibility(EVisibility::HitTestInvisible)];
	Overlay->AddSlot()
		.HAlign(HAlign_Right)
		.VAlign(VAlign_Bottom)
		.Padding(FAppStyle::GetMargin(TEXT("EditorViewportToolBar.Heading.Padding")))[MakeStatusOverlay()];
}

// Builds the heatmap legend: a title, a color bar, the range labels and the out-of-date row. The
// lambdas capture a weak toolkit pointer, so the legend does not keep the toolkit alive.
TSharedRef<SWidget> STWStaticMeshViewport::MakeStatusOverlay()
{
	const FMargin Padding = FAppStyle::GetMargin(TEXT("Menu.Label.ContentPadding"));
	const FSlateFontInfo Font = FAppStyle::GetFontStyle(TEXT("SmallFont"));
	const TWeakPtr<FTWStaticMeshEditorToolkit> WeakToolkit = Toolkit;
	auto RangeText = [WeakToolkit](const TCHAR* Sign)
	{
		return TAttribute<FText>::CreateLambda(
			[WeakToolkit, Sign]()
			{
				const TSharedPtr<FTWStaticMeshEditorToolkit> Pinned = WeakToolkit.Pin();
				FNumberFormattingOptions Options;
				// A range of 1.23456 is shown as 1.235 cm behind its sign; without a toolkit the
				// range reads as 0.
				Options.SetMaximumFractionalDigits(3);
				return FText::Format(LOCTEXT("HeatmapLegendRange", "{0}{1} cm"), FText::FromString(Sign),
									 FText::AsNumber(Pinned ? Pinned->GetHeatmapRange() : 0.0, &Options));
			});
	};
	TSharedRef<SHorizontalBox> Bar = SNew(SHorizontalBox);
	for (int32 Stop = 0; Stop <= 8; ++Stop)
	{
		// Nine blocks run from -1 to 1 in steps of 0.25. Block 0 has the full outside color, block
		// 4 is white, and block 6 has T = 0.5, halfway from white to the inside color.
		const double T = Stop / 4.0 - 1.0;
		Bar->AddSlot().AutoWidth()[SNew(SColorBlock)
									   .Color(TAttribute<FLinearColor>::CreateLambda(
										   [T]()
										   {
											   // Settings are read inside the lambda, so a changed
											   // color shows without rebuilding the legend.
											   const UTWSettings* Settings = GetDefault<UTWSettings>();
											   const FLinearColor End =
												   T >= 0.0 ? Settings->HeatmapInsideColor : Settings->HeatmapOutsideColor;
											   return FMath::Lerp(FLinearColor::White, End, float(FMath::Abs(T)));
										   }))];
	}
	return SNew(SBorder)
		.BorderImage(FAppStyle::GetBrush(TEXT("FloatingBorder")))
		.Padding(Padding)
		.ToolTipText(LOCTEXT("HeatmapLegendTip", "Signed distance from render vertices to the collision surface. Negative: "
												 "collision extends outside the mesh. Positive: collision is inside the mesh. "
												 "Colors are set in Tarnwick settings."))
		.Visibility(TAttribute<EVisibility>::CreateLambda(
			[WeakToolkit]()
			{
				const TSharedPtr<FTWStaticMeshEditorToolkit> Pinned = WeakToolkit.Pin();
				// Collapsed rather than hidden, so the legend takes no space while the heatmap is
				// off.
				return Pinned && Pinned->ShouldShowDistanceHeatmap() ? EVisibility::Visible : EVisibility::Collapsed;
			}))[SNew(SVerticalBox) +
				SVerticalBox::Slot()
					.AutoHeight()[SNew(STextBlock).Font(Font).Text(LOCTEXT("HeatmapLegendTitle", "Distance to Collision"))] +
				SVerticalBox::Slot().AutoHeight().Padding(0.0f, Padding.Top, 0.0f, 0.0f)[Bar] +
				SVerticalBox::Slot().AutoHeight()
					[SNew(SHorizontalBox) +
					 SHorizontalBox::Slot().AutoWidth()[SNew(STextBlock).Font(Font).Text(RangeText(TEXT("-")))] +
					 SHorizontalBox::Slot().FillWidth(1.0f)[SNew(SSpacer)] +
					 SHorizontalBox::Slot().AutoWidth()[SNew(STextBlock).Font(Font).Text(LOCTEXT("HeatmapLegendZero", "0"))] +
					 SHorizontalBox::Slot().FillWidth(1.0f)[SNew(SSpacer)] +
					 SHorizontalBox::Slot().AutoWidth()[SNew(STextBlock).Font(Font).Text(RangeText(TEXT("+")))]] +
				SVerticalBox::Slot().AutoHeight().Padding(0.0f, Padding.Top, 0.0f, 0.0f)[MakeOutOfDateRow()]];
}

// The row sits inside the legend, so it appears when the heatmap is shown and the toolkit also
// reports its quality results as out of date.
TSharedRef<SWidget> STWStaticMeshViewport::MakeOutOfDateRow()
{
	const TWeakPtr<FTWStaticMeshEditorToolkit> WeakToolkit = Toolkit;
	return SNew(SHorizontalBox)
			   .ToolTipText(LOCTEXT("HeatmapOutOfDateTip", "Collision was baked after this QA run. Run QA again to refresh."))
			   .Visibility(TAttribute<EVisibility>::CreateLambda(
				   [WeakToolkit]()
				   {
					   const TSharedPtr<FTWStaticMeshEditorToolkit> Pinned = WeakToolkit.Pin();
					   return Pinned && Pinned->IsQualityOutOfDate() ? EVisibility::Visible : EVisibility::Collapsed;
				   })) +
		   SHorizontalBox::Slot()
			   .AutoWidth()
			   .VAlign(VAlign_Center)
			   .Padding(0.0f, 0.0f, FAppStyle::GetMargin(TEXT("EditorViewportToolBar.Heading.Padding")).Right,
						0.0f)[SNew(SImage).Image(FAppStyle::GetBrush(TEXT("Icons.WarningWithColor")))] +
		   SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)[SNew(STextBlock)
																		.Font(FAppStyle::GetFontStyle(TEXT("SmallFont")))
																		.Text(LOCTEXT("HeatmapOutOfDate", "Out of Date"))];
}

// Holds the scene viewport weakly and turns ticking off, as all the work happens in OnPaint.
void STWViewportDebugCanvas::Construct(const FArguments&, const TSharedPtr<FSceneViewport>& InSceneViewport)
{
	SceneViewport = InSceneViewport;
	SetCanTick(false);
}

// Draws the viewport's debug canvas as part of this widget. LayerId is returned unchanged, and
// nothing is drawn once the scene viewport is gone.
int32 STWViewportDebugCanvas::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
									  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle&, bool) const
{
	if (const TSharedPtr<FSceneViewport> Pinned = SceneViewport.Pin())
	{
		Pinned->PaintDebugCanvas(AllottedGeometry, OutDrawElements, LayerId);
	}
	return LayerId;
}

void STWStaticMeshViewport::Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime)
{
	SEditorViewport::Tick(AllottedGeometry, InCurrentTime, InDeltaTime);
	// Both results are stored before they are combined; calling Tick inside the || would skip the
	// highlight overlay whenever the paint overlay had changed.
	const bool bPaintChanged = PaintOverlay->Tick();
	const bool bHighlightChanged = HighlightOverlay->Tick();
	if (bPaintChanged || bHighlightChanged)
	{
		Invalidate();
	}
}

// Moves the camera to the mesh's bounding box without a transition. Does nothing when there is no
// component, mesh or client.
void STWStaticMeshViewport::OnFocusViewportToSelection()
{
	if (const UStaticMesh* Shown = PreviewMeshComponent ? PreviewMeshComponent->GetStaticMesh() : nullptr; Shown && Client)
	{
		Client->FocusViewportOnBox(Shown->GetBoundingBox(), true);
	}
}

void STWStaticMeshViewport::FrameView()
{
	OnFocusViewportToSelection();
	Invalidate();
}

// Gives 0 by 0 until the client has a viewport, so callers must check before dividing by the size.
FIntPoint STWStaticMeshViewport::GetViewportSize() const
{
	return Client && Client->Viewport ? Client->Viewport->GetSizeXY() : FIntPoint(0, 0);
}

TSharedPtr<FTWStaticMeshViewportClient> STWStaticMeshViewport::GetStaticMeshClient() const
{
	// The cast is unchecked; it holds because MakeEditorViewportClient creates this client type. A
	// null Client stays null.
	return StaticCastSharedPtr<FTWStaticMeshViewportClient>(Client);
}

bool STWStaticMeshViewport::IsStrokeInProgress() const
{
	const TSharedPtr<FTWStaticMeshViewportClient> StaticMeshClient = GetStaticMeshClient();
	return StaticMeshClient && StaticMeshClient->IsScriptedStrokeActive();
}

// Fails with its own message when there is no client; otherwise the result and any error come from
// the client, which takes over Points.
bool STWStaticMeshViewport::BeginScriptedStroke(TArray<FVector2D> Points, double Seconds, int32 Ticks, bool bErase,
												FString& OutError)
{
	const TSharedPtr<FTWStaticMeshViewportClient> StaticMeshClient = GetStaticMeshClient();
	if (!StaticMeshClient)
	{
		OutError = TEXT("The viewport has no client yet.");
		return false;
	}
	return StaticMeshClient->BeginScriptedStroke(MoveTemp(Points), Seconds, Ticks, bErase, OutError);
}

void STWStaticMeshViewport::SetCamera(const FVector& Location, const FRotator& Rotation)
{
	if (!Client)
	{
		return;
	}
	FViewportCameraTransform& Camera = Client->GetViewTransform();
	Camera.SetLocation(Location);
	Camera.SetRotation(Rotation);
	// Also invalidates the hit proxies, which would otherwise still match the previous camera.
	Client->Invalidate(true, true);
}

// Called when the toolkit's mesh may have changed, whether it is a different object or the same
// one.
void STWStaticMeshViewport::RefreshPreviewMesh()
{
	if (const TSharedPtr<FTWStaticMeshEditorToolkit> Pinned = Toolkit.Pin())
	{
		PreviewMeshComponent->SetStaticMesh(Pinned->GetMesh());
		// SetStaticMesh returns early when given the mesh it already has, so the render state is
		// marked dirty here to show changes made inside that mesh.
		PreviewMeshComponent->MarkRenderStateDirty();
	}
	Invalidate();
}

void STWStaticMeshViewport::SetPaintOverlayMesh(const FTWMesh& Mesh)
{
	// The overlay gets its own copy, so later edits to the caller's mesh do not reach it until
	// this is called again.
	PaintOverlay->SetSourceMesh(MakeShared<const FTWMesh>(Mesh));
}

// Takes over both arrays. The redraw follows from Tick, once the overlay reports a change.
void STWStaticMeshViewport::SetPaintOverlaySelection(TArray<int32> Triangles, TArray<FLinearColor> VertexColors,
													 const FLinearColor& Color)
{
	PaintOverlay->SetSelection(MoveTemp(Triangles), MoveTemp(VertexColors), Color);
}

// Passes on just the triangles that changed, so a caller need not hand over the whole selection
// again.
void STWStaticMeshViewport::MarkPaintOverlayTrianglesChanged(TConstArrayView<int32> Triangles, bool bShown)
{
	PaintOverlay->MarkTrianglesChanged(Triangles, bShown);
}

// Replaces mesh, triangles and color of the highlight together, and skips the work when none of
// them differ from the last call.
void STWStaticMeshViewport::UpdateHighlightOverlay(const TSharedPtr<const FTWMesh>& Mesh, const TArray<int32>& Triangles,
												   const FLinearColor& Color)
{
	const bool bSameColor =
		Color.R == HighlightColor.R && Color.G == HighlightColor.G && Color.B == HighlightColor.B && Color.A == HighlightColor.A;
	// The mesh is compared by pointer and the triangles by value and order, so 1, 2 and 2, 1 count
	// as different.
	if (Mesh == HighlightMesh && bSameColor && Triangles == HighlightTriangles)
	{
		return;
	}
	HighlightMesh = Mesh;
	HighlightTriangles = Triangles;
	HighlightColor = Color;
	// A null mesh becomes an empty one, so the overlay receives a valid source, while
	// HighlightMesh keeps the null for the next comparison.
	HighlightOverlay->SetSourceMesh(Mesh.IsValid() ? Mesh : MakeShared<const FTWMesh>());
	HighlightOverlay->SetSelection(Triangles, TArray<FLinearColor>(), Color);
}

#undef LOCTEXT_NAMESPACE
