// FTWDecompositionBackendRegistry: the process-wide map from backend name to backend. Every operation holds the
// registry's lock for its whole duration (predicates included) and never while a backend runs: Find hands out a copy
// of the shared pointer and the caller runs Decompose after the lock is released, so a replaced or removed backend
// lives on until its last running request lets go of it.
#pragma once

#include "CoreMinimal.h"
#include "Core/Decomposition/TWDecompositionBackend.h"
#include "HAL/CriticalSection.h"

class FTWDecompositionBackendRegistry
{
public:
	// Registers the editor module's backends in this order: CoACD, Native, Primitives, PrimitiveFirst.
	FTWDecompositionBackendRegistry();

	// The process-wide registry, created on the first call from any thread and destroyed at process exit.
	static FTWDecompositionBackendRegistry& Get();

	// Stores the backend under its GetName, replacing (and releasing) an entry of the same name.
	void Register(const TSharedRef<ITWDecompositionBackend, ESPMode::ThreadSafe>& Backend);
	// Removes the entry of that name; a name that is not registered does nothing.
	void Unregister(FName Name);
	// The backend registered under the name (engine name comparison: case-insensitive), or null.
	TSharedPtr<ITWDecompositionBackend, ESPMode::ThreadSafe> Find(FName Name) const;
	// Names of the available backends (and, with bApplyListFilter, of those passing the list filter), sorted by the
	// engine's name comparison.
	TArray<FName> GetBackendNames(bool bApplyListFilter) const;

private:
	mutable FCriticalSection Lock;
	TMap<FName, TSharedPtr<ITWDecompositionBackend, ESPMode::ThreadSafe>> Backends;
};
