#include "Core/Generation/TWDecompositionPresets.h"

namespace TWDecompositionPresets
{
TArray<FName> GetAvailableBackendNames()
{
	// The four backends that ship with the editor module hold no state and always report themselves available, so
	// the catalogue's list is theirs in catalogue order; the registry that will answer this later gives the same list.
	return {FName(TEXT("CoACD")), FName(TEXT("Native")), FName(TEXT("Primitives")), FName(TEXT("PrimitiveFirst"))};
}
} // namespace TWDecompositionPresets
