// The tabs of the Static Mesh collision editor: the viewport with the stale banner, the job's progress and the stats
// strip, the hull list with the selection buttons and the budget banner, and the details.
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "IDetailsView.h"
#include "StaticMeshEditor/STWStaticMeshViewport.h"
#include "StaticMeshEditor/TWStaticMeshHullListSource.h"
#include "Styling/AppStyle.h"
#include "Widgets/Docking/SDockTab.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Notifications/SProgressBar.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/STWHullList.h"

// Registers the editor's three dockable tabs and builds their content when the tab manager asks
// for it. The viewport tab and the hull list tab store their main widget in a member, through
// which other toolkit code reaches it, while the details tab shows a view that must already exist.
// Buttons and progress callbacks hold the toolkit weakly and pin it for the length of a call, so a
// widget that lives longer does nothing. The selection buttons lead to the whole-selection edits
// of the active hull.
#define LOCTEXT_NAMESPACE "TarnwickEditor"

namespace
{
// The ids link registering, unregistering and saved window layouts. A layout saved under a former
// id would no longer find its tab.
const FName ViewportTabId(TEXT("Tarnwick.Viewport"));
const FName HullsTabId(TEXT("Tarnwick.Hulls"));
const FName DetailsTabId(TEXT("Tarnwick.Details"));
} // namespace

void FTWStaticMeshEditorToolkit::RegisterTabSpawners(const TSharedRef<FTabManager>& InTabManager)
{
	TTWRegisteredToolkit::RegisterTabSpawners(InTabManager);
	// Must be set before the spawners are registered, since they turn it into a shared reference,
	// which may not be null.
	WorkspaceMenuCategory = InTabManager->AddLocalWorkspaceMenuCategory(GetBaseToolkitName());
	InTabManager->RegisterTabSpawner(ViewportTabId, FOnSpawnTab::CreateSP(this, &FTWStaticMeshEditorToolkit::SpawnViewportTab))
		.SetDisplayName(LOCTEXT("Viewport", "Viewport"))
		.SetGroup(WorkspaceMenuCategory.ToSharedRef());
	InTabManager->RegisterTabSpawner(HullsTabId, FOnSpawnTab::CreateSP(this, &FTWStaticMeshEditorToolkit::SpawnHullListTab))
		.SetDisplayName(LOCTEXT("HullList", "Hull List"))
		.SetGroup(WorkspaceMenuCategory.ToSharedRef());
	InTabManager->RegisterTabSpawner(DetailsTabId, FOnSpawnTab::CreateSP(this, &FTWStaticMeshEditorToolkit::SpawnDetailsTab))
		.SetDisplayName(LOCTEXT("Details", "Details"))
		.SetGroup(WorkspaceMenuCategory.ToSharedRef());
}

void FTWStaticMeshEditorToolkit::UnregisterTabSpawners(const TSharedRef<FTabManager>& InTabManager)
{
	// Takes down the editor's own tabs first and the base class's last, the reverse of
	// registering.
	InTabManager->UnregisterTabSpawner(ViewportTabId);
	InTabManager->UnregisterTabSpawner(HullsTabId);
	InTabManager->UnregisterTabSpawner(DetailsTabId);
	TTWRegisteredToolkit::UnregisterTabSpawners(InTabManager);
}

TSharedRef<SDockTab> FTWStaticMeshEditorToolkit::SpawnViewportTab(const FSpawnTabArgs&)
{
	// A reopened tab gets a new viewport widget, which has drawn nothing yet. Both dirty flags are
	// therefore set, so that the overlay and the preview are built again for it.
	Viewport = SNew(STWStaticMeshViewport, StaticCastSharedRef<FTWStaticMeshEditorToolkit>(AsShared()));
	bOverlayMeshDirty = true;
	bPreviewDirty = true;
	// The job's progress over the bottom of the viewport; hidden for live fits, which run while the user paints.
	const TWeakPtr<FTWStaticMeshEditorToolkit> Weak = StaticCastSharedRef<FTWStaticMeshEditorToolkit>(AsShared());
	const TSharedRef<SProgressBar> Progress = SNew(SProgressBar)
												  .Percent_Lambda(
													  [Weak]()
													  {
														  const TSharedPtr<FTWStaticMeshEditorToolkit> Pinned = Weak.Pin();
														  // An unset value stands for unknown progress, which
														  // the bar shows as an indeterminate animation. It is
														  // also what a toolkit that no longer exists yields,
														  // but the bar is collapsed then.
														  return Pinned ? Pinned->GetJobProgress() : TOptional<float>();
													  })
												  .Visibility_Lambda(
													  [Weak]()
													  {
														  const TSharedPtr<FTWStaticMeshEditorToolkit> Pinned = Weak.Pin();
														  // HitTestInvisible shows the bar while letting the
														  // mouse through, so the viewport beneath it still
														  // gets clicks and drags along its lower edge.
														  return Pinned && Pinned->IsJobRunning() && !Pinned->IsJobLiveFit()
																	 ? EVisibility::HitTestInvisible
																	 : EVisibility::Collapsed;
													  });
	const FMargin& Padding = FAppStyle::GetMargin(TEXT("Menu.SToolBarButtonBlock.Padding"));
	// The banner and the strip take the height they need, and the viewport gets the rest. The
	// progress bar comes second in the overlay because later slots are drawn on top.
	return SNew(SDockTab).Label(LOCTEXT("Viewport", "Viewport"))
		[SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight().Padding(Padding)[MakeStalePaintBanner()] +
		 SVerticalBox::Slot().FillHeight(1.0f)[SNew(SOverlay) + SOverlay::Slot()[Viewport.ToSharedRef()] +
											   SOverlay::Slot().VAlign(VAlign_Bottom)[Progress]] +
		 SVerticalBox::Slot().AutoHeight()[BuildStatsPanel()]];
}

