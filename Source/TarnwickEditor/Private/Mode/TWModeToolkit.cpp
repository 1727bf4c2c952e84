/*
 * Builds the mode's side panel, tool palette and menus and links them to the active tool. Init
 * sets up the details view, maps the commands, then builds the panel from them. Tool actions in
 * buttons, menus and shortcuts hold the toolkit weakly and look up the running tool when they fire
 * or are drawn, so they keep no tool pointer across a tool change. Tool start and end connect and
 * disconnect the hull list refresh, and Accept and Cancel end the tool through the mode's tools
 * context.
 */
#include "Mode/TWModeToolkit.h"

#include "Commands/TWCommands.h"
#include "Components/SkeletalMeshComponent.h"
#include "Editing/TWHullRules.h"
#include "EdModeInteractiveToolsContext.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "IDetailsView.h"
#include "GeometryCollection/GeometryCollectionComponent.h"
#include "InteractiveToolManager.h"
#include "LevelEditor/TWEditorSelectionActions.h"
#include "Editing/TWMirrorMatching.h"
#include "Mode/TWMeshAuthoringTool.h"
#include "Mode/TWModeHullListSource.h"
#include "Editing/TWModeHullOperations.h"
#include "Styling/AppStyle.h"
#include "Templates/Casts.h"
#include "Tools/UEdMode.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/STWHullList.h"
#include "Widgets/SNullWidget.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "TarnwickMode"

namespace
{
// Called each time a binding runs or is queried. The result is null when the toolkit is gone, no
// authoring tool is active or the active one is shutting down, so callers test it before use.
UTWMeshAuthoringTool* ResolveModeToolkitTool(const TWeakPtr<FTWModeToolkit>& Weak)
{
	const TSharedPtr<FTWModeToolkit> Pinned = Weak.Pin();
	return Pinned ? Pinned->GetActiveMeshAuthoringTool() : nullptr;
}

// The tool's action n, and its enable rule, for a binding that holds the toolkit weakly.
FUIAction MakeModeToolkitAction(const TWeakPtr<FTWModeToolkit>& Weak, ETWModeToolAction Action)
{
	// Both lambdas capture only the weak toolkit and the action, so a menu left open cannot keep
	// the toolkit alive and follows whichever tool is active when it is clicked.
	return FUIAction(FExecuteAction::CreateLambda(
						 [Weak, Action]()
						 {
							 if (UTWMeshAuthoringTool* Tool = ResolveModeToolkitTool(Weak))
							 {
								 Tool->ExecuteToolAction(Action);
							 }
						 }),
					 FCanExecuteAction::CreateLambda(
						 [Weak, Action]()
						 {
							 const UTWMeshAuthoringTool* Tool = ResolveModeToolkitTool(Weak);
							 return Tool && Tool->CanExecuteToolAction(Action);
						 }));
}

// A preview flag by its position (0 collision, 1 paint, 2 heat map, 3 walkable faces, 4 overlap pairs); the last
// three serve only the QA tool.
FUIAction MakeModeToolkitToggle(const TWeakPtr<FTWModeToolkit>& Weak, int32 Position)
{
	return FUIAction(FExecuteAction::CreateLambda(
						 [Weak, Position]()
						 {
							 if (UTWMeshAuthoringTool* Tool = ResolveModeToolkitTool(Weak))
							 {
								 Tool->TogglePreviewOption(Position);
							 }
						 }),
					 FCanExecuteAction::CreateLambda(
						 [Weak, Position]()
						 {
							 const UTWMeshAuthoringTool* Tool = ResolveModeToolkitTool(Weak);
							 return Tool && (Position < 2 || Tool->Operation == ETWModeOperation::QA);
						 }),
					 FIsActionChecked::CreateLambda(
						 [Weak, Position]()
						 {
							 const UTWMeshAuthoringTool* Tool = ResolveModeToolkitTool(Weak);
							 return Tool && Tool->GetPreviewFlag(Position);
						 }));
}
} // namespace

FTWModeToolkit::FTWModeToolkit() = default;

FTWModeToolkit::~FTWModeToolkit() = default;

