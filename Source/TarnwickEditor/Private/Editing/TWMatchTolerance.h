// The distance within which the editors match a stored paint sample, or a mirrored one, to a triangle of the mesh.
#pragma once

#include "CoreMinimal.h"

#include <cmath>

namespace TW
{
// [cm] The match tolerance used where the one given is not finite and positive.
inline constexpr double FallbackMatchTolerance = 0.1;

// Tolerance when it is finite and positive, else FallbackMatchTolerance.
inline double GetUsableMatchTolerance(double Tolerance)
{
	return std::isfinite(Tolerance) && Tolerance > 0.0 ? Tolerance : FallbackMatchTolerance;
}
} // namespace TW
