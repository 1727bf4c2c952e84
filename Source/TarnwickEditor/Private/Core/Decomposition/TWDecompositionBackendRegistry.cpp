/*
 * Keeps the decomposition backends in one map keyed by name, filled with the built-in ones on
 * construction and open to later additions and removals. Lookups and listings take the same lock
 * as changes and return copies, so a caller holds no reference into the map.
 */
#include "Core/Decomposition/TWDecompositionBackendRegistry.h"

#include "Core/Decomposition/TWCoACDBackend.h"
#include "Core/Decomposition/TWNativeBackend.h"
#include "Core/Decomposition/TWPrimitiveFirstBackend.h"
#include "Core/Decomposition/TWPrimitivesBackend.h"
#include "Misc/ScopeLock.h"

FTWDecompositionBackendRegistry::FTWDecompositionBackendRegistry()
{
	Register(MakeShared<FTWCoACDBackend, ESPMode::ThreadSafe>());
	Register(MakeShared<FTWNativeBackend, ESPMode::ThreadSafe>());
	Register(MakeShared<FTWPrimitivesBackend, ESPMode::ThreadSafe>());
	Register(MakeShared<FTWPrimitiveFirstBackend, ESPMode::ThreadSafe>());
}

FTWDecompositionBackendRegistry& FTWDecompositionBackendRegistry::Get()
{
	static FTWDecompositionBackendRegistry Registry;
	return Registry;
}

void FTWDecompositionBackendRegistry::Register(const TSharedRef<ITWDecompositionBackend, ESPMode::ThreadSafe>& Backend)
{
	FScopeLock ScopeLock(&Lock);
	Backends.Add(Backend->GetName(), Backend);
}

void FTWDecompositionBackendRegistry::Unregister(FName Name)
{
	FScopeLock ScopeLock(&Lock);
	Backends.Remove(Name);
}

TSharedPtr<ITWDecompositionBackend, ESPMode::ThreadSafe> FTWDecompositionBackendRegistry::Find(FName Name) const
{
	FScopeLock ScopeLock(&Lock);
	const TSharedPtr<ITWDecompositionBackend, ESPMode::ThreadSafe>* Found = Backends.Find(Name);
	// The shared pointer is copied before ScopeLock is destroyed; Found points into the map, and a
	// concurrent Register or Unregister could invalidate it.
	return Found ? *Found : nullptr;
}

TArray<FName> FTWDecompositionBackendRegistry::GetBackendNames(bool bApplyListFilter) const
{
	FScopeLock ScopeLock(&Lock);
	TArray<FName> Names;
	for (const auto& Entry : Backends)
	{
		if (!Entry.Value->IsAvailable() || (bApplyListFilter && !Entry.Value->PassesListFilter()))
		{
			continue;
		}
		Names.Add(Entry.Key);
	}
	// Map iteration order depends on insertions and removals, so sorting keeps the list the same
	// for the same set of names.
	Names.Sort([](const FName& A, const FName& B) { return A.Compare(B) < 0; });
	return Names;
}
