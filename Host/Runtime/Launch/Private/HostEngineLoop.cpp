#include "HostEngineLoop.h"

#include "Async/TaskGraphInterfaces.h"
#include "Commandlets/Commandlet.h"
#include "Containers/Ticker.h"
#include "CoreGlobals.h"
#include "Editor.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/FileManager.h"
#include "Materials/MaterialInterface.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "Misc/CommandLine.h"
#include "HAL/PlatformOutputDevices.h"
#include "Misc/App.h"
#include "Misc/OutputDeviceRedirector.h"
#include "Misc/Parse.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "PluginDescriptor.h"
#include "SlateCairoRenderer.h"
#include "TickableEditorObject.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectIterator.h"

#include <filesystem>

DEFINE_LOG_CATEGORY_STATIC(LogInit, Log, All);

namespace
{
constexpr const TCHAR* PluginFileName = TEXT("Tarnwick.uplugin");

FString FindUpwards(FString Dir)
{
	while (!Dir.IsEmpty())
	{
		if (FPaths::FileExists(FPaths::Combine(Dir, PluginFileName)))
		{
			return Dir;
		}
		const FString Parent = FPaths::GetPath(Dir);
		if (Parent == Dir)
		{
			break;
		}
		Dir = Parent;
	}
	return FString();
}
} // namespace

FString FHostEngineLoop::FindProjectDir(const FString& Given)
{
	// A folder named on the command line is relative to where the user is, not to the program's folder.
	const FString WorkingDir(std::filesystem::current_path().string().c_str());
	if (!Given.IsEmpty())
	{
		return FPaths::ConvertRelativePathToFull(WorkingDir, Given);
	}
	FString Found = FindUpwards(WorkingDir);
	if (Found.IsEmpty())
	{
		Found = FindUpwards(FPaths::ConvertRelativePathToFull(FPlatformProcess::BaseDir()));
	}
	return Found;
}

int32 FHostEngineLoop::PreInit(const TCHAR* CmdLine, const FString& InProjectDir)
{
	FCommandLine::Set(CmdLine);
	GGameThreadId = FPlatformTLS::GetCurrentThreadId();
	GIsGameThreadIdInitialized = true;
	GIsEditor = true;
	FString Commandlet;
	PRIVATE_GIsRunningCommandlet = FParse::Value(CmdLine, TEXT("-run="), Commandlet);

	FApp::SetUnattended(FParse::Param(CmdLine, TEXT("unattended")));

	ProjectDir = FindProjectDir(InProjectDir);
	if (ProjectDir.IsEmpty() || !FPaths::FileExists(FPaths::Combine(ProjectDir, PluginFileName)))
	{
		GLog->AddOutputDevice(FPlatformOutputDevices::GetStdOutput());
		UE_LOG(LogInit, Error, TEXT("No %s found: give the project folder as the first argument."), PluginFileName);
		return 1;
	}
	FPaths::SetProjectDir(ProjectDir);
	// The host's editor images are the program's own: the Host folder beside the program, as the build lays it out;
	// a program without one uses the project's Host folder (the source tree's).
	const FString ProgramHost = FPaths::Combine(FString(FPlatformProcess::BaseDir()), TEXT("Host"));
	const bool bProgramHost = FPaths::DirectoryExists(FPaths::Combine(ProgramHost, TEXT("Content")));
	FPaths::SetEngineDir(bProgramHost ? ProgramHost : FPaths::Combine(ProjectDir, TEXT("Host")));
	FApp::SetProjectName(TEXT("Tarnwick"));
	IFileManager::Get().MakeDirectory(*FPaths::ProjectLogDir(), true);
	FPlatformOutputDevices::SetupOutputDevices();

	int32 TaskThreads = -1;
	int32 BackgroundThreads = -1;
	FParse::Value(CmdLine, TEXT("-taskthreads="), TaskThreads);
	FParse::Value(CmdLine, TEXT("-backgroundthreads="), BackgroundThreads);
	if (TaskThreads < 0 && BackgroundThreads < 0)
	{
		FTaskGraphInterface::Startup();
	}
	else
	{
		FTaskGraphInterface::Startup(TaskThreads < 0 ? 1 : TaskThreads, BackgroundThreads < 0 ? 1 : BackgroundThreads);
	}

	// The editor's own modules come up before any plug-in: Slate when the editor renders, then the menus, the file
	// dialogs (whose answers a command line can script), the level editor and the Static Mesh editor.
	if (FApp::CanEverRender())
	{
		FSlateApplication::Create();
		FSlateApplication::Get().InitializeRenderer(MakeShared<FSlateCairoRenderer>());
	}
	FModuleManager::Get().LoadModuleChecked(TEXT("ToolMenus"));
	FModuleManager::Get().LoadModuleChecked(TEXT("DesktopPlatform"));
	FModuleManager::Get().LoadModuleChecked(TEXT("LevelEditor"));
	FModuleManager::Get().LoadModuleChecked(TEXT("StaticMeshEditor"));
	// The engine's built-in materials exist before any plug-in loads them by path.
	UMaterialInterface::InitDefaultMaterials();

	FModuleManager::Get().AddBinariesDirectory(*FPaths::Combine(ProjectDir, TEXT("Binaries")));
	if (!LoadPluginModules())
	{
		return 1;
	}
	LastFrameTime = FPlatformTime::Seconds();
	bInitialized = true;
	return 0;
}

