// AVolume: a brush actor that marks a region of the level rather than showing geometry.
#pragma once

#include "Engine/Brush.h"
#include "Volume.generated.h"

UCLASS()
class ENGINE_API AVolume : public ABrush
{
	GENERATED_BODY()

public:
	AVolume();
	// The world bounds of the volume's brush.
	FBoxSphereBounds GetBounds() const;
};
