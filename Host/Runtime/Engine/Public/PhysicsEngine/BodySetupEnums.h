// How a body answers simple and complex collision queries.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "BodySetupEnums.generated.h"

enum ECollisionTraceFlag : uint8
{
	CTF_UseDefault = 0,
	CTF_UseSimpleAndComplex = 1,
	CTF_UseSimpleAsComplex = 2,
	CTF_UseComplexAsSimple = 3,
	CTF_MAX,
};

// Whether a body follows animation or the simulation.
UENUM()
enum EPhysicsType : uint8
{
	// Follows the owner's setting.
	PhysType_Default = 0,
	// Follows animation; other bodies collide with it.
	PhysType_Kinematic = 1,
	// Simulated.
	PhysType_Simulated = 2,
};
