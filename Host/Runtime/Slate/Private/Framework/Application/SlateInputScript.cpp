/*
 * Turns a line-based text script into a list of steps and replays them as pointer, key, character
 * and wheel input through the Slate application. Parse must succeed before Play has anything to
 * run: it hands each meaningful line to ParseLine, which picks the step kind from the first word
 * and checks the arguments with the small lookup and number helpers. Script coordinates are
 * relative to the window, and Play adds the window's screen position to them. A script is accepted
 * whole or not at all, so a bad line leaves the step list empty.
 */
#include "Framework/Application/SlateInputScript.h"

#include "Framework/Application/SlateApplication.h"
#include "HAL/IConsoleManager.h"
#include "CoreGlobals.h"
#include "Misc/OutputDeviceRedirector.h"
#include "Widgets/SWindow.h"

#include <cmath>

namespace
{
// Every key a script may name: the host's key table.
const TArray<FKey>& KnownKeys()
{
	// clang-format off
	static const TArray<FKey> Keys = {
		EKeys::A, EKeys::B, EKeys::C, EKeys::D, EKeys::E, EKeys::F, EKeys::G, EKeys::H, EKeys::I, EKeys::J, EKeys::K,
		EKeys::L, EKeys::M, EKeys::N, EKeys::O, EKeys::P, EKeys::Q, EKeys::R, EKeys::S, EKeys::T, EKeys::U, EKeys::V,
		EKeys::W, EKeys::X, EKeys::Y, EKeys::Z, EKeys::Zero, EKeys::One, EKeys::Two, EKeys::Three, EKeys::Four,
		EKeys::Five, EKeys::Six, EKeys::Seven, EKeys::Eight, EKeys::Nine, EKeys::F1, EKeys::F2, EKeys::F3, EKeys::F4,
		EKeys::F5, EKeys::F6, EKeys::F7, EKeys::F8, EKeys::F9, EKeys::F10, EKeys::F11, EKeys::F12, EKeys::BackSpace,
		EKeys::Tab, EKeys::Enter, EKeys::Escape, EKeys::SpaceBar, EKeys::Delete, EKeys::Insert, EKeys::Home, EKeys::End,
		EKeys::PageUp, EKeys::PageDown, EKeys::Left, EKeys::Up, EKeys::Right, EKeys::Down, EKeys::LeftBracket, EKeys::RightBracket, EKeys::LeftShift,
		EKeys::RightShift, EKeys::LeftControl, EKeys::RightControl, EKeys::LeftAlt, EKeys::RightAlt, EKeys::LeftCommand,
		EKeys::RightCommand};
	// clang-format on
	return Keys;
}

// Compares against each key's own name, so a script writes "SpaceBar" or "f5" in whatever case it
// likes. OutKey is untouched when nothing matches.
bool FindKey(const FString& Name, FKey& OutKey)
{
	for (const FKey& Key : KnownKeys())
	{
		if (Key.ToString().Equals(Name, ESearchCase::IgnoreCase))
		{
			OutKey = Key;
			return true;
		}
	}
	return false;
}

// The key a script's word names in a table of (word, key), ignoring case.
bool FindNamedKey(TArrayView<const TPair<const TCHAR*, FKey>> Table, const FString& Name, FKey& OutKey)
{
	for (const TPair<const TCHAR*, FKey>& Entry : Table)
	{
		if (Name.Equals(Entry.Key, ESearchCase::IgnoreCase))
		{
			OutKey = Entry.Value;
			return true;
		}
	}
	return false;
}

// Each modifier word stands for the left-hand key; the right-hand ones can only be named as the
// main key of a "key" step.
bool FindModifier(const FString& Name, FKey& OutKey)
{
	static const TPair<const TCHAR*, FKey> Modifiers[] = {{TEXT("Ctrl"), EKeys::LeftControl},
														  {TEXT("Shift"), EKeys::LeftShift},
														  {TEXT("Alt"), EKeys::LeftAlt},
														  {TEXT("Cmd"), EKeys::LeftCommand}};
	return FindNamedKey(Modifiers, Name, OutKey);
}

bool FindButton(const FString& Name, FKey& OutButton)
{
	static const TPair<const TCHAR*, FKey> Buttons[] = {{TEXT("Left"), EKeys::LeftMouseButton},
														{TEXT("Right"), EKeys::RightMouseButton},
														{TEXT("Middle"), EKeys::MiddleMouseButton}};
	return FindNamedKey(Buttons, Name, OutButton);
}

// Accepts the range inclusively: with a limit of 10, "10" passes, and "-10" passes only if
// negatives are allowed. OutValue is written only on success.
bool ParseNumber(const FString& Word, double Limit, bool bAllowNegative, double& OutValue, FString& OutError)
{
	double Value = 0.0;
	// NaN has to be refused here, because both range comparisons below are false for it and would
	// let it through.
	if (!LexTryParseString(Value, *Word) || !std::isfinite(Value))
	{
		OutError = FString::Printf(TEXT("'%s' is not a number"), *Word);
		return false;
	}
	if (Value > Limit || Value < (bAllowNegative ? -Limit : 0.0))
	{
		// The limits are whole numbers.
		OutError = FString::Printf(TEXT("%s is outside %d to %d"), *Word, bAllowNegative ? -int32(Limit) : 0, int32(Limit));
		return false;
	}
	OutValue = Value;
	return true;
}

// Reads Words[First] and Words[First + 1] without a bounds check, so callers must have checked the
// argument count first. X is parsed before Y, and the first bad one supplies the error.
bool ParsePoint(const TArray<FString>& Words, int32 First, FVector2D& OutPoint, FString& OutError)
{
	return ParseNumber(Words[First], FSlateInputScript::MaxCoordinate, false, OutPoint.X, OutError) &&
		   ParseNumber(Words[First + 1], FSlateInputScript::MaxCoordinate, false, OutPoint.Y, OutError);
}
} // namespace