FName FTWModeToolkit::GetToolkitFName() const
{
	return TEXT("TarnwickMode");
}

FText FTWModeToolkit::GetBaseToolkitName() const
{
	return FText::FromString(TEXT("Tarnwick"));
}

void FTWModeToolkit::Init(const TSharedPtr<IToolkitHost>& InitToolkitHost, TWeakObjectPtr<UEdMode> InOwningMode)
{
	// The base Init comes first because it creates the details view and the header and warning
	// areas that MakePanel places. BindCommands has to run before MakePanel, since the hull
	// toolbar leaves out its command buttons while FTWCommands is not registered.
	FModeToolkit::Init(InitToolkitHost, InOwningMode);
	if (ModeDetailsView)
	{
		ModeDetailsView->SetIsPropertyVisibleDelegate(FIsPropertyVisible::CreateStatic(&FTWModeToolkit::IsPropertyVisible));
		// IsPropertyVisible is static and finds the tool from the edited objects. The read-only
		// rule asks this toolkit for the active tool, so it is bound to it through a weak pointer.
		ModeDetailsView->SetIsPropertyReadOnlyDelegate(FIsPropertyReadOnly::CreateSP(this, &FTWModeToolkit::IsPropertyReadOnly));
	}
	BindCommands();
	MakePanel();
}

void FTWModeToolkit::GetToolPaletteNames(TArray<FName>& InPaletteName) const
{
	InPaletteName = {TEXT("Collision")};
}

FText FTWModeToolkit::GetToolPaletteDisplayName(FName) const
{
	return LOCTEXT("CollisionPalette", "Collision");
}

void FTWModeToolkit::BuildToolPalette(FName, FToolBarBuilder& ToolbarBuilder)
{
	// Without registered commands the palette stays empty, including the three buttons below that
	// use no command.
	if (!FTWCommands::IsRegistered())
	{
		return;
	}
	const FTWCommands& Commands = FTWCommands::Get();
	const TWeakPtr<FTWModeToolkit> Weak = SharedThis(this);
	for (const TSharedPtr<FUICommandInfo>& Command :
		 {Commands.Paint, Commands.Select, Commands.Fit, Commands.Auto, Commands.Bake, Commands.QA})
	{
		// A tool starts on a selected Static Mesh component with a mesh; a disabled button says so.
		const TSharedPtr<FUICommandInfo> Tool = Command;
		ToolbarBuilder.AddToolBarButton(Command, NAME_None, TAttribute<FText>(),
										TAttribute<FText>::CreateLambda(
											[Weak, Tool]()
											{
												const TSharedPtr<FTWModeToolkit> Pinned = Weak.Pin();
												// The tip is evaluated when shown, from the
												// command's own enable rule. A toolkit that is gone
												// counts as disabled and gives the longer text.
												if (Pinned && Pinned->GetToolkitCommands()->CanExecuteAction(Tool.ToSharedRef()))
												{
													return Tool->GetDescription();
												}
												return FText::Format(LOCTEXT("ToolNeedsMeshTip",
																			 "{0} Select an actor with a Static Mesh component "
																			 "that has a mesh to start this tool."),
																	 Tool->GetDescription());
											}));
	}
	ToolbarBuilder.AddToolBarButton(
		FUIAction(FExecuteAction::CreateStatic(&FTWEditorSelectionActions::OpenEditorForSelection),
				  FCanExecuteAction::CreateStatic(&FTWEditorSelectionActions::HasSelectedStaticMesh)),
		NAME_None, LOCTEXT("EditSelected", "Editor"),
		TAttribute<FText>::CreateLambda(
			[]()
			{
				return FTWEditorSelectionActions::HasSelectedStaticMesh()
						   ? LOCTEXT("EditSelectedTip", "Open Editor: open the Tarnwick editor for the selected mesh, skeletal "
														"bone or collection piece.")
						   : LOCTEXT("EditSelectedDisabledTip",
									 "Open Editor: select an actor with a Static Mesh component that has a mesh. Skeletal "
									 "Mesh and Geometry Collection actors selected with it open in their editor too.");
			}),
		FSlateIcon(FAppStyle::GetAppStyleSetName(), TEXT("Icons.Edit")));
	ToolbarBuilder.AddToolBarButton(
		FUIAction(FExecuteAction::CreateStatic(&FTWEditorSelectionActions::GenerateForSelectedSkeletalMeshes),
				  FCanExecuteAction::CreateLambda(
					  []()
					  {
						  // One component with a mesh is enough: with three selected and two of
						  // them empty, the button is still enabled.
						  return FTWEditorSelectionActions::GatherSelectedSkeletalMeshComponents().ContainsByPredicate(
							  [](const USkeletalMeshComponent* Component)
							  { return Component->GetSkeletalMeshAsset() != nullptr; });
					  })),
		NAME_None, LOCTEXT("Character", "Skeletal"), TAttribute<FText>(),
		FSlateIcon(FAppStyle::GetAppStyleSetName(), TEXT("ClassIcon.SkeletalMesh")));
	ToolbarBuilder.AddToolBarButton(
		FUIAction(FExecuteAction::CreateStatic(&FTWEditorSelectionActions::GenerateForSelectedCollections),
				  FCanExecuteAction::CreateLambda(
					  []()
					  {
						  return FTWEditorSelectionActions::GatherSelectedGeometryCollectionComponents().ContainsByPredicate(
							  [](const UGeometryCollectionComponent* Component) { return Component->RestCollection != nullptr; });
					  })),
		NAME_None, LOCTEXT("Collection", "Fracture"), TAttribute<FText>(),
		FSlateIcon(FAppStyle::GetAppStyleSetName(), TEXT("ClassIcon.GeometryCollection")));
}

