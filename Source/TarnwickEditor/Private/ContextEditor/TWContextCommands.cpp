#include "ContextEditor/TWContextCommands.h"

#include "Styling/AppStyle.h"

#define LOCTEXT_NAMESPACE "TarnwickContextCommands"

FTWContextCommands::FTWContextCommands()
	: TCommands<FTWContextCommands>(TEXT("TarnwickContext"),
									NSLOCTEXT("Tarnwick", "ContextCommands", "Tarnwick (Skeletal and Fracture)"), NAME_None,
									FAppStyle::GetAppStyleSetName())
{
}

void FTWContextCommands::RegisterCommands()
{
	const TSharedRef<FBindingContext> Context = AsShared();
	const auto Make = [&Context](TSharedPtr<FUICommandInfo>& OutCommand, const TCHAR* Name, const FText& Label,
								 const FText& Tooltip, const TCHAR* Icon, EUserInterfaceActionType Kind, const FInputChord& Chord)
	{
		FUICommandInfo::MakeCommandInfo(Context, OutCommand, FName(Name), Label, Tooltip,
										FSlateIcon(FAppStyle::GetAppStyleSetName(), FName(Icon)), Kind, Chord);
	};
	const EUserInterfaceActionType Button = EUserInterfaceActionType::Button;
	const EUserInterfaceActionType Toggle = EUserInterfaceActionType::ToggleButton;
	const FInputChord None;
	// clang-format off
	Make(TogglePaint, TEXT("TogglePaint"), LOCTEXT("Paint", "Paint"),
		 LOCTEXT("PaintTip", "Paint triangles into the selected bone or piece."), TEXT("Icons.Edit"), Toggle, None);
	Make(FitSelected, TEXT("FitSelected"), LOCTEXT("Fit", "Fit"),
		 LOCTEXT("FitTip", "Fit collision to the painted region and preview it."), TEXT("Icons.Adjust"), Button,
		 FInputChord(EKeys::Enter));
	Make(BakeSelected, TEXT("BakeSelected"), LOCTEXT("Bake", "Bake"),
		 LOCTEXT("BakeTip", "Write the previewed collision to the asset."), TEXT("Icons.Save"), Button,
		 FInputChord(EModifierKey::Control, EKeys::Enter));
	Make(GenerateCharacter, TEXT("GenerateCharacter"), LOCTEXT("GenerateCharacter", "Generate Character"),
		 LOCTEXT("GenerateCharacterTip", "Generate and bake bodies for the whole character."), TEXT("Icons.Play"), Button,
		 FInputChord(EModifierKey::Control | EModifierKey::Shift, EKeys::Enter));
	Make(GenerateAllPieces, TEXT("GenerateAllPieces"), LOCTEXT("GenerateAllPieces", "Generate All Pieces"),
		 LOCTEXT("GenerateAllPiecesTip", "Generate and bake collision for every piece."), TEXT("Icons.Play"), Button,
		 FInputChord(EModifierKey::Control | EModifierKey::Shift, EKeys::P));
	Make(Cancel, TEXT("Cancel"), LOCTEXT("Cancel", "Cancel"), LOCTEXT("CancelTip", "Cancel the running job."),
		 TEXT("Icons.X"), Button, FInputChord(EKeys::Escape));
	Make(SelectAll, TEXT("SelectAll"), LOCTEXT("SelectAll", "Select All"),
		 LOCTEXT("SelectAllTip", "Select every triangle the bone or piece owns."), TEXT("Icons.SelectInViewport"), Button,
		 FInputChord(EModifierKey::Control, EKeys::A));
	Make(ClearPaint, TEXT("ClearPaint"), LOCTEXT("ClearPaint", "Clear Paint"),
		 LOCTEXT("ClearPaintTip", "Remove all painted triangles from the bone or piece."), TEXT("Icons.Delete"), Button,
		 FInputChord(EKeys::Delete));
	Make(ResetPaint, TEXT("ResetPaint"), LOCTEXT("ResetPaint", "Reset Paint"),
		 LOCTEXT("ResetPaintTip", "Restore the default region, every triangle the bone or piece owns."),
		 TEXT("Icons.Refresh"), Button, None);
	Make(Invert, TEXT("Invert"), LOCTEXT("Invert", "Invert"), LOCTEXT("InvertTip", "Invert the triangle selection."),
		 TEXT("Icons.Convert"), Button, FInputChord(EModifierKey::Control, EKeys::I));
	Make(Grow, TEXT("Grow"), LOCTEXT("Grow", "Grow"), LOCTEXT("GrowTip", "Grow the triangle selection by one ring."),
		 TEXT("Icons.PlusCircle"), Button, FInputChord(EModifierKey::Control, EKeys::RightBracket));
	Make(Shrink, TEXT("Shrink"), LOCTEXT("Shrink", "Shrink"),
		 LOCTEXT("ShrinkTip", "Shrink the triangle selection by one ring."), TEXT("Icons.MinusCircle"), Button,
		 FInputChord(EModifierKey::Control, EKeys::LeftBracket));
	Make(ToggleHidden, TEXT("ToggleHidden"), LOCTEXT("Hide", "Hide"),
		 LOCTEXT("HideTip", "Hide this bone or piece's collision in the viewport."), TEXT("Icons.Hidden"), Toggle,
		 FInputChord(EKeys::H));
	Make(ToggleLocked, TEXT("ToggleLocked"), LOCTEXT("Lock", "Lock"),
		 LOCTEXT("LockTip", "Protect this bone or piece from painting, fitting and regeneration."), TEXT("Icons.Lock"),
		 Toggle, FInputChord(EModifierKey::Control, EKeys::L));
	Make(CopyToMirroredBone, TEXT("CopyToMirroredBone"), LOCTEXT("CopyToMirroredBone", "Copy Fit to Mirrored Bone"),
		 LOCTEXT("CopyToMirroredBoneTip", "Mirror the fitted collision onto the opposite left or right bone."),
		 TEXT("Icons.FlipHorizontal"), Button, FInputChord(EModifierKey::Control | EModifierKey::Shift, EKeys::M));
	Make(ToggleCollision, TEXT("ToggleCollision"), LOCTEXT("Collision", "Collision"),
		 LOCTEXT("CollisionTip", "Show collision wireframes."), TEXT("Icons.Visible"), Toggle, None);
	Make(ToggleSolidCollision, TEXT("ToggleSolidCollision"), LOCTEXT("SolidCollision", "Solid Collision"),
		 LOCTEXT("SolidCollisionTip", "Show translucent solid collision."), TEXT("Icons.sphere"), Toggle, None);
	Make(TogglePaintOverlay, TEXT("TogglePaintOverlay"), LOCTEXT("PaintOverlay", "Paint Overlay"),
		 LOCTEXT("PaintOverlayTip", "Show the selected region's triangles."), TEXT("Icons.Color"), Toggle, None);
	// clang-format on
}

#undef LOCTEXT_NAMESPACE
