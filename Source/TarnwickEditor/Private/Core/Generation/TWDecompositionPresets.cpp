#include "Core/Generation/TWDecompositionPresets.h"

#include "Core/Decomposition/TWDecompositionBackendRegistry.h"

namespace TWDecompositionPresets
{
TArray<FName> GetAvailableBackendNames()
{
	// The catalogue's known names first, in their order, then whatever else the registry holds, in its sorted order;
	// of those, only the backends that are registered and can run. The GPU name is known but registered by nothing.
	FTWDecompositionBackendRegistry& Registry = FTWDecompositionBackendRegistry::Get();
	TArray<FName> Candidates = {FName(TEXT("CoACD")), FName(TEXT("Native")), FName(TEXT("Primitives")),
								FName(TEXT("PrimitiveFirst")), FName(TEXT("Vantor"))};
	for (const FName& Name : Registry.GetBackendNames(false))
	{
		Candidates.AddUnique(Name);
	}
	TArray<FName> Names;
	for (const FName& Name : Candidates)
	{
		const TSharedPtr<ITWDecompositionBackend, ESPMode::ThreadSafe> Backend = Registry.Find(Name);
		if (Backend && Backend->IsAvailable())
		{
			Names.Add(Name);
		}
	}
	return Names;
}
} // namespace TWDecompositionPresets