// Needs a line with at least one word, since Words[0] is read unconditionally; Parse guarantees
// this by skipping blank lines. On failure OutStep may be partly filled and should be discarded.
bool FSlateInputScript::ParseLine(const FString& Line, FStep& OutStep, FString& OutError)
{
	TArray<FString> Words;
	Line.ParseIntoArrayWS(Words);
	const FString Verb = Words[0].ToLower();
	const int32 NumArgs = Words.Num() - 1;
	// Comes first in every && chain that indexes Words, so that short-circuiting keeps the later
	// reads in bounds.
	auto ExpectArgs = [&](int32 Min, int32 Max, const TCHAR* Form)
	{
		if (NumArgs < Min || NumArgs > Max)
		{
			OutError = FString::Printf(TEXT("'%s' takes %s"), *Verb, Form);
			return false;
		}
		return true;
	};
	auto OptionalButton = [&](int32 Index)
	{
		// The default is set before the lookup, so "press 5 6" with no fourth word means the left
		// button.
		OutStep.Key = EKeys::LeftMouseButton;
		if (Index < Words.Num() && !FindButton(Words[Index], OutStep.Key))
		{
			OutError = FString::Printf(TEXT("unknown mouse button '%s' (Left, Right or Middle)"), *Words[Index]);
			return false;
		}
		return true;
	};

	const TPair<const TCHAR*, EStepKind> PointerVerbs[] = {
		{TEXT("move"), EStepKind::Move}, {TEXT("press"), EStepKind::Press}, {TEXT("release"), EStepKind::Release}};
	// Modifier keys held through a click: "Ctrl", "Shift" or several joined with "+".
	auto OptionalModifiers = [&](int32 Index)
	{
		if (Index >= Words.Num())
		{
			return true;
		}
		TArray<FString> Parts;
		// Empty pieces are kept, so "Ctrl+" yields "Ctrl" and "" and is rejected instead of being
		// read as plain Ctrl.
		Words[Index].ParseIntoArray(Parts, TEXT("+"), false);
		for (const FString& Part : Parts)
		{
			FKey Modifier;
			if (!FindModifier(Part, Modifier))
			{
				OutError = FString::Printf(TEXT("unknown modifier '%s' (Ctrl, Shift, Alt or Cmd)"), *Part);
				return false;
			}
			OutStep.Modifiers.Add(Modifier);
		}
		return true;
	};
	if (Verb == TEXT("click"))
	{
		OutStep.Kind = EStepKind::Click;
		if (!ExpectArgs(2, 4, TEXT("X Y [Button] [Mod[+Mod]]")) || !ParsePoint(Words, 1, OutStep.From, OutError))
		{
			return false;
		}
		// The third word is a button or, without one, the modifiers; a word that is neither is a wrong button.
		FKey Button;
		const bool bNamedButton = Words.Num() > 3 && FindButton(Words[3], Button);
		OutStep.Key = bNamedButton ? Button : EKeys::LeftMouseButton;
		// "click 10 20 Ctrl" has four words, so its last one is tried as modifiers. "click 10 20
		// Ctrl Shift" has five, so "Ctrl" must be a button and fails.
		if (Words.Num() > 3 && !bNamedButton && (Words.Num() > 4 || !OptionalModifiers(3)))
		{
			// The button lookup has already failed for this word, so OptionalButton returns false
			// here and replaces any modifier error with the button one. Modifiers gathered before
			// the failure are dropped.
			OutStep.Modifiers.Reset();
			return OptionalButton(3);
		}
		return bNamedButton ? OptionalModifiers(4) : true;
	}
	for (const TPair<const TCHAR*, EStepKind>& PointerVerb : PointerVerbs)
	{
		if (Verb == PointerVerb.Key)
		{
			const bool bButton = PointerVerb.Value != EStepKind::Move;
			OutStep.Kind = PointerVerb.Value;
			return ExpectArgs(2, bButton ? 3 : 2, bButton ? TEXT("X Y [Button]") : TEXT("X Y")) &&
				   ParsePoint(Words, 1, OutStep.From, OutError) && (!bButton || OptionalButton(3));
		}
	}
	if (Verb == TEXT("doubleclick"))
	{
		OutStep.Kind = EStepKind::DoubleClick;
		OutStep.Key = EKeys::LeftMouseButton;
		return ExpectArgs(2, 2, TEXT("X Y")) && ParsePoint(Words, 1, OutStep.From, OutError);
	}
	if (Verb == TEXT("drag"))
	{
		OutStep.Kind = EStepKind::Drag;
		// The four coordinates fill words 1 to 4, which leaves word 5 for the button.
		return ExpectArgs(4, 5, TEXT("X1 Y1 X2 Y2 [Button]")) && ParsePoint(Words, 1, OutStep.From, OutError) &&
			   ParsePoint(Words, 3, OutStep.To, OutError) && OptionalButton(5);
	}
	if (Verb == TEXT("wheel"))
	{
		OutStep.Kind = EStepKind::Wheel;
		return ExpectArgs(3, 3, TEXT("X Y Delta")) && ParsePoint(Words, 1, OutStep.From, OutError) &&
			   ParseNumber(Words[3], MaxWheelNotches, true, OutStep.Amount, OutError);
	}
	if (Verb == TEXT("tick"))
	{
		OutStep.Kind = EStepKind::Tick;
		return ExpectArgs(1, 1, TEXT("Seconds")) && ParseNumber(Words[1], MaxTickSeconds, false, OutStep.Amount, OutError);
	}
	if (Verb == TEXT("exec"))
	{
		OutStep.Kind = EStepKind::Exec;
		// Cut from the raw line rather than rejoined from Words, so spacing inside the command
		// survives.
		OutStep.Text = Line.TrimStart().Mid(Words[0].Len() + 1).TrimStartAndEnd();
		if (OutStep.Text.IsEmpty())
		{
			OutError = TEXT("'exec' takes the console command to run");
			return false;
		}
		return true;
	}
	if (Verb == TEXT("type"))
	{
		OutStep.Kind = EStepKind::Type;
		// The text is the rest of the line after one separator, spaces included.
		const FString Trimmed = Line.TrimStart();
		// "type  hi" with two spaces types " hi". A bare "type" leaves nothing after the cut and
		// is an error.
		OutStep.Text = Trimmed.Mid(Words[0].Len() + 1);
		if (OutStep.Text.IsEmpty())
		{
			OutError = TEXT("'type' takes the text to type");
			return false;
		}
		return true;
	}
	if (Verb == TEXT("key"))
	{
		OutStep.Kind = EStepKind::Key;
		if (!ExpectArgs(1, 1, TEXT("[Mod+]...Key")))
		{
			return false;
		}
		TArray<FString> Parts;
		Words[1].ParseIntoArray(Parts, TEXT("+"), false);
		for (int32 Index = 0; Index < Parts.Num(); ++Index)
		{
			// Only the last piece is the key; all before it must be modifiers. "Ctrl+Shift+S"
			// gives two modifiers and S.
			const bool bLast = Index == Parts.Num() - 1;
			FKey Key;
			if (bLast ? !FindKey(Parts[Index], Key) : !FindModifier(Parts[Index], Key))
			{
				OutError = bLast ? FString::Printf(TEXT("unknown key '%s'"), *Parts[Index])
								 : FString::Printf(TEXT("unknown modifier '%s' (Ctrl, Shift, Alt or Cmd)"), *Parts[Index]);
				return false;
			}
			if (bLast)
			{
				OutStep.Key = Key;
			}
			else
			{
				OutStep.Modifiers.Add(Key);
			}
		}
		return true;
	}
	OutError = FString::Printf(TEXT("unknown step '%s'"), *Words[0]);
	return false;
}

