// tarnwick: the command-line editor host. tarnwick [ProjectDir] [-run=<Commandlet> args] [-ExecCmds="cmd; cmd"]
// [-ExitAfterFrames=N] [-InputScript=<file> [-Screenshot=<png>]] [-ExecutePythonScript=<file>] [-taskthreads=N
// -backgroundthreads=M] [-version] [-help]
#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include "CoreGlobals.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "HostAutomation.h"
#include "HostEngineLoop.h"
#include "HostInputScript.h"
#include "Interfaces/IMainFrameModule.h"
#include "IPythonScriptPlugin.h"
#include "PythonLeakSuppression.h"
#include "Misc/OutputDeviceRedirector.h"
#include "Misc/Parse.h"

#include <clocale>
#include <cstdio>

namespace
{
const TCHAR* const Usage = TEXT("Usage: tarnwick [ProjectDir] [options]\n")
	TEXT("  -run=<Name> [args]       runs the commandlet <Name>Commandlet and exits with its result\n")
		TEXT("  -run=Automation -Filter=<Prefix> [-List]   lists or runs automation tests\n")
			TEXT("  -ExecCmds=\"cmd1; cmd2\"   runs console commands, one per frame\n")
				TEXT("  -ExitAfterFrames=N       ends after N frames (default: once the commands ran)\n")
					TEXT("  -InputScript=<file> [-Screenshot=<png>]   then plays the input script into the open window\n")
						TEXT("  -ExecutePythonScript=<file [args]>   runs a Python script first; its failure ends the host\n")
							TEXT("  -taskthreads=N -backgroundthreads=M   task worker counts\n") TEXT("  -version, -help\n");

// Rebuilds one word of the shell's argument list as the engine's command line holds it: a word with blanks is
// quoted, and a -Switch=value word quotes its value, so the switch stays first. Quotes and backslashes inside a
// quoted value are escaped (\" and \\), so the value reads back exactly as the shell gave it.
FString QuoteArgument(const char* Argument)
{
	const FString Text(Argument);
	if (!Text.Contains(TEXT(" ")) && !Text.Contains(TEXT("\t")))
	{
		return Text;
	}
	auto Quote = [](const FString& Value)
	{ return TEXT("\"") + Value.Replace(TEXT("\\"), TEXT("\\\\")).Replace(TEXT("\""), TEXT("\\\"")) + TEXT("\""); };
	int32 Equals = INDEX_NONE;
	if (Text.StartsWith(TEXT("-")) && Text.FindChar(TEXT('='), Equals))
	{
		return Text.Left(Equals + 1) + Quote(Text.Mid(Equals + 1));
	}
	return Quote(Text);
}

constexpr int32 MaxFramesAfterExit = 600;
// [s] The frame of the engine loop while an input script's tick step lets time pass.
constexpr float InputScriptFrameSeconds = 1.0f / 60.0f;

int32 RunConsoleCommands(FHostEngineLoop& Loop, const FString& ExecCmds, int32 ExitAfterFrames)
{
	TArray<FString> Commands;
	ExecCmds.ParseIntoArray(Commands, TEXT(";"), true);
	int32 Frame = 0;
	for (FString& Command : Commands)
	{
		Command.TrimStartAndEndInline();
		if (Command.IsEmpty())
		{
			continue;
		}
		IConsoleManager::Get().ProcessUserConsoleInput(*Command, *GLog, nullptr);
		Loop.Tick(Loop.MeasureDeltaSeconds());
		++Frame;
		if (IsEngineExitRequested())
		{
			// Work that earlier commands left on the core ticker (a screenshot a few frames later) still runs, for
			// at most MaxFramesAfterExit frames.
			for (int32 Extra = 0; Extra < MaxFramesAfterExit && FTSTicker::GetCoreTicker().HasTickers(); ++Extra)
			{
				Loop.Tick(Loop.MeasureDeltaSeconds());
			}
			return 0;
		}
	}
	while (Frame < ExitAfterFrames && !IsEngineExitRequested())
	{
		Loop.Tick(Loop.MeasureDeltaSeconds());
		++Frame;
	}
	return 0;
}

// The editor goes on while work waits on the core ticker (a script's tick callback, a screenshot a few frames on),
// for at most MaxSecondsOfPendingWork, or until something asks it to exit.
constexpr double MaxSecondsOfPendingWork = 600.0;

void RunPendingWork(FHostEngineLoop& Loop)
{
	const double End = FPlatformTime::Seconds() + MaxSecondsOfPendingWork;
	while (!IsEngineExitRequested() && FTSTicker::GetCoreTicker().HasTickers() && FPlatformTime::Seconds() < End)
	{
		Loop.Tick(InputScriptFrameSeconds);
		FPlatformProcess::Sleep(InputScriptFrameSeconds);
	}
}

// Python starts once the plug-in's modules are loaded, so that the unreal module reflects their types; the
// -ExecutePythonScript=<file [args]> script runs before a commandlet or console commands would.
int32 RunStartupPythonScript(const FString& CmdLine)
{
	FModuleManager::Get().LoadModule(TEXT("PythonScriptPlugin"));
	FString Script;
	if (!FParse::Value(*CmdLine, TEXT("-ExecutePythonScript="), Script, false))
	{
		return 0;
	}
	IPythonScriptPlugin* Python = IPythonScriptPlugin::Get();
	return Python && Python->ExecPythonCommand(*Script) ? 0 : 1;
}
} // namespace

