// FSceneInterface: the primitives a renderer draws for one world, each with the scene proxy made from its component,
// and the rotation of the world's directional light (the light travels along the rotation's X axis).
#pragma once

#include "CoreMinimal.h"
#include "Templates/UniquePtr.h"
#include "PrimitiveSceneProxy.h"
#include "UObject/WeakObjectPtrTemplates.h"

class FPrimitiveDrawInterface;
class FSceneView;
class UPrimitiveComponent;
class UWorld;

class ENGINE_API FSceneInterface
{
public:
	explicit FSceneInterface(UWorld* InWorld) : World(InWorld) {}
	virtual ~FSceneInterface();

	UWorld* GetWorld() const { return World; }
	// Adds a registered component (once); its proxy is made when the scene is drawn.
	virtual void AddPrimitive(UPrimitiveComponent* Primitive);
	virtual void RemovePrimitive(UPrimitiveComponent* Primitive);
	int32 GetNumPrimitives() const { return Primitives.Num(); }

	// Draws the proxies of every live primitive into PDI for View, with their bounds (a box and a sphere) when the
	// view's Bounds show flag is on. Proxies of components whose render state is dirty are made again first;
	// primitives whose component was destroyed are dropped.
	void DrawPrimitives(FPrimitiveDrawInterface* PDI, const FSceneView* View);

	void SetDirectionalLightRotation(const FRotator& InRotation) { DirectionalLightRotation = InRotation; }
	const FRotator& GetDirectionalLightRotation() const { return DirectionalLightRotation; }
	// The engine's default light of a preview scene: from above, in front and to the left of the default camera.
	static const FRotator DefaultLightRotation;

private:
	struct FPrimitiveEntry
	{
		TWeakObjectPtr<UPrimitiveComponent> Component;
		TUniquePtr<FPrimitiveSceneProxy> Proxy;
	};
	UWorld* World;
	TArray<FPrimitiveEntry> Primitives;
	FRotator DirectionalLightRotation = DefaultLightRotation;
};
