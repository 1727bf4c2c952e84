// Engine-wide enums shared by components, bodies and collision elements.
#pragma once

#include "CoreMinimal.h"

namespace ECollisionEnabled
{
// Stored as one byte in collision elements and components.
enum Type : uint8
{
	NoCollision = 0,
	QueryOnly = 1,
	PhysicsOnly = 2,
	QueryAndPhysics = 3,
	ProbeOnly = 4,
	QueryAndProbe = 5,
};
} // namespace ECollisionEnabled
