// Input events routed through the widget tree and command lists.
#pragma once

#include "GenericPlatform/GenericApplication.h"
#include "InputCoreTypes.h"

// Carries one key press or release together with the modifiers held at that moment; the modifier
// queries simply forward to that stored state.
class FKeyEvent
{
public:
	FKeyEvent() = default;
	// The repeat flag comes before the two codes, and bool and integers convert silently, so a
	// character code passed fourth would turn into a repeat flag. Callers that leave the codes out
	// get zero for both.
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
