// UCollisionProfile: the project's named collision presets ("BlockAll", "PhysicsActor", ...). The host keeps the
// engine's default presets: each gives a component its collision enabled state and its object type.
#pragma once

#include "Engine/EngineTypes.h"
#include "UObject/Object.h"
#include "CollisionProfile.generated.h"

// One preset as a component takes it.
struct FCollisionResponseTemplate
{
	FName Name;
	ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::NoCollision;
	// The object type the preset gives its bodies ("WorldStatic", "PhysicsBody", ...).
	FName ObjectTypeName;
};

UCLASS()
class ENGINE_API UCollisionProfile : public UObject
{
	GENERATED_BODY()

public:
	static UCollisionProfile* Get();

	// False for a name that is no preset (names compare case-insensitively).
	bool GetProfileTemplate(FName ProfileName, FCollisionResponseTemplate& ProfileData) const;
};
