/*
 * Creates the actor's skeletal mesh component as a default subobject and makes it the root.
 */
#include "Animation/SkeletalMeshActor.h"

#include "UObject/UObjectGlobals.h"

ASkeletalMeshActor::ASkeletalMeshActor()
{
	SkeletalMeshComponent =
		FObjectInitializer::Get().CreateDefaultSubobject<USkeletalMeshComponent>(TEXT("SkeletalMeshComponent0"));
	RootComponent = SkeletalMeshComponent.Get();
}