int main(int Argc, char** Argv)
{
	std::setlocale(LC_ALL, "C");
	FString CmdLine;
	FString ProjectDir;
	const int FirstSwitch = Argc > 1 && Argv[1][0] != '-' ? 2 : 1;
	if (FirstSwitch == 2)
	{
		ProjectDir = Argv[1];
	}
	for (int Index = FirstSwitch; Index < Argc; ++Index)
	{
		CmdLine += (CmdLine.IsEmpty() ? TEXT("") : TEXT(" ")) + QuoteArgument(Argv[Index]);
	}
	if (FParse::Param(*CmdLine, TEXT("version")))
	{
		std::printf("tarnwick 0.1, host of the Tarnwick plug-in for Unreal Engine 5.6, compiled by g++ %d.%d.%d\n", __GNUC__,
					__GNUC_MINOR__, __GNUC_PATCHLEVEL__);
		return 0;
	}
	// With -run=, -help asks the commandlet for its own usage.
	FString RunName;
	if ((FParse::Param(*CmdLine, TEXT("help")) && !FParse::Value(*CmdLine, TEXT("-run="), RunName)) || Argc == 1)
	{
		std::printf("%s", Usage);
		return Argc == 1 ? 1 : 0;
	}

	FHostEngineLoop Loop;
	int32 Result = Loop.PreInit(*CmdLine, ProjectDir);
	FString Commandlet;
	const bool bCommandlet = FParse::Value(*CmdLine, TEXT("-run="), Commandlet);
	// Without a commandlet the editor runs: its main window opens before anything else happens in it, so a start-up
	// script finds the editor as the engine's does.
	if (Result == 0 && !bCommandlet)
	{
		IMainFrameModule::Get().CreateDefaultMainFrame(false, false);
	}
	if (Result == 0)
	{
		Result = RunStartupPythonScript(CmdLine);
	}
	if (Result == 0)
	{
		FString ExecCmds;
		int32 ExitAfterFrames = 0;
		FParse::Value(*CmdLine, TEXT("-ExitAfterFrames="), ExitAfterFrames);
		if (bCommandlet)
		{
			if (Commandlet == TEXT("Automation"))
			{
				FString Filter;
				FParse::Value(*CmdLine, TEXT("-Filter="), Filter);
				if (FParse::Param(*CmdLine, TEXT("List")))
				{
					IConsoleManager::Get().ProcessUserConsoleInput(*(TEXT("Automation List ") + Filter), *GLog, nullptr);
				}
				else
				{
					Result = HostAutomation::RunTests(Filter);
				}
			}
			else
			{
				Result = Loop.RunCommandlet(Commandlet, CmdLine);
			}
		}
		else
		{
			FParse::Value(*CmdLine, TEXT("-ExecCmds="), ExecCmds, false);
			Result = RunConsoleCommands(Loop, ExecCmds, ExitAfterFrames);
			FString InputScript;
			if (Result == 0 && FParse::Value(*CmdLine, TEXT("-InputScript="), InputScript))
			{
				FString Screenshot;
				FParse::Value(*CmdLine, TEXT("-Screenshot="), Screenshot);
				// A tick step runs the engine loop for that long in real time, so background work goes on meanwhile.
				Result = HostInputScript::Run(InputScript, Screenshot,
											  [&Loop](float Seconds)
											  {
												  const double End = FPlatformTime::Seconds() + Seconds;
												  do
												  {
													  Loop.Tick(InputScriptFrameSeconds);
													  FPlatformProcess::Sleep(InputScriptFrameSeconds);
												  } while (FPlatformTime::Seconds() < End);
											  });
			}
			if (Result == 0)
			{
				RunPendingWork(Loop);
			}
		}
	}
	Loop.Exit();
	return Result;
}
