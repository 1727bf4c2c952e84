/*
 * Defines the commands of the "Tarnwick" context with their texts, button kinds and default
 * chords. The constructor fixes the context's name and the style set its icons come from;
 * RegisterCommands then fills each command field through UI_COMMAND. Nothing here says what a
 * command does: that comes from the actions mapped to these fields in a command list.
 */
#include "Commands/TWCommands.h"

#include "Framework/Commands/InputChord.h"
#include "Framework/Commands/UICommandInfo.h"
#include "TWStyle.h"

// UI_COMMAND reads this macro for the namespace of its labels and tooltips, so it must be defined
// ahead of RegisterCommands. The context's own title uses NSLOCTEXT and does not depend on it.
#define LOCTEXT_NAMESPACE "TarnwickCommands"

// NAME_None means the context has no parent context.
FTWCommands::FTWCommands()
	: TCommands<FTWCommands>(TEXT("Tarnwick"), NSLOCTEXT("Tarnwick", "Commands", "Tarnwick"), NAME_None,
							 FTWStyle::GetStyleSetName())
{
}

// Default chords must stay distinct within the context. Related commands share a key and differ by
// modifier: N selects and Shift+N adds a hull, X fits and Alt+X fits all, B paints and
// Ctrl+Shift+B bakes.
void FTWCommands::RegisterCommands()
{
	using EType = EUserInterfaceActionType;
	// The first argument is both the field and the command's name, from which the text keys and
	// the icon name "Tarnwick.Paint" are formed. Renaming a field therefore also changes its icon
	// lookup, its translations and the name under which a user's own chord is stored.
	UI_COMMAND(Paint, "Paint", "Paint triangles into a collision hull.", EType::ToggleButton, FInputChord(EKeys::B));
	UI_COMMAND(Select, "Select", "Select source triangles for a collision hull.", EType::ToggleButton, FInputChord(EKeys::N));
	UI_COMMAND(Fit, "Fit", "Fit a collision shape to the selected triangles.", EType::ToggleButton, FInputChord(EKeys::X));
	UI_COMMAND(Auto, "Auto", "Decompose the selected region into collision shapes.", EType::ToggleButton, FInputChord(EKeys::Y));
	UI_COMMAND(Bake, "Bake", "Write generated hulls to native Simple Collision.", EType::ToggleButton,
			   FInputChord(EModifierKey::Control | EModifierKey::Shift, EKeys::B));
	UI_COMMAND(QA, "QA", "Inspect collision distances, overlaps and cost.", EType::ToggleButton,
			   FInputChord(EModifierKey::Control | EModifierKey::Shift, EKeys::Q));
	UI_COMMAND(AddHull, "Add Hull", "Add a collision hull definition.", EType::Button,
			   FInputChord(EModifierKey::Shift, EKeys::N));
	UI_COMMAND(DeleteHull, "Delete Hull", "Delete the active collision hull definition.", EType::Button,
			   FInputChord(EKeys::Delete));
	UI_COMMAND(SelectAll, "Select All", "Select all source triangles.", EType::Button,
			   FInputChord(EModifierKey::Control, EKeys::A));
	UI_COMMAND(Invert, "Invert", "Invert the active triangle selection.", EType::Button,
			   FInputChord(EModifierKey::Control, EKeys::I));
	UI_COMMAND(Grow, "Grow", "Grow the triangle selection by one ring.", EType::Button,
			   FInputChord(EModifierKey::Control, EKeys::RightBracket));
	UI_COMMAND(Shrink, "Shrink", "Shrink the triangle selection by one ring.", EType::Button,
			   FInputChord(EModifierKey::Control, EKeys::LeftBracket));
	UI_COMMAND(Accept, "Accept", "Accept the active collision tool.", EType::Button, FInputChord(EKeys::Enter));
	UI_COMMAND(Cancel, "Cancel", "Cancel the active collision tool.", EType::Button, FInputChord(EKeys::Escape));
	UI_COMMAND(FitAll, "Fit All", "Generate previews for every hull.", EType::Button, FInputChord(EModifierKey::Alt, EKeys::X));
	// Here the label differs from the field: the icon and text keys still follow ClearSelection.
	// Ctrl+BackSpace keeps it apart from plain Delete, which removes the whole hull definition.
	UI_COMMAND(ClearSelection, "Clear Painted Triangles",
			   "Remove every painted triangle from the active hull. The hull itself stays; Undo restores the paint.",
			   EType::Button, FInputChord(EModifierKey::Control, EKeys::BackSpace));
	UI_COMMAND(DuplicateHull, "Duplicate Hull", "Duplicate the active collision hull definition.", EType::Button,
			   FInputChord(EModifierKey::Shift, EKeys::D));
	// The preview toggles take Alt+Shift with the digits 1 to 5 in the order below. EKeys::One is
	// the key of the digit row, not of the number pad.
	UI_COMMAND(ToggleCollision, "Collision", "Show collision wireframes and optional solid fills.", EType::ToggleButton,
			   FInputChord(EModifierKey::Alt | EModifierKey::Shift, EKeys::One));
	UI_COMMAND(TogglePaintOverlay, "Paint Overlay", "Show the active hull's triangle selection.", EType::ToggleButton,
			   FInputChord(EModifierKey::Alt | EModifierKey::Shift, EKeys::Two));
	UI_COMMAND(ToggleHeatmap, "Distance Heatmap", "Show sampled render-vertex distances after running QA.", EType::ToggleButton,
			   FInputChord(EModifierKey::Alt | EModifierKey::Shift, EKeys::Three));
	UI_COMMAND(ToggleWalkable, "Walkable Faces", "Tint collision faces whose outward slope is walkable after running QA.",
			   EType::ToggleButton, FInputChord(EModifierKey::Alt | EModifierKey::Shift, EKeys::Four));
	UI_COMMAND(ToggleOverlaps, "Overlap Pairs", "Highlight colliding shape pairs after running QA.", EType::ToggleButton,
			   FInputChord(EModifierKey::Alt | EModifierKey::Shift, EKeys::Five));
}

#undef LOCTEXT_NAMESPACE
