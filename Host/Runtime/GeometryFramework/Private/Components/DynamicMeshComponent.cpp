#include "Components/DynamicMeshComponent.h"

#include "DynamicMesh/DynamicMeshAttributeSet.h"
#include "DynamicMesh/DynamicMeshOverlay.h"
#include "Materials/Material.h"
#include "MeshBatch.h"
#include "PrimitiveSceneProxy.h"
#include "SceneManagement.h"

using UE::Geometry::FDynamicMesh3;

namespace
{
// The mesh as one batch of unshared corners: three positions and three colours per triangle.
class FDynamicMeshSceneProxy : public FPrimitiveSceneProxy
{
public:
	FDynamicMeshSceneProxy(const UDynamicMeshComponent* InComponent, const FDynamicMesh3& Mesh,
						   const UMaterialInterface* InMaterial)
		: FPrimitiveSceneProxy(InComponent), Material(InMaterial)
	{
		TSharedPtr<FMeshBatchGeometry> Built = MakeShared<FMeshBatchGeometry>();
		const UE::Geometry::FDynamicMeshColorOverlay* Colors =
			Mesh.HasAttributes() ? Mesh.Attributes()->PrimaryColors() : nullptr;
		for (const int32 Triangle : Mesh.TriangleIndicesItr())
		{
			const UE::Geometry::FIndex3i Corners = Mesh.GetTriangle(Triangle);
			const UE::Geometry::FIndex3i Elements =
				Colors && Colors->IsSetTriangle(Triangle) ? Colors->GetTriangle(Triangle) : UE::Geometry::FIndex3i::Invalid();
			for (int32 Corner = 0; Corner < 3; ++Corner)
			{
				const FVector3d P = Mesh.GetVertex(Corners[Corner]);
				Built->Indices.Add(uint32(Built->Positions.Num()));
				Built->Positions.Add(FVector3f(float(P.X), float(P.Y), float(P.Z)));
				FVector4f Color(1.0f, 1.0f, 1.0f, 1.0f);
				if (Elements[Corner] >= 0)
					Colors->GetElement(Elements[Corner], &Color.X);
				Built->Colors.Add(FLinearColor(Color.X, Color.Y, Color.Z, Color.W).ToFColor(false));
				const FVector4 W = LocalToWorld.TransformPosition(P);
				Bounds += FVector(W.X, W.Y, W.Z);
			}
		}
		Geometry = MoveTemp(Built);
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
	if (!bEnabled && bImmediateUpdate && bCollisionOutOfDate)
	{
		bCollisionOutOfDate = false;
		++CollisionUpdateCount;
		RecreatePhysicsState();
	}
}

FPrimitiveSceneProxy* UDynamicMeshComponent::CreateSceneProxy()
{
	return Mesh.TriangleCount() > 0 ? new FDynamicMeshSceneProxy(this, Mesh, GetMaterial(0)) : nullptr;
}

void UDynamicMeshComponent::OnMeshChanged()
{
	MarkRenderStateDirty();
	if (bDeferCollisionUpdates)
	{
		bCollisionOutOfDate = true;
		return;
	}
	++CollisionUpdateCount;
	RecreatePhysicsState();
}
