// ABrush: an actor whose shape is a brush: a model of polygons made by a brush builder, shown by its brush component.
#pragma once

#include "Components/BrushComponent.h"
#include "Engine/BrushBuilder.h"
#include "GameFramework/Actor.h"
#include "Model.h"
#include "Brush.generated.h"

UCLASS()
class ENGINE_API ABrush : public AActor
{
	GENERATED_BODY()

public:
	ABrush();
	UBrushComponent* GetBrushComponent() const { return BrushComponent; }

	UPROPERTY()
	TObjectPtr<UModel> Brush;

	// The builder that made Brush, kept to rebuild it.
	UPROPERTY()
	TObjectPtr<UBrushBuilder> BrushBuilder;

private:
	UPROPERTY(VisibleAnywhere, Category = "Collision")
	TObjectPtr<UBrushComponent> BrushComponent;
};
