// The command set of the skeletal and fracture context editor (context "TarnwickContext", icons of the application
// style): the toolbar, the viewport's Show menu, the tree's menu and the keyboard chords share these commands. One
// table gives every command its name, texts, icon, kind, default chord and the rule that enables it.
#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/Commands.h"

// When a context command can run. Idle: no fit or generation is pending and no paint stroke is open.
enum class ETWContextCommandEnable : uint8
{
	Always,
	Idle,
	// Idle, and the edited asset is a Skeletal Mesh.
	IdleSkeletal,
	// Idle, and the edited asset is not a Skeletal Mesh.
	IdleNotSkeletal,
	// Idle, the edited asset is a Skeletal Mesh and the selected region has a working hull.
	IdleSkeletalWithHull,
	// A fit or generation is pending.
	JobPending,
	// The selected id has a region.
	RegionSelected,
};

class FTWContextCommands;

// One row of the command table.
struct FTWContextCommandSpec
{
	TSharedPtr<FUICommandInfo> FTWContextCommands::*Command = nullptr;
	const TCHAR* Name = TEXT("");
	FText Label;
	FText Tooltip;
	const TCHAR* Icon = TEXT("");
	EUserInterfaceActionType Kind = EUserInterfaceActionType::Button;
	FInputChord Chord;
	ETWContextCommandEnable Enable = ETWContextCommandEnable::Always;
};

class FTWContextCommands : public TCommands<FTWContextCommands>
{
public:
	FTWContextCommands();

	virtual void RegisterCommands() override;

	// The eighteen commands in their order.
	static TArray<FTWContextCommandSpec> GetCommandSpecs();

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
