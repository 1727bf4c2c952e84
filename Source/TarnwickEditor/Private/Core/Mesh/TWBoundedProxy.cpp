// The bounded authoring proxy: a quadric-error simplification of the source collision LOD whose triangles remember,
// through their triangle groups, the source triangle they descend from.
#include "Core/Mesh/TWMeshAdapter.h"

#include "Core/Mesh/TWProxySimplification.h"

namespace
{
constexpr int32 MinProxyBudget = 4;
constexpr int32 MaxProxyBudget = 268435455;

// The value of Source[Index] when Index lies within it, else Fallback.
int32 Carried(const TArray<int32>& Source, int32 Index, int32 Fallback)
{
	return Index >= 0 && Index < Source.Num() ? Source[Index] : Fallback;
}
} // namespace

bool FTWMeshAdapter::BuildBoundedProxy(const FTWMesh& Source, int32 Budget, FTWMesh& OutProxy, FString& OutError,
									   TFunction<bool()> CancelF)
{
	OutError.Empty();
	if (Budget < MinProxyBudget || Budget > MaxProxyBudget)
	{
		OutError = TEXT("Authoring proxy budgets must be between 4 and 268435455 triangles.");
		return false;
	}
	if (!Source.Validate(OutError))
	{
		return false;
	}
	if (CancelF && CancelF())
	{
		OutError = TW::ProxyCancelledMessage;
		return false;
	}

	UE::Geometry::FDynamicMesh3 Dynamic;
	if (!TW::BuildProxyDynamicMesh(Source, CancelF, Dynamic, OutError))
	{
		return false;
	}
	FProgressCancel Progress;
	Progress.CancelF = [&CancelF]() { return CancelF ? CancelF() : false; };
	TW::SimplifyProxyMesh(Dynamic, Budget, Progress);
	if ((CancelF && CancelF()) || Progress.WasCancelled() || Progress.Cancelled())
	{
		OutError = TW::ProxyCancelledMessage;
		return false;
	}
	if (Dynamic.TriangleCount() > Budget || Dynamic.TriangleCount() == 0)
	{
		OutError = TEXT("The requested authoring proxy budget cannot preserve this mesh's topology. Raise the threshold or "
						"use the source collision LOD.");
		return false;
	}

	FTWMesh Proxy;
	if (!FromDynamicMesh(Dynamic, Proxy, OutError))
	{
		return false;
	}
	const int32 NumTriangles = Proxy.Triangles.Num();
	Proxy.MaterialSlots.SetNumUninitialized(NumTriangles);
	Proxy.UVIslands.SetNumUninitialized(NumTriangles);
	for (int32 Triangle = 0; Triangle < NumTriangles; ++Triangle)
	{
		// FromDynamicMesh put each proxy triangle's group, the index of its source ancestor, into Polygroups.
		const int32 Ancestor = Proxy.Polygroups[Triangle];
		Proxy.MaterialSlots[Triangle] = Carried(Source.MaterialSlots, Ancestor, 0);
		Proxy.UVIslands[Triangle] = Carried(Source.UVIslands, Ancestor, INDEX_NONE);
		Proxy.Polygroups[Triangle] = Carried(Source.Polygroups, Ancestor, INDEX_NONE);
		Proxy.SourceTriangleIds[Triangle] = ProxyTriangleIdBase + Triangle;
	}
	if (!Proxy.Validate(OutError))
	{
		return false;
	}
	OutProxy = MoveTemp(Proxy);
	return true;
}
