// A solver binding is never undone, so these start-ups run with the solver module missing and leave binding it to
// the binding's own tests, whatever order the tests run in.
#include "TarnwickEditorModule.h"

#include "Commands/TWCommands.h"
#include "Core/Decomposition/TWCoACDBinding.h"
#include "ContextEditor/TWContextCommands.h"
#include "ContextEditor/TWContextEditorToolkit.h"
#include "Jobs/TWContextGeneration.h"
#include "CoreGlobals.h"
#include "Editor.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "LevelEditor/TWEditorSelectionActions.h"
#include "Menus/TWMenus.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/OutputDeviceCapture.h"
#include "Misc/OutputDeviceRedirector.h"
#include "Modules/ModuleManager.h"
#include "PropertyEditorModule.h"
#include "Scripting/TWEditorUILibrary.h"
#include "Settings/TWSettings.h"
#include "Core/Generation/TWHullCountWarning.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"
#include "Styling/SlateStyleRegistry.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Every close request of the test toolkits, in the order they arrive.
TArray<FString> GCloseLog;

template <typename BaseType> class TLoggingToolkit : public BaseType
{
public:
	explicit TLoggingToolkit(FString InLabel) : BaseType(nullptr), Label(MoveTemp(InLabel)) {}

	// Runs inside a close request, e.g. a nested exit broadcast.
	TFunction<void()> OnCloseRequested;

protected:
	bool OnRequestClose(EAssetEditorCloseReason Reason) override
	{
		// The exit handler closes with AssetUnloadingOrInvalid; the fixture's own clean-up (System) is not logged.
		if (Reason == EAssetEditorCloseReason::System)
		{
			return true;
		}
		EXPECT_EQ(Reason, EAssetEditorCloseReason::AssetUnloadingOrInvalid);
		GCloseLog.Add(Label);
		if (OnCloseRequested)
		{
			OnCloseRequested();
		}
		return true;
	}

private:
	FString Label;
};

template <typename BaseType> TSharedRef<TLoggingToolkit<BaseType>> OpenToolkit(const TCHAR* Label)
{
	TSharedRef<TLoggingToolkit<BaseType>> Toolkit = MakeShared<TLoggingToolkit<BaseType>>(Label);
	UStaticMesh* Mesh = NewObject<UStaticMesh>(GetTransientPackage());
	Mesh->AddToRoot();
	Toolkit->InitAssetEditor(EToolkitMode::Standalone, nullptr, TEXT("TarnwickTest"), {Mesh});
	Toolkit->RegisterAsOpen();
	return Toolkit;
}

// Two Static Mesh editors and one context editor, opened in that order, plus weak references to them.
struct FOpenEditors
{
	TArray<TSharedPtr<FAssetEditorToolkit>> Strong;
	TArray<TWeakPtr<FAssetEditorToolkit>> Weak;

	FOpenEditors()
	{
		Strong.Add(OpenToolkit<FTWStaticMeshEditorToolkit>(TEXT("SM_A")));
		Strong.Add(OpenToolkit<FTWContextEditorToolkit>(TEXT("SK_C")));
		Strong.Add(OpenToolkit<FTWStaticMeshEditorToolkit>(TEXT("SM_B")));
		for (const TSharedPtr<FAssetEditorToolkit>& Toolkit : Strong)
		{
			Weak.Add(Toolkit);
		}
	}

	// Drops the test's own references: whatever stays alive is held by the module.
	void Release() { Strong.Empty(); }

	bool AllAlive() const
	{
		return Weak.ContainsByPredicate([](const TWeakPtr<FAssetEditorToolkit>& W) { return !W.IsValid(); }) == false;
	}

	~FOpenEditors()
	{
		for (const TWeakPtr<FAssetEditorToolkit>& W : Weak)
		{
			if (const TSharedPtr<FAssetEditorToolkit> Toolkit = W.Pin())
			{
				Toolkit->CloseWindow();
			}
		}
	}
};

struct FCommandLineScope
{
	FString Saved = FCommandLine::Get();
	explicit FCommandLineScope(const TCHAR* CommandLine)
	{
		FCommandLine::Set(CommandLine);
		FApp::ResetCommandLineCachesForTesting();
	}
	~FCommandLineScope()
	{
		FCommandLine::Set(*Saved);
		FApp::ResetCommandLineCachesForTesting();
	}
};

