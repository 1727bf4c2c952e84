// UMaterialInstance: a material that takes its settings from Parent and overrides parameter values.
#pragma once

#include "Materials/MaterialInterface.h"
#include "Containers/Map.h"
#include "UObject/ObjectPtr.h"
#include "MaterialInstance.generated.h"

// Finds the base material by recursing through Parent until a material returns itself, and keeps
// overrides in two maps keyed by parameter name. Without a Parent the result is null.
UCLASS(Abstract)
class ENGINE_API UMaterialInstance : public UMaterialInterface
{
	GENERATED_BODY()

public:
	UMaterial* GetMaterial() override { return Parent ? Parent->GetMaterial() : nullptr; }
	const UMaterial* GetMaterial() const override
	{
		// The cast selects the const overload, since Parent.Get() yields a pointer to non-const.
		return Parent ? static_cast<const UMaterialInterface*>(Parent.Get())->GetMaterial() : nullptr;
	}
	bool GetVectorParameterOverride(FName ParameterName, FLinearColor& OutValue) const override;
	bool GetScalarParameterOverride(FName ParameterName, float& OutValue) const override;

	UPROPERTY()
	TObjectPtr<UMaterialInterface> Parent;

protected:
	TMap<FName, FLinearColor> VectorParameterValues;
	TMap<FName, float> ScalarParameterValues;
};
