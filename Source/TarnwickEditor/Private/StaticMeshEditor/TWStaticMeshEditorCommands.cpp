// The Static Mesh collision editor's command bindings (every command of the plug-in's set mapped into the toolkit's
// command list with its enable and check rules), the toolbar section Collision and the Preview menu.
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Commands/TWCommands.h"
#include "Editor/TWHullDetails.h"
#include "Widgets/STWHullList.h"
#include "Framework/Commands/GenericCommands.h"
#include "Framework/Commands/UIAction.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "Styling/AppStyle.h"
#include "Textures/SlateIcon.h"
#include "UObject/Class.h"

#define LOCTEXT_NAMESPACE "TarnwickEditor"

void FTWStaticMeshEditorToolkit::BindCommands()
{
	// Get needs a registered command set, and the set is shared by all toolkits, so it is
	// registered only when no one has done so yet.
	if (!FTWCommands::IsRegistered())
	{
		FTWCommands::Register();
	}
	const FTWCommands& Commands = FTWCommands::Get();
	FUICommandList& List = *ToolkitCommands;
	// The enable rule shared by the commands that change hulls or start jobs. CreateSP holds the
	// toolkit weakly, so a binding that outlives it no longer calls into it.
	const FCanExecuteAction Idle = FCanExecuteAction::CreateSP(this, &FTWStaticMeshEditorToolkit::CanEditSelection);
	// Key repeat is off for everything mapped here, so holding a key down adds one hull or starts
	// one fit, not a series. An omitted CanExecute leaves the command enabled at all times, and
	// its action has to do its own checks.
	const auto Map = [&List](const TSharedPtr<FUICommandInfo>& Command, FExecuteAction Execute,
							 FCanExecuteAction CanExecute = FCanExecuteAction(), FIsActionChecked IsChecked = FIsActionChecked())
	{ List.MapAction(Command, Execute, CanExecute, IsChecked, EUIActionRepeatMode::RepeatDisabled); };

	// Paint and Select both need bPaintEnabled and are told apart by Interaction alone, so at most
	// one of the two shows as checked, and neither does while painting is off.
	Map(Commands.Paint,
		FExecuteAction::CreateSPLambda(this,
									   [this]()
									   {
										   if (!HullDetails)
										   {
											   return;
										   }
										   HullDetails->bPaintEnabled = !HullDetails->bPaintEnabled;
										   HullDetails->Interaction = ETWSelectionInteraction::Brush;
										   RefreshHullDetails();
									   }),
		FCanExecuteAction(),
		FIsActionChecked::CreateSPLambda(
			this, [this]()
			{ return HullDetails && HullDetails->bPaintEnabled && HullDetails->Interaction == ETWSelectionInteraction::Brush; }));
	// Returns to the selection mode used last instead of a fixed one, so switching to the brush
	// and back keeps the user's choice.
	Map(Commands.Select,
		FExecuteAction::CreateSPLambda(this,
									   [this]()
									   {
										   if (HullDetails)
										   {
											   ActivateInteraction(LastSelectInteraction);
										   }
									   }),
		FCanExecuteAction(),
		FIsActionChecked::CreateSPLambda(
			this, [this]()
			{ return HullDetails && HullDetails->bPaintEnabled && HullDetails->Interaction != ETWSelectionInteraction::Brush; }));
	// Fit, Auto and FitAll go through the same LaunchFit and differ only in its first two
	// arguments: FitAll sets the first, Auto the second, and Fit neither.
	Map(Commands.Fit, FExecuteAction::CreateSPLambda(this, [this]() { LaunchFit(false, false, false, nullptr); }), Idle);
	Map(Commands.Auto, FExecuteAction::CreateSPLambda(this, [this]() { LaunchFit(false, true, false, nullptr); }), Idle);
	// Mapped without the Idle rule because Bake checks for itself: it returns during a job or a
	// stroke, and it explains in the status line when hulls still need a fit.
	Map(Commands.Bake, FExecuteAction::CreateSP(this, &FTWStaticMeshEditorToolkit::Bake));
	Map(Commands.QA, FExecuteAction::CreateSP(this, &FTWStaticMeshEditorToolkit::LaunchQualityCheck), Idle);
	Map(Commands.AddHull, FExecuteAction::CreateSP(this, &FTWStaticMeshEditorToolkit::AddHull), Idle);
	Map(Commands.DeleteHull, FExecuteAction::CreateSP(this, &FTWStaticMeshEditorToolkit::DeleteActiveHull), Idle);
	// One key with two meanings, decided when it is pressed: an open paint stroke is finished, and
	// only without one does it start a fit of the active hull.
	Map(Commands.Accept, FExecuteAction::CreateSPLambda(this,
														[this]()
														{
															if (StrokeTransaction.IsValid())
															{
																EndPaintStroke();
															}
															else
															{
																LaunchFit(false, false, false, nullptr);
															}
														}));
	Map(Commands.Cancel, FExecuteAction::CreateSP(this, &FTWStaticMeshEditorToolkit::CancelPaintStroke));
	Map(Commands.FitAll, FExecuteAction::CreateSPLambda(this, [this]() { LaunchFit(true, false, false, nullptr); }), Idle);
	Map(Commands.DuplicateHull, FExecuteAction::CreateSP(this, &FTWStaticMeshEditorToolkit::DuplicateActiveHull), Idle);
	// These five only flip view flags on the details object, so they share one handler and stay
	// enabled during jobs and strokes.
	MapDetailsToggle(Commands.ToggleCollision, &UTWHullDetails::bShowCollision);
	MapDetailsToggle(Commands.TogglePaintOverlay, &UTWHullDetails::bShowPaint);
	MapDetailsToggle(Commands.ToggleHeatmap, &UTWHullDetails::bShowDistanceHeatmap);
	MapDetailsToggle(Commands.ToggleWalkable, &UTWHullDetails::bShowWalkableFaces);
	MapDetailsToggle(Commands.ToggleOverlaps, &UTWHullDetails::bShowOverlapPairs);
	BindSelectionEditCommands();
	// The engine's Rename (F2) edits the active hull's name in place in the hull list; a locked hull shows its notice.
	if (!FGenericCommands::IsRegistered())
	{
		// Get().Rename below needs the engine's generic set, which may not be registered yet at
		// this point.
		FGenericCommands::Register();
	}
	Map(FGenericCommands::Get().Rename,
		FExecuteAction::CreateSPLambda(this,
									   [this]()
									   {
										   const FTWHullDef* Hull = FindHull(ActiveHullId);
										   if (!Hull || StrokeTransaction.IsValid())
										   {
											   return;
										   }
										   // The lock is tested in the action and not in the
										   // enable rule. A disabled command would ignore the key
										   // silently; this way the user learns why the name
										   // cannot be edited.
										   if (Hull->bLocked)
										   {
											   ShowLockedHullNotice(*Hull);
										   }
										   else if (HullList)
										   {
											   HullList->BeginRename(ActiveHullId);
										   }
									   }),
		FCanExecuteAction::CreateSPLambda(this, [this]() { return GetActiveHull() && !StrokeTransaction.IsValid(); }));
}