FText FTWModeToolkit::GetActiveToolDisplayName() const
{
	const UInteractiveTool* Tool = GetActiveTool();
	return Tool ? Tool->GetToolInfo().ToolDisplayName : FText();
}

void FTWModeToolkit::OnToolStarted(UInteractiveToolManager* Manager, UInteractiveTool* Tool)
{
	FModeToolkit::OnToolStarted(Manager, Tool);
	if (UTWMeshAuthoringTool* Authoring = Cast<UTWMeshAuthoringTool>(Tool))
	{
		// AddSP binds weakly, so a broadcast after the toolkit is gone is skipped. OnToolEnded
		// removes the binding again; tools of other types have no hull changes to follow and only
		// cause the refresh below.
		Authoring->OnHullsChanged.AddSP(this, &FTWModeToolkit::RefreshHullList);
	}
	RefreshHullList();
}

void FTWModeToolkit::OnToolEnded(UInteractiveToolManager* Manager, UInteractiveTool* Tool)
{
	if (UTWMeshAuthoringTool* Authoring = Cast<UTWMeshAuthoringTool>(Tool))
	{
		// Unbound before the base class handles the end, so late hull changes of the ending tool
		// no longer reach the list. The refresh at the end then rebuilds it from what
		// GetActiveMeshAuthoringTool finds.
		Authoring->OnHullsChanged.RemoveAll(this);
	}
	FModeToolkit::OnToolEnded(Manager, Tool);
	RefreshHullList();
}

UInteractiveTool* FTWModeToolkit::GetActiveTool() const
{
	// Each link may be missing: the owning mode is held weakly, and it may have no tool manager.
	// Only the left side is read, so a tool started on the right side would not be found.
	const UEdMode* Mode = OwningEditorMode.Get();
	UInteractiveToolManager* Manager = Mode ? Mode->GetToolManager() : nullptr;
	return Manager ? Manager->GetActiveTool(EToolSide::Left) : nullptr;
}

UTWMeshAuthoringTool* FTWModeToolkit::GetActiveMeshAuthoringTool() const
{
	UTWMeshAuthoringTool* Tool = Cast<UTWMeshAuthoringTool>(GetActiveTool());
	// A tool that is shutting down counts as no tool, so lists and actions stop using it before
	// the manager drops it.
	return Tool && !Tool->IsShuttingDown() ? Tool : nullptr;
}

bool FTWModeToolkit::CanAcceptActiveTool() const
{
	const UInteractiveTool* Tool = GetActiveTool();
	return Tool && (!Tool->HasAccept() || Tool->CanAccept());
}

