// UMaterialInterface: a material or an instance of one; the renderer draws with its render proxy.
#pragma once

#include "MaterialShared.h"
#include "Templates/UniquePtr.h"
#include "UObject/Object.h"
#include "MaterialInterface.generated.h"

class UMaterial;

UCLASS(Abstract)
class ENGINE_API UMaterialInterface : public UObject
{
	GENERATED_BODY()

public:
	UMaterialInterface();
	~UMaterialInterface() override;

	// The base material at the end of the parent chain, or null.
	virtual UMaterial* GetMaterial() { return nullptr; }
	virtual const UMaterial* GetMaterial() const { return nullptr; }
	FMaterialRenderProxy* GetRenderProxy() const { return RenderProxy.Get(); }
	// The value this material (or the first instance on the way to the base) gives the named parameter; false when
	// nothing in the chain sets it.
	virtual bool GetVectorParameterOverride(FName /*ParameterName*/, FLinearColor& /*OutValue*/) const { return false; }
	virtual bool GetScalarParameterOverride(FName /*ParameterName*/, float& /*OutValue*/) const { return false; }

	// Creates the engine's built-in materials (default surface, wireframe, debug and editor materials) in their
	// /Engine/ packages and roots them. Called once by engine start-up; later calls do nothing.
	static void InitDefaultMaterials();

private:
	TUniquePtr<FMaterialRenderProxy> RenderProxy;
};
