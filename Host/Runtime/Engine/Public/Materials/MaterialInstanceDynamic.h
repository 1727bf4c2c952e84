// UMaterialInstanceDynamic: an instance whose parameter values are set at run time (preview colours, opacity).
#pragma once

#include "Materials/MaterialInstance.h"
#include "MaterialInstanceDynamic.generated.h"

UCLASS()
class ENGINE_API UMaterialInstanceDynamic : public UMaterialInstance
{
	GENERATED_BODY()

public:
	// A new instance of ParentMaterial (null when it is null) in InOuter (the transient package when null).
	static UMaterialInstanceDynamic* Create(UMaterialInterface* ParentMaterial, UObject* InOuter, FName Name = NAME_None);

	void SetVectorParameterValue(FName ParameterName, const FLinearColor& Value);
	void SetScalarParameterValue(FName ParameterName, float Value);
	// The value the instance chain gives the parameter (black or 0 when nothing sets it).
	FLinearColor K2_GetVectorParameterValue(FName ParameterName) const;
	float K2_GetScalarParameterValue(FName ParameterName) const;
	void ClearParameterValues();
};