void FTWModeToolkit::AcceptActiveTool()
{
	UInteractiveTool* Tool = GetActiveTool();
	const UEdMode* Mode = OwningEditorMode.Get();
	UEditorInteractiveToolsContext* Context = Mode ? Mode->GetInteractiveToolsContext() : nullptr;
	// The Accept command is enabled for any active tool, unlike the panel button, so the CanAccept
	// rule is tested again here and a shortcut pressed too early does nothing. A tool without an
	// accept step passes and ends as Completed.
	if (!Tool || !Context || (Tool->HasAccept() && !Tool->CanAccept()))
	{
		return;
	}
	Context->EndTool(Tool->HasAccept() ? EToolShutdownType::Accept : EToolShutdownType::Completed);
}

void FTWModeToolkit::CancelActiveTool()
{
	// The authoring tool is asked first. When HandleCancel returns true it has used up the request
	// and the tool stays open; on false, or with a tool of another type, the code below closes the
	// tool.
	if (UTWMeshAuthoringTool* Tool = GetActiveMeshAuthoringTool(); Tool && Tool->HandleCancel())
	{
		return;
	}
	const UEdMode* Mode = OwningEditorMode.Get();
	UEditorInteractiveToolsContext* Context = Mode ? Mode->GetInteractiveToolsContext() : nullptr;
	if (Context && GetActiveTool())
	{
		Context->EndTool(EToolShutdownType::Cancel);
	}
}

void FTWModeToolkit::RefreshHullList()
{
	if (HullList)
	{
		HullList->RefreshItems();
	}
}

bool FTWModeToolkit::IsPropertyVisible(const FPropertyAndParent& PropertyAndParent)
{
	const FProperty& Property = PropertyAndParent.Property;
	if (Property.GetFName() == TEXT("bReplaceAllCollision"))
	{
		// Only the Bake tool writes collision at Accept, so only its panel offers the choice.
		return PropertyAndParent.Objects.ContainsByPredicate(
			[](const TWeakObjectPtr<UObject>& Object)
			{
				// The edited object is expected to have the tool as its outer, so the operation is
				// read from there. A stale object or another kind of outer does not match, and one
				// Bake match is enough to show the property.
				const UTWMeshAuthoringTool* Tool = Object.IsValid() ? Cast<UTWMeshAuthoringTool>(Object->GetOuter()) : nullptr;
				return Tool && Tool->Operation == ETWModeOperation::Bake;
			});
	}
	if (Property.GetOwnerStruct() == FTWHullDef::StaticStruct())
	{
		return Property.GetFName() != TEXT("Id") && Property.GetFName() != TEXT("BoneName");
	}
	return true;
}

bool FTWModeToolkit::IsPropertyReadOnly(const FPropertyAndParent& PropertyAndParent) const
{
	const UTWMeshAuthoringTool* Tool = GetActiveMeshAuthoringTool();
	const FTWHullDef* Active = Tool ? Tool->GetActiveHull() : nullptr;
	// With no active hull, or an unlocked one, nothing is read-only. On a locked hull only the
	// properties that IsHullDefinitionProperty picks are, so the rest of the panel stays editable.
	return Active && Active->bLocked &&
		   TW::IsHullDefinitionProperty(PropertyAndParent.Property, PropertyAndParent.ParentProperties);
}

