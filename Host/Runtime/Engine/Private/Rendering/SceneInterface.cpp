/*
 * Keeps a scene's list of primitives and draws them through proxies built from their components.
 * Adding a primitive only records its component; the proxy is made at the next draw and rebuilt
 * once the component's render state is dirty. Entries whose component is gone are dropped at the
 * start of a draw.
 */
#include "SceneInterface.h"

#include "Components/PrimitiveComponent.h"
#include "PrimitiveSceneProxy.h"
#include "SceneManagement.h"
#include "SceneView.h"

FPrimitiveSceneProxy::FPrimitiveSceneProxy(const UPrimitiveComponent* InComponent)
	: LocalToWorld(InComponent ? InComponent->GetComponentTransform().ToMatrixWithScale() : FMatrix::Identity)
{
}

namespace
{
// The colour the engine draws primitive bounds in.
const FLinearColor BoundsColor(FColor(72, 72, 255));
// Segments of each circle of a bounds sphere.
constexpr int32 BoundsSphereSides = 24;
} // namespace

const FRotator FSceneInterface::DefaultLightRotation(-40.0, 27.0, 0.0);

FSceneInterface::~FSceneInterface() = default;

void FSceneInterface::AddPrimitive(UPrimitiveComponent* Primitive)
{
	if (!Primitive)
		return;
	for (const FPrimitiveEntry& Entry : Primitives)
		if (Entry.Component.Get() == Primitive)
			return;
	Primitives.Add(FPrimitiveEntry{Primitive, nullptr});
}

void FSceneInterface::RemovePrimitive(UPrimitiveComponent* Primitive)
{
	Primitives.RemoveAll([Primitive](const FPrimitiveEntry& Entry) { return Entry.Component.Get() == Primitive; });
}

void FSceneInterface::DrawPrimitives(FPrimitiveDrawInterface* PDI, const FSceneView* View)
{
	// This has to run before the loop, which uses Component without a null test.
	Primitives.RemoveAll([](const FPrimitiveEntry& Entry) { return !Entry.Component.IsValid(); });
	for (FPrimitiveEntry& Entry : Primitives)
	{
		UPrimitiveComponent* Component = Entry.Component.Get();
		// A component that returned no proxy is asked again at each draw, because the null proxy
		// meets this condition.
		if (!Entry.Proxy || Component->IsRenderStateDirty())
		{
			Entry.Proxy.Reset(Component->CreateSceneProxy());
			Component->ClearRenderStateDirty();
		}
		if (!Entry.Proxy || !Entry.Proxy->IsShown(View))
			continue;
		Entry.Proxy->DrawDynamicElements(PDI, View);
		const FBox& Bounds = Entry.Proxy->GetBounds();
		if (Bounds.IsValid && View && View->Family && View->Family->EngineShowFlags.Bounds)
		{
			DrawWireBox(PDI, Bounds, BoundsColor, SDPG_World);
			// The radius is the length of the half extents, so the sphere passes through the box
			// corners: (3, 4, 12) gives 13.
			DrawWireSphere(PDI, Bounds.GetCenter(), BoundsColor, Bounds.GetExtent().Size(), BoundsSphereSides, SDPG_World);
		}
	}
}
