#include "Commands/TWCommands.h"

#include "TWStyle.h"

FTWCommands::FTWCommands()
	: TCommands<FTWCommands>(TEXT("Tarnwick"), NSLOCTEXT("Tarnwick", "Commands", "Tarnwick"), NAME_None,
							 FTWStyle::GetStyleSetName())
{
}

void FTWCommands::RegisterCommands() {}
