// UCubeBuilder: builds a box brush of X by Y by Z [cm] centred on the brush's origin; hollow, it also gets the inner
// faces of walls WallThickness thick; tessellated, every face is two triangles.
#pragma once

#include "Engine/BrushBuilder.h"
#include "CubeBuilder.generated.h"

UCLASS()
class UNREALED_API UCubeBuilder : public UBrushBuilder
{
	GENERATED_BODY()

public:
	// False when a side is not positive, or a hollow cube's walls leave no room inside.
	bool Build(UWorld* InWorld, ABrush* InBrush = nullptr) override;

	// [cm] [Limit: > 0]
	UPROPERTY(EditAnywhere, Category = "BrushSettings", meta = (ClampMin = "0.000001"))
	float X = 200.0f;

	// [cm] [Limit: > 0]
	UPROPERTY(EditAnywhere, Category = "BrushSettings", meta = (ClampMin = "0.000001"))
	float Y = 200.0f;

	// [cm] [Limit: > 0]
	UPROPERTY(EditAnywhere, Category = "BrushSettings", meta = (ClampMin = "0.000001"))
	float Z = 200.0f;

	// [cm] [Limit: < half the smallest side] Used when hollow.
	UPROPERTY(EditAnywhere, Category = "BrushSettings", meta = (EditCondition = "Hollow"))
	float WallThickness = 10.0f;

	UPROPERTY(EditAnywhere, Category = "BrushSettings")
	bool Hollow = false;

	UPROPERTY(EditAnywhere, Category = "BrushSettings")
	bool Tessellated = false;
};
