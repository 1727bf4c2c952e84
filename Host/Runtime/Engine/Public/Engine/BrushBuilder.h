// UBrushBuilder: makes the polygons of a brush actor from a few settings (a cube of given sides, ...).
#pragma once

#include "UObject/Object.h"
#include "BrushBuilder.generated.h"

class ABrush;
class UWorld;

UCLASS(Abstract)
class ENGINE_API UBrushBuilder : public UObject
{
	GENERATED_BODY()

public:
	// Replaces the polygons of InBrush's model with the builder's shape; false (nothing changed) when the settings or
	// the brush cannot make one.
	virtual bool Build(UWorld* InWorld, ABrush* InBrush = nullptr);
};
