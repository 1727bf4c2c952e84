// The closing step of a generation: paint that cannot be prepared as a clean solid, or on which the backend failed
// while it has open edges, is closed by the winding field and the generation goes on with the solid. When the paint
// encloses no volume there is nothing to split: one convex (or a thin slab around flat paint) becomes the whole result.
#pragma once

#include "CoreMinimal.h"

struct FTWGenerationState;

namespace TW
{
// True: State.PreparedMesh holds the closed region, State.bClosed is set, the result's Error and the preparation notes
// are emptied and the closing note added; the generation continues. False: State.Result is final (an error, the
// cancelled result, or one fitted convex with BackendUsed "Fit", its warning, the budgets and the solve time).
bool ClosePaintedSurface(FTWGenerationState& State);
} // namespace TW
