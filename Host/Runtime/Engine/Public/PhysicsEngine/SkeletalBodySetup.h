// USkeletalBodySetup: the body of one bone in a Physics Asset (BoneName names the bone).
#pragma once

#include "PhysicsEngine/BodySetup.h"
#include "SkeletalBodySetup.generated.h"

UCLASS()
class ENGINE_API USkeletalBodySetup : public UBodySetup
{
	GENERATED_BODY()
};
