// The host's engine loop: what the engine's launch code does for the command-line editor. PreInit reads the command
// line, finds the project, starts logging and the task workers, mounts the project's content and loads the plug-in's
// modules by loading phase; Tick pumps one frame; Exit shuts everything down in reverse. The thread that calls PreInit
// is the game thread.
#pragma once

#include "CoreMinimal.h"

class LAUNCH_API FHostEngineLoop
{
public:
	// 0 on success; otherwise an exit code, with an "Error:" line logged.
	// InProjectDir: the project folder the user named, or empty to search for it.
	int32 PreInit(const TCHAR* CmdLine, const FString& InProjectDir = FString());
	// One frame: the core ticker, the editor tickables, then Slate. DeltaSeconds is the frame's duration.
	void Tick(float DeltaSeconds);
	// Orderly shut-down: the editor's pre-exit broadcast, modules in reverse order of loading, Slate,
	// garbage collection,
	// then the task workers and the log.
	void Exit();

	// Runs the commandlet class <Name>Commandlet with the rest of the command line; its result is the exit code.
	// An unknown name logs an error and returns 1.
	int32 RunCommandlet(const FString& Name, const FString& Params);

	// Seconds since the previous call (the platform clock, so tests with a fake clock decide frame lengths).
	float MeasureDeltaSeconds();

	const FString& GetProjectDir() const { return ProjectDir; }
	// The plug-in's modules in the order they were loaded; those that failed to load are not listed.
	const TArray<FName>& GetPluginModules() const { return PluginModules; }

	// The folder holding Tarnwick.uplugin: Given (made absolute) when not empty, else the nearest folder at or above
	// the working directory, else at or above the program's folder.
	static FString FindProjectDir(const FString& Given);

private:
	bool LoadPluginModules();

	FString ProjectDir;
	TArray<FName> PluginModules;
	double LastFrameTime = 0.0;
	bool bInitialized = false;
};
