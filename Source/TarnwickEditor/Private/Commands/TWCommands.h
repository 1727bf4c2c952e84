// The plug-in's one command set (context "Tarnwick", icons "Tarnwick.<Command>" of the TWStyle set): the six tool
// commands of the level-editor mode, the hull and selection commands, Accept and Cancel, and the five preview toggles,
// each with its default chord. Texts are localized in the namespace TarnwickCommands. The commands are null until
// RegisterCommands has run.
#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/Commands.h"

class FUICommandInfo;

class FTWCommands : public TCommands<FTWCommands>
{
public:
	FTWCommands();

	virtual void RegisterCommands() override;

	TSharedPtr<FUICommandInfo> Paint;
	TSharedPtr<FUICommandInfo> Select;
	TSharedPtr<FUICommandInfo> Fit;
	TSharedPtr<FUICommandInfo> Auto;
	TSharedPtr<FUICommandInfo> Bake;
	TSharedPtr<FUICommandInfo> QA;
	TSharedPtr<FUICommandInfo> AddHull;
	TSharedPtr<FUICommandInfo> DeleteHull;
	TSharedPtr<FUICommandInfo> SelectAll;
	TSharedPtr<FUICommandInfo> Invert;
	TSharedPtr<FUICommandInfo> Grow;
	TSharedPtr<FUICommandInfo> Shrink;
	TSharedPtr<FUICommandInfo> Accept;
	TSharedPtr<FUICommandInfo> Cancel;
	TSharedPtr<FUICommandInfo> FitAll;
	TSharedPtr<FUICommandInfo> ClearSelection;
	TSharedPtr<FUICommandInfo> DuplicateHull;
	TSharedPtr<FUICommandInfo> ToggleCollision;
	TSharedPtr<FUICommandInfo> TogglePaintOverlay;
	TSharedPtr<FUICommandInfo> ToggleHeatmap;
	TSharedPtr<FUICommandInfo> ToggleWalkable;
	TSharedPtr<FUICommandInfo> ToggleOverlaps;
};
