// UAnyButtonInputBehavior: the base of the button behaviours; it watches one mouse button, the left one unless a
// subclass or its owner chooses another.
#pragma once

#include "CoreMinimal.h"
#include "InputBehavior.h"
#include "AnyButtonInputBehavior.generated.h"

UCLASS(Transient)
class INTERACTIVETOOLSFRAMEWORK_API UAnyButtonInputBehavior : public UInputBehavior
{
	GENERATED_BODY()

public:
	// The behaviour set reads this to skip the behaviour for other devices, so a keyboard event
	// does not reach its WantsCapture.
	EInputDevices GetSupportedDevices() override { return EInputDevices::Mouse; }

	// Each call replaces the earlier choice. Switch between captures, not during one: a capture
	// waiting for the left button's release would then wait for another button's.
	void SetUseLeftMouseButton() { Button = EButton::Left; }
	void SetUseMiddleMouseButton() { Button = EButton::Middle; }
	void SetUseRightMouseButton() { Button = EButton::Right; }

	// A click begins its capture on IsPressed and finishes it on IsReleased, both read from the
	// chosen button.
	bool IsPressed(const FInputDeviceState& Input) const { return GetButtonState(Input).bPressed; }
	bool IsDown(const FInputDeviceState& Input) const { return GetButtonState(Input).bDown; }
	bool IsReleased(const FInputDeviceState& Input) const { return GetButtonState(Input).bReleased; }
	FVector2D GetClickPoint(const FInputDeviceState& Input) const { return Input.Mouse.Position2D; }
	FRay GetWorldRay(const FInputDeviceState& Input) const { return Input.Mouse.WorldRay; }

protected:
	const FDeviceButtonState& GetButtonState(const FInputDeviceState& Input) const;

private:
	enum class EButton : uint8
	{
		Left,
		Middle,
		Right,
	};
	EButton Button = EButton::Left;
};
