// UMaterial: a base material. The host material is a small fixed shader: a colour (constant or a vector parameter,
// its alpha the opacity) times an optional scalar opacity parameter, blended and lit as its settings say.
#pragma once

#include "Materials/MaterialInterface.h"
#include "Material.generated.h"

UCLASS()
class ENGINE_API UMaterial : public UMaterialInterface
{
	GENERATED_BODY()

public:
	UMaterial* GetMaterial() override { return this; }
	const UMaterial* GetMaterial() const override { return this; }
	EBlendMode GetBlendMode() const { return static_cast<EBlendMode>(BlendMode); }
	bool IsTwoSided() const { return TwoSided; }

	// The engine's default surface material (grey, lit), created by InitDefaultMaterials.
	static UMaterial* GetDefaultMaterial(EMaterialDomain Domain);

	// An EBlendMode value.
	UPROPERTY(EditAnywhere, Category = "Material")
	int32 BlendMode = BLEND_Opaque;

	// An EMaterialShadingModel value.
	UPROPERTY(EditAnywhere, Category = "Material")
	int32 ShadingModel = MSM_DefaultLit;

	UPROPERTY(EditAnywhere, Category = "Material")
	bool TwoSided = false;

	// Translucent materials only: drawn over everything, whatever the scene depth.
	UPROPERTY(EditAnywhere, Category = "Translucency")
	bool bDisableDepthTest = false;

	// The colour when no parameter sets it; its alpha is the opacity of translucent blending.
	UPROPERTY(EditAnywhere, Category = "Material")
	FLinearColor BaseColor = FLinearColor(0.5f, 0.5f, 0.5f, 1.0f);

	// The vector parameter that replaces BaseColor (None: BaseColor is constant).
	UPROPERTY(EditAnywhere, Category = "Material")
	FName ColorParameterName;

	// The scalar parameter that multiplies the opacity (None: no such factor). Its default is 1.
	UPROPERTY(EditAnywhere, Category = "Material")
	FName OpacityParameterName;
};
