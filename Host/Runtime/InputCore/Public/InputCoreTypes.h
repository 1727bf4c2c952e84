// Keys of the keyboard and mouse, named the way the engine names them ("A", "F2", "Delete", "LeftControl"). A key is
// just its name: two FKey values are equal when their names are, and the key named None is the invalid key.
#pragma once

#include "CoreMinimal.h"

struct INPUTCORE_API FKey
{
	FKey() = default;
	FKey(const FName InName) : KeyName(InName) {}
	FKey(const TCHAR* InName) : KeyName(InName) {}

	bool IsValid() const { return !KeyName.IsNone(); }
	FName GetFName() const { return KeyName; }
	FString ToString() const { return KeyName.ToString(); }
	// Ctrl, Shift, Alt and Cmd on either side.
	bool IsModifierKey() const;

	bool operator==(const FKey& Other) const { return KeyName == Other.KeyName; }
	bool operator!=(const FKey& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FKey& Key) { return GetTypeHash(Key.KeyName); }

private:
	FName KeyName;
};

// The engine's key table, for the keys the editor binds.
struct INPUTCORE_API EKeys
{
	static const FKey Invalid;

	static const FKey A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z;
	static const FKey Zero, One, Two, Three, Four, Five, Six, Seven, Eight, Nine;
	static const FKey F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12;

	static const FKey BackSpace, Tab, Enter, Escape, SpaceBar, Delete, Insert, Home, End, PageUp, PageDown;
	static const FKey Left, Up, Right, Down;
	static const FKey LeftBracket, RightBracket;
	static const FKey LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, LeftCommand, RightCommand;

	static const FKey LeftMouseButton, RightMouseButton, MiddleMouseButton;
	// Mouse axes (deltas in pixels or wheel steps) and the wheel as keys.
	static const FKey MouseX, MouseY, MouseScrollUp, MouseScrollDown, MouseWheelAxis;
};
