// Console commands of the host itself: help, quit and the automation runner.
#include "HostAutomation.h"

#include "CoreGlobals.h"
#include "HAL/IConsoleManager.h"
#include "Misc/AutomationTest.h"

DEFINE_LOG_CATEGORY_STATIC(LogHostConsole, Log, All);
DEFINE_LOG_CATEGORY_STATIC(LogAutomationCommandLine, Log, All);

namespace
{
// A prefix is required: without one the usage line is logged and nothing is listed. Arguments
// after the first are ignored.
void ListConsoleObjects(const TArray<FString>& Args)
{
	if (Args.IsEmpty())
	{
		UE_LOG(LogHostConsole, Display, TEXT("Usage: help <prefix>, for example help tw."));
		return;
	}
	const FString& Prefix = Args[0];
	const TArray<FConsoleObjectListing> Listing = IConsoleManager::Get().ListConsoleObjects(*Prefix);
	for (const FConsoleObjectListing& Entry : Listing)
	{
		UE_LOG(LogHostConsole, Display, TEXT("%s - %s"), *Entry.Name, *Entry.Help);
	}
	if (Listing.IsEmpty())
	{
		UE_LOG(LogHostConsole, Display, TEXT("No console objects start with '%s'."), *Prefix);
	}
}

// Namespace-scope command objects register themselves during static initialisation, so no start-up
// code has to name them.
FAutoConsoleCommand
	HelpCommand(TEXT("help"),
				TEXT("Lists the console variables and commands whose names start with the given prefix, with their help."),
				FConsoleCommandWithArgsDelegate::CreateStatic(&ListConsoleObjects));

FAutoConsoleCommand QuitCommand(TEXT("quit"), TEXT("Ends the host after the current frame."),
								FConsoleCommandDelegate::CreateLambda([] { RequestEngineExit(TEXT("quit command")); }));

FAutoConsoleCommand AutomationCommand(
	TEXT("Automation"), TEXT("Automation List [Prefix] lists the automation tests; Automation RunTests <Prefix> runs them."),
	FConsoleCommandWithArgsDelegate::CreateLambda(
		[](const TArray<FString>& Args)
		{
			// Missing arguments become empty strings. An empty verb matches neither branch and
			// ends at the usage line, while List without a prefix asks the framework for names
			// with an empty prefix.
			const FString Verb = Args.Num() > 0 ? Args[0] : FString();
			const FString Prefix = Args.Num() > 1 ? Args[1] : FString();
			if (Verb == TEXT("List"))
			{
				for (const FString& Name : FAutomationTestFramework::Get().GetTestNames(Prefix))
				{
					UE_LOG(LogAutomationCommandLine, Display, TEXT("%s"), *Name);
				}
			}
			else if (Verb == TEXT("RunTests"))
			{
				// The exit code is dropped here, so from the console a failed run shows only in
				// the log.
				HostAutomation::RunTests(Prefix);
			}
			else
			{
				UE_LOG(LogAutomationCommandLine, Error, TEXT("Usage: Automation List [Prefix] | Automation RunTests <Prefix>"));
			}
		}));
} // namespace

namespace HostAutomation
{
int32 RunTests(const FString& Prefix)
{
	// The names are fetched once, before the first test runs, so they also give the total for the
	// summary.
	const TArray<FString> Names = FAutomationTestFramework::Get().GetTestNames(Prefix);
	if (Names.IsEmpty())
	{
		// A prefix that matches nothing counts as a failure, so a mistyped prefix cannot pass for
		// a successful run.
		UE_LOG(LogAutomationCommandLine, Error, TEXT("No automation test matches '%s'."), *Prefix);
		return 1;
	}
	int32 Failed = 0;
	for (const FString& Name : Names)
	{
		// A new record for each test keeps one test's events from being logged again under the
		// next name.
		FAutomationTestExecutionInfo Info;
		// The verdict is RunTest's return value; the events below are only logged and do not
		// change it.
		const bool bPassed = FAutomationTestFramework::Get().RunTest(Name, Info);
		for (const FAutomationEvent& Event : Info.Events)
		{
			if (Event.Type == EAutomationEventType::Error)
			{
				UE_LOG(LogAutomationCommandLine, Error, TEXT("%s: %s"), *Name, *Event.Message);
			}
			else
			{
				UE_LOG(LogAutomationCommandLine, Display, TEXT("%s: %s"), *Name, *Event.Message);
			}
		}
		UE_LOG(LogAutomationCommandLine, Display, TEXT("Test Completed. Result={%s} Name={%s}"),
			   bPassed ? TEXT("Success") : TEXT("Fail"), *Name);
		Failed += bPassed ? 0 : 1;
	}
	// With five names and two failures this logs "3 passed, 2 failed" and the function returns 1.
	// The result is an exit code, not the number of failures.
	UE_LOG(LogAutomationCommandLine, Display, TEXT("%d passed, %d failed"), Names.Num() - Failed, Failed);
	return Failed == 0 ? 0 : 1;
}
} // namespace HostAutomation
