// Fit of one hull's triangles, as every editor runs it on its workers: a decomposition or a single shape of the hull's
// type, stamped with the hull's identity.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullDef.h"
#include "Core/Decomposition/TWDecompositionRequest.h"
#include "Core/Generation/TWCollisionResult.h"
#include "TWCancellationToken.h"

struct FTWMesh;

// How one hull is fitted.
struct FTWHullFitOptions
{
	// Decompose the triangles instead of fitting one shape of the hull's Type.
	bool bDecompose = false;
	// A single shape comes from the contained fitter (live fits during a stroke) instead of the plain one.
	bool bContained = false;
};

namespace TW
{
// Decomposes Triangles of Mesh with the hull's Decomposition settings (Progress may be unbound), or fits one shape of
// the hull's Type with its Fit settings (BackendUsed "Fit", the fitter's error in Error). Every shape takes the hull's
// identity; the result is cancelled when Cancel asks to stop at the end, whatever came back. Any thread.
[[nodiscard]] FTWCollisionResult FitHullTriangles(const FTWMesh& Mesh, const TArray<int32>& Triangles, const FTWHullDef& Hull,
												  const FTWHullFitOptions& Options, const FTWCancellationToken& Cancel,
												  const FTWGenerationProgress& Progress);
} // namespace TW
