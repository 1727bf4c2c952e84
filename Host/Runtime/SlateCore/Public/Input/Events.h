// Input events routed through the widget tree and command lists.
#pragma once

#include "GenericPlatform/GenericApplication.h"
#include "InputCoreTypes.h"
#include "Types/SlateEnums.h"

class FKeyEvent
{
public:
	FKeyEvent() = default;
	FKeyEvent(const FKey InKey, const FModifierKeysState& InModifierKeys, uint32 InUserIndex = 0, bool bInIsRepeat = false,
			  uint32 InCharacterCode = 0, uint32 InKeyCode = 0)
		: Key(InKey), ModifierKeys(InModifierKeys), UserIndex(InUserIndex), CharacterCode(InCharacterCode), KeyCode(InKeyCode),
		  bIsRepeat(bInIsRepeat)
	{
	}

	FKey GetKey() const { return Key; }
	const FModifierKeysState& GetModifierKeys() const { return ModifierKeys; }
	bool IsShiftDown() const { return ModifierKeys.IsShiftDown(); }
	bool IsControlDown() const { return ModifierKeys.IsControlDown(); }
	bool IsAltDown() const { return ModifierKeys.IsAltDown(); }
	bool IsCommandDown() const { return ModifierKeys.IsCommandDown(); }
	bool IsRepeat() const { return bIsRepeat; }
	uint32 GetUserIndex() const { return UserIndex; }
	uint32 GetCharacter() const { return CharacterCode; }
	uint32 GetKeyCode() const { return KeyCode; }

private:
	FKey Key;
	FModifierKeysState ModifierKeys;
	uint32 UserIndex = 0;
	uint32 CharacterCode = 0;
	uint32 KeyCode = 0;
	bool bIsRepeat = false;
};

// A mouse event at a screen position: which button changed (EffectingButton), which are held, the movement since the
// last event and the wheel delta.
class FPointerEvent
{
public:
	FPointerEvent() = default;
	FPointerEvent(const FVector2D& InScreenSpacePosition, const FVector2D& InLastScreenSpacePosition,
				  const TSet<FKey>& InPressedButtons, FKey InEffectingButton, float InWheelDelta,
				  const FModifierKeysState& InModifierKeys)
		: ScreenSpacePosition(InScreenSpacePosition), LastScreenSpacePosition(InLastScreenSpacePosition),
		  CursorDelta(InScreenSpacePosition - InLastScreenSpacePosition), PressedButtons(InPressedButtons),
		  EffectingButton(InEffectingButton), WheelDelta(InWheelDelta), ModifierKeys(InModifierKeys)
	{
	}

	const FVector2D& GetScreenSpacePosition() const { return ScreenSpacePosition; }
	const FVector2D& GetLastScreenSpacePosition() const { return LastScreenSpacePosition; }
	const FVector2D& GetCursorDelta() const { return CursorDelta; }
	bool IsMouseButtonDown(FKey MouseButton) const { return PressedButtons.Contains(MouseButton); }
	const TSet<FKey>& GetPressedButtons() const { return PressedButtons; }
	FKey GetEffectingButton() const { return EffectingButton; }
	float GetWheelDelta() const { return WheelDelta; }
	const FModifierKeysState& GetModifierKeys() const { return ModifierKeys; }
	bool IsShiftDown() const { return ModifierKeys.IsShiftDown(); }
	bool IsControlDown() const { return ModifierKeys.IsControlDown(); }
	bool IsAltDown() const { return ModifierKeys.IsAltDown(); }
	uint32 GetUserIndex() const { return 0; }

private:
	FVector2D ScreenSpacePosition = FVector2D(0.0, 0.0);
	FVector2D LastScreenSpacePosition = FVector2D(0.0, 0.0);
	FVector2D CursorDelta = FVector2D(0.0, 0.0);
	TSet<FKey> PressedButtons;
	FKey EffectingButton;
	float WheelDelta = 0.0f;
	FModifierKeysState ModifierKeys;
};

// A typed character (after keyboard layout and dead keys): what text entry reads.
class FCharacterEvent
{
public:
	FCharacterEvent() = default;
	FCharacterEvent(const TCHAR InCharacter, const FModifierKeysState& InModifierKeys, uint32 InUserIndex = 0,
					bool bInIsRepeat = false)
		: Character(InCharacter), ModifierKeys(InModifierKeys), UserIndex(InUserIndex), bIsRepeat(bInIsRepeat)
	{
	}

	TCHAR GetCharacter() const { return Character; }
	const FModifierKeysState& GetModifierKeys() const { return ModifierKeys; }
	uint32 GetUserIndex() const { return UserIndex; }
	bool IsRepeat() const { return bIsRepeat; }

private:
	TCHAR Character = 0;
	FModifierKeysState ModifierKeys;
	uint32 UserIndex = 0;
	bool bIsRepeat = false;
};

// Why keyboard focus moved to or from a widget.
class FFocusEvent
{
public:
	FFocusEvent() = default;
	explicit FFocusEvent(const EFocusCause InCause, uint32 InUserIndex = 0) : Cause(InCause), UserIndex(InUserIndex) {}

	EFocusCause GetCause() const { return Cause; }
	uint32 GetUser() const { return UserIndex; }

private:
	EFocusCause Cause = EFocusCause::SetDirectly;
	uint32 UserIndex = 0;
};
