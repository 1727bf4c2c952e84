// Shared base of GeometryCore: the math templates are used unqualified inside UE::Geometry.
#pragma once

#include "CoreTypes.h"
#include "Math/MathFwd.h"

namespace UE::Geometry
{
using namespace UE::Math;
} // namespace UE::Geometry
