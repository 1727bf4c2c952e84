// FTWFitSettings: the settings of single-shape fitting (box, sphere, capsule, cylinder, convex) of one hull.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "TWFitSettings.generated.h"

USTRUCT(BlueprintType)
struct TARNWICKEDITOR_API FTWFitSettings
{
	GENERATED_BODY()

	// Vertex budget of a fitted convex.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Fit", meta = (ClampMin = "4", ClampMax = "255"))
	int32 MaxVertices = 64;

	// Outward growth applied to the fitted shape.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Fit", meta = (Units = "cm"))
	double Inflate = 0.0;

	// Geometric tolerance of the fit.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Fit", meta = (ClampMin = "0.000001", Units = "cm"))
	double Tolerance = 0.01;

	// Fit boxes aligned with the mesh-local axes instead of oriented boxes.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Fit")
	bool bUseAxisAlignedBox = false;

	// Sides of the convex that stands for a cylinder.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Fit", meta = (ClampMin = "8", ClampMax = "24"))
	int32 CylinderSides = 16;
};
