// The input a behaviour sees: which device sent it, the modifier keys, the mouse buttons, wheel and ray, and the
// keyboard key. The tools context fills one FInputDeviceState per event from what the viewport reports.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Math/Ray.h"
#include "Math/Vector2D.h"
#include "Misc/EnumClassFlags.h"

// The devices an event comes from; a set, so a behaviour can name all it supports.
enum class EInputDevices : uint8
{
	None = 0,
	Keyboard = 1,
	Mouse = 2,
	Gamepad = 4,
};
ENUM_CLASS_FLAGS(EInputDevices)

// One button or key in one event: bPressed and bReleased are true only in the event of the change, bDown while held.
struct FDeviceButtonState
{
	FKey Button;
	bool bPressed = false;
	bool bDown = false;
	bool bReleased = false;
	bool bDoubleClicked = false;

	FDeviceButtonState() = default;
	explicit FDeviceButtonState(const FKey& InButton) : Button(InButton) {}
	void SetStates(bool bPressedIn, bool bDownIn, bool bReleasedIn)
	{
		bPressed = bPressedIn;
		bDown = bDownIn;
		bReleased = bReleasedIn;
	}
};

struct FKeyboardInputDeviceState
{
	// The key of this event.
	FDeviceButtonState ActiveKey;
};

struct FMouseInputDeviceState
{
	FDeviceButtonState Left = FDeviceButtonState(EKeys::LeftMouseButton);
	FDeviceButtonState Middle = FDeviceButtonState(EKeys::MiddleMouseButton);
	FDeviceButtonState Right = FDeviceButtonState(EKeys::RightMouseButton);
	// Wheel steps of this event: positive away from the user (scroll up), 0 when the wheel did not move.
	float WheelDelta = 0.0f;
	// [pixels] Position in the viewport, origin at the top left, and the change since the last event.
	FVector2D Position2D = FVector2D(0.0, 0.0);
	FVector2D Delta2D = FVector2D(0.0, 0.0);
	// The world-space ray through Position2D.
	FRay WorldRay;
};

struct FInputDeviceState
{
	EInputDevices InputDevice = EInputDevices::None;
	bool bShiftKeyDown = false;
	bool bAltKeyDown = false;
	bool bCtrlKeyDown = false;
	bool bCmdKeyDown = false;
	FKeyboardInputDeviceState Keyboard;
	FMouseInputDeviceState Mouse;

	void SetModifierKeyStates(bool bShiftDown, bool bAltDown, bool bCtrlDown, bool bCmdDown)
	{
		bShiftKeyDown = bShiftDown;
		bAltKeyDown = bAltDown;
		bCtrlKeyDown = bCtrlDown;
		bCmdKeyDown = bCmdDown;
	}
	bool IsFromDevice(EInputDevices DeviceType) const { return EnumHasAnyFlags(InputDevice, DeviceType); }

	// Modifier tests in the form behaviours register them (FInputBehaviorModifierStates::RegisterModifier).
	static bool IsShiftKeyDown(const FInputDeviceState& InputState) { return InputState.bShiftKeyDown; }
	static bool IsCtrlKeyDown(const FInputDeviceState& InputState) { return InputState.bCtrlKeyDown; }
	static bool IsAltKeyDown(const FInputDeviceState& InputState) { return InputState.bAltKeyDown; }
	static bool IsCmdKeyDown(const FInputDeviceState& InputState) { return InputState.bCmdKeyDown; }
};

// The ray a behaviour hands to its target, with the screen position it came from when there is one.
struct FInputDeviceRay
{
	FRay WorldRay;
	bool bHas2D = false;
	FVector2D ScreenPosition = FVector2D(0.0, 0.0);

	explicit FInputDeviceRay(const FRay& InWorldRay) : WorldRay(InWorldRay) {}
	FInputDeviceRay(const FRay& InWorldRay, const FVector2D& InScreenPosition)
		: WorldRay(InWorldRay), bHas2D(true), ScreenPosition(InScreenPosition)
	{
	}
	explicit FInputDeviceRay(const FInputDeviceState& Input)
		: FInputDeviceRay(Input.Mouse.WorldRay, Input.Mouse.Position2D)
	{
	}
};

// A target's answer to a hit test: whether the ray hits it and how far along the ray. Among several behaviours that
// want the same event, the nearer hit wins at equal priority.
struct FInputRayHit
{
	bool bHit = false;
	// [cm] Ray parameter of the hit.
	double HitDepth = TNumericLimits<float>::Max();
	FVector HitNormal = FVector(0.0, 0.0, 1.0);
	bool bHasHitNormal = false;
	// Free for the target: which of its parts was hit.
	int32 HitIdentifier = 0;

	FInputRayHit() = default;
	explicit FInputRayHit(double InHitDepth) : bHit(true), HitDepth(InHitDepth) {}
	FInputRayHit(double InHitDepth, const FVector& InHitNormal)
		: bHit(true), HitDepth(InHitDepth), HitNormal(InHitNormal), bHasHitNormal(true)
	{
	}
	void SetHitNormal(const FVector& InHitNormal)
	{
		HitNormal = InHitNormal;
		bHasHitNormal = true;
	}
};
