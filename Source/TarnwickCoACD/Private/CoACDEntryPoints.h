// The three entry points behind the function table. Not exported: the editor reaches them only through
// FTarnwickCoACDModule::GetApi.
#pragma once

#include "TarnwickCoACDApi.h"

namespace tw_coacd
{
// DecomposeParallel without parallel options.
int32 Decompose(const InputMesh* Mesh, const Settings* InSettings, const Callbacks* InCallbacks, Result* OutResult);

// Validates and decomposes the mesh into convex hulls within the hull budget. OutResult must be all zero (else code 0
// with "Free the previous result before reuse." and the record untouched apart from Message); a null OutResult
// returns 0 and writes nothing. Refuses (code 0) a call from inside one of its callbacks on the same thread.
int32 DecomposeParallel(const InputMesh* Mesh, const Settings* InSettings, const Callbacks* InCallbacks,
						const ParallelOptions* Parallel, Result* OutResult);

// Frees every hull's arrays and the hull array, then zeroes all 528 bytes. Null is ignored; a second call is harmless.
void FreeResult(Result* InOutResult);
} // namespace tw_coacd
