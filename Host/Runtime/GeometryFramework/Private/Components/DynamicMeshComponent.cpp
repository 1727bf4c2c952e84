/*
 * Draws a dynamic mesh through vertex data shared between the component and its scene proxies.
 * CreateSceneProxy builds that data when none is held and hands it to the new proxy, which submits
 * it as one batch. A full change goes through OnMeshChanged, which drops the data, marks the
 * render state dirty and rebuilds or postpones collision. FastNotifyTriangleVerticesUpdated
 * instead overwrites corners in the held data and records the altered range, turning to
 * OnMeshChanged when the change is more than it handles.
 */
#include "Components/DynamicMeshComponent.h"

#include "DynamicMesh/DynamicMeshAttributeSet.h"
#include "DynamicMesh/DynamicMeshOverlay.h"
#include "Materials/Material.h"
#include "MeshBatch.h"
#include "PrimitiveSceneProxy.h"
#include "SceneManagement.h"

using UE::Geometry::FDynamicMesh3;

// The mesh as one batch of unshared corners, three positions and three colours per triangle, with the first
// corner of each triangle id (-1 for ids that are not triangles).
struct FDynamicMeshRenderData
{
	TSharedPtr<FMeshBatchGeometry> Geometry;
	TArray<int32> FirstCorner;
	int32 MaxTriangleID = 0;
};

namespace
{
// Gives opaque white without an overlay, for a triangle not set in it, or for a negative element
// id. ToFColor(false) scales the values to bytes without sRGB encoding.
FColor GetCornerColor(const UE::Geometry::FDynamicMeshColorOverlay* Colors, int32 Triangle, int32 Corner)
{
	FVector4f Color(1.0f, 1.0f, 1.0f, 1.0f);
	if (Colors && Colors->IsSetTriangle(Triangle))
	{
		const int32 Element = Colors->GetTriangle(Triangle)[Corner];
		if (Element >= 0)
			Colors->GetElement(Element, &Color.X);
	}
	return FLinearColor(Color.X, Color.Y, Color.Z, Color.W).ToFColor(false);
}

const UE::Geometry::FDynamicMeshColorOverlay* GetPrimaryColors(const FDynamicMesh3& Mesh)
{
	return Mesh.HasAttributes() ? Mesh.Attributes()->PrimaryColors() : nullptr;
}

TSharedRef<FDynamicMeshRenderData> MakeRenderData(const FDynamicMesh3& Mesh)
{
	TSharedRef<FDynamicMeshRenderData> Data = MakeShared<FDynamicMeshRenderData>();
	TSharedRef<FMeshBatchGeometry> Built = MakeShared<FMeshBatchGeometry>();
	const UE::Geometry::FDynamicMeshColorOverlay* Colors = GetPrimaryColors(Mesh);
	Data->MaxTriangleID = Mesh.MaxTriangleID();
	// Ids may have gaps, so the table covers the id range rather than the triangle count: with
	// only triangles 0 and 2 it ends up as 0, -1, 3.
	Data->FirstCorner.Init(-1, Data->MaxTriangleID);
	Built->Positions.Reserve(Mesh.TriangleCount() * 3);
	Built->Colors.Reserve(Mesh.TriangleCount() * 3);
	Built->Indices.Reserve(Mesh.TriangleCount() * 3);
	for (const int32 Triangle : Mesh.TriangleIndicesItr())
	{
		const UE::Geometry::FIndex3i Corners = Mesh.GetTriangle(Triangle);
		Data->FirstCorner[Triangle] = Built->Positions.Num();
		for (int32 Corner = 0; Corner < 3; ++Corner)
		{
			const FVector3d P = Mesh.GetVertex(Corners[Corner]);
			// Corners are not merged, since one vertex may have a different colour in each
			// triangle; the indices therefore simply count 0, 1, 2 and on.
			Built->Indices.Add(uint32(Built->Positions.Num()));
			Built->Positions.Add(FVector3f(float(P.X), float(P.Y), float(P.Z)));
			Built->Colors.Add(GetCornerColor(Colors, Triangle, Corner));
		}
	}
	Data->Geometry = Built;
	return Data;
}

class FDynamicMeshSceneProxy : public FPrimitiveSceneProxy
{
public:
	FDynamicMeshSceneProxy(const UDynamicMeshComponent* InComponent, const FDynamicMesh3& Mesh,
						   const TSharedRef<FDynamicMeshRenderData>& InData, const UMaterialInterface* InMaterial)
		: FPrimitiveSceneProxy(InComponent), Geometry(InData->Geometry), Material(InMaterial)
	{
		for (const int32 Triangle : Mesh.TriangleIndicesItr())
		{
			const UE::Geometry::FIndex3i Corners = Mesh.GetTriangle(Triangle);
			for (int32 Corner = 0; Corner < 3; ++Corner)
			{
				const FVector4 W = LocalToWorld.TransformPosition(Mesh.GetVertex(Corners[Corner]));
				Bounds += FVector(W.X, W.Y, W.Z);
			}
		}
	}

