// The ids of the decomposition backends, as the registry, the settings and BackendUsed spell them (names compare
// ignoring case). "Fit" is no backend: it marks the one convex the generation fits itself when there is nothing to
// split; "Vantor" is the GPU backend, registered only by its own module.
#pragma once

#include "CoreMinimal.h"

namespace TW
{
inline constexpr const TCHAR* CoACDBackendName = TEXT("CoACD");
inline constexpr const TCHAR* NativeBackendName = TEXT("Native");
inline constexpr const TCHAR* PrimitivesBackendName = TEXT("Primitives");
inline constexpr const TCHAR* PrimitiveFirstBackendName = TEXT("PrimitiveFirst");
inline constexpr const TCHAR* VantorBackendName = TEXT("Vantor");
inline constexpr const TCHAR* FitBackendName = TEXT("Fit");
} // namespace TW
