#include "SceneInterface.h"

#include "Components/PrimitiveComponent.h"
#include "PrimitiveSceneProxy.h"
#include "SceneManagement.h"

FPrimitiveSceneProxy::FPrimitiveSceneProxy(const UPrimitiveComponent* InComponent)
	: LocalToWorld(InComponent ? InComponent->GetComponentTransform().ToMatrixWithScale() : FMatrix::Identity)
{
}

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
	Primitives.RemoveAll([](const FPrimitiveEntry& Entry) { return !Entry.Component.IsValid(); });
	for (FPrimitiveEntry& Entry : Primitives)
	{
		UPrimitiveComponent* Component = Entry.Component.Get();
		if (!Entry.Proxy || Component->IsRenderStateDirty())
		{
			Entry.Proxy.Reset(Component->CreateSceneProxy());
			Component->ClearRenderStateDirty();
		}
		if (Entry.Proxy && Entry.Proxy->IsShown(View))
			Entry.Proxy->DrawDynamicElements(PDI, View);
	}
}
