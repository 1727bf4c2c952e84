#include "Logging/LogMacros.h"
#include "Misc/OutputDeviceCapture.h"
#include "Misc/OutputDeviceRedirector.h"
#include "CoreGlobals.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <vector>

DEFINE_LOG_CATEGORY_STATIC(LogTestDefault, Log, All);
DEFINE_LOG_CATEGORY_STATIC(LogTestCompiledToWarning, Log, Warning);

namespace
{
struct FVerbosityScope
{
	FLogCategoryBase& Category;
	explicit FVerbosityScope(FLogCategoryBase& InCategory, ELogVerbosity::Type Verbosity) : Category(InCategory)
	{
		Category.SetVerbosity(Verbosity);
	}
	~FVerbosityScope() { Category.ResetToDefault(); }
};

int32 GFormatCalls = 0;
const TCHAR* CountedText()
{
	++GFormatCalls;
	return TEXT("counted");
}
} // namespace

TEST(UE_LOG, ShowsLinesAtOrAboveTheCategoryVerbosityOnly)
{
	FOutputDeviceCapture Capture;
	EXPECT_EQ(LogTestDefault.GetVerbosity(), ELogVerbosity::Log);
	UE_LOG(LogTestDefault, Error, TEXT("error %d"), 1);
	UE_LOG(LogTestDefault, Warning, TEXT("warning %s"), TEXT("two"));
	UE_LOG(LogTestDefault, Display, TEXT("display %.2f"), 3.0);
	UE_LOG(LogTestDefault, Log, TEXT("log"));
	UE_LOG(LogTestDefault, Verbose, TEXT("verbose %s"), CountedText());
	EXPECT_EQ(GFormatCalls, 0) << "a suppressed line must not evaluate its arguments";
	{
		FVerbosityScope Scope(LogTestDefault, ELogVerbosity::Verbose);
		UE_LOG(LogTestDefault, Verbose, TEXT("verbose now"));
		UE_LOG(LogTestDefault, VeryVerbose, TEXT("still hidden"));
	}
	{
		FVerbosityScope Scope(LogTestDefault, ELogVerbosity::Error);
		UE_LOG(LogTestDefault, Warning, TEXT("hidden warning"));
	}
	const TArray<FString> Expected = {TEXT("LogTestDefault: Error: error 1"), TEXT("LogTestDefault: Warning: warning two"),
									  TEXT("LogTestDefault: Display: display 3.00"), TEXT("LogTestDefault: log"),
									  TEXT("LogTestDefault: Verbose: verbose now")};
	EXPECT_EQ(Capture.GetFormattedLines(), Expected);
}

TEST(UE_LOG, CompileTimeVerbosityCapsTheRuntimeVerbosity)
{
	FOutputDeviceCapture Capture;
	EXPECT_EQ(LogTestCompiledToWarning.GetVerbosity(), ELogVerbosity::Warning);
	LogTestCompiledToWarning.SetVerbosity(ELogVerbosity::All);
	EXPECT_EQ(LogTestCompiledToWarning.GetVerbosity(), ELogVerbosity::Warning);
	UE_LOG(LogTestCompiledToWarning, Warning, TEXT("shown"));
	UE_LOG(LogTestCompiledToWarning, Log, TEXT("not compiled in"));
	EXPECT_EQ(Capture.GetFormattedLines(), TArray<FString>{TEXT("LogTestCompiledToWarning: Warning: shown")});
	LogTestCompiledToWarning.ResetToDefault();
}

TEST(FOutputDeviceHelper, FormatsLinesAsTheEngineDoes)
{
	struct FCase
	{
		ELogVerbosity::Type Verbosity;
		const TCHAR* Category;
		const TCHAR* Expected;
	};
	const FCase Cases[] = {
		{ELogVerbosity::Error, TEXT("LogTarnwick"), TEXT("LogTarnwick: Error: text")},
		{ELogVerbosity::Warning, TEXT("LogTarnwick"), TEXT("LogTarnwick: Warning: text")},
		{ELogVerbosity::Display, TEXT("LogTarnwick"), TEXT("LogTarnwick: Display: text")},
		{ELogVerbosity::Log, TEXT("LogTarnwick"), TEXT("LogTarnwick: text")},
		{ELogVerbosity::Verbose, TEXT("LogTarnwick"), TEXT("LogTarnwick: Verbose: text")},
		{ELogVerbosity::VeryVerbose, TEXT("LogTarnwick"), TEXT("LogTarnwick: VeryVerbose: text")},
		{ELogVerbosity::Fatal, TEXT("LogTarnwick"), TEXT("LogTarnwick: Fatal: text")},
		{ELogVerbosity::Log, nullptr, TEXT("text")},
		{ELogVerbosity::Error, nullptr, TEXT("Error: text")},
	};
	for (const FCase& Case : Cases)
	{
		const FName Category = Case.Category ? FName(Case.Category) : FName(NAME_None);
		EXPECT_EQ(FOutputDeviceHelper::FormatLogLine(Case.Verbosity, Category, TEXT("text")), FString(Case.Expected));
	}
}

