// UBrushComponent: the component of a brush actor; its bounds are those of the brush's polygons.
#pragma once

#include "Components/PrimitiveComponent.h"
#include "BrushComponent.generated.h"

class UModel;

UCLASS()
class ENGINE_API UBrushComponent : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;

	UPROPERTY()
	TObjectPtr<UModel> Brush;
};