// Start-up and shut-down of a module object with the solver module kept from loading.
struct FStartedModule
{
	FTarnwickEditorModule Module;
	FStartedModule()
	{
		FModuleManager::Get().SetModuleLoadFailureForTesting(TEXT("TarnwickCoACD"), true);
		Module.StartupModule();
		FModuleManager::Get().SetModuleLoadFailureForTesting(TEXT("TarnwickCoACD"), false);
	}
	// The shut-down also closes context generation for the process; later tests in the same process generate again.
	~FStartedModule()
	{
		Module.ShutdownModule();
		TW::Private::ResetContextGenerationShutdownForTests();
	}
};

class FTarnwickEditorModuleExit : public testing::Test
{
protected:
	void SetUp() override { GCloseLog.Empty(); }
};
} // namespace

TEST_F(FTarnwickEditorModuleExit, ClosesStaticMeshEditorsThenContextEditorsAndKeepsThemAlive)
{
	FSlateApplication::Create();
	{
		FOpenEditors Editors;
		ASSERT_EQ(FSlateApplication::Get().GetTopLevelWindows().Num(), 3);
		FTarnwickEditorModule::HandleEditorPreExit();

		EXPECT_EQ(GCloseLog, (TArray<FString>{TEXT("SM_A"), TEXT("SM_B"), TEXT("SK_C")}));
		EXPECT_EQ(FSlateApplication::Get().GetTopLevelWindows().Num(), 0) << "windows are destroyed at once";
		EXPECT_TRUE(FTWStaticMeshEditorToolkit::GetOpenEditors().IsEmpty());
		EXPECT_TRUE(FTWContextEditorToolkit::GetOpenEditors().IsEmpty());
		Editors.Release();
		EXPECT_TRUE(Editors.AllAlive());

		// A second run (a world clean-up during exit) finds nothing open.
		FTarnwickEditorModule::HandleEditorPreExit();
		EXPECT_EQ(GCloseLog.Num(), 3);
	}
	FSlateApplication::Shutdown();
}

TEST_F(FTarnwickEditorModuleExit, ClosesNothingWhenWindowsCannotCloseButKeepsEditorsAlive)
{
	struct FCase
	{
		const TCHAR* CommandLine;
		bool bCloses;
	};
	const FCase Cases[] = {
		{TEXT("-nullrhi"), false},
		{TEXT("-nullrhi -RenderOffScreen"), true},
		{TEXT(""), true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.CommandLine);
		GCloseLog.Empty();
		FCommandLineScope CommandLine(Case.CommandLine);
		EXPECT_EQ(UTWEditorUILibrary::CanCloseEditorWindows(), Case.bCloses);
		FOpenEditors Editors;
		FTarnwickEditorModule::HandleEditorPreExit();
		EXPECT_EQ(GCloseLog.Num(), Case.bCloses ? 3 : 0);
		EXPECT_EQ(FTWStaticMeshEditorToolkit::GetOpenEditors().Num(), Case.bCloses ? 0 : 2);
		Editors.Release();
		EXPECT_TRUE(Editors.AllAlive());
	}
}

TEST_F(FTarnwickEditorModuleExit, WorldCleanupClosesEditorsOnlyWhileTheEditorExits)
{
	TGuardValue<bool> Editor(GIsEditor, true);
	FStartedModule Started;
	{
		FOpenEditors Editors;
		FWorldDelegates::OnWorldCleanup.Broadcast(nullptr, true, true);
		EXPECT_TRUE(GCloseLog.IsEmpty()) << "a level change leaves the editors open";

		TGuardValue<bool> Exiting(GIsRequestingExit, true);
		FWorldDelegates::OnWorldCleanup.Broadcast(nullptr, true, true);
		EXPECT_EQ(GCloseLog.Num(), 3);
	}
}

TEST_F(FTarnwickEditorModuleExit, APreExitBroadcastDuringTheHandlerReturnsAtOnce)
{
	FStartedModule Started;
	{
		FOpenEditors Editors;
		StaticCastSharedPtr<TLoggingToolkit<FTWStaticMeshEditorToolkit>>(Editors.Strong[0])->OnCloseRequested = []
		{ FEditorDelegates::OnEditorPreExit.Broadcast(); };
		FEditorDelegates::OnEditorPreExit.Broadcast();
		EXPECT_EQ(GCloseLog, (TArray<FString>{TEXT("SM_A"), TEXT("SM_B"), TEXT("SK_C")}));
	}
}

