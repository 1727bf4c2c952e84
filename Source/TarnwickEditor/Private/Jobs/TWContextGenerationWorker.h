// The body of every context generation job: fits one shape per character body, one shape for a single bone, or the
// collision of every unlocked Geometry Collection piece. Reads only its request; writes nothing to assets.
#pragma once

#include "CoreMinimal.h"
#include "Core/Decomposition/TWDecompositionRequest.h"
#include "Authoring/TWContextGenerationResult.h"

class FTWCancellationToken;
struct FTWContextGenerationRequest;

namespace TW
{
// Any thread. Progress may be unbound. Every failure is the result's Error; a stop yields the cancelled result.
[[nodiscard]] FTWContextGenerationResult RunContextGeneration(const FTWContextGenerationRequest& Request,
															  const FTWCancellationToken& Token,
															  const FTWGenerationProgress& Progress);

// When Token says stop: empties every record array of Result, sets bCancelled and the cancel text (keeping the
// warnings) and returns true. Otherwise false, and Result is unchanged.
bool DiscardIfCancelled(const FTWCancellationToken& Token, FTWContextGenerationResult& Result);
} // namespace TW
