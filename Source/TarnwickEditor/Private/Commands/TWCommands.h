// The plug-in's main command set (context "Tarnwick", icons from the TWStyle set). Its commands belong to the
// level-editor mode, which adds them as it grows.
#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/Commands.h"

class FTWCommands : public TCommands<FTWCommands>
{
public:
	FTWCommands();

	virtual void RegisterCommands() override;
};