TSharedRef<SDockTab> FTWStaticMeshEditorToolkit::SpawnHullListTab(const FSpawnTabArgs&)
{
	const TSharedRef<FTWStaticMeshHullListSource> Source =
		MakeShared<FTWStaticMeshHullListSource>(StaticCastSharedRef<FTWStaticMeshEditorToolkit>(AsShared()));
	const TWeakPtr<FTWStaticMeshEditorToolkit> WeakThis = StaticCastSharedRef<FTWStaticMeshEditorToolkit>(AsShared());
	// Turns a method without parameters into a button action. The method pointer is stored next to
	// a weak pointer, and the call is dropped if the toolkit is gone by the time of the click.
	auto Run = [WeakThis](void (FTWStaticMeshEditorToolkit::*Action)())
	{
		return [WeakThis, Action]
		{
			if (const TSharedPtr<FTWStaticMeshEditorToolkit> This = WeakThis.Pin())
				(This.Get()->*Action)();
		};
	};
	// Grow and Shrink share one method with a bool parameter, which the signature taken by Run
	// does not fit. The flag is captured when the button is made: false grows and true shrinks.
	auto RunGrowOrShrink = [WeakThis](bool bShrink)
	{
		return [WeakThis, bShrink]
		{
			if (const TSharedPtr<FTWStaticMeshEditorToolkit> This = WeakThis.Pin())
				This->GrowOrShrinkSelection(bShrink);
		};
	};
	const FMargin& Padding = FAppStyle::GetMargin(TEXT("Menu.SToolBarButtonBlock.Padding"));
	// The selection buttons stay at the top and the budget banner at the bottom, while the list
	// between them fills the remaining height.
	return SNew(SDockTab).Label(LOCTEXT("HullList", "Hull List"))
		[SNew(SVerticalBox) +
		 SVerticalBox::Slot().AutoHeight().Padding(Padding)
			 [SNew(SHorizontalBox) +
			  SHorizontalBox::Slot().AutoWidth()[MakeSelectionButton(
				  LOCTEXT("SelectAll", "Select All"), LOCTEXT("SelectAllTip", "Assign every source triangle to the active hull."),
				  Run(&FTWStaticMeshEditorToolkit::SelectAllTriangles))] +
			  SHorizontalBox::Slot().AutoWidth()[MakeSelectionButton(
				  LOCTEXT("Clear", "Clear"), LOCTEXT("ClearTip", "Remove every triangle from the active hull."),
				  Run(&FTWStaticMeshEditorToolkit::ClearPaintedTriangles))] +
			  SHorizontalBox::Slot().AutoWidth()[MakeSelectionButton(
				  LOCTEXT("Invert", "Invert"), LOCTEXT("InvertTip", "Invert the active hull's triangle selection."),
				  Run(&FTWStaticMeshEditorToolkit::InvertTriangleSelection))] +
			  SHorizontalBox::Slot().AutoWidth()[MakeSelectionButton(
				  LOCTEXT("Grow", "Grow"), LOCTEXT("GrowTip", "Grow the selection by one ring of adjacent triangles."),
				  RunGrowOrShrink(false))] +
			  SHorizontalBox::Slot().AutoWidth()[MakeSelectionButton(
				  LOCTEXT("Shrink", "Shrink"), LOCTEXT("ShrinkTip", "Shrink the selection by one ring of boundary triangles."),
				  RunGrowOrShrink(true))]] +
		 SVerticalBox::Slot().FillHeight(1.0f)[SAssignNew(HullList, STWHullList, Source)] +
		 SVerticalBox::Slot().AutoHeight().Padding(Padding)[MakeBudgetWarningBanner()]];
}

TSharedRef<SWidget> FTWStaticMeshEditorToolkit::MakeSelectionButton(const FText& Label, const FText& ToolTip,
																	TFunction<void()> Action)
{
	// The enabled state is bound to CanEditSelection, so the button follows the editor without
	// being rebuilt. The edits behind it check the hull again when they run, because they can also
	// be called without a button.
	return SNew(SButton)
		.Text(Label)
		.ToolTipText(ToolTip)
		.IsEnabled(this, &FTWStaticMeshEditorToolkit::CanEditSelection)
		.OnClicked_Lambda(
			[Action = MoveTemp(Action)]
			{
				// The action is moved into the lambda, so the button owns it for as long as it
				// exists.
				Action();
				return FReply::Handled();
			});
}

TSharedRef<SDockTab> FTWStaticMeshEditorToolkit::SpawnDetailsTab(const FSpawnTabArgs&)
{
	// DetailsView has to be created before this tab is spawned, as ToSharedRef asserts on a null
	// pointer.
	return SNew(SDockTab).Label(LOCTEXT("Details", "Details"))[DetailsView.ToSharedRef()];
}

#undef LOCTEXT_NAMESPACE
