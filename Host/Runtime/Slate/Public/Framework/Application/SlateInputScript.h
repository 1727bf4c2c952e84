// A user's input to one window as text, one step a line, played into the Slate application. Coordinates are the
// window's pixels from its top left (what its screenshot shows).
//
//   move X Y                     the pointer moves there
//   press X Y [Button]           a button goes down there (Left, Right or Middle; Left when not named)
//   release X Y [Button]         and comes up
//   click X Y [Button] [Mods]    press and release, with modifier keys held through it (Ctrl, Shift, Alt or Cmd,
//                                several joined with +: "click 40 560 Shift", "click 40 560 Right Ctrl+Shift")
//   doubleclick X Y              a left click, then the double click
//   drag X1 Y1 X2 Y2 [Button]    press, move there in four steps, release
//   wheel X Y Delta              the wheel turns by Delta notches (positive away from the user)
//   key [Mod+]...Key             a key goes down and up, with Ctrl, Shift, Alt or Cmd held; keys have the engine's
//                                names (A, F2, Enter, Escape, BackSpace, Delete, Left, SpaceBar, LeftControl, ...)
//   type Text                    the rest of the line arrives as typed characters
//   tick Seconds                 time passes in one application tick
//   exec Command                 the rest of the line runs as a console command, as typed into the editor's console
//
// Blank lines and lines starting with # are skipped. The application ticks (for no time) after each step.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Templates/Function.h"

class SWindow;

class SLATE_API FSlateInputScript
{
public:
	// Coordinates beyond this are refused [pixels].
	static constexpr double MaxCoordinate = 16384.0;
	// A tick step is at most this long [s].
	static constexpr double MaxTickSeconds = 60.0;
	// Wheel steps turn at most this many notches either way.
	static constexpr double MaxWheelNotches = 100.0;
	static constexpr int32 MaxSteps = 100000;

	// Reads the script. On the first bad line: false, "Line <N>: <why>" in OutError, and the script keeps no step.
	bool Parse(const FString& Text, FString& OutError);
	int32 NumSteps() const { return Steps.Num(); }

	// Plays the steps into the running application against the window. The buttons and keys the script leaves
	// down stay down. A tick step is one application tick, or, when TickTime is given, a call of it with the step's
	// seconds (the host program runs its whole engine loop for that long).
	void Play(const TSharedRef<SWindow>& Window, const TFunction<void(float)>& TickTime = nullptr) const;

private:
	enum class EStepKind : uint8
	{
		Move,
		Press,
		Release,
		Click,
		DoubleClick,
		Drag,
		Wheel,
		Key,
		Type,
		Tick,
		Exec,
	};

	struct FStep
	{
		EStepKind Kind = EStepKind::Move;
		FVector2D From = FVector2D(0.0, 0.0);
		FVector2D To = FVector2D(0.0, 0.0);
		// The mouse button, or the key of a key step.
		FKey Key;
		TArray<FKey> Modifiers;
		FString Text;
		double Amount = 0.0;
	};

	static bool ParseLine(const FString& Line, FStep& OutStep, FString& OutError);

	TArray<FStep> Steps;
};
