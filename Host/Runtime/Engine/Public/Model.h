// UModel: the geometry of a brush: its polygons in the brush actor's space, made by a brush builder.
#pragma once

#include "Engine/Polys.h"
#include "UObject/Object.h"
#include "Model.generated.h"

UCLASS()
class ENGINE_API UModel : public UObject
{
	GENERATED_BODY()

public:
	// The box around every polygon vertex; empty without polygons.
	FBox GetBounds() const;

	// Not saved: brushes are rebuilt by their builder.
	TArray<FPoly> Polys;
};
