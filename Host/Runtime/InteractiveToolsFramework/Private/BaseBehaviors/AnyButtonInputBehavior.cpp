/*
 * Picks the state of the configured mouse button, using the left one for any unlisted value.
 */
#include "BaseBehaviors/AnyButtonInputBehavior.h"

const FDeviceButtonState& UAnyButtonInputBehavior::GetButtonState(const FInputDeviceState& Input) const
{
	switch (Button)
	{
	case EButton::Middle:
		return Input.Mouse.Middle;
	case EButton::Right:
		return Input.Mouse.Right;
	case EButton::Left:
		break;
	}
	return Input.Mouse.Left;
}