// Flag is a pointer to member, so one pair of lambdas serves every boolean view option. It is
// applied to whatever HullDetails is at the time of the call, and a missing details object makes
// the action do nothing and the check read false.
void FTWStaticMeshEditorToolkit::MapDetailsToggle(const TSharedPtr<FUICommandInfo>& Command, bool UTWHullDetails::*Flag)
{
	ToolkitCommands->MapAction(
		Command,
		FExecuteAction::CreateSPLambda(this,
									   [this, Flag]()
									   {
										   if (!HullDetails)
										   {
											   return;
										   }
										   // Key repeat is disabled for this mapping, since a held
										   // key would otherwise flip the flag back and forth.
										   HullDetails->*Flag = !(HullDetails->*Flag);
										   RefreshHullDetails();
									   }),
		FCanExecuteAction(), FIsActionChecked::CreateSPLambda(this, [this, Flag]() { return HullDetails && HullDetails->*Flag; }),
		EUIActionRepeatMode::RepeatDisabled);
}

// Lays out the section in working order, from adding a hull through painting and fitting to bake
// and QA. It calls Get without registering, so BindCommands, which registers the set, has to run
// first.
void FTWStaticMeshEditorToolkit::ExtendToolbar(FToolBarBuilder& Builder)
{
	const FTWCommands& Commands = FTWCommands::Get();
	const FName AppStyle = FAppStyle::GetAppStyleSetName();
	Builder.BeginSection(TEXT("Collision"));
	Builder.AddSeparator();
	// The empty name and attributes keep the command's own label and tooltip; only the icon is
	// replaced.
	Builder.AddToolBarButton(Commands.AddHull, NAME_None, TAttribute<FText>(), TAttribute<FText>(),
							 FSlateIcon(AppStyle, TEXT("Icons.Plus")));
	Builder.AddToolBarButton(Commands.Paint);
	Builder.AddToolBarButton(Commands.Select);
	// Label and tooltip are delegates, so they change with the active interaction without
	// rebuilding the toolbar.
	Builder.AddComboButton(FUIAction(), FOnGetContent::CreateSP(this, &FTWStaticMeshEditorToolkit::BuildSelectionMenu),
						   TAttribute<FText>::CreateSP(this, &FTWStaticMeshEditorToolkit::GetInteractionLabel),
						   TAttribute<FText>::CreateSP(this, &FTWStaticMeshEditorToolkit::GetSelectionModesTip),
						   FSlateIcon(AppStyle, TEXT("Icons.SelectInViewport")));
	Builder.AddToolBarButton(Commands.Fit);
	Builder.AddToolBarButton(Commands.FitAll, NAME_None, TAttribute<FText>(), TAttribute<FText>(),
							 FSlateIcon(AppStyle, TEXT("Icons.Refresh")));
	Builder.AddToolBarButton(Commands.Auto);
	Builder.AddToolBarButton(Commands.Bake);
	Builder.AddToolBarButton(Commands.QA);
	Builder.AddComboButton(FUIAction(), FOnGetContent::CreateSP(this, &FTWStaticMeshEditorToolkit::BuildPreviewMenu),
						   LOCTEXT("Preview", "Preview"),
						   LOCTEXT("PreviewTip", "Collision and QA viewport overlays. All commands can be rebound in Keyboard "
												 "Shortcuts."),
						   FSlateIcon(AppStyle, TEXT("Icons.Visible")));
	// Not taken from the command set, whose Cancel is bound to CancelPaintStroke. This button has
	// its own action and is enabled only while a job runs.
	Builder.AddToolBarButton(FUIAction(FExecuteAction::CreateSP(this, &FTWStaticMeshEditorToolkit::ClearPendingLiveFits),
									   FCanExecuteAction::CreateSPLambda(this, [this]() { return bJobRunning; })),
							 NAME_None, LOCTEXT("Cancel", "Cancel"), LOCTEXT("CancelTip", "Cancel the running collision job."),
							 FSlateIcon(AppStyle, TEXT("Icons.X")));
	Builder.EndSection();
}

