/*
 * Checks how the application state answers from the command line, the commandlet flags and
 * explicit setters, and how the platform layer reports the processor and environment variables.
 * Switches are cached after they are read, so a test that changes the command line resets the
 * caches before it asks again. The state is global, and a scope object at the top of a test puts
 * it back.
 */
#include "CoreGlobals.h"
#include "HAL/PlatformMisc.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Restores the command line, the commandlet flags and the cached switches whatever the test did.
struct FAppStateScope
{
	// The member initialisers take the snapshot, so the scope has to be built before the test
	// changes anything.
	FString SavedCommandLine = FCommandLine::Get();
	bool bSavedCommandlet = PRIVATE_GIsRunningCommandlet;
	bool bSavedRendering = PRIVATE_GAllowCommandletRendering;
	~FAppStateScope()
	{
		FCommandLine::Set(*SavedCommandLine);
		PRIVATE_GIsRunningCommandlet = bSavedCommandlet;
		PRIVATE_GAllowCommandletRendering = bSavedRendering;
		FApp::SetUnattended(false);
		// The caches are dropped after the command line is back, so the next query reads the
		// restored line.
		FApp::ResetCommandLineCachesForTesting();
	}
};
} // namespace

TEST(FApp, CanEverRenderFollowsCommandletAndNullRHIRules)
{
	FAppStateScope Scope;
	struct FCase
	{
		const TCHAR* CommandLine;
		bool bCommandlet;
		bool bAllowRendering;
		bool bExpected;
	};
	// A switch has to match as a whole word, so -nullrhifoo leaves rendering on. A commandlet
	// renders only if it is allowed to, and -nullrhi overrides that permission.
	const FCase Cases[] = {
		{TEXT(""), false, false, true},
		{TEXT("-nullrhi"), false, false, false},
		{TEXT("-NullRHI -RenderOffScreen"), false, false, false},
		{TEXT("-nullrhifoo"), false, false, true},
		{TEXT(""), true, false, false},
		{TEXT(""), true, true, true},
		{TEXT("-nullrhi"), true, true, false},
	};
	for (const FCase& Case : Cases)
	{
		FCommandLine::Set(Case.CommandLine);
		// Without this, the answer cached for the first row would persist and the -nullrhi row
		// would still report true.
		FApp::ResetCommandLineCachesForTesting();
		PRIVATE_GIsRunningCommandlet = Case.bCommandlet;
		PRIVATE_GAllowCommandletRendering = Case.bAllowRendering;
		EXPECT_EQ(FApp::CanEverRender(), Case.bExpected) << Case.CommandLine << " " << Case.bCommandlet;
	}

	FCommandLine::Set(TEXT(""));
	FApp::ResetCommandLineCachesForTesting();
	PRIVATE_GIsRunningCommandlet = false;
	EXPECT_TRUE(FApp::CanEverRender());
	// No cache reset follows this call, so the switch read by the check above stays in force.
	FCommandLine::Set(TEXT("-nullrhi"));
	EXPECT_TRUE(FApp::CanEverRender()) << "the switch is read once, as the engine does";
}

TEST(FApp, UnattendedComesFromTheCommandLineOrTheHost)
{
	FAppStateScope Scope;
	FCommandLine::Set(TEXT("-run=TWBenchmark"));
	FApp::ResetCommandLineCachesForTesting();
	EXPECT_FALSE(FApp::IsUnattended());
	FApp::SetUnattended(true);
	EXPECT_TRUE(FApp::IsUnattended());
	FApp::SetUnattended(false);
	FCommandLine::Set(TEXT("-unattended"));
	FApp::ResetCommandLineCachesForTesting();
	EXPECT_TRUE(FApp::IsUnattended());

	FApp::SetProjectName(TEXT("TarnwickSample"));
	EXPECT_STREQ(FApp::GetProjectName(), TEXT("TarnwickSample"));
	FApp::SetProjectName(TEXT(""));
}

TEST(FPlatformMisc, ReportsProcessorAndEnvironment)
{
	EXPECT_FALSE(FPlatformMisc::GetCPUBrand().TrimStartAndEnd().IsEmpty());
	EXPECT_FALSE(FPlatformMisc::GetCPUVendor().IsEmpty());
	setenv("TW_PLATFORM_TEST_VARIABLE", "value with spaces", 1);
	EXPECT_EQ(FPlatformMisc::GetEnvironmentVariable(TEXT("TW_PLATFORM_TEST_VARIABLE")), TEXT("value with spaces"));
	unsetenv("TW_PLATFORM_TEST_VARIABLE");
	// An unset variable reads as an empty string.
	EXPECT_EQ(FPlatformMisc::GetEnvironmentVariable(TEXT("TW_PLATFORM_TEST_VARIABLE")), TEXT(""));
}
