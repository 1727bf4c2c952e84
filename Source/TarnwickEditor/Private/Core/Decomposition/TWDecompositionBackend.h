// ITWDecompositionBackend: one interchangeable algorithm that turns a prepared mesh into convex collision elements.
// Backends are registered by name in FTWDecompositionBackendRegistry and owned through thread-safe shared references.
#pragma once

#include "CoreMinimal.h"
#include "Core/Decomposition/TWDecompositionRequest.h"
#include "Core/Generation/TWCollisionResult.h"

class ITWDecompositionBackend
{
public:
	virtual ~ITWDecompositionBackend() = default;

	// The backend's id and its key in the registry; constant for the object's lifetime.
	virtual FName GetName() const = 0;
	// Localized name shown in pickers.
	virtual FText GetDisplayName() const = 0;
	// Whether the backend can run in this editor session. Must not call into the registry.
	virtual bool IsAvailable() const = 0;
	// A second listing predicate, asked only for the registry's filtered name list. Must not call into the registry.
	virtual bool PassesListFilter() const = 0;
	// Runs one request. Callable from any thread and from several at once; reports failure, cancellation, warnings
	// and notes inside the result and never throws.
	virtual FTWCollisionResult Decompose(const FTWDecompositionRequest& Request) const = 0;
};