void FTWModeToolkit::BindCommands()
{
	// FTWCommands::Get needs a registered set, so it is registered here if that has not happened
	// yet.
	if (!FTWCommands::IsRegistered())
	{
		FTWCommands::Register();
	}
	const FTWCommands& Commands = FTWCommands::Get();
	const TWeakPtr<FTWModeToolkit> Weak = SharedThis(this);
	// Weak is captured by reference, which holds only because this lambda is used inside this
	// function; MakeModeToolkitAction makes its own copy for the bindings.
	const auto MapToolAction = [this, &Weak](const TSharedPtr<FUICommandInfo>& Command, ETWModeToolAction Action)
	{ ToolkitCommands->MapAction(Command, MakeModeToolkitAction(Weak, Action)); };
	MapToolAction(Commands.AddHull, ETWModeToolAction::AddHull);
	MapToolAction(Commands.DuplicateHull, ETWModeToolAction::DuplicateHull);
	MapToolAction(Commands.DeleteHull, ETWModeToolAction::DeleteHull);
	MapToolAction(Commands.SelectAll, ETWModeToolAction::SelectAll);
	MapToolAction(Commands.ClearSelection, ETWModeToolAction::Clear);
	MapToolAction(Commands.Invert, ETWModeToolAction::Invert);
	MapToolAction(Commands.Grow, ETWModeToolAction::Grow);
	MapToolAction(Commands.Shrink, ETWModeToolAction::Shrink);
	MapToolAction(Commands.FitAll, ETWModeToolAction::FitAll);
	// The array index is the preview flag position that TogglePreviewOption and GetPreviewFlag
	// take, so the order must match the list at MakeModeToolkitToggle: ToggleHeatmap at index 2
	// drives the heat map. An entry put in the middle would shift those after it to the wrong
	// flags.
	const TSharedPtr<FUICommandInfo> Toggles[] = {Commands.ToggleCollision, Commands.TogglePaintOverlay, Commands.ToggleHeatmap,
												  Commands.ToggleWalkable, Commands.ToggleOverlaps};
	for (int32 Position = 0; Position < int32(UE_ARRAY_COUNT(Toggles)); ++Position)
	{
		ToolkitCommands->MapAction(Toggles[Position], MakeModeToolkitToggle(Weak, Position));
	}
	// CreateSP holds the toolkit weakly, which matters because the command list belongs to the
	// toolkit and a strong capture would keep it alive for good.
	ToolkitCommands->MapAction(Commands.Accept, FExecuteAction::CreateSP(this, &FTWModeToolkit::AcceptActiveTool),
							   FCanExecuteAction::CreateSP(this, &FTWModeToolkit::HasActiveTool));
	ToolkitCommands->MapAction(Commands.Cancel, FExecuteAction::CreateSP(this, &FTWModeToolkit::CancelActiveTool),
							   FCanExecuteAction::CreateSP(this, &FTWModeToolkit::HasActiveTool));
}

TSharedRef<SWidget> FTWModeToolkit::MakeHullToolbar()
{
	FSlimHorizontalToolBarBuilder Toolbar(ToolkitCommands, FMultiBoxCustomization::None);
	const TWeakPtr<FTWModeToolkit> Weak = SharedThis(this);
	const FName Style = FAppStyle::GetAppStyleSetName();
	Toolbar.BeginSection(TEXT("Hulls"));
	// These buttons take their actions from ToolkitCommands, so they follow the bindings made in
	// BindCommands. Without registered commands the toolbar still gets its two combo buttons.
	if (FTWCommands::IsRegistered())
	{
		const FTWCommands& Commands = FTWCommands::Get();
		Toolbar.AddToolBarButton(Commands.AddHull, NAME_None, {}, {}, FSlateIcon(Style, TEXT("Icons.Plus")));
		Toolbar.AddToolBarButton(Commands.DuplicateHull, NAME_None, {}, {}, FSlateIcon(Style, TEXT("Icons.Duplicate")));
		Toolbar.AddToolBarButton(Commands.DeleteHull, NAME_None, {}, {}, FSlateIcon(Style, TEXT("Icons.Delete")));
	}
	// A combo button only opens its menu, so the execute part stays empty. Its enable rule is
	// borrowed from MirrorX and stands for all three axes.
	Toolbar.AddComboButton(FUIAction(FExecuteAction(), MakeModeToolkitAction(Weak, ETWModeToolAction::MirrorX).CanExecuteAction),
						   FOnGetContent::CreateLambda(
							   [Weak]()
							   {
								   const TSharedPtr<FTWModeToolkit> Pinned = Weak.Pin();
								   return Pinned ? Pinned->MakeMirrorMenu() : SNullWidget::NullWidget;
							   }),
						   LOCTEXT("MirrorHull", "Mirror Hull"),
						   LOCTEXT("MirrorHullTip", "Add a mirrored copy of the active hull across a local axis."),
						   FSlateIcon(Style, TEXT("Icons.FlipHorizontal")));
	if (FTWCommands::IsRegistered())
	{
		Toolbar.AddToolBarButton(FTWCommands::Get().FitAll, NAME_None, {}, {}, FSlateIcon(Style, TEXT("Icons.Refresh")));
	}
	Toolbar.AddComboButton(
		FUIAction(),
		FOnGetContent::CreateLambda(
			[Weak]()
			{
				const TSharedPtr<FTWModeToolkit> Pinned = Weak.Pin();
				return Pinned ? Pinned->MakePreviewMenu() : SNullWidget::NullWidget;
			}),
		LOCTEXT("Preview", "Preview"),
		LOCTEXT("PreviewTip", "Collision and QA viewport overlays. All commands can be rebound in Keyboard Shortcuts."),
		FSlateIcon(Style, TEXT("Icons.Visible")));
	Toolbar.EndSection();
	return Toolbar.MakeWidget();
}

