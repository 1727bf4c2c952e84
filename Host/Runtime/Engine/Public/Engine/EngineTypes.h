// Engine-wide enums shared by components, bodies and collision elements.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "EngineTypes.generated.h"

UENUM(BlueprintType)
namespace ECollisionEnabled
{
// Stored as one byte in collision elements and components.
enum Type : uint8
{
	NoCollision = 0 UMETA(DisplayName = "No Collision"),
	QueryOnly = 1 UMETA(DisplayName = "Query Only (No Physics Collision)"),
	PhysicsOnly = 2 UMETA(DisplayName = "Physics Only (No Query Collision)"),
	QueryAndPhysics = 3 UMETA(DisplayName = "Collision Enabled (Query and Physics)"),
	ProbeOnly = 4 UMETA(DisplayName = "Probe Only (Contact Data, No Query or Physics Collision)"),
	QueryAndProbe = 5 UMETA(DisplayName = "Query and Probe (Query Collision and Contact Data, No Physics Collision)"),
};
} // namespace ECollisionEnabled

UENUM(BlueprintType)
namespace EComponentMobility
{
// Whether a scene component may move while the game runs; stored as one byte in scene components.
enum Type : uint8
{
	Static = 0,
	Stationary = 1,
	Movable = 2,
};
} // namespace EComponentMobility

// How a move treats the physics of the bodies it moves.
enum class ETeleportType : uint8
{
	None,
	TeleportPhysics,
	ResetPhysics,
};

// How a material's colour combines with what is behind it.
enum EBlendMode : int32
{
	BLEND_Opaque,
	BLEND_Masked,
	BLEND_Translucent,
	BLEND_Additive,
	BLEND_Modulate,
	BLEND_AlphaComposite,
};

// How a material is lit: unlit materials show their colour as is; lit ones are shaded by the view's headlight.
enum EMaterialShadingModel : int32
{
	MSM_Unlit,
	MSM_DefaultLit,
};

enum EMaterialDomain : int32
{
	MD_Surface,
	MD_UI,
};
