#include "ContextEditor/TWContextCommands.h"

#include "Styling/AppStyle.h"

FTWContextCommands::FTWContextCommands()
	: TCommands<FTWContextCommands>(TEXT("TarnwickContext"),
									NSLOCTEXT("Tarnwick", "ContextCommands", "Tarnwick (Skeletal and Fracture)"), NAME_None,
									FAppStyle::GetAppStyleSetName())
{
}

void FTWContextCommands::RegisterCommands() {}
