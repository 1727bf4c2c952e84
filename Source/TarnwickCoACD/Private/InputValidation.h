// Checks of the caller's mesh and settings, and of each connected component, before anything is decomposed.
#pragma once

#include "PlainMesh.h"
#include "TarnwickCoACDApi.h"

namespace tw_coacd
{
// Returns the global extent: the largest axis extent over all input vertices, used ones or not. Throws
// std::runtime_error with the first failing check's text; polls cancellation per coordinate, index and triangle.
double ValidateInput(const InputMesh& Mesh, const Settings& InSettings);

// Returns the component's largest axis extent. Throws std::runtime_error when the extent is unusable or the component
// encloses no reliably measurable volume (a double-sided sheet, for instance).
double CheckComponent(const PlainMesh& Component);
} // namespace tw_coacd
