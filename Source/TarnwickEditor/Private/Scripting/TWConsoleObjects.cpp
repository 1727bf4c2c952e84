// The module's console variables and commands, registered by static objects when the library loads. The values are
// read, and the commands handled, by the subsystems named beside them.
#include "CoreMinimal.h"

#include "HAL/IConsoleManager.h"
#include "Scripting/TWConsoleHandlers.h"

namespace
{
// Read by the Static Mesh editor at the start of every paint stroke.
TAutoConsoleVariable<int32> CVarPaintProfile(
	TEXT("tw.PaintProfile"), 0,
	TEXT("Record actual asset-preview viewport tick cadence during mouse strokes (0=off, 1=on). This is not worker CPU "
		 "timing or GPU present timing."));

// The handler needs exactly five readable words in range, for example 0.2 0.5 0.8 0.5 3. With
// other words the viewport client is still called, but with an empty list.
FAutoConsoleCommand PaintReplayCommand(
	TEXT("tw.PaintReplay"),
	TEXT("Developer diagnostic: synthetic real-time brush stroke in the most recently opened static asset viewport. "
		 "Args: normalized x0 y0 x1 y1 durationSeconds(1..30). Enable Paint first; Escape cancels. Uses the normal brush "
		 "transaction/input path. Enable tw.PaintProfile to record viewport tick cadence."),
	FConsoleCommandWithArgsDelegate::CreateStatic(&TW::Console::HandlePaintReplayCommand));

// Quoted words are joined before they are counted, so a path with blanks must stand in double
// quotes to pass as the single argument.
FAutoConsoleCommand OpenEditorCommand(
	TEXT("tw.OpenEditor"),
	TEXT("Opens the Tarnwick editor for a Static Mesh, Skeletal Mesh or Geometry Collection. Usage: tw.OpenEditor "
		 "/Game/Path/Asset[.Asset]"),
	FConsoleCommandWithArgsDelegate::CreateStatic(&TW::Console::HandleOpenEditorCommand));

// In a session that does not render, an open editor is left open and a warning is logged.
FAutoConsoleCommand CloseEditorCommand(
	TEXT("tw.CloseEditor"),
	TEXT("Closes a Tarnwick editor. Usage: tw.CloseEditor [ObjectPath] (default: the most recently opened one)"),
	FConsoleCommandWithArgsDelegate::CreateStatic(&TW::Console::HandleCloseEditorCommand));

// Help is answered before a target is looked up, so it works with no editor open.
FAutoConsoleCommand EditorCommand(
	TEXT("tw.Editor"),
	TEXT("Drives an open Tarnwick editor. Usage: tw.Editor [ObjectPath] <verb> [args]. Without a path the most recently "
		 "opened editor is used. Run tw.Editor help for the verbs."),
	FConsoleCommandWithArgsDelegate::CreateStatic(&TW::Console::HandleEditorCommand));

// Takes exactly one word that ParseBool can read; otherwise the mode stays as it is.
FAutoConsoleCommand ModeCommand(TEXT("tw.Mode"),
								TEXT("Activates or deactivates the Tarnwick mode in the level editor. Usage: tw.Mode <on|off>"),
								FConsoleCommandWithArgsDelegate::CreateStatic(&TW::Console::HandleModeCommand));

// The handler checks only the number of words and passes the name on to StartModeTool.
FAutoConsoleCommand
	ToolCommand(TEXT("tw.Tool"),
				TEXT("Starts a Tarnwick mode tool on the selected actor. Usage: tw.Tool <Paint|Select|Fit|Auto|Bake|QA>"),
				FConsoleCommandWithArgsDelegate::CreateStatic(&TW::Console::HandleToolCommand));

// The command returns before the picture exists, so a script must not expect the file right away.
// After the file name, the path, frames=N and tab may come in any order; N is clamped to 0..600.
FAutoConsoleCommand ScreenshotCommand(
	TEXT("tw.Screenshot"),
	TEXT("Writes a PNG of a Tarnwick editor's window after a few frames. Usage: tw.Screenshot <File.png> [ObjectPath] "
		 "[frames=N (default 2)] [tab] (tab: the editor's own tab content only)"),
	FConsoleCommandWithArgsDelegate::CreateStatic(&TW::Console::HandleScreenshotCommand));
} // namespace
