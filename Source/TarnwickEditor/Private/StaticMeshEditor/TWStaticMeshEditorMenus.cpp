// The menus of the Static Mesh collision editor: the hull list's context menu and the menu of the selection-mode
// combo, both built anew each time they open, and the mapping of the selection-edit commands they show.
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Authoring/TWAuthoringData.h"
#include "Authoring/TWMirrorLinks.h"
#include "Commands/TWCommands.h"
#include "Editor/TWHullDetails.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "Styling/AppStyle.h"
#include "UObject/Class.h"

// Builds two menus over the toolkit's command list. Entries made from a command take their action
// and enabled state from the mapping in ToolkitCommands, which BindSelectionEditCommands fills for
// the selection edits; the remaining entries carry their own actions. Delegates hold the toolkit
// weakly, so an open menu does not keep it alive, and enabled and checked states are asked for
// while the menu is showing rather than fixed when it is built.
#define LOCTEXT_NAMESPACE "TarnwickEditor"

// Grow, Shrink, Invert and Clear entries in the menus below find their actions through these
// mappings, so this has to run before those entries can work.
void FTWStaticMeshEditorToolkit::BindSelectionEditCommands()
{
	const FTWCommands& Commands = FTWCommands::Get();
	// One condition shared by all five commands, so they are enabled and disabled together,
	// whether run from a menu or a key binding.
	const FCanExecuteAction CanEdit = FCanExecuteAction::CreateSP(this, &FTWStaticMeshEditorToolkit::CanEditSelection);
	ToolkitCommands->MapAction(Commands.SelectAll,
							   FExecuteAction::CreateSP(this, &FTWStaticMeshEditorToolkit::SelectAllTriangles), CanEdit);
	ToolkitCommands->MapAction(Commands.Invert,
							   FExecuteAction::CreateSP(this, &FTWStaticMeshEditorToolkit::InvertTriangleSelection), CanEdit);
	// Grow and Shrink share one handler; the bool stored in the delegate chooses, false to grow
	// and true to shrink.
	ToolkitCommands->MapAction(
		Commands.Grow, FExecuteAction::CreateSP(this, &FTWStaticMeshEditorToolkit::GrowOrShrinkSelection, false), CanEdit);
	ToolkitCommands->MapAction(Commands.Shrink,
							   FExecuteAction::CreateSP(this, &FTWStaticMeshEditorToolkit::GrowOrShrinkSelection, true), CanEdit);
	ToolkitCommands->MapAction(Commands.ClearSelection,
							   FExecuteAction::CreateSP(this, &FTWStaticMeshEditorToolkit::ClearPaintedTriangles), CanEdit);
}

// Data and the active hull are tested first because the partner lookup dereferences both. A hull
// whose partner cannot be found gives INDEX_NONE, and the menu entry is greyed out.
bool FTWStaticMeshEditorToolkit::CanBreakActiveHullMirrorLink() const
{
	const UTWAuthoringData* Data = GetAuthoringData();
	const FTWHullDef* Active = GetActiveHull();
	return Data && Active && TW::FindMirrorPartnerIndex(Data->Hulls, *Active) != INDEX_NONE && CanEditSelection();
}

// The entries act on the active hull or the selected hulls at the time of the click, since the
// delegates store no hull id.
TSharedRef<SWidget> FTWStaticMeshEditorToolkit::BuildHullContextMenu()
{
	const FTWCommands& Commands = FTWCommands::Get();
	// The first argument closes the menu once an entry is chosen; passing ToolkitCommands lets
	// command entries find their mappings.
	FMenuBuilder Menu(true, ToolkitCommands, nullptr, false, &FAppStyle::Get());
	// Entries added this way have no enabling condition and can always be clicked, so their
	// handlers must cope with there being no active hull. The lambda holds Menu by reference and
	// must not outlive this call.
	auto AddAction = [this, &Menu](const FText& Label, const FText& ToolTip, const FSlateIcon& Icon, FExecuteAction Action)
	{ Menu.AddMenuEntry(Label, ToolTip, Icon, FUIAction(MoveTemp(Action))); };

	Menu.BeginSection(TEXT("Hull"), LOCTEXT("HullSection", "Hull"));
	Menu.AddMenuEntry(Commands.DuplicateHull);
	AddAction(LOCTEXT("DeleteHull", "Delete Hull"), LOCTEXT("DeleteHullTip", "Delete the active hull."),
			  FSlateIcon(FAppStyle::GetAppStyleSetName(), TEXT("Icons.Delete")),
			  FExecuteAction::CreateSP(this, &FTWStaticMeshEditorToolkit::DeleteActiveHull));
	// The number stored in the delegate is the direction: -1 for up and 1 for down.
	AddAction(LOCTEXT("MoveUp", "Move Up"), FText::GetEmpty(), FSlateIcon(),
			  FExecuteAction::CreateSP(this, &FTWStaticMeshEditorToolkit::MoveActiveHull, -1));
	AddAction(LOCTEXT("MoveDown", "Move Down"), FText::GetEmpty(), FSlateIcon(),
			  FExecuteAction::CreateSP(this, &FTWStaticMeshEditorToolkit::MoveActiveHull, 1));
	AddAction(LOCTEXT("MergeHulls", "Merge Selected Hulls"), FText::GetEmpty(), FSlateIcon(),
			  FExecuteAction::CreateSP(this, &FTWStaticMeshEditorToolkit::MergeSelectedHulls));
	AddAction(LOCTEXT("SplitHull", "Split Connected Regions"), FText::GetEmpty(), FSlateIcon(),
			  FExecuteAction::CreateSP(this, &FTWStaticMeshEditorToolkit::SplitActiveHull));
	Menu.EndSection();

	Menu.BeginSection(TEXT("Symmetry"), LOCTEXT("SymmetrySection", "Symmetry"));
	const FText MirrorTip = LOCTEXT("MirrorHullTip", "Create a mirrored hull linked to this one. Selection changes to this "
													 "hull update the mirror until the link is broken or the mirror is locked.");
	// The last argument is the axis index, 0 for X, 1 for Y and 2 for Z.
	AddAction(LOCTEXT("MirrorHullX", "Mirror X"), MirrorTip, FSlateIcon(),
			  FExecuteAction::CreateSP(this, &FTWStaticMeshEditorToolkit::MirrorActiveHull, 0));
	AddAction(LOCTEXT("MirrorHullY", "Mirror Y"), MirrorTip, FSlateIcon(),
			  FExecuteAction::CreateSP(this, &FTWStaticMeshEditorToolkit::MirrorActiveHull, 1));
	AddAction(LOCTEXT("MirrorHullZ", "Mirror Z"), MirrorTip, FSlateIcon(),
			  FExecuteAction::CreateSP(this, &FTWStaticMeshEditorToolkit::MirrorActiveHull, 2));
	// Added directly rather than through AddAction, because it needs a condition: it is enabled
	// only while the active hull has a mirror partner and the selection can be edited.
	Menu.AddMenuEntry(LOCTEXT("BreakMirrorLink", "Break Mirror Link"),
					  LOCTEXT("BreakMirrorLinkTip", "Keep this hull's triangles but stop updating it from its source hull."),
					  FSlateIcon(),
					  FUIAction(FExecuteAction::CreateSP(this, &FTWStaticMeshEditorToolkit::BreakActiveHullMirrorLink),
								FCanExecuteAction::CreateSP(this, &FTWStaticMeshEditorToolkit::CanBreakActiveHullMirrorLink)));
	Menu.EndSection();

	Menu.BeginSection(TEXT("Selection"), LOCTEXT("SelectionSection", "Selection"));
	Menu.AddMenuEntry(Commands.Grow);
	Menu.AddMenuEntry(Commands.Shrink);
	Menu.EndSection();
	return Menu.MakeWidget();
}

