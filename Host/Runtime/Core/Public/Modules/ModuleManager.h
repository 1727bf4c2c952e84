// Loads, finds and unloads modules by name. A module lives either in the running program or in its own shared library
// lib<Name>.so in one of the binaries folders; both register their factory through IMPLEMENT_MODULE when their code is
// loaded, so LoadModule only has to open the library and ask the registry.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Modules/ModuleInterface.h"
#include "UObject/NameTypes.h"

#include <memory>
#include <mutex>
#include <vector>

using FModuleInitializer = IModuleInterface* (*)();

enum class EModuleLoadResult : uint8
{
	Success,
	FileNotFound,
	FileIncompatible,
	CouldNotBeLoadedByOS,
	FailedToInitialize
};

class CORE_API FModuleManager
{
public:
	static FModuleManager& Get();

	// Loads the module (and starts it up) unless it is loaded already. Null when it cannot be found, loaded or created.
	IModuleInterface* LoadModule(const FName InModuleName);
	IModuleInterface* LoadModuleWithFailureReason(const FName InModuleName, EModuleLoadResult& OutFailureReason);
	IModuleInterface& LoadModuleChecked(const FName InModuleName);
	template <typename TModuleInterface> static TModuleInterface& LoadModuleChecked(const FName InModuleName)
	{
		return static_cast<TModuleInterface&>(Get().LoadModuleChecked(InModuleName));
	}
	template <typename TModuleInterface> static TModuleInterface* LoadModulePtr(const FName InModuleName)
	{
		return static_cast<TModuleInterface*>(Get().LoadModule(InModuleName));
	}

	IModuleInterface* GetModule(const FName InModuleName);
	template <typename TModuleInterface> static TModuleInterface* GetModulePtr(const FName InModuleName)
	{
		return static_cast<TModuleInterface*>(Get().GetModule(InModuleName));
	}
	template <typename TModuleInterface> static TModuleInterface& GetModuleChecked(const FName InModuleName)
	{
		IModuleInterface* Module = Get().GetModule(InModuleName);
		checkf(Module, "Module %s is not loaded", *InModuleName.ToString());
		return static_cast<TModuleInterface&>(*Module);
	}

	bool IsModuleLoaded(const FName InModuleName) const;
	// True when the module is registered in this program or its library exists in a binaries folder.
	bool ModuleExists(const TCHAR* InModuleName) const;

	// Shuts the module down (PreUnloadCallback, ShutdownModule), destroys it and closes its library.
	bool UnloadModule(const FName InModuleName, bool bIsShutdown = false);
	// Unloads every module that supports automatic shut-down, in reverse order of loading.
	void UnloadModulesAtShutdown();
	// Names of the loaded modules in the order they were loaded.
	TArray<FName> GetLoadedModuleNames() const;

	// Folders searched for lib<Name>.so, after the folder of the running program.
	void AddBinariesDirectory(const TCHAR* InDirectory);

	// Called by IMPLEMENT_MODULE when a module's code is loaded.
	void RegisterStaticallyLinkedModule(const TCHAR* InModuleName, FModuleInitializer InInitializer);

	// Host test hook: while set, loading this module fails as if its library were missing.
	void SetModuleLoadFailureForTesting(const FName InModuleName, bool bFail);

private:
	FModuleManager() = default;
	struct FModuleInfo;
	FModuleInfo* FindLoaded(const FName InModuleName) const;
	FModuleInitializer FindInitializer(const FString& InModuleName) const;
	// lib<Name>.so in the program's folder or a binaries folder, first match; empty when there is none.
	FString FindLibrary(const FString& InModuleName) const;

	mutable std::recursive_mutex Mutex;
	std::vector<std::unique_ptr<FModuleInfo>> Loaded; // in load order
	std::vector<std::pair<FString, FModuleInitializer>> Initializers;
	TArray<FString> BinariesDirectories;
	TArray<FName> FailingModules;
};

template <typename ModuleClass> class FStaticallyLinkedModuleRegistrant
{
public:
	explicit FStaticallyLinkedModuleRegistrant(const TCHAR* InModuleName)
	{
		FModuleManager::Get().RegisterStaticallyLinkedModule(InModuleName, &Create);
	}

private:
	static IModuleInterface* Create() { return new ModuleClass(); }
};

#define IMPLEMENT_MODULE(ModuleImplClass, ModuleName)                                                                            \
	static FStaticallyLinkedModuleRegistrant<ModuleImplClass> ModuleRegistrant##ModuleName(TEXT(#ModuleName));