TSharedRef<SWidget> FTWModeToolkit::MakeMirrorMenu()
{
	FMenuBuilder Menu(true, ToolkitCommands);
	FillMirrorMenu(Menu);
	return Menu.MakeWidget();
}

// Shared by the toolbar's mirror button and the Mirror submenu of the hull context menu, so both
// offer the same three entries.
void FTWModeToolkit::FillMirrorMenu(FMenuBuilder& Menu)
{
	const TWeakPtr<FTWModeToolkit> Weak = SharedThis(this);
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		// The action is MirrorX plus the axis index, so axis 2 gives the action two places after
		// MirrorX. The enum has to keep its three mirror actions next to each other in the order
		// of the axes.
		Menu.AddMenuEntry(
			FText::Format(LOCTEXT("MirrorAxis", "Mirror Along {0}"), FText::FromString(TW::GetMirrorAxisLetter(Axis))),
			LOCTEXT("MirrorAxisTip", "Add a mirrored copy of the active hull across this local axis."), FSlateIcon(),
			MakeModeToolkitAction(Weak, static_cast<ETWModeToolAction>(int32(ETWModeToolAction::MirrorX) + Axis)));
	}
}

TSharedRef<SWidget> FTWModeToolkit::MakePreviewMenu()
{
	FMenuBuilder Menu(true, ToolkitCommands);
	if (!FTWCommands::IsRegistered())
	{
		return Menu.MakeWidget();
	}
	const FTWCommands& Commands = FTWCommands::Get();
	Menu.AddMenuEntry(Commands.ToggleCollision);
	Menu.AddMenuEntry(Commands.TogglePaintOverlay);
	Menu.AddMenuSeparator();
	const TWeakPtr<FTWModeToolkit> Weak = SharedThis(this);
	// These three need the QA operation, as MakeModeToolkitToggle enforces. In another tool the
	// entry is disabled and its tip explains why instead of showing the label.
	for (const TSharedPtr<FUICommandInfo>& Command : {Commands.ToggleHeatmap, Commands.ToggleWalkable, Commands.ToggleOverlaps})
	{
		const TWeakPtr<FUICommandInfo> WeakCommand = Command;
		Menu.AddMenuEntry(Command, NAME_None, TAttribute<FText>(),
						  TAttribute<FText>::CreateLambda(
							  [Weak, WeakCommand]()
							  {
								  const UTWMeshAuthoringTool* Tool = ResolveModeToolkitTool(Weak);
								  const TSharedPtr<FUICommandInfo> Info = WeakCommand.Pin();
								  if (Tool && Tool->Operation == ETWModeOperation::QA && Info)
								  {
									  return Info->GetLabel();
								  }
								  return LOCTEXT("QAOnlyTip", "Available in the QA tool, which measures the collision these "
															  "displays show.");
							  }));
	}
	return Menu.MakeWidget();
}

