// The parts of a .uplugin descriptor that decide which modules load and when.
#pragma once

#include "CoreMinimal.h"

struct FPluginModuleDescriptor
{
	FString Name;
	FString Type;		  // "Editor", "Runtime", ...
	FString LoadingPhase; // "Default" when absent; "None" is never loaded automatically
};

struct FPluginDescriptor
{
	FString FriendlyName;
	FString VersionName;
	TArray<FPluginModuleDescriptor> Modules;

	// False with a message when the file is missing or not a descriptor.
	bool Load(const FString& FileName, FString& OutError);
	// The modules to load at start-up, ordered by loading phase and, within a phase, as listed.
	TArray<FPluginModuleDescriptor> GetModulesToLoad() const;
};
