// UActorFactory: what places actors from assets in the editor; here the brush set-up of new volume actors.
#pragma once

#include "UObject/Object.h"
#include "ActorFactory.generated.h"

class AVolume;
class UBrushBuilder;

UCLASS(Abstract)
class UNREALED_API UActorFactory : public UObject
{
	GENERATED_BODY()

public:
	// Gives NewActor a new brush model built by BrushBuilder (kept as the actor's builder) and shows it through the
	// brush component. Does nothing when either is null or the builder fails.
	static void CreateBrushForVolumeActor(AVolume* NewActor, UBrushBuilder* BrushBuilder);
};