bool FHostEngineLoop::LoadPluginModules()
{
	FPluginDescriptor Descriptor;
	FString Error;
	if (!Descriptor.Load(FPaths::Combine(ProjectDir, PluginFileName), Error))
	{
		UE_LOG(LogInit, Error, TEXT("%s"), *Error);
		return false;
	}
	for (const FPluginModuleDescriptor& Module : Descriptor.GetModulesToLoad())
	{
		// A module that fails to load is reported and start-up goes on, as the editor does.
		if (FModuleManager::Get().LoadModule(*Module.Name))
		{
			PluginModules.Add(FName(*Module.Name));
		}
		else
		{
			UE_LOG(LogInit, Error, TEXT("Plug-in module %s could not be loaded."), *Module.Name);
		}
	}
	return true;
}

int32 FHostEngineLoop::RunCommandlet(const FString& Name, const FString& Params)
{
	const FString ClassName = Name + TEXT("Commandlet");
	for (TObjectIterator<UClass> It; It; ++It)
	{
		UClass* Class = *It;
		if (Class->GetName() == ClassName && Class->IsChildOf(UCommandlet::StaticClass()) &&
			!Class->HasAnyClassFlags(CLASS_Abstract))
		{
			UCommandlet* Instance = NewObject<UCommandlet>(GetTransientPackage(), Class);
			Instance->AddToRoot();
			const int32 Result = Instance->Main(Params);
			Instance->RemoveFromRoot();
			return Result;
		}
	}
	UE_LOG(LogInit, Error, TEXT("No commandlet named %s."), *ClassName);
	return 1;
}

float FHostEngineLoop::MeasureDeltaSeconds()
{
	const double Now = FPlatformTime::Seconds();
	const float Delta = float(Now - LastFrameTime);
	LastFrameTime = Now;
	return Delta;
}

void FHostEngineLoop::Tick(float DeltaSeconds)
{
	check(IsInGameThread());
	FTSTicker::GetCoreTicker().Tick(DeltaSeconds);
	FTickableEditorObject::TickObjects(DeltaSeconds);
	if (FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().Tick(DeltaSeconds);
	}
	++GFrameCounter;
}

void FHostEngineLoop::Exit()
{
	if (bInitialized)
	{
		// The editor is told it is exiting and its worlds are cleaned up while every module still runs; then the
		// modules go in reverse order of loading, and whatever they left unreferenced is collected.
		FEditorDelegates::OnEditorPreExit.Broadcast();
		for (TObjectIterator<UWorld> It; It; ++It)
		{
			FWorldDelegates::OnWorldCleanup.Broadcast(*It, true, true);
		}
		FModuleManager::Get().UnloadModulesAtShutdown();
		PluginModules.Reset();
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Shutdown();
		}
		CollectGarbage();
		bInitialized = false;
	}
	FTaskGraphInterface::Shutdown();
	GLog->Flush();
}
