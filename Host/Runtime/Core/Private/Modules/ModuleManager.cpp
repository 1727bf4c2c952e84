/*
 * Turns a module name into a live, started module object and later takes it down again. A load
 * first looks for an initializer registered under the name; failing that, it opens a shared
 * library whose static constructors are expected to register one. The initializer creates the
 * module, which is recorded and then started. Unloading removes the record, shuts the module down,
 * deletes it and closes its library last. The tables share one recursive mutex, because a load
 * runs library and module code while holding it, and that code may call back into the manager.
 */
#include "Modules/ModuleManager.h"

#include "Logging/LogMacros.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

DEFINE_LOG_CATEGORY_STATIC(LogModuleManager, Log, All);

// UnloadModule deletes Module by hand; destroying the record alone does not. LibraryHandle stays
// null when the initializer was already registered, so there is no library to close.
struct FModuleManager::FModuleInfo
{
	FName Name;
	IModuleInterface* Module = nullptr;
	void* LibraryHandle = nullptr;
};

namespace
{
FString ProgramDirectory()
{
	char Buffer[PATH_MAX];
	// readlink does not write a terminating zero, so one byte of the buffer is held back for it.
	const ssize_t Length = readlink("/proc/self/exe", Buffer, sizeof(Buffer) - 1);
	if (Length <= 0)
	{
		return FString();
	}
	Buffer[Length] = '\0';
	return FString(std::filesystem::path(Buffer).parent_path().string().c_str());
}

FString LibraryFileName(const FString& Directory, const FString& ModuleName)
{
	return Directory + TEXT("/lib") + ModuleName + TEXT(".so");
}
} // namespace

FModuleManager& FModuleManager::Get()
{
	static FModuleManager Instance;
	return Instance;
}

// Callers hold Mutex. The record stays owned by Loaded, so the pointer is good only until the
// module is unloaded.
FModuleManager::FModuleInfo* FModuleManager::FindLoaded(const FName InModuleName) const
{
	for (const std::unique_ptr<FModuleInfo>& Info : Loaded)
	{
		if (Info->Name == InModuleName)
		{
			return Info.get();
		}
	}
	return nullptr;
}

FString FModuleManager::FindLibrary(const FString& InModuleName) const
{
	TArray<FString> Directories;
	// The program's own directory is searched first, so its copy of a library wins over one in an
	// added directory. For a module Foo and the directory /opt/bin, the path tried is
	// /opt/bin/libFoo.so.
	Directories.Add(ProgramDirectory());
	Directories.Append(BinariesDirectories);
	for (const FString& Directory : Directories)
	{
		const FString File = LibraryFileName(Directory, InModuleName);
		if (std::filesystem::exists(std::filesystem::path(*File)))
		{
			return File;
		}
	}
	return FString();
}

FModuleInitializer FModuleManager::FindInitializer(const FString& InModuleName) const
{
	for (const auto& Entry : Initializers)
	{
		if (Entry.first.Equals(InModuleName, ESearchCase::CaseSensitive))
		{
			return Entry.second;
		}
	}
	return nullptr;
}

// Can run inside dlopen while LoadModuleWithFailureReason holds Mutex on the same thread, so a
// non-recursive mutex would deadlock here. A repeated name replaces the earlier initializer, which
// keeps one entry per name.
void FModuleManager::RegisterStaticallyLinkedModule(const TCHAR* InModuleName, FModuleInitializer InInitializer)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	const FString Name(InModuleName);
	for (auto& Entry : Initializers)
	{
		if (Entry.first.Equals(Name, ESearchCase::CaseSensitive))
		{
			Entry.second = InInitializer;
			return;
		}
	}
	Initializers.emplace_back(Name, InInitializer);
}

void FModuleManager::AddBinariesDirectory(const TCHAR* InDirectory)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	BinariesDirectories.AddUnique(FString(InDirectory));
}

// Affects later loads only: a module that is already loaded is returned before this list is looked
// at.
void FModuleManager::SetModuleLoadFailureForTesting(const FName InModuleName, bool bFail)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	if (bFail)
	{
		FailingModules.AddUnique(InModuleName);
	}
	else
	{
		FailingModules.Remove(InModuleName);
	}
}

IModuleInterface* FModuleManager::LoadModule(const FName InModuleName)
{
	EModuleLoadResult Ignored;
	return LoadModuleWithFailureReason(InModuleName, Ignored);
}

IModuleInterface& FModuleManager::LoadModuleChecked(const FName InModuleName)
{
	IModuleInterface* Module = LoadModule(InModuleName);
	checkf(Module, "Module %s could not be loaded", *InModuleName.ToString());
	return *Module;
}

