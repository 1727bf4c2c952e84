// The bounded authoring proxy: a quadric-error simplification of the source collision LOD whose triangles remember,
// through their triangle groups, the source triangle they descend from.
#include "Core/Mesh/TWMeshAdapter.h"

#include "DynamicMesh/DynamicMesh3.h"
#include "MeshSimplification.h"
#include "Util/ProgressCancel.h"

namespace
{
constexpr int32 MinProxyBudget = 4;
constexpr int32 MaxProxyBudget = 268435455;
// Cancellation is polled once per this many vertices or triangles while the dynamic mesh is built.
constexpr int32 ProxyCancelPollInterval = 1024;

const TCHAR* const ProxyCancelledMessage = TEXT("Authoring proxy generation cancelled.");

// The value of Source[Index] when Index lies within it, else Fallback.
int32 Carried(const TArray<int32>& Source, int32 Index, int32 Fallback)
{
	return Index >= 0 && Index < Source.Num() ? Source[Index] : Fallback;
}

// Dynamic vertex i is source vertex i; every source triangle enters with its own index as its group. A triangle the
// mesh refuses (an edge that already has two triangles, a repeated triangle) enters on three fresh vertices,
// detached from its neighbours. False with OutError on cancel or an unrepresentable face.
bool BuildDynamicMesh(const FTWMesh& Source, const TFunction<bool()>& CancelF, UE::Geometry::FDynamicMesh3& OutDynamic,
					  FString& OutError)
{
	auto ShouldCancel = [&CancelF](int32 Index) { return Index % ProxyCancelPollInterval == 0 && CancelF && CancelF(); };
	OutDynamic.EnableTriangleGroups(0);
	for (int32 Vertex = 0; Vertex < Source.Vertices.Num(); ++Vertex)
	{
		if (ShouldCancel(Vertex))
		{
			OutError = ProxyCancelledMessage;
			return false;
		}
		OutDynamic.AppendVertex(Source.Vertices[Vertex]);
	}
	for (int32 Triangle = 0; Triangle < Source.Triangles.Num(); ++Triangle)
	{
		if (ShouldCancel(Triangle))
		{
			OutError = ProxyCancelledMessage;
			return false;
		}
		const FIntVector3& Corners = Source.Triangles[Triangle];
		if (OutDynamic.AppendTriangle(Corners.X, Corners.Y, Corners.Z, Triangle) >= 0)
		{
			continue;
		}
		const int32 A = OutDynamic.AppendVertex(Source.Vertices[Corners.X]);
		const int32 B = OutDynamic.AppendVertex(Source.Vertices[Corners.Y]);
		const int32 C = OutDynamic.AppendVertex(Source.Vertices[Corners.Z]);
		if (OutDynamic.AppendTriangle(A, B, C, Triangle) < 0)
		{
			OutError = TEXT("The source contains a face that cannot be represented in an authoring proxy.");
			return false;
		}
	}
	return true;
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
		OutError = ProxyCancelledMessage;
		return false;
	}

	UE::Geometry::FDynamicMesh3 Dynamic;
	if (!BuildDynamicMesh(Source, CancelF, Dynamic, OutError))
	{
		return false;
	}
	FProgressCancel Progress;
	Progress.CancelF = [&CancelF]() { return CancelF ? CancelF() : false; };
	{
		UE::Geometry::TMeshSimplification<UE::Geometry::FQuadricErrord> Simplifier(&Dynamic);
		Simplifier.Progress = &Progress;
		// Seam collapses stay allowed (the proxy carries no overlays); flips and slivers would make a proxy that
		// paints poorly, so both are refused. Triangle groups of surviving triangles are kept by every collapse.
		Simplifier.bAllowSeamCollapse = true;
		Simplifier.bPreventNormalFlips = true;
		Simplifier.bPreventTinyTriangles = true;
		Simplifier.SimplifyToTriangleCount(Budget);
	}
	if ((CancelF && CancelF()) || Progress.WasCancelled() || Progress.Cancelled())
	{
		OutError = ProxyCancelledMessage;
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