bool FSlateInputScript::Parse(const FString& Text, FString& OutError)
{
	// Cleared up front, so a failed parse never leaves the previous script in place to be played.
	Steps.Reset();
	TArray<FString> Lines;
	// Empty lines are kept so that Index + 1 matches the line number in the script's text.
	Text.ParseIntoArray(Lines, TEXT("\n"), false);
	TArray<FStep> Parsed;
	for (int32 Index = 0; Index < Lines.Num(); ++Index)
	{
		FString Line = Lines[Index];
		if (Line.EndsWith(TEXT("\r")))
		{
			Line.LeftChopInline(1);
		}
		const FString Trimmed = Line.TrimStartAndEnd();
		if (Trimmed.IsEmpty() || Trimmed.StartsWith(TEXT("#")))
		{
			continue;
		}
		FStep Step;
		FString Why;
		// Tested only on reaching a real step, so blank and "#" lines don't count towards the
		// limit. Setting Why also stops ParseLine from running.
		if (Parsed.Num() >= MaxSteps)
		{
			Why = FString::Printf(TEXT("a script has at most %d steps"), MaxSteps);
		}
		// The untrimmed line is passed on because "type" keeps trailing spaces.
		if (!Why.IsEmpty() || !ParseLine(Line, Step, Why))
		{
			OutError = FString::Printf(TEXT("Line %d: %s"), Index + 1, *Why);
			return false;
		}
		Parsed.Add(MoveTemp(Step));
	}
	Steps = MoveTemp(Parsed);
	return true;
}

