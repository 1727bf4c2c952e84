#include "Mode/TWModeToolProperties.h"

namespace
{
// The tool's action codes of the buttons; the tool switches on the same numbers.
enum class EButtonAction : uint8
{
	SelectAll = 6,
	Clear = 7,
	Invert = 8,
	Grow = 9,
	Shrink = 10,
	Recompute = 11,
	FitAll = 12,
};

void Send(const TDelegate<void(uint8)>& OnAction, EButtonAction Action)
{
	OnAction.ExecuteIfBound(static_cast<uint8>(Action));
}
} // namespace

void UTWModeToolProperties::SelectAll()
{
	Send(OnAction, EButtonAction::SelectAll);
}

void UTWModeToolProperties::Clear()
{
	Send(OnAction, EButtonAction::Clear);
}

void UTWModeToolProperties::Invert()
{
	Send(OnAction, EButtonAction::Invert);
}

void UTWModeToolProperties::Grow()
{
	Send(OnAction, EButtonAction::Grow);
}

void UTWModeToolProperties::Shrink()
{
	Send(OnAction, EButtonAction::Shrink);
}

void UTWModeToolProperties::Recompute()
{
	Send(OnAction, EButtonAction::Recompute);
}

void UTWModeToolProperties::FitAll()
{
	Send(OnAction, EButtonAction::FitAll);
}
