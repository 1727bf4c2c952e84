// FMaterialRenderProxy: what the renderer reads of a material when it draws: the settings of the base material and
// the current parameter values along the instance chain. A proxy belongs to its material and lives as long as it.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "Math/Color.h"

class UMaterial;
class UMaterialInterface;

class ENGINE_API FMaterialRenderProxy
{
public:
	explicit FMaterialRenderProxy(const UMaterialInterface* InOwner) : Owner(InOwner) {}
	virtual ~FMaterialRenderProxy() = default;

	// The base material whose settings (blend mode, shading, depth test, sidedness) apply; null without one.
	const UMaterial* GetMaterialNoFallback() const;
	// The surface colour with the final opacity in A, from the base material's parameters as the instance chain
	// sets them. Opaque materials give A = 1.
	virtual FLinearColor GetResolvedColor() const;
	EBlendMode GetBlendMode() const;
	bool IsTranslucent() const;
	bool IsUnlit() const;
	bool IsDepthTested() const;
	bool IsTwoSided() const;

private:
	const UMaterialInterface* Owner;
};
