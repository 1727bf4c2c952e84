// The editor's binding of the solver module. TarnwickEditor never links TarnwickCoACD: it loads the module by name
// once at start-up, asks it for its table of entry points, and from then on reaches the solver only through the three
// forwarding functions below. Unbound, every solve fails with "CoACD is not available in this session.".
#pragma once

#include "CoreMinimal.h"
#include "TarnwickCoACDApi.h"

namespace TW
{
// Filled once by the solver module when binding succeeds; never cleared. Read from any thread without a lock.
extern tw_coacd::Api GCoACDApi;

// Loads TarnwickCoACD and asks it for its table. False (with "Tarnwick could not start its CoACD backend." at Error in
// LogTarnwick) when the module is missing or refuses; a second call is refused by the module and so answers false too.
bool LoadCoACDModule();

// Forward unchanged to the bound solver. Unbound: a non-null result gets no hulls and the unavailable message, and 0
// is returned. OutResult must be all zero on entry.
int32 CoACDDecompose(const tw_coacd::InputMesh* Mesh, const tw_coacd::Settings* Settings, const tw_coacd::Callbacks* Callbacks,
					 tw_coacd::Result* OutResult);
int32 CoACDDecomposeParallel(const tw_coacd::InputMesh* Mesh, const tw_coacd::Settings* Settings,
							 const tw_coacd::Callbacks* Callbacks, const tw_coacd::ParallelOptions* Parallel,
							 tw_coacd::Result* OutResult);
// Gives a result's arrays back to the solver; does nothing while unbound.
void CoACDFreeResult(tw_coacd::Result* InOutResult);
} // namespace TW