TSharedRef<SWidget> FTWStaticMeshEditorToolkit::BuildPreviewMenu()
{
	const FTWCommands& Commands = FTWCommands::Get();
	// The first argument closes the menu after a choice. The command list makes the entries use
	// the actions and check states mapped in BindCommands; without it they would have no binding.
	FMenuBuilder Menu(true, ToolkitCommands);
	Menu.AddMenuEntry(Commands.ToggleCollision);
	// Solid collision has no entry among the commands bound above, so its toggle and check state
	// are written out here in the same form as MapDetailsToggle.
	Menu.AddMenuEntry(
		LOCTEXT("SolidCollisionToggle", "Solid Collision"),
		LOCTEXT("SolidCollisionToggleTip", "Draw translucent fills inside the collision wireframes."), FSlateIcon(),
		FUIAction(FExecuteAction::CreateSPLambda(this,
												 [this]()
												 {
													 if (!HullDetails)
													 {
														 return;
													 }
													 HullDetails->bShowSolidCollision = !HullDetails->bShowSolidCollision;
													 RefreshHullDetails();
													 RedrawViewport();
												 }),
				  FCanExecuteAction(),
				  FIsActionChecked::CreateSPLambda(this, [this]() { return HullDetails && HullDetails->bShowSolidCollision; })),
		NAME_None, EUserInterfaceActionType::ToggleButton);
	Menu.AddMenuEntry(Commands.TogglePaintOverlay);
	Menu.AddMenuSeparator();
	Menu.AddMenuEntry(Commands.ToggleHeatmap);
	Menu.AddMenuEntry(Commands.ToggleWalkable);
	Menu.AddMenuEntry(Commands.ToggleOverlaps);
	return Menu.MakeWidget();
}

FText FTWStaticMeshEditorToolkit::GetSelectionModesTip() const
{
	// While the brush is active the tip names the brush, because Interaction holds that value too.
	// Without a details object the last selection mode stands in.
	const ETWSelectionInteraction Shown = HullDetails ? HullDetails->Interaction : LastSelectInteraction;
	// The name comes from the enum's reflection data by numeric value, so a new enumerator needs
	// no change here.
	return FText::Format(LOCTEXT("SelectionModesTip", "Selection mode: {0}. Choose how Paint and Select pick triangles."),
						 StaticEnum<ETWSelectionInteraction>()->GetDisplayNameTextByValue(int64(Shown)));
}

#undef LOCTEXT_NAMESPACE
