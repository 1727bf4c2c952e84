/*
 * Checks the registered editor commands against a table that holds the name, label, button type
 * and default chord expected of each. One loop compares every row with the command it refers to
 * and derives the expected icon name from the command name. Along the way it gathers the chord
 * texts in a set, whose final size shows whether two commands share a default. A new command needs
 * a row of its own and a higher count at the end.
 */
#include "Commands/TWCommands.h"

#include "Framework/Commands/InputChord.h"
#include "Framework/Commands/UICommandInfo.h"

#include <gtest/gtest.h>

TEST(TWCommands, TheTwentyTwoCommandsCarryTheirLabelsTypesChordsAndIcons)
{
	// The command set is a single instance for the whole process, so another test may have
	// registered it already.
	if (!FTWCommands::IsRegistered())
		FTWCommands::Register();
	const FTWCommands& C = FTWCommands::Get();
	using EType = EUserInterfaceActionType;
	constexpr EModifierKey::Type Ctrl = EModifierKey::Control, Shift = EModifierKey::Shift, Alt = EModifierKey::Alt;
	struct FCase
	{
		// Refers to the pointer inside the registered set without sharing ownership, so the table
		// is usable only while that set stays registered.
		const TSharedPtr<FUICommandInfo>& Command;
		const TCHAR* Name;
		const TCHAR* Label;
		EType Type;
		FInputChord Chord;
	};
	const FCase Cases[] = {
		{C.Paint, TEXT("Paint"), TEXT("Paint"), EType::ToggleButton, FInputChord(EKeys::B)},
		{C.Select, TEXT("Select"), TEXT("Select"), EType::ToggleButton, FInputChord(EKeys::N)},
		{C.Fit, TEXT("Fit"), TEXT("Fit"), EType::ToggleButton, FInputChord(EKeys::X)},
		{C.Auto, TEXT("Auto"), TEXT("Auto"), EType::ToggleButton, FInputChord(EKeys::Y)},
		{C.Bake, TEXT("Bake"), TEXT("Bake"), EType::ToggleButton, FInputChord(Ctrl | Shift, EKeys::B)},
		{C.QA, TEXT("QA"), TEXT("QA"), EType::ToggleButton, FInputChord(Ctrl | Shift, EKeys::Q)},
		{C.AddHull, TEXT("AddHull"), TEXT("Add Hull"), EType::Button, FInputChord(Shift, EKeys::N)},
		{C.DeleteHull, TEXT("DeleteHull"), TEXT("Delete Hull"), EType::Button, FInputChord(EKeys::Delete)},
		{C.SelectAll, TEXT("SelectAll"), TEXT("Select All"), EType::Button, FInputChord(Ctrl, EKeys::A)},
		{C.Invert, TEXT("Invert"), TEXT("Invert"), EType::Button, FInputChord(Ctrl, EKeys::I)},
		{C.Grow, TEXT("Grow"), TEXT("Grow"), EType::Button, FInputChord(Ctrl, EKeys::RightBracket)},
		{C.Shrink, TEXT("Shrink"), TEXT("Shrink"), EType::Button, FInputChord(Ctrl, EKeys::LeftBracket)},
		{C.Accept, TEXT("Accept"), TEXT("Accept"), EType::Button, FInputChord(EKeys::Enter)},
		{C.Cancel, TEXT("Cancel"), TEXT("Cancel"), EType::Button, FInputChord(EKeys::Escape)},
		{C.FitAll, TEXT("FitAll"), TEXT("Fit All"), EType::Button, FInputChord(Alt, EKeys::X)},
		{C.ClearSelection, TEXT("ClearSelection"), TEXT("Clear Painted Triangles"), EType::Button,
		 FInputChord(Ctrl, EKeys::BackSpace)},
		{C.DuplicateHull, TEXT("DuplicateHull"), TEXT("Duplicate Hull"), EType::Button, FInputChord(Shift, EKeys::D)},
		{C.ToggleCollision, TEXT("ToggleCollision"), TEXT("Collision"), EType::ToggleButton, FInputChord(Alt | Shift, EKeys::One)},
		{C.TogglePaintOverlay, TEXT("TogglePaintOverlay"), TEXT("Paint Overlay"), EType::ToggleButton,
		 FInputChord(Alt | Shift, EKeys::Two)},
		{C.ToggleHeatmap, TEXT("ToggleHeatmap"), TEXT("Distance Heatmap"), EType::ToggleButton,
		 FInputChord(Alt | Shift, EKeys::Three)},
		{C.ToggleWalkable, TEXT("ToggleWalkable"), TEXT("Walkable Faces"), EType::ToggleButton,
		 FInputChord(Alt | Shift, EKeys::Four)},
		{C.ToggleOverlaps, TEXT("ToggleOverlaps"), TEXT("Overlap Pairs"), EType::ToggleButton,
		 FInputChord(Alt | Shift, EKeys::Five)},
	};
	// Equal chord texts collapse into one entry: if two of the 22 rows had the same chord, the set
	// would end with 21.
	TSet<FString> Chords;
	for (const FCase& Case : Cases)
	{
		// Fatal, because the checks below dereference the command.
		ASSERT_TRUE(Case.Command.IsValid()) << Case.Name;
		EXPECT_EQ(Case.Command->GetCommandName(), FName(Case.Name));
		EXPECT_EQ(Case.Command->GetLabel().ToString(), Case.Label);
		EXPECT_EQ(Case.Command->GetUserInterfaceType(), Case.Type) << Case.Name;
		EXPECT_TRUE(Case.Command->GetActiveChord(EMultipleKeyBindingIndex::Primary) == Case.Chord) << Case.Name;
		// The icon follows the command name and not the label: ClearSelection expects
		// Tarnwick.ClearSelection although its label reads Clear Painted Triangles.
		EXPECT_EQ(Case.Command->GetIcon().GetStyleName(), FName(FString(TEXT("Tarnwick.")) + Case.Name));
		EXPECT_FALSE(Case.Command->GetDescription().IsEmpty()) << Case.Name;
		Chords.Add(Case.Command->GetActiveChord(EMultipleKeyBindingIndex::Primary).GetInputText().ToString());
	}
	EXPECT_EQ(Chords.Num(), 22) << "the default chords are distinct";
	EXPECT_EQ(C.ClearSelection->GetDescription().ToString(),
			  TEXT("Remove every painted triangle from the active hull. The hull itself stays; Undo restores the paint."));
}