void FTWModeToolkit::MakePanel()
{
	const TWeakPtr<FTWModeToolkit> Weak = SharedThis(this);
	// The toolkit owns the list and the list uses the source, so the source gets a weak pointer; a
	// strong one would form a cycle that keeps the toolkit alive.
	HullList = SNew(STWHullList, MakeShared<FTWModeHullListSource>(Weak));
	const TSharedRef<SVerticalBox> Box = SNew(SVerticalBox);
	// Accept follows CanAcceptActiveTool, while Cancel needs only an active tool, so a tool that
	// cannot accept yet can still be left.
	Box->AddSlot().AutoHeight().Padding(FAppStyle::GetMargin(TEXT("StandardDialog.ContentPadding")))
		[SNew(SHorizontalBox) +
		 SHorizontalBox::Slot().FillWidth(
			 1.0f)[SNew(SButton)
					   .ButtonStyle(FAppStyle::Get(), TEXT("PrimaryButton"))
					   .HAlign(HAlign_Center)
					   .Text(LOCTEXT("Accept", "Accept"))
					   .ToolTipText(LOCTEXT("AcceptTip", "Keep the changes and close the tool."))
					   .IsEnabled_Lambda([Weak]() { return Weak.IsValid() && Weak.Pin()->CanAcceptActiveTool(); })
					   .OnClicked_Lambda(
						   [Weak]()
						   {
							   if (const TSharedPtr<FTWModeToolkit> Pinned = Weak.Pin())
							   {
								   Pinned->AcceptActiveTool();
							   }
							   return FReply::Handled();
						   })] +
		 SHorizontalBox::Slot().FillWidth(1.0f).Padding(FAppStyle::GetMargin(TEXT("StandardDialog.SlotPadding")))
			 [SNew(SButton)
				  .HAlign(HAlign_Center)
				  .Text(LOCTEXT("Cancel", "Cancel"))
				  .ToolTipText(LOCTEXT("CancelTip", "Stop the running job, or discard the changes and close the tool."))
				  .IsEnabled_Lambda([Weak]() { return Weak.IsValid() && Weak.Pin()->HasActiveTool(); })
				  .OnClicked_Lambda(
					  [Weak]()
					  {
						  if (const TSharedPtr<FTWModeToolkit> Pinned = Weak.Pin())
						  {
							  Pinned->CancelActiveTool();
						  }
						  return FReply::Handled();
					  })]];
	Box->AddSlot().AutoHeight()[SNew(SBorder).BorderImage(FAppStyle::GetBrush(TEXT("ToolPanel.GroupBorder")))[MakeHullToolbar()]];
	// The two fill slots share the height left by the others in the proportion 0.4 to 0.6: of 500
	// units the list gets 200 and the details view 300. Without a details view the list takes it
	// all.
	Box->AddSlot().FillHeight(0.4f)[HullList.ToSharedRef()];
	if (ModeHeaderArea)
	{
		Box->AddSlot().AutoHeight().Padding(FMargin(6.0f, 2.0f))[ModeHeaderArea.ToSharedRef()];
	}
	if (ModeWarningArea)
	{
		Box->AddSlot().AutoHeight().Padding(FMargin(6.0f, 2.0f))[ModeWarningArea.ToSharedRef()];
	}
	if (ModeDetailsView)
	{
		Box->AddSlot().FillHeight(0.6f)[ModeDetailsView.ToSharedRef()];
	}
	Panel = Box;
}

