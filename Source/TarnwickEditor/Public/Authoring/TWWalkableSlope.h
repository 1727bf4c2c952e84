// The walkable slope every setting, QA pass and walkable-faces overlay starts from.
#pragma once

#include "CoreMinimal.h"

namespace TW
{
// [deg] The steepest slope counted as walkable until a setting says otherwise.
inline constexpr double DefaultWalkableSlopeDegrees = 45.0;
} // namespace TW
