// Copies the solver's hulls into the caller-visible result arrays, checking every piece on the way.
#pragma once

#include "PlainMesh.h"
#include "TarnwickCoACDApi.h"

namespace tw_coacd
{
// Allocates Internal.Hulls (zeroed, HullCount set before any hull is filled) and each hull's arrays with FMemory, so a
// failure midway leaves exactly the allocated arrays for FreeResult. Internal must be zeroed on entry. Throws
// std::runtime_error for no hulls, a degenerate piece, a non-finite coordinate or an out-of-range index; Cancelled.
void PackHulls(const std::vector<PlainMesh>& Hulls, Result& Internal);
} // namespace tw_coacd