void FSlateInputScript::Play(const TSharedRef<SWindow>& Window, const TFunction<void(float)>& TickTime) const
{
	FSlateApplication& App = FSlateApplication::Get();
	// Read once, so all steps use the position the window had when playback began, even if a step
	// moves it.
	const FVector2D Origin = Window->GetPositionInScreen();
	FVector2D Last = App.GetCursorPos();
	// Lives across steps, which lets a "press", some "move" steps and a "release" act as one long
	// drag.
	TSet<FKey> Buttons;
	auto Event = [&](const FVector2D& Position, const FKey& Button, float Wheel = 0.0f)
	{ return FPointerEvent(Position, Last, Buttons, Button, Wheel, App.GetModifierKeys()); };
	auto MoveTo = [&](const FVector2D& Position)
	{
		// The event must be built before Last changes, as it carries the old position as well as
		// the new.
		App.ProcessMouseMoveEvent(Event(Position, EKeys::Invalid));
		Last = Position;
	};
	auto Press = [&](const FVector2D& Position, const FKey& Button)
	{
		// Moving first means the button goes down with the pointer already there, and the move
		// itself doesn't report the new button as held.
		MoveTo(Position);
		Buttons.Add(Button);
		App.ProcessMouseButtonDownEvent(nullptr, Event(Position, Button));
	};
	auto Release = [&](const FVector2D& Position, const FKey& Button)
	{
		MoveTo(Position);
		// Removed after the move but before the up event: the move still counts as dragging, while
		// the up event no longer lists the button.
		Buttons.Remove(Button);
		App.ProcessMouseButtonUpEvent(Event(Position, Button));
	};
	for (const FStep& Step : Steps)
	{
		const FVector2D From = Origin + Step.From;
		const FVector2D To = Origin + Step.To;
		switch (Step.Kind)
		{
			case EStepKind::Move:
				MoveTo(From);
				break;
			case EStepKind::Press:
				Press(From, Step.Key);
				break;
			case EStepKind::Release:
				Release(From, Step.Key);
				break;
			case EStepKind::Click:
				for (const FKey& Modifier : Step.Modifiers)
				{
					App.ProcessKeyDownEvent(FKeyEvent(Modifier, App.GetModifierKeys()));
				}
				Press(From, Step.Key);
				Release(From, Step.Key);
				// Modifiers are let go in reverse order, so Ctrl+Shift releases Shift and then
				// Ctrl.
				for (int32 Index = Step.Modifiers.Num() - 1; Index >= 0; --Index)
				{
					App.ProcessKeyUpEvent(FKeyEvent(Step.Modifiers[Index], App.GetModifierKeys()));
				}
				break;
			case EStepKind::DoubleClick:
				Press(From, Step.Key);
				Release(From, Step.Key);
				// The second press is sent as a double-click event in place of a button-down,
				// bypassing Press, so the held set is updated by hand.
				Buttons.Add(Step.Key);
				App.ProcessMouseButtonDoubleClickEvent(nullptr, Event(From, Step.Key));
				Release(From, Step.Key);
				break;
			case EStepKind::Drag:
				Press(From, Step.Key);
				// Four even moves, the last landing on the target: from (0,0) to (100,40) the
				// pointer visits (25,10), (50,20), (75,30) and (100,40).
				for (int32 Move = 1; Move <= 4; ++Move)
				{
					MoveTo(From + (To - From) * (Move / 4.0));
				}
				Release(To, Step.Key);
				break;
			case EStepKind::Wheel:
				MoveTo(From);
				App.ProcessMouseWheelOrGestureEvent(Event(From, EKeys::Invalid, float(Step.Amount)), nullptr);
				break;
			case EStepKind::Key:
				for (const FKey& Modifier : Step.Modifiers)
				{
					App.ProcessKeyDownEvent(FKeyEvent(Modifier, App.GetModifierKeys()));
				}
				App.ProcessKeyDownEvent(FKeyEvent(Step.Key, App.GetModifierKeys()));
				App.ProcessKeyUpEvent(FKeyEvent(Step.Key, App.GetModifierKeys()));
				for (int32 Index = Step.Modifiers.Num() - 1; Index >= 0; --Index)
				{
					App.ProcessKeyUpEvent(FKeyEvent(Step.Modifiers[Index], App.GetModifierKeys()));
				}
				break;
			case EStepKind::Type:
				for (int32 Index = 0; Index < Step.Text.Len(); ++Index)
				{
					// Sends characters only, with no key down or up; a script that needs those
					// uses "key".
					App.ProcessKeyCharEvent(FCharacterEvent(Step.Text[Index], App.GetModifierKeys()));
				}
				break;
			case EStepKind::Exec:
				IConsoleManager::Get().ProcessUserConsoleInput(*Step.Text, *GLog, nullptr);
				break;
			case EStepKind::Tick:
				// A caller's TickTime replaces the Slate tick entirely for this step, so it
				// decides how time advances.
				if (TickTime)
					TickTime(float(Step.Amount));
				else
					App.Tick(float(Step.Amount));
				// Continues the step loop, skipping the zero-length tick below.
				continue;
		}
		// Every step other than "tick" is followed by a Slate tick with no time passing, so the
		// application can respond before the next input arrives.
		App.Tick(0.0f);
	}
}
