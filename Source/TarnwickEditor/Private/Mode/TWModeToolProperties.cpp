/*
 * Turns each button function of the tool's property set into one ETWModeToolAction and sends it
 * through the OnAction delegate. The set does no work on hulls itself, and with no handler bound a
 * press does nothing, because ExecuteIfBound skips an empty delegate.
 */
#include "Mode/TWModeToolProperties.h"

namespace
{
void SendModeToolAction(const TDelegate<void(ETWModeToolAction)>& OnAction, ETWModeToolAction Action)
{
	OnAction.ExecuteIfBound(Action);
}
} // namespace

void UTWModeToolProperties::SelectAll()
{
	SendModeToolAction(OnAction, ETWModeToolAction::SelectAll);
}

void UTWModeToolProperties::Clear()
{
	SendModeToolAction(OnAction, ETWModeToolAction::Clear);
}

void UTWModeToolProperties::Invert()
{
	SendModeToolAction(OnAction, ETWModeToolAction::Invert);
}

void UTWModeToolProperties::Grow()
{
	SendModeToolAction(OnAction, ETWModeToolAction::Grow);
}

void UTWModeToolProperties::Shrink()
{
	SendModeToolAction(OnAction, ETWModeToolAction::Shrink);
}

void UTWModeToolProperties::Recompute()
{
	SendModeToolAction(OnAction, ETWModeToolAction::Recompute);
}

void UTWModeToolProperties::FitAll()
{
	SendModeToolAction(OnAction, ETWModeToolAction::FitAll);
}
