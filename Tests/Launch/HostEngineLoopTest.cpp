/*
 * Starts the host engine loop on throwaway plug-in projects and checks module start-up and
 * shutdown, core tickers, editor tickables and the error for a missing project. Tests that need a
 * running loop share one path: MakeProject writes a descriptor, PreInit must return 0, frames or
 * events follow, and Exit ends the run. The test module reports through a log that this program
 * owns. That log lives as long as the process, so a test that compares it has to clear it first.
 */
#include "HostEngineLoop.h"
#include "TWTestTempFolder.h"

#include "Containers/Ticker.h"
#include "Editor.h"
#include "TickableEditorObject.h"
#include "CoreGlobals.h"
#include "HAL/PlatformTime.h"
#include "Misc/FileHelper.h"
#include "Misc/OutputDeviceCapture.h"
#include "Misc/OutputDeviceRedirector.h"
#include "Modules/ModuleManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// libTWTestModule.so records its lifecycle calls here; the program exports the symbol.
extern "C" __attribute__((visibility("default"))) std::vector<std::string>* TWTestModuleCallLog()
{
	// Built on the first call, so it is ready however early the module asks for it, and the
	// pointer stays good from one test to the next.
	static std::vector<std::string> Log;
	return &Log;
}

namespace
{
// A project folder whose plug-in lists the test module and a module that does not exist.
FString MakeProject(const FTWTestTempFolder& Folder)
{
	const FString Project(Folder.Path.string().c_str());
	// EXPECT_TRUE rather than an ASSERT, which needs a function returning void. After a failed
	// write the path is still returned and the test goes on into PreInit.
	EXPECT_TRUE(FFileHelper::SaveStringToFile(FString(R"({"Modules": [
		{"Name": "TWMissingModule", "Type": "Editor", "LoadingPhase": "Default"},
		{"Name": "TWTestModule", "Type": "Editor", "LoadingPhase": "PostEngineInit"}]})"),
											  *(Project + TEXT("/Tarnwick.uplugin"))));
	return Project;
}
} // namespace

TEST(FHostEngineLoop, StartsModulesGoesOnPastAFailedOneAndShutsDownInReverse)
{
	TWTestModuleCallLog()->clear();
	FOutputDeviceCapture Capture;
	GLog->AddOutputDevice(&Capture);
	const FTWTestTempFolder Folder("TWLoopProject");
	FHostEngineLoop Loop;
	ASSERT_EQ(Loop.PreInit(TEXT("-taskthreads=2 -backgroundthreads=1"), MakeProject(Folder)), 0);
	EXPECT_TRUE(Capture.Contains(TEXT("Plug-in module TWMissingModule could not be loaded.")));
	EXPECT_EQ(Loop.GetPluginModules(), (TArray<FName>{FName(TEXT("TWTestModule"))}));
	EXPECT_TRUE(FModuleManager::Get().IsModuleLoaded(TEXT("TWTestModule")));
	EXPECT_EQ(*TWTestModuleCallLog(), (std::vector<std::string>{"StartupModule", "PostLoadCallback"}));

	// The handler writes to the same log as the module, which puts the editor event and the module
	// calls in one sequence: the event has to come before the module is unloaded.
	const FDelegateHandle PreExit =
		FEditorDelegates::OnEditorPreExit.AddLambda([] { TWTestModuleCallLog()->push_back("OnEditorPreExit"); });
	Loop.Exit();
	FEditorDelegates::OnEditorPreExit.Remove(PreExit);
	GLog->RemoveOutputDevice(&Capture);
	EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(TEXT("TWTestModule")));
	EXPECT_EQ(*TWTestModuleCallLog(), (std::vector<std::string>{"StartupModule", "PostLoadCallback", "OnEditorPreExit",
																"PreUnloadCallback", "ShutdownModule"}));
}

TEST(FHostEngineLoop, TickerDelayFiresOnTheFrameTheFakeClockPassesIt)
{
	const FTWTestTempFolder Folder("TWLoopProject");
	FHostEngineLoop Loop;
	ASSERT_EQ(Loop.PreInit(TEXT("-taskthreads=1 -backgroundthreads=1"), MakeProject(Folder)), 0);
	FPlatformTime::SetFakeTimeForTesting(100.0);
	// Takes the fake 100.0 as the starting point, so the first frame below measures 0.2 seconds
	// and not the jump from the real clock.
	Loop.MeasureDeltaSeconds();
	int32 Frame = 0;
	int32 FiredOn = 0;
	FTSTicker::GetCoreTicker().AddTicker(TEXT("Delayed"), 0.5f,
										 [&](float)
										 {
											 FiredOn = Frame;
											 // Returning false removes the ticker after one call,
											 // so it cannot run later with references to locals
											 // that are gone.
											 return false;
										 });
	// Frame times add up to 0.2, 0.4 and 0.6, so the delay passes on frame 3. If the ticker does
	// not fire, the loop gives up after ten frames with FiredOn still 0.
	for (Frame = 1; Frame <= 10 && FiredOn == 0; ++Frame)
	{
		FPlatformTime::AdvanceFakeTimeForTesting(0.2);
		Loop.Tick(Loop.MeasureDeltaSeconds());
	}
	FPlatformTime::ClearFakeTimeForTesting();
	Loop.Exit();
	EXPECT_EQ(FiredOn, 3) << "0.6 seconds is the first frame time past the 0.5 second delay";
}

TEST(FHostEngineLoop, TickRunsEditorTickablesThatAreTickable)
{
	struct FCountingTickable final : FTickableEditorObject
	{
		bool bTickable = true;
		int32 Ticks = 0;
		void Tick(float) override { ++Ticks; }
		bool IsTickable() const override { return bTickable; }
		TStatId GetStatId() const override { RETURN_QUICK_DECLARE_CYCLE_STAT(FCountingTickable, STATGROUP_Tickables); }
	};
	const FTWTestTempFolder Folder("TWLoopProject");
	FHostEngineLoop Loop;
	ASSERT_EQ(Loop.PreInit(TEXT("-taskthreads=1 -backgroundthreads=1"), MakeProject(Folder)), 0);
	FCountingTickable Tickable;
	Loop.Tick(0.016f);
	Tickable.bTickable = false;
	Loop.Tick(0.016f);
	{
		FCountingTickable Destroyed; // an object that goes away is never ticked again
	}
	Loop.Tick(0.016f);
	Loop.Exit();
	// The first frame gives the one tick; the other two find bTickable false.
	EXPECT_EQ(Tickable.Ticks, 1);
}

TEST(FHostEngineLoop, MissingProjectIsAnError)
{
	FOutputDeviceCapture Capture;
	GLog->AddOutputDevice(&Capture);
	FHostEngineLoop Loop;
	EXPECT_NE(Loop.PreInit(TEXT(""), TEXT("/nonexistent/project")), 0);
	Loop.Exit();
	GLog->RemoveOutputDevice(&Capture);
	EXPECT_TRUE(Capture.Contains(TEXT("No Tarnwick.uplugin found")));
}
