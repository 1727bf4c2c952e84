/*
 * Holds process-wide application state: project name, unattended mode, frame times and whether
 * rendering is possible. The times are plain stored values, so a reader gets whatever was set
 * last, not a clock reading. Command-line switches are parsed on first use and then remembered.
 */
#include "Misc/App.h"

#include "CoreGlobals.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"

#include <atomic>
#include <mutex>

namespace
{
std::mutex GProjectNameMutex;
FString GProjectName;
std::atomic<bool> GUnattendedBySetter{false};
std::atomic<double> GCurrentTime{0.0};
std::atomic<double> GDeltaTime{1.0 / 30.0};

// A command-line switch read once, as the engine does, unless a test asks for a fresh read.
struct FCachedSwitch
{
	const TCHAR* Name;
	std::atomic<int> State{-1}; // -1 not read yet, 0 absent, 1 present

	explicit FCachedSwitch(const TCHAR* InName) : Name(InName) {}

	// Two threads may both see -1 and parse; they store the same answer as long as the command
	// line is unchanged.
	bool Get()
	{
		int Value = State.load();
		if (Value < 0)
		{
			Value = FParse::Param(FCommandLine::Get(), Name) ? 1 : 0;
			State.store(Value);
		}
		return Value == 1;
	}
};

FCachedSwitch GNullRHISwitch(TEXT("nullrhi"));
FCachedSwitch GUnattendedSwitch(TEXT("unattended"));
} // namespace

const TCHAR* FApp::GetProjectName()
{
	std::lock_guard<std::mutex> Lock(GProjectNameMutex);
	return *GProjectName;
}

void FApp::SetProjectName(const TCHAR* InProjectName)
{
	std::lock_guard<std::mutex> Lock(GProjectNameMutex);
	GProjectName = InProjectName ? InProjectName : TEXT("");
}

// Either source is enough, so SetUnattended(false) does not cancel the command-line switch.
bool FApp::IsUnattended()
{
	return GUnattendedBySetter.load() || GUnattendedSwitch.Get();
}

void FApp::SetUnattended(bool bInUnattended)
{
	GUnattendedBySetter.store(bInUnattended);
}

bool FApp::CanEverRender()
{
	return (!IsRunningCommandlet() || IsAllowCommandletRendering()) && !IsRunningDedicatedServer() && !GNullRHISwitch.Get();
}

double FApp::GetCurrentTime()
{
	return GCurrentTime.load();
}

void FApp::SetCurrentTime(double Seconds)
{
	GCurrentTime.store(Seconds);
}

double FApp::GetDeltaTime()
{
	return GDeltaTime.load();
}

void FApp::SetDeltaTime(double Seconds)
{
	GDeltaTime.store(Seconds);
}

// Makes the next query parse the command line again; a value given to SetUnattended stays.
void FApp::ResetCommandLineCachesForTesting()
{
	GNullRHISwitch.State.store(-1);
	GUnattendedSwitch.State.store(-1);
}
