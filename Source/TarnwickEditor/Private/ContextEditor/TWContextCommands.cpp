/*
 * Keeps the context editor's commands as data and registers them in one loop. GetCommandSpecs
 * returns the table, where each row points to the member that will hold its command;
 * RegisterCommands walks the rows and creates a command info into each of those members.
 * Registration uses every column but Enable, which describes when the command may run and has to
 * be applied where actions are mapped. A new command therefore needs both a member in the class
 * and a row here.
 */
#include "ContextEditor/TWContextCommands.h"

#include "Styling/AppStyle.h"

// LOCTEXT in the table takes its namespace from this macro. The text keys are chosen by hand and
// need not match the command names: FitSelected uses "Fit" and ToggleHidden uses "Hide".
#define LOCTEXT_NAMESPACE "TarnwickContextCommands"

// The application's own style set is named here, and RegisterCommands uses the same set for the
// icons, so the icon column holds engine style names such as "Icons.Edit".
FTWContextCommands::FTWContextCommands()
	: TCommands<FTWContextCommands>(TEXT("TarnwickContext"),
									NSLOCTEXT("Tarnwick", "ContextCommands", "Tarnwick (Skeletal and Fracture)"), NAME_None,
									FAppStyle::GetAppStyleSetName())
{
}

// Builds the table anew on each call and touches no instance, so it can be read before the
// commands are registered: the rows hold pointers to members, not the commands themselves. Rows
// are filled by position and must follow the field order of FTWContextCommandSpec. Generate
// Character and Generate All Pieces carry opposite asset rules, so at most one of them is enabled
// for a given asset.
TArray<FTWContextCommandSpec> FTWContextCommands::GetCommandSpecs()
{
	using C = FTWContextCommands;
	using E = ETWContextCommandEnable;
	const EUserInterfaceActionType Button = EUserInterfaceActionType::Button;
	const EUserInterfaceActionType Toggle = EUserInterfaceActionType::ToggleButton;
	// A default chord has no key, so rows using it start without a shortcut and are reached
	// through menus or buttons until the user binds one.
	const FInputChord None;
	// The modifiers form steps on the Enter key: Enter fits, Ctrl+Enter bakes and Ctrl+Shift+Enter
	// generates the whole character. A new row must not reuse a chord of another row, since all of
	// them share one context.
	const EModifierKey::Type Ctrl = EModifierKey::Control;
	const EModifierKey::Type CtrlShift = EModifierKey::Control | EModifierKey::Shift;
	// clang-format off
	return {
		{&C::TogglePaint, TEXT("TogglePaint"), LOCTEXT("Paint", "Paint"),
		 LOCTEXT("PaintTip", "Paint triangles into the selected bone or piece."), TEXT("Icons.Edit"), Toggle, None, E::Always},
		{&C::FitSelected, TEXT("FitSelected"), LOCTEXT("Fit", "Fit"),
		 LOCTEXT("FitTip", "Fit collision to the painted region and preview it."), TEXT("Icons.Adjust"), Button,
		 FInputChord(EKeys::Enter), E::Idle},
		{&C::BakeSelected, TEXT("BakeSelected"), LOCTEXT("Bake", "Bake"),
		 LOCTEXT("BakeTip", "Write the previewed collision to the asset."), TEXT("Icons.Save"), Button,
		 FInputChord(Ctrl, EKeys::Enter), E::Idle},
		{&C::GenerateCharacter, TEXT("GenerateCharacter"), LOCTEXT("GenerateCharacter", "Generate Character"),
		 LOCTEXT("GenerateCharacterTip", "Generate and bake bodies for the whole character."), TEXT("Icons.Play"), Button,
		 FInputChord(CtrlShift, EKeys::Enter), E::IdleSkeletal},
		{&C::GenerateAllPieces, TEXT("GenerateAllPieces"), LOCTEXT("GenerateAllPieces", "Generate All Pieces"),
		 LOCTEXT("GenerateAllPiecesTip", "Generate and bake collision for every piece."), TEXT("Icons.Play"), Button,
		 FInputChord(CtrlShift, EKeys::P), E::IdleNotSkeletal},
		{&C::Cancel, TEXT("Cancel"), LOCTEXT("Cancel", "Cancel"), LOCTEXT("CancelTip", "Cancel the running job."),
		 TEXT("Icons.X"), Button, FInputChord(EKeys::Escape), E::JobPending},
		{&C::SelectAll, TEXT("SelectAll"), LOCTEXT("SelectAll", "Select All"),
		 LOCTEXT("SelectAllTip", "Select every triangle the bone or piece owns."), TEXT("Icons.SelectInViewport"), Button,
		 FInputChord(Ctrl, EKeys::A), E::Idle},
		{&C::ClearPaint, TEXT("ClearPaint"), LOCTEXT("ClearPaint", "Clear Paint"),
		 LOCTEXT("ClearPaintTip", "Remove all painted triangles from the bone or piece."), TEXT("Icons.Delete"), Button,
		 FInputChord(EKeys::Delete), E::Idle},
		{&C::ResetPaint, TEXT("ResetPaint"), LOCTEXT("ResetPaint", "Reset Paint"),
		 LOCTEXT("ResetPaintTip", "Restore the default region, every triangle the bone or piece owns."),
		 TEXT("Icons.Refresh"), Button, None, E::Idle},
		{&C::Invert, TEXT("Invert"), LOCTEXT("Invert", "Invert"), LOCTEXT("InvertTip", "Invert the triangle selection."),
		 TEXT("Icons.Convert"), Button, FInputChord(Ctrl, EKeys::I), E::Idle},
		{&C::Grow, TEXT("Grow"), LOCTEXT("Grow", "Grow"), LOCTEXT("GrowTip", "Grow the triangle selection by one ring."),
		 TEXT("Icons.PlusCircle"), Button, FInputChord(Ctrl, EKeys::RightBracket), E::Idle},
		{&C::Shrink, TEXT("Shrink"), LOCTEXT("Shrink", "Shrink"),
		 LOCTEXT("ShrinkTip", "Shrink the triangle selection by one ring."), TEXT("Icons.MinusCircle"), Button,
		 FInputChord(Ctrl, EKeys::LeftBracket), E::Idle},
		{&C::ToggleHidden, TEXT("ToggleHidden"), LOCTEXT("Hide", "Hide"),
		 LOCTEXT("HideTip", "Hide this bone or piece's collision in the viewport."), TEXT("Icons.Hidden"), Toggle,
		 FInputChord(EKeys::H), E::RegionSelected},
		{&C::ToggleLocked, TEXT("ToggleLocked"), LOCTEXT("Lock", "Lock"),
		 LOCTEXT("LockTip", "Protect this bone or piece from painting, fitting and regeneration."), TEXT("Icons.Lock"),
		 Toggle, FInputChord(Ctrl, EKeys::L), E::RegionSelected},
		{&C::CopyToMirroredBone, TEXT("CopyToMirroredBone"), LOCTEXT("CopyToMirroredBone", "Copy Fit to Mirrored Bone"),
		 LOCTEXT("CopyToMirroredBoneTip", "Mirror the fitted collision onto the opposite left or right bone."),
		 TEXT("Icons.FlipHorizontal"), Button, FInputChord(CtrlShift, EKeys::M), E::IdleSkeletalWithHull},
		{&C::ToggleCollision, TEXT("ToggleCollision"), LOCTEXT("Collision", "Collision"),
		 LOCTEXT("CollisionTip", "Show collision wireframes."), TEXT("Icons.Visible"), Toggle, None, E::Always},
		{&C::ToggleSolidCollision, TEXT("ToggleSolidCollision"), LOCTEXT("SolidCollision", "Solid Collision"),
		 LOCTEXT("SolidCollisionTip", "Show translucent solid collision."), TEXT("Icons.sphere"), Toggle, None, E::Always},
		{&C::TogglePaintOverlay, TEXT("TogglePaintOverlay"), LOCTEXT("PaintOverlay", "Paint Overlay"),
		 LOCTEXT("PaintOverlayTip", "Show the selected region's triangles."), TEXT("Icons.Color"), Toggle, None, E::Always},
	};
	// clang-format on
}

void FTWContextCommands::RegisterCommands()
{
	// AsShared needs this object to be owned by a shared pointer already, as it is when TCommands
	// registers the set; calling this from the constructor would break that.
	const TSharedRef<FBindingContext> Context = AsShared();
	// The returned array lives until the loop ends, so the references to its rows stay valid
	// throughout.
	for (const FTWContextCommandSpec& Spec : GetCommandSpecs())
	{
		// The member pointer selects the field that receives the new command: the first row stores
		// a command named "TogglePaint" in TogglePaint, with the icon "Icons.Edit". Two rows with
		// the same member would leave only the later command in it, and two with the same name
		// would clash within the context.
		FUICommandInfo::MakeCommandInfo(Context, this->*Spec.Command, FName(Spec.Name), Spec.Label, Spec.Tooltip,
										FSlateIcon(FAppStyle::GetAppStyleSetName(), FName(Spec.Icon)), Spec.Kind, Spec.Chord);
	}
}

#undef LOCTEXT_NAMESPACE