	void DrawDynamicElements(FPrimitiveDrawInterface* PDI, const FSceneView*) override
	{
		if (Geometry->GetNumTriangles() == 0)
			return;
		const UMaterialInterface* Used = Material ? Material : UMaterial::GetDefaultMaterial(MD_Surface);
		FMeshBatch Batch;
		Batch.Geometry = Geometry;
		Batch.LocalToWorld = LocalToWorld;
		Batch.MaterialRenderProxy = Used ? Used->GetRenderProxy() : nullptr;
		Batch.DepthPriorityGroup = SDPG_World;
		PDI->DrawMesh(Batch);
	}

private:
	// Shared ownership keeps the vertices alive for this proxy after the component resets its own
	// render data.
	TSharedPtr<const FMeshBatchGeometry> Geometry;
	const UMaterialInterface* Material;
};
} // namespace

void UDynamicMeshComponent::SetMesh(FDynamicMesh3&& MoveMesh)
{
	Mesh = MoveTemp(MoveMesh);
	OnMeshChanged();
}

void UDynamicMeshComponent::NotifyMeshUpdated()
{
	OnMeshChanged();
}

void UDynamicMeshComponent::SetDeferredCollisionUpdatesEnabled(bool bEnabled, bool bImmediateUpdate)
{
	bDeferCollisionUpdates = bEnabled;
	// Rebuilds once for however many changes were deferred. With bImmediateUpdate false the
	// out-of-date flag stays set, so a later call that does ask for the update can still perform
	// it.
	if (!bEnabled && bImmediateUpdate && bCollisionOutOfDate)
	{
		bCollisionOutOfDate = false;
		++CollisionUpdateCount;
		RecreatePhysicsState();
	}
}

FPrimitiveSceneProxy* UDynamicMeshComponent::CreateSceneProxy()
{
	if (Mesh.TriangleCount() == 0)
		return nullptr;
	if (!RenderData.IsValid())
		RenderData = MakeRenderData(Mesh);
	return new FDynamicMeshSceneProxy(this, Mesh, RenderData.ToSharedRef(), GetMaterial(0));
}

void UDynamicMeshComponent::FastNotifyTriangleVerticesUpdated(const TArray<int32>& Triangles,
															 EMeshRenderAttributeFlags UpdatedAttributes)
{
	const bool bPositions = EnumHasAnyFlags(UpdatedAttributes, EMeshRenderAttributeFlags::Positions);
	const bool bColors = EnumHasAnyFlags(UpdatedAttributes, EMeshRenderAttributeFlags::VertexColors);
	const EMeshRenderAttributeFlags Handled = EMeshRenderAttributeFlags::Positions | EMeshRenderAttributeFlags::VertexColors;
	// Without render data no proxy shows this mesh yet: the next one is made from the mesh as it is now.
	if (!RenderData.IsValid())
		return;
	if (RenderData->MaxTriangleID != Mesh.MaxTriangleID() || EnumHasAnyFlags(UpdatedAttributes, ~Handled))
	{
		// More than the fast path covers: the proxies are made again.
		OnMeshChanged();
		return;
	}
	FMeshBatchGeometry& Geometry = *RenderData->Geometry;
	const UE::Geometry::FDynamicMeshColorOverlay* Colors = GetPrimaryColors(Mesh);
	// Starts as an empty range, so that when every triangle is skipped First is not below End and
	// no change is recorded.
	int32 First = Geometry.Positions.Num(), End = 0;
	for (const int32 Triangle : Triangles)
	{
		// Skips ids outside the table, ids that had no corners when the data was built, and
		// triangles since removed.
		const int32 Corner0 = RenderData->FirstCorner.IsValidIndex(Triangle) ? RenderData->FirstCorner[Triangle] : -1;
		if (Corner0 < 0 || !Mesh.IsTriangle(Triangle))
			continue;
		const UE::Geometry::FIndex3i Corners = Mesh.GetTriangle(Triangle);
		for (int32 Corner = 0; Corner < 3; ++Corner)
		{
			if (bPositions)
			{
				const FVector3d P = Mesh.GetVertex(Corners[Corner]);
				Geometry.Positions[Corner0 + Corner] = FVector3f(float(P.X), float(P.Y), float(P.Z));
			}
			if (bColors)
				Geometry.Colors[Corner0 + Corner] = GetCornerColor(Colors, Triangle, Corner);
		}
		// Keeps one range spanning all rewritten triangles: first corners 6 and 0 give First 0 and
		// End 9, so corners 3 to 5 are included even if untouched.
		First = FMath::Min(First, Corner0);
		End = FMath::Max(End, Corner0 + 3);
	}
	if (First < End)
		Geometry.AddVertexRangeChange(First, End - First);
}

void UDynamicMeshComponent::OnMeshChanged()
{
	// Must be gone before the next proxy is made, or CreateSceneProxy would reuse the old corners.
	RenderData.Reset();
	MarkRenderStateDirty();
	if (bDeferCollisionUpdates)
	{
		bCollisionOutOfDate = true;
		return;
	}
	++CollisionUpdateCount;
	RecreatePhysicsState();
}
