// A key together with the modifier keys that must be held for it: the shortcut of a command.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"

namespace EModifierKey
{
using Type = uint8;
inline constexpr Type None = 0;
inline constexpr Type Control = 1 << 0;
inline constexpr Type Alt = 1 << 1;
inline constexpr Type Shift = 1 << 2;
inline constexpr Type Command = 1 << 3;
} // namespace EModifierKey

struct SLATE_API FInputChord
{
	FKey Key;
	bool bShift = false;
	bool bCtrl = false;
	bool bAlt = false;
	bool bCmd = false;

	// No chord (the invalid key).
	FInputChord() = default;
	FInputChord(const FKey InKey) : Key(InKey) {}
	FInputChord(const EModifierKey::Type InModifierKeys, const FKey InKey)
		: Key(InKey), bShift((InModifierKeys & EModifierKey::Shift) != 0), bCtrl((InModifierKeys & EModifierKey::Control) != 0),
		  bAlt((InModifierKeys & EModifierKey::Alt) != 0), bCmd((InModifierKeys & EModifierKey::Command) != 0)
	{
	}
	FInputChord(const FKey InKey, bool bInShift, bool bInCtrl, bool bInAlt, bool bInCmd)
		: Key(InKey), bShift(bInShift), bCtrl(bInCtrl), bAlt(bInAlt), bCmd(bInCmd)
	{
	}

	// A chord needs a key that is not itself a modifier.
	bool IsValidChord() const { return Key.IsValid() && !Key.IsModifierKey(); }
	bool NeedsShift() const { return bShift; }
	bool NeedsControl() const { return bCtrl; }
	bool NeedsAlt() const { return bAlt; }
	bool NeedsCommand() const { return bCmd; }
	// "Ctrl+Shift+S"; empty for no chord.
	FText GetInputText() const;

	bool operator==(const FInputChord& Other) const
	{
		return Key == Other.Key && bShift == Other.bShift && bCtrl == Other.bCtrl && bAlt == Other.bAlt && bCmd == Other.bCmd;
	}
	bool operator!=(const FInputChord& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FInputChord& Chord)
	{
		return GetTypeHash(Chord.Key) ^
			   (uint32(Chord.bShift) | uint32(Chord.bCtrl) << 1 | uint32(Chord.bAlt) << 2 | uint32(Chord.bCmd) << 3);
	}
};