// Builds the context menu of the hull list. Merge and Convert Type use the ids copied in at
// opening, so a later selection change does not alter what they act on; Duplicate, Mirror, Split
// and Delete pass no ids and leave the choice of hull to the tool.
TSharedPtr<SWidget> FTWModeToolkit::FillHullMenu(TArray<FGuid> SelectedIds)
{
	FMenuBuilder Menu(true, ToolkitCommands);
	const TWeakPtr<FTWModeToolkit> Weak = SharedThis(this);
	Menu.BeginSection(TEXT("Hull"), LOCTEXT("HullSection", "Hull"));
	if (FTWCommands::IsRegistered())
	{
		Menu.AddMenuEntry(FTWCommands::Get().DuplicateHull);
	}
	Menu.AddSubMenu(LOCTEXT("MirrorSubMenu", "Mirror"),
					LOCTEXT("MirrorSubMenuTip", "Add a mirrored copy of the active hull across a local axis."),
					FNewMenuDelegate::CreateLambda(
						[Weak](FMenuBuilder& SubMenu)
						{
							// Submenus are filled on opening, so the toolkit is pinned then; if it
							// is gone the submenu stays empty.
							if (const TSharedPtr<FTWModeToolkit> Pinned = Weak.Pin())
							{
								Pinned->FillMirrorMenu(SubMenu);
							}
						}));
	Menu.AddMenuEntry(LOCTEXT("MergeHulls", "Merge Selected Hulls"),
					  LOCTEXT("MergeHullsTip", "Replace the selected hulls with one convex hull that owns all their triangles."),
					  FSlateIcon(),
					  FUIAction(FExecuteAction::CreateLambda(
									[Weak, SelectedIds]()
									{
										if (UTWMeshAuthoringTool* Tool = ResolveModeToolkitTool(Weak))
										{
											Tool->MergeHulls(SelectedIds);
										}
									}),
								FCanExecuteAction::CreateLambda(
									[Weak, SelectedIds]()
									{
										const UTWMeshAuthoringTool* Tool = ResolveModeToolkitTool(Weak);
										return Tool && Tool->CanMergeHulls(SelectedIds);
									})));
	Menu.AddMenuEntry(LOCTEXT("SplitHull", "Split Connected Regions"),
					  LOCTEXT("SplitHullTip", "Split the active hull into one hull per connected triangle region."), FSlateIcon(),
					  MakeModeToolkitAction(Weak, ETWModeToolAction::Split));
	Menu.AddSubMenu(LOCTEXT("ConvertType", "Convert Type"),
					LOCTEXT("ConvertTypeTip", "Change the collision type of the selected unlocked hulls."),
					FNewMenuDelegate::CreateLambda(
						[Weak, SelectedIds](FMenuBuilder& SubMenu)
						{
							if (const TSharedPtr<FTWModeToolkit> Pinned = Weak.Pin())
							{
								Pinned->FillConvertTypeMenu(SubMenu, SelectedIds);
							}
						}));
	if (FTWCommands::IsRegistered())
	{
		Menu.AddMenuEntry(FTWCommands::Get().DeleteHull);
	}
	Menu.EndSection();
	return Menu.MakeWidget();
}

void FTWModeToolkit::FillConvertTypeMenu(FMenuBuilder& Menu, TArray<FGuid> Ids)
{
	const TWeakPtr<FTWModeToolkit> Weak = SharedThis(this);
	// The entries come from GetAllHullTypes, so a type added there appears here with no change to
	// this menu.
	for (const ETWHullType Type : TW::GetAllHullTypes())
	{
		Menu.AddMenuEntry(TW::GetHullTypeDisplayName(Type), FText(), FSlateIcon(),
						  FUIAction(FExecuteAction::CreateLambda(
										[Weak, Ids, Type]()
										{
											if (UTWMeshAuthoringTool* Tool = ResolveModeToolkitTool(Weak))
											{
												Tool->SetHullType(Ids, Type);
											}
										}),
									FCanExecuteAction::CreateLambda(
										[Weak, Ids]()
										{
											const UTWMeshAuthoringTool* Tool = ResolveModeToolkitTool(Weak);
											// One unlocked hull enables the entry: with two locked
											// and one unlocked the answer is true, and SetHullType
											// still gets all three ids. An id that no longer
											// matches a hull does not count.
											return Tool && Ids.ContainsByPredicate(
															   [Tool](const FGuid& Id)
															   {
																   const FTWHullDef* Hull = Tool->FindHull(Id);
																   return Hull && !Hull->bLocked;
															   });
										}),
									FIsActionChecked::CreateLambda(
										[Weak, Ids, Type]()
										{
											const UTWMeshAuthoringTool* Tool = ResolveModeToolkitTool(Weak);
											// The radio mark is shown for a single hull only. With
											// two or more ids no type is marked, even if the hulls
											// share one, and a missing hull marks none either.
											const FTWHullDef* Hull = Tool && Ids.Num() == 1 ? Tool->FindHull(Ids[0]) : nullptr;
											return Hull && Hull->Type == Type;
										})),
						  NAME_None, EUserInterfaceActionType::RadioButton);
	}
}

#undef LOCTEXT_NAMESPACE