// Runs without the solver module: start-up logs the failure, goes on, and solves answer that CoACD is missing.
TEST(FTarnwickEditorModule, StartupRegistersEverythingAndShutdownRemovesIt)
{
	FModuleManager::Get().LoadModule(TEXT("ToolMenus"));
	FTarnwickEditorModule Module;
	EXPECT_FALSE(Module.SupportsDynamicReloading());
	FOutputDeviceCapture Log;
	GLog->AddOutputDevice(&Log);
	FModuleManager::Get().SetModuleLoadFailureForTesting(TEXT("TarnwickCoACD"), true);
	TGuardValue<int32> Threshold(GetMutableDefault<UTWSettings>()->HullCountWarningThreshold, 7);
	Module.StartupModule();
	FModuleManager::Get().SetModuleLoadFailureForTesting(TEXT("TarnwickCoACD"), false);
	GLog->RemoveOutputDevice(&Log);
	EXPECT_TRUE(Log.Contains(TEXT("LogTarnwick: Error: Tarnwick could not start its CoACD backend.")));
	if (TW::GCoACDApi.Decompose == nullptr) // not bound by the binding's own tests earlier in this process
	{
		tw_coacd::Result Result;
		std::memset(&Result, 0, sizeof(Result));
		EXPECT_EQ(TW::CoACDDecompose(nullptr, nullptr, nullptr, &Result), tw_coacd::DecomposeFailed);
		EXPECT_STREQ(Result.Message, "CoACD is not available in this session.");
	}

	EXPECT_NE(FSlateStyleRegistry::FindSlateStyle(TEXT("TWStyle")), nullptr);
	EXPECT_TRUE(TCommands<FTWCommands>::IsRegistered());
	EXPECT_EQ(FTWCommands::Get().GetContextName(), FName(TEXT("Tarnwick")));
	EXPECT_EQ(FTWCommands::Get().GetStyleSetName(), FName(TEXT("TWStyle")));
	EXPECT_TRUE(TCommands<FTWContextCommands>::IsRegistered());
	EXPECT_EQ(FTWContextCommands::Get().GetContextName(), FName(TEXT("TarnwickContext")));
	EXPECT_TRUE(FTWMenus::StartupCallbackHandle.IsValid());
	EXPECT_EQ(TW::GetHullCountWarningThreshold(), 7) << "the settings hand their threshold to the pipeline";
	FPropertyEditorModule& PropertyEditor = FModuleManager::GetModuleChecked<FPropertyEditorModule>(TEXT("PropertyEditor"));
	EXPECT_TRUE(PropertyEditor.FindCustomPropertyTypeLayout(TEXT("TWDecompositionSettings")).IsBound());
	EXPECT_TRUE(PropertyEditor.FindCustomClassLayout(TEXT("TWSettings")).IsBound());
	EXPECT_TRUE(FEditorDelegates::OnEditorPreExit.IsBound());
	EXPECT_TRUE(FWorldDelegates::OnWorldCleanup.IsBound());

	Module.ShutdownModule();
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(TEXT("TWStyle")), nullptr);
	EXPECT_FALSE(TCommands<FTWCommands>::IsRegistered());
	EXPECT_FALSE(TCommands<FTWContextCommands>::IsRegistered());
	EXPECT_FALSE(FTWMenus::StartupCallbackHandle.IsValid());
	EXPECT_FALSE(PropertyEditor.FindCustomClassLayout(TEXT("TWSettings")).IsBound());
	EXPECT_FALSE(PropertyEditor.FindCustomPropertyTypeLayout(TEXT("TWDecompositionSettings")).IsBound());
	EXPECT_FALSE(FEditorDelegates::OnEditorPreExit.IsBound());
	EXPECT_FALSE(FWorldDelegates::OnWorldCleanup.IsBound());
	EXPECT_TRUE(FTWEditorSelectionActions::IsShuttingDown());
	EXPECT_TRUE(TW::IsContextGenerationShuttingDown());

	// A shut-down after a start-up that bound nothing skips what is not there.
	FTarnwickEditorModule Second;
	Second.ShutdownModule();
	EXPECT_FALSE(TCommands<FTWCommands>::IsRegistered());
	// Both shut-downs closed context generation for the process; later tests in this process generate again.
	TW::Private::ResetContextGenerationShutdownForTests();
}
