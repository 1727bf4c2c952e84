/*
 * Turns a plug-in's JSON descriptor into a list of modules and puts that list in loading order.
 * Load reads and checks the text and stores the modules as listed; GetModulesToLoad then sorts
 * them by their phase's place in the LoadingPhases table. Load refuses unknown phase names,
 * because the ordering step would silently drop them.
 */
#include "PluginDescriptor.h"

#include "Misc/FileHelper.h"

#include <nlohmann/json.hpp>

namespace
{
// The engine's loading phases, earliest first.
const TCHAR* const LoadingPhases[] = {
	TEXT("EarliestPossible"), TEXT("PostConfigInit"), TEXT("PostSplashScreen"), TEXT("PreEarlyLoadingScreen"),
	TEXT("PreLoadingScreen"), TEXT("PreDefault"),	  TEXT("Default"),			TEXT("PostDefault"),
	TEXT("PostEngineInit")};

// The index is the phase's rank in loading order. "None" is not in the table and gives INDEX_NONE,
// like an unknown name.
int32 PhaseIndex(const FString& Phase)
{
	for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(LoadingPhases)); ++Index)
	{
		if (Phase.Equals(LoadingPhases[Index]))
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

// A value of the wrong type counts as absent: a LoadingPhase of 3 gives "Default".
FString StringField(const nlohmann::json& Object, const char* Key, const TCHAR* Default)
{
	const auto It = Object.find(Key);
	return It != Object.end() && It->is_string() ? FString(It->get<std::string>().c_str()) : FString(Default);
}
} // namespace

bool FPluginDescriptor::Load(const FString& FileName, FString& OutError)
{
	FString Text;
	if (!FFileHelper::LoadFileToString(Text, *FileName))
	{
		OutError = FString::Printf(TEXT("Plug-in descriptor %s could not be read."), *FileName);
		return false;
	}
	// With exceptions turned off, malformed text yields a discarded value, which is not an object
	// and so takes the error path below.
	const nlohmann::json Json = nlohmann::json::parse(*Text, nullptr, false);
	if (!Json.is_object())
	{
		OutError = FString::Printf(TEXT("Plug-in descriptor %s is not a JSON object."), *FileName);
		return false;
	}
	FriendlyName = StringField(Json, "FriendlyName", TEXT(""));
	VersionName = StringField(Json, "VersionName", TEXT(""));
	// Cleared so that a second Load does not append to the first. When a later entry is bad, the
	// modules read before it stay in the list, so callers must heed the result.
	Modules.Reset();
	const auto ModulesIt = Json.find("Modules");
	// A descriptor without a Modules field is valid and has nothing to load.
	if (ModulesIt != Json.end() && !ModulesIt->is_array())
	{
		OutError = FString::Printf(TEXT("Plug-in descriptor %s has a 'Modules' field that is not a list."), *FileName);
		return false;
	}
	if (ModulesIt != Json.end())
	{
		for (const nlohmann::json& Module : *ModulesIt)
		{
			if (!Module.is_object())
			{
				OutError = FString::Printf(TEXT("Plug-in descriptor %s lists a module that is not an object."), *FileName);
				return false;
			}
			FPluginModuleDescriptor Descriptor;
			Descriptor.Name = StringField(Module, "Name", TEXT(""));
			Descriptor.Type = StringField(Module, "Type", TEXT("Runtime"));
			Descriptor.LoadingPhase = StringField(Module, "LoadingPhase", TEXT("Default"));
			if (Descriptor.Name.IsEmpty())
			{
				OutError = FString::Printf(TEXT("Plug-in descriptor %s lists a module without a name."), *FileName);
				return false;
			}
			if (!Descriptor.LoadingPhase.Equals(TEXT("None")) && PhaseIndex(Descriptor.LoadingPhase) == INDEX_NONE)
			{
				OutError = FString::Printf(TEXT("Module %s has an unknown loading phase '%s'."), *Descriptor.Name,
										   *Descriptor.LoadingPhase);
				return false;
			}
			Modules.Add(Descriptor);
		}
	}
	return true;
}

TArray<FPluginModuleDescriptor> FPluginDescriptor::GetModulesToLoad() const
{
	TArray<FPluginModuleDescriptor> Result;
	// One pass per phase keeps the listed order within a phase: A (Default), B (PreDefault), C
	// (Default) come out as B, A, C. Modules marked "None" match no pass and are left out.
	for (int32 Phase = 0; Phase < int32(UE_ARRAY_COUNT(LoadingPhases)); ++Phase)
	{
		for (const FPluginModuleDescriptor& Module : Modules)
		{
			if (PhaseIndex(Module.LoadingPhase) == Phase)
			{
				Result.Add(Module);
			}
		}
	}
	return Result;
}