TEST(UE_LOG, FatalLogsFlushesAndStopsThroughTheFatalPath)
{
	FOutputDeviceCapture Capture;
	FDebug::FAssertHandler Previous =
		FDebug::SetAssertHandler([](const FAssertInfo& Info) { throw std::runtime_error(Info.Message); });
	try
	{
		FVerbosityScope Scope(LogTestDefault, ELogVerbosity::NoLogging);
		UE_LOG(LogTestDefault, Fatal, TEXT("cannot go on: %d"), 7);
		ADD_FAILURE() << "Fatal returned";
	}
	catch (const std::runtime_error& Error)
	{
		EXPECT_STREQ(Error.what(), "cannot go on: 7");
	}
	FDebug::SetAssertHandler(Previous);
	EXPECT_TRUE(Capture.HasLine(TEXT("LogTestDefault: Fatal: cannot go on: 7")));
}

TEST(FOutputDeviceRedirector, FailedEnsureBecomesAnErrorLineAndExecutionGoesOn)
{
	FOutputDeviceCapture Capture;
	const int32 Value = -4;
	const bool bOk = ensureMsgf(Value > 0, "value was %d", Value);
	EXPECT_FALSE(bOk);
	const TArray<FCapturedLogLine> Lines = Capture.GetLines();
	ASSERT_EQ(Lines.Num(), 1);
	EXPECT_EQ(Lines[0].Category, FName(TEXT("LogOutputDevice")));
	EXPECT_EQ(Lines[0].Verbosity, ELogVerbosity::Error);
	EXPECT_TRUE(Lines[0].Message.StartsWith(TEXT("Ensure condition failed: Value > 0 [File:")));
	EXPECT_TRUE(Lines[0].Message.EndsWith(TEXT("value was -4")));
}

TEST(FOutputDeviceRedirector, RemovedDevicesGetNothingAndLinesFromManyThreadsAllArrive)
{
	TArray<FString> Late;
	{
		FOutputDeviceCapture Early;
		std::vector<std::thread> Threads;
		for (int32 Thread = 0; Thread < 4; ++Thread)
		{
			Threads.emplace_back(
				[Thread]
				{
					for (int32 Index = 0; Index < 250; ++Index)
					{
						UE_LOG(LogTestDefault, Log, TEXT("thread %d line %d"), Thread, Index);
					}
				});
		}
		for (std::thread& Thread : Threads)
		{
			Thread.join();
		}
		EXPECT_EQ(Early.GetLines().Num(), 1000);
		EXPECT_TRUE(GLog->IsRedirectingTo(&Early));
	}
	FOutputDeviceCapture After;
	GLog->Logf(TEXT("plain %d"), 5);
	GLog->CategorizedLogf(TEXT("LogOther"), ELogVerbosity::Warning, TEXT("categorised"));
	EXPECT_EQ(After.GetFormattedLines(), (TArray<FString>{TEXT("plain 5"), TEXT("LogOther: Warning: categorised")}));
}

TEST(RequestEngineExit, LogsTheReasonAndRaisesTheExitFlags)
{
	// The flags stay raised for the rest of a process, so the request runs in a child process.
	EXPECT_EXIT(
		{
			FOutputDeviceCapture Capture;
			RequestEngineExit(TEXT("test asked"));
			const bool bLogged = Capture.HasLine(TEXT("LogCore: Engine exit requested (reason: test asked)"));
			// _Exit: the child must not run static destructors or leak checks of the parent's state.
			std::_Exit(IsEngineExitRequested() && GIsRequestingExit && bLogged ? 0 : 1);
		},
		testing::ExitedWithCode(0), "");
	EXPECT_FALSE(IsEngineExitRequested());
}
