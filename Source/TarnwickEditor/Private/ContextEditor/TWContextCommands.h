// The command set of the skeletal and fracture context editor (context "TarnwickContext", application icons).
#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/Commands.h"

class FTWContextCommands : public TCommands<FTWContextCommands>
{
public:
	FTWContextCommands();

	virtual void RegisterCommands() override;
};
