// The layer between the entry point and the solver driver: validation, copy, connected components, the hull budget
// of each component, and packing of all hulls into the result.
#pragma once

#include "TarnwickCoACDApi.h"

namespace tw_coacd
{
// Needs a current run context (its progress window is moved per component and reset before packing). Fills Internal,
// which must be zeroed, with the packed hulls; on a throw Internal holds exactly what was allocated so far, for the
// caller to free. Throws std::runtime_error with the failure texts, or Cancelled.
void DecomposeComponents(const InputMesh& Mesh, const Settings& InSettings, Result& Internal);
} // namespace tw_coacd
