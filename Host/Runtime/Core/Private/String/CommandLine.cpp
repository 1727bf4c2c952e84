#include "Misc/CommandLine.h"

#include "Containers/UnrealString.h"

#include <mutex>

namespace
{
// The command line is set during start-up and by tests; the lock makes a late Set safe against concurrent Get
// callers copying the previous text, the pointer rule in the header covers the rest.
struct FCommandLineState
{
	std::mutex Mutex;
	FString Text;
	bool bInitialized = false;
};

FCommandLineState& GetState()
{
	static FCommandLineState State;
	return State;
}
} // namespace

const TCHAR* FCommandLine::Get()
{
	FCommandLineState& State = GetState();
	const std::lock_guard<std::mutex> Lock(State.Mutex);
	return *State.Text;
}

bool FCommandLine::IsInitialized()
{
	FCommandLineState& State = GetState();
	const std::lock_guard<std::mutex> Lock(State.Mutex);
	return State.bInitialized;
}

bool FCommandLine::Set(const TCHAR* NewCommandLine)
{
	FCommandLineState& State = GetState();
	const std::lock_guard<std::mutex> Lock(State.Mutex);
	State.Text = NewCommandLine;
	State.bInitialized = true;
	return true;
}

void FCommandLine::Append(const TCHAR* AppendString)
{
	FCommandLineState& State = GetState();
	const std::lock_guard<std::mutex> Lock(State.Mutex);
	State.Text += AppendString;
}
