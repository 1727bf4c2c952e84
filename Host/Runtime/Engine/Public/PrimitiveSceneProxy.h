// FPrimitiveSceneProxy: what the renderer keeps of a primitive component: its geometry and transform at the time
// the proxy was made. The scene makes a new proxy when the component's render state is marked dirty.
#pragma once

#include "CoreMinimal.h"
#include "Math/Box.h"
#include "Math/Matrix.h"

class FPrimitiveDrawInterface;
class FSceneView;
class UPrimitiveComponent;

class ENGINE_API FPrimitiveSceneProxy
{
public:
	explicit FPrimitiveSceneProxy(const UPrimitiveComponent* InComponent);
	virtual ~FPrimitiveSceneProxy() = default;

	// Draws the primitive's elements for View.
	virtual void DrawDynamicElements(FPrimitiveDrawInterface* PDI, const FSceneView* View) = 0;
	// Whether the view's show flags let this kind of primitive draw.
	virtual bool IsShown(const FSceneView* /*View*/) const { return true; }

	const FMatrix& GetLocalToWorld() const { return LocalToWorld; }
	// World bounds of the primitive's geometry.
	const FBox& GetBounds() const { return Bounds; }

protected:
	FMatrix LocalToWorld;
	FBox Bounds = FBox(ForceInit);
};
