// A property set with a remembered value, a value the tool sets itself and a container, for the cache tests.
#pragma once

#include "InteractiveTool.h"
#include "ToolPropertySetTestTypes.generated.h"

UCLASS(Transient)
class UTestBrushProperties : public UInteractiveToolPropertySet
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = "Brush")
	double Radius = 10.0;

	UPROPERTY(EditAnywhere, Category = "Brush")
	TArray<FName> Layers;

	UPROPERTY(meta = (TransientToolProperty))
	bool bAvailable = false;
};