// A module that is already loaded counts as Success and is not started again. Each failure returns
// null, sets its own reason and leaves Loaded unchanged.
IModuleInterface* FModuleManager::LoadModuleWithFailureReason(const FName InModuleName, EModuleLoadResult& OutFailureReason)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	OutFailureReason = EModuleLoadResult::Success;
	if (FModuleInfo* Existing = FindLoaded(InModuleName))
	{
		return Existing->Module;
	}
	if (FailingModules.Contains(InModuleName))
	{
		OutFailureReason = EModuleLoadResult::FileNotFound;
		UE_LOG(LogModuleManager, Warning, TEXT("Module '%s' could not be found."), *InModuleName.ToString());
		return nullptr;
	}

	const FString Name = InModuleName.ToString();
	void* Handle = nullptr;
	FModuleInitializer Initializer = FindInitializer(Name);
	if (!Initializer)
	{
		const FString File = FindLibrary(Name);
		if (File.IsEmpty())
		{
			OutFailureReason = EModuleLoadResult::FileNotFound;
			UE_LOG(LogModuleManager, Warning, TEXT("Module '%s' could not be found."), *Name);
			return nullptr;
		}
		// Opening the library runs its static constructors, which register the module's initializer.
		Handle = dlopen(*File, RTLD_NOW | RTLD_LOCAL);
		if (!Handle)
		{
			OutFailureReason = EModuleLoadResult::CouldNotBeLoadedByOS;
			UE_LOG(LogModuleManager, Warning, TEXT("Module '%s' could not be loaded: %s"), *Name, dlerror());
			return nullptr;
		}
		// Looked up again, because the static constructors run by dlopen may have added the entry
		// in the meantime.
		Initializer = FindInitializer(Name);
		if (!Initializer)
		{
			dlclose(Handle);
			OutFailureReason = EModuleLoadResult::FileIncompatible;
			UE_LOG(LogModuleManager, Warning, TEXT("Library of module '%s' does not implement it."), *Name);
			return nullptr;
		}
	}

	IModuleInterface* Module = Initializer();
	if (!Module)
	{
		if (Handle)
		{
			dlclose(Handle);
		}
		OutFailureReason = EModuleLoadResult::FailedToInitialize;
		UE_LOG(LogModuleManager, Warning, TEXT("Module '%s' failed to initialize."), *Name);
		return nullptr;
	}
	auto Info = std::make_unique<FModuleInfo>();
	Info->Name = InModuleName;
	Info->Module = Module;
	Info->LibraryHandle = Handle;
	// Recorded before StartupModule, so a request for the same name made during start-up finds
	// this instance instead of creating a second one.
	Loaded.push_back(std::move(Info));
	Module->StartupModule();
	Module->PostLoadCallback();
	return Module;
}

IModuleInterface* FModuleManager::GetModule(const FName InModuleName)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	FModuleInfo* Info = FindLoaded(InModuleName);
	return Info ? Info->Module : nullptr;
}

bool FModuleManager::IsModuleLoaded(const FName InModuleName) const
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	return FindLoaded(InModuleName) != nullptr;
}

// Opens nothing, so true means only that an initializer or a library file was found; loading can
// still fail.
bool FModuleManager::ModuleExists(const TCHAR* InModuleName) const
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	const FString Name(InModuleName);
	if (FindInitializer(Name))
	{
		return true;
	}
	return !FindLibrary(Name).IsEmpty();
}

bool FModuleManager::UnloadModule(const FName InModuleName, bool bIsShutdown)
{
	// Only the removal from the table happens under this lock. While ShutdownModule runs, the
	// manager already reports the module as not loaded.
	std::unique_ptr<FModuleInfo> Info;
	{
		std::lock_guard<std::recursive_mutex> Lock(Mutex);
		for (auto It = Loaded.begin(); It != Loaded.end(); ++It)
		{
			if ((*It)->Name == InModuleName)
			{
				Info = std::move(*It);
				Loaded.erase(It);
				break;
			}
		}
	}
	if (!Info)
	{
		return false;
	}
	// At shut-down UnloadModulesAtShutdown has already made this call, so it is not repeated.
	if (!bIsShutdown)
	{
		Info->Module->PreUnloadCallback();
	}
	Info->Module->ShutdownModule();
	// Has to precede dlclose, since the destructor's code may lie in the library.
	delete Info->Module;
	// At shut-down the code stays mapped, as in the engine: objects and registrations made by a module's library may
	// still be visited by the final garbage collection.
	if (Info->LibraryHandle && !bIsShutdown)
	{
		// The library's registrant pointed into the code that is about to go away.
		{
			std::lock_guard<std::recursive_mutex> Lock(Mutex);
			const FString Name = InModuleName.ToString();
			std::erase_if(Initializers,
						  [&Name](const auto& Entry) { return Entry.first.Equals(Name, ESearchCase::CaseSensitive); });
		}
		dlclose(Info->LibraryHandle);
	}
	return true;
}

// Works in two passes over a snapshot, newest module first. With A, B and C loaded, the pre-unload
// callbacks run for C, B, A while none has been shut down by this function, and only then are C,
// B, A unloaded. Modules are looked up afresh each time because a callback may have unloaded one.
void FModuleManager::UnloadModulesAtShutdown()
{
	TArray<FName> Order = GetLoadedModuleNames();
	for (int32 Index = Order.Num() - 1; Index >= 0; --Index)
	{
		IModuleInterface* Module = GetModule(Order[Index]);
		if (Module && Module->SupportsAutomaticShutdown())
		{
			Module->PreUnloadCallback();
		}
	}
	for (int32 Index = Order.Num() - 1; Index >= 0; --Index)
	{
		IModuleInterface* Module = GetModule(Order[Index]);
		if (Module && Module->SupportsAutomaticShutdown())
		{
			UnloadModule(Order[Index], true);
		}
	}
}

TArray<FName> FModuleManager::GetLoadedModuleNames() const
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	TArray<FName> Names;
	for (const std::unique_ptr<FModuleInfo>& Info : Loaded)
	{
		Names.Add(Info->Name);
	}
	return Names;
}
