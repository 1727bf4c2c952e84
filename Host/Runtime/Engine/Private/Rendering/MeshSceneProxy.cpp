/*
 * Turns shared mesh data into one geometry object per section at construction, then submits each
 * as a batch on every draw. Sections and SectionGeometry are parallel arrays, and drawing pairs
 * them by index.
 */
#include "Rendering/MeshSceneProxy.h"

#include "Materials/Material.h"
#include "SceneManagement.h"
#include "SceneView.h"
#include "StaticMeshResources.h"

FMeshSceneProxy::FMeshSceneProxy(const UPrimitiveComponent* InComponent, TConstArrayView<FVector3f> Positions,
								 TConstArrayView<uint32> Indices, TArray<FSection> InSections, int32 InShowFlagIndex)
	: FPrimitiveSceneProxy(InComponent), ShowFlagIndex(InShowFlagIndex)
{
	const uint32 NumVertices = uint32(Positions.Num());
	const int32 NumTriangles = Indices.Num() / 3;
	for (const FSection& Section : InSections)
	{
		// Every section gets its own vertex copy, so a batch's indices only name its own vertices.
		TSharedPtr<FMeshBatchGeometry> Geometry = MakeShared<FMeshBatchGeometry>();
		Geometry->Positions.Append(Positions.GetData(), Positions.Num());
		// Both ends are clamped to the triangles that exist: with 10 triangles, a section starting
		// at 8 with 5 triangles covers 8 and 9. A negative count gives an empty range.
		const int32 First = FMath::Clamp(Section.FirstTriangle, 0, NumTriangles);
		const int32 Last = FMath::Clamp(Section.FirstTriangle + Section.NumTriangles, First, NumTriangles);
		for (int32 Triangle = First; Triangle < Last; ++Triangle)
		{
			const uint32 A = Indices[Triangle * 3], B = Indices[Triangle * 3 + 1], C = Indices[Triangle * 3 + 2];
			if (A < NumVertices && B < NumVertices && C < NumVertices)
			{
				Geometry->Indices.Add(A);
				Geometry->Indices.Add(B);
				Geometry->Indices.Add(C);
			}
		}
		FSection Kept = Section;
		// The count is replaced by the number of triangles that survived the index check. Empty
		// sections are still added, which keeps the two arrays aligned.
		Kept.NumTriangles = Geometry->GetNumTriangles();
		Sections.Add(Kept);
		SectionGeometry.Add(MoveTemp(Geometry));
	}
	// World bounds cover every position, including those no triangle uses.
	for (const FVector3f& P : Positions)
	{
		const FVector4 W = LocalToWorld.TransformPosition(FVector(P.X, P.Y, P.Z));
		Bounds += FVector(W.X, W.Y, W.Z);
	}
}

void FMeshSceneProxy::DrawDynamicElements(FPrimitiveDrawInterface* PDI, const FSceneView*)
{
	for (int32 Index = 0; Index < Sections.Num(); ++Index)
	{
		const UMaterialInterface* Material = Sections[Index].Material;
		// Sections without a material use the default surface material.
		if (!Material)
			Material = UMaterial::GetDefaultMaterial(MD_Surface);
		FMeshBatch Mesh;
		// Shares the geometry with the batch instead of copying it.
		Mesh.Geometry = SectionGeometry[Index];
		Mesh.LocalToWorld = LocalToWorld;
		Mesh.MaterialRenderProxy = Material ? Material->GetRenderProxy() : nullptr;
		Mesh.DepthPriorityGroup = SDPG_World;
		PDI->DrawMesh(Mesh);
	}
}

bool FMeshSceneProxy::IsShown(const FSceneView* View) const
{
	// Without a view or a view family there are no flags to consult, so the mesh counts as shown.
	return !View || !View->Family || View->Family->EngineShowFlags.GetSingleFlag(ShowFlagIndex);
}

TArray<uint32> FMeshSceneProxy::CopyIndices(const FRawStaticIndexBuffer& IndexBuffer)
{
	TArray<uint32> Indices;
	IndexBuffer.GetCopy(Indices);
	return Indices;
}

// The view does not own the vertices, so the buffer must outlive it.
TConstArrayView<FVector3f> FMeshSceneProxy::GetPositions(const FPositionVertexBuffer& PositionBuffer)
{
	return TConstArrayView<FVector3f>(static_cast<const FVector3f*>(PositionBuffer.GetVertexData()),
									  int32(PositionBuffer.GetNumVertices()));
}