// Offers the selection modes as a radio group, followed by the selection edit commands.
TSharedRef<SWidget> FTWStaticMeshEditorToolkit::BuildSelectionMenu()
{
	// Sets the order shown, independent of the order in the enum. A new mode must be added here to
	// appear in the menu.
	static constexpr ETWSelectionInteraction MenuOrder[] = {
		ETWSelectionInteraction::Brush,	   ETWSelectionInteraction::Triangle,  ETWSelectionInteraction::Connected,
		ETWSelectionInteraction::Box,	   ETWSelectionInteraction::Lasso,	   ETWSelectionInteraction::MaterialSlot,
		ETWSelectionInteraction::UVIsland, ETWSelectionInteraction::Polygroup,
	};
	const UEnum* Enum = StaticEnum<ETWSelectionInteraction>();
	const FTWCommands& Commands = FTWCommands::Get();
	FMenuBuilder Menu(true, ToolkitCommands, nullptr, false, &FAppStyle::Get());
	Menu.BeginSection(TEXT("SelectionMode"), LOCTEXT("SelectionModeSection", "Selection Mode"));
	for (const ETWSelectionInteraction Value : MenuOrder)
	{
		// AsShared gives a base class reference, hence the cast. The lambdas keep only a weak
		// pointer and do nothing, or answer false, once the toolkit is gone.
		const TWeakPtr<FTWStaticMeshEditorToolkit> WeakThis = StaticCastSharedRef<FTWStaticMeshEditorToolkit>(AsShared());
		FUIAction Action(FExecuteAction::CreateLambda(
							 [WeakThis, Value]
							 {
								 if (const TSharedPtr<FTWStaticMeshEditorToolkit> This = WeakThis.Pin())
								 {
									 This->ActivateInteraction(Value);
								 }
							 }),
						 FCanExecuteAction::CreateLambda(
							 [WeakThis]
							 {
								 const TSharedPtr<FTWStaticMeshEditorToolkit> This = WeakThis.Pin();
								 // Modes cannot be switched from the menu during a paint stroke.
								 return This && !This->IsStrokeOpen();
							 }),
						 FIsActionChecked::CreateLambda(
							 [WeakThis, Value]
							 {
								 const TSharedPtr<FTWStaticMeshEditorToolkit> This = WeakThis.Pin();
								 // Read from the details object each time, so the mark follows
								 // mode changes made elsewhere. Without that object no mode is
								 // marked.
								 return This && This->HullDetails && This->HullDetails->Interaction == Value;
							 }));
		// The name and tooltip lookups take an index into the enum's entries, not its value, and
		// the two need not match.
		const int32 Index = Enum->GetIndexByValue(int64(Value));
		Menu.AddMenuEntry(Enum->GetDisplayNameTextByIndex(Index), Enum->GetToolTipTextByIndex(Index), FSlateIcon(), Action,
						  NAME_None, EUserInterfaceActionType::RadioButton);
	}
	Menu.EndSection();
	Menu.BeginSection(TEXT("SelectionEdit"), LOCTEXT("SelectionEditSection", "Selection"));
	// The same commands as in the hull menu, so both menus share one handler and one condition for
	// each.
	Menu.AddMenuEntry(Commands.Grow);
	Menu.AddMenuEntry(Commands.Shrink);
	Menu.AddMenuEntry(Commands.Invert);
	Menu.AddMenuEntry(Commands.ClearSelection);
	Menu.EndSection();
	return Menu.MakeWidget();
}

#undef LOCTEXT_NAMESPACE
