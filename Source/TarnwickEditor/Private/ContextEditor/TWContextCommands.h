// The command set of the skeletal and fracture context editor (context "TarnwickContext", icons of the application
// style): the toolbar, the viewport's Show menu and the keyboard chords share these commands.
#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/Commands.h"

class FTWContextCommands : public TCommands<FTWContextCommands>
{
public:
	FTWContextCommands();

	virtual void RegisterCommands() override;

	TSharedPtr<FUICommandInfo> TogglePaint;
	TSharedPtr<FUICommandInfo> FitSelected;
	TSharedPtr<FUICommandInfo> BakeSelected;
	TSharedPtr<FUICommandInfo> GenerateCharacter;
	TSharedPtr<FUICommandInfo> GenerateAllPieces;
	TSharedPtr<FUICommandInfo> Cancel;
	TSharedPtr<FUICommandInfo> SelectAll;
	TSharedPtr<FUICommandInfo> ClearPaint;
	TSharedPtr<FUICommandInfo> ResetPaint;
	TSharedPtr<FUICommandInfo> Invert;
	TSharedPtr<FUICommandInfo> Grow;
	TSharedPtr<FUICommandInfo> Shrink;
	TSharedPtr<FUICommandInfo> ToggleHidden;
	TSharedPtr<FUICommandInfo> ToggleLocked;
	TSharedPtr<FUICommandInfo> CopyToMirroredBone;
	TSharedPtr<FUICommandInfo> ToggleCollision;
	TSharedPtr<FUICommandInfo> ToggleSolidCollision;
	TSharedPtr<FUICommandInfo> TogglePaintOverlay;
};
