// The module's console variables and commands, registered by static objects when the library loads. The values are
// read, and the commands handled, by the subsystems named beside them.
#include "TWConsoleObjects.h"

#include "HAL/IConsoleManager.h"
#include "Scripting/TWConsoleHandlers.h"

namespace TW
{
// Read on every solve by the CoACD backend's thread budget.
TAutoConsoleVariable<int32> CVarCoACDMaxThreads(
	TEXT("tw.CoACD.MaxThreads"), 0,
	TEXT("Threads one CoACD collision solve may use, its own included. 0: automatic (up to 8 on desktop, never more than "
		 "the task workers that may run its extra threads; 2 on Android and iOS). 1: every solve on its own thread. "
		 "Results are the same for every value."));

// The budget is shared, not granted per solve: if tw.CoACD.MaxThreads allows 8, the default lets
// all running solves borrow 7 extra threads between them.
TAutoConsoleVariable<int32> CVarCoACDHelperBudget(
	TEXT("tw.CoACD.HelperBudget"), 0,
	TEXT("Extra threads all CoACD solves running at once may borrow together. 0: one fewer than tw.CoACD.MaxThreads "
		 "allows. A solve that finds none free runs on its own thread, with the same result."));

// Setting 1 can also shrink the automatic thread count, and with it a helper budget left at 0,
// which follows that count.
TAutoConsoleVariable<int32> CVarCoACDBackgroundHelpers(
	TEXT("tw.CoACD.BackgroundHelpers"), 0,
	TEXT("Windows, macOS and Linux. 0 (default): a solve's extra threads run as normal-priority tasks, which every task "
		 "worker may take. 1: they run as background-priority tasks, which only the background workers take, so the "
		 "foreground workers stay free for frame work; the automatic tw.CoACD.MaxThreads then counts only the background "
		 "workers. Android and iOS always use background priority. Results are the same for every value."));
} // namespace TW

namespace
{
// Read by the Static Mesh editor at the start of every paint stroke.
TAutoConsoleVariable<int32> CVarPaintProfile(
	TEXT("tw.PaintProfile"), 0,
	TEXT("Record actual asset-preview viewport tick cadence during mouse strokes (0=off, 1=on). This is not worker CPU "
		 "timing or GPU present timing."));

// Binds a free function, so no object has to outlive the command. The 1..30 second range is the
// command's own and narrower than the 600 seconds BeginScriptedStroke accepts;
// RunPaintReplayCommand itself checks only the number of values.
FAutoConsoleCommand PaintReplayCommand(
	TEXT("tw.PaintReplay"),
	TEXT("Developer diagnostic: synthetic real-time brush stroke in the most recently opened static asset viewport. "
		 "Args: normalized x0 y0 x1 y1 durationSeconds(1..30). Enable Paint first; Escape cancels. Uses the normal brush "
		 "transaction/input path. Enable tw.PaintProfile to record viewport tick cadence."),
	FConsoleCommandWithArgsDelegate::CreateStatic(&TWConsole::HandlePaintReplayCommand));

// The delegate passes the words after the command name as an array of strings, so parsing and
// checking them is up to the handler.
FAutoConsoleCommand OpenEditorCommand(
	TEXT("tw.OpenEditor"),
	TEXT("Opens the Tarnwick editor for a Static Mesh, Skeletal Mesh or Geometry Collection. Usage: tw.OpenEditor "
		 "/Game/Path/Asset[.Asset]"),
	FConsoleCommandWithArgsDelegate::CreateStatic(&TWConsole::HandleOpenEditorCommand));

// An empty argument list is valid here and selects the default editor.
FAutoConsoleCommand CloseEditorCommand(
	TEXT("tw.CloseEditor"),
	TEXT("Closes a Tarnwick editor. Usage: tw.CloseEditor [ObjectPath] (default: the most recently opened one)"),
	FConsoleCommandWithArgsDelegate::CreateStatic(&TWConsole::HandleCloseEditorCommand));

// As the path is optional, the first word may be a path or a verb, and the handler has to tell
// them apart. Verbs are not registered here; a new one needs no new console object.
FAutoConsoleCommand EditorCommand(
	TEXT("tw.Editor"),
	TEXT("Drives an open Tarnwick editor. Usage: tw.Editor [ObjectPath] <verb> [args]. Without a path the most recently "
		 "opened editor is used. Run tw.Editor help for the verbs."),
	FConsoleCommandWithArgsDelegate::CreateStatic(&TWConsole::HandleEditorCommand));

// Registered when this static object is constructed and unregistered when it is destroyed, as are
// the other commands here.
FAutoConsoleCommand ModeCommand(TEXT("tw.Mode"),
								TEXT("Activates or deactivates the Tarnwick mode in the level editor. Usage: tw.Mode <on|off>"),
								FConsoleCommandWithArgsDelegate::CreateStatic(&TWConsole::HandleModeCommand));

// The tool names in the usage are only help text and are not checked at registration, so the list
// must be kept in step with the handler by hand.
FAutoConsoleCommand
	ToolCommand(TEXT("tw.Tool"),
				TEXT("Starts a Tarnwick mode tool on the selected actor. Usage: tw.Tool <Paint|Select|Fit|Auto|Bake|QA>"),
				FConsoleCommandWithArgsDelegate::CreateStatic(&TWConsole::HandleToolCommand));

// The image is written some frames after the command is issued, so a script must wait for the file
// before reading it.
FAutoConsoleCommand ScreenshotCommand(
	TEXT("tw.Screenshot"),
	TEXT("Writes a PNG of a Tarnwick editor's window after a few frames. Usage: tw.Screenshot <File.png> [ObjectPath] "
		 "[frames=N (default 2)] [tab] (tab: the editor's own tab content only)"),
	FConsoleCommandWithArgsDelegate::CreateStatic(&TWConsole::HandleScreenshotCommand));
} // namespace
