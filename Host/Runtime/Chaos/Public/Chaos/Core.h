// The scalar and vector types of the Chaos physics code.
#pragma once

#include "CoreMinimal.h"
#include "Math/Transform.h"
#include "Math/Vector.h"

namespace Chaos
{
using FReal = double;
using FRealSingle = float;
using FVec3 = FVector;
using FVec3f = FVector3f;
using FRigidTransform3 = FTransform;
} // namespace Chaos
