/*
 * Collects vertices and triangles into a shared geometry object and submits it as one mesh batch.
 * Draw gives that object away and starts an empty one, so a builder can be filled again
 * afterwards, with vertex indices starting from 0.
 */
#include "DynamicMeshBuilder.h"

#include "MeshBatch.h"
#include "SceneManagement.h"

FDynamicMeshBuilder::FDynamicMeshBuilder(ERHIFeatureLevel::Type InFeatureLevel, uint32, uint32, bool)
	: FeatureLevel(InFeatureLevel), Geometry(MakeShared<FMeshBatchGeometry>())
{
}

FDynamicMeshBuilder::~FDynamicMeshBuilder() = default;

// Returns the index to pass to AddTriangle. Only position and color are stored, one of each per
// vertex so the arrays stay aligned; tangents and texture coordinates are not kept.
int32 FDynamicMeshBuilder::AddVertex(const FDynamicMeshVertex& InVertex)
{
	Geometry->Colors.Add(InVertex.Color);
	return Geometry->Positions.Add(InVertex.Position);
}

int32 FDynamicMeshBuilder::AddVertex(const FVector3f& InPosition, const FVector2f& InTextureCoordinate,
									 const FVector3f& InTangentX, const FVector3f&, const FVector3f& InTangentZ,
									 const FColor& InColor)
{
	return AddVertex(FDynamicMeshVertex(InPosition, InTangentX, InTangentZ, InTextureCoordinate, InColor));
}

void FDynamicMeshBuilder::AddVertices(const TArray<FDynamicMeshVertex>& InVertices)
{
	for (const FDynamicMeshVertex& Vertex : InVertices)
		AddVertex(Vertex);
}

void FDynamicMeshBuilder::AddTriangle(uint32 V0, uint32 V1, uint32 V2)
{
	Geometry->Indices.Add(V0);
	Geometry->Indices.Add(V1);
	Geometry->Indices.Add(V2);
}

void FDynamicMeshBuilder::AddTriangles(const TArray<uint32>& InIndices)
{
	// Indices that do not complete a triangle are ignored: seven indices add two triangles.
	for (int32 Index = 0; Index + 2 < InIndices.Num(); Index += 3)
		AddTriangle(InIndices[Index], InIndices[Index + 1], InIndices[Index + 2]);
}

int32 FDynamicMeshBuilder::GetNumVertices() const
{
	return Geometry ? Geometry->Positions.Num() : 0;
}

int32 FDynamicMeshBuilder::GetNumTriangles() const
{
	return Geometry ? Geometry->GetNumTriangles() : 0;
}

void FDynamicMeshBuilder::Draw(FPrimitiveDrawInterface* PDI, const FMatrix& LocalToWorld,
							   const FMaterialRenderProxy* MaterialRenderProxy, uint8 DepthPriorityGroup,
							   bool bDisableBackfaceCulling, bool, const FHitProxyId HitProxyId)
{
	// Leaving here keeps the collected geometry, so a later Draw can still submit it.
	if (!PDI || !MaterialRenderProxy || !Geometry || Geometry->GetNumTriangles() == 0)
		return;
	// Triangles that name a vertex that was never added are dropped, so the renderer only sees valid indices.
	const uint32 NumVertices = uint32(Geometry->Positions.Num());
	TArray<uint32>& Indices = Geometry->Indices;
	// Compacts in place; Kept never passes Index, so no unread index is overwritten. With 3
	// vertices and indices 0 1 9 0 1 2, the first triangle is dropped, the second moves to the
	// front and Kept ends at 3.
	int32 Kept = 0;
	for (int32 Index = 0; Index + 2 < Indices.Num(); Index += 3)
		if (Indices[Index] < NumVertices && Indices[Index + 1] < NumVertices && Indices[Index + 2] < NumVertices)
			for (int32 Corner = 0; Corner < 3; ++Corner)
				Indices[Kept++] = Indices[Index + Corner];
	Indices.SetNum(Kept);
	FMeshBatch Mesh;
	Mesh.Geometry = MoveTemp(Geometry);
	Mesh.LocalToWorld = LocalToWorld;
	Mesh.MaterialRenderProxy = MaterialRenderProxy;
	Mesh.DepthPriorityGroup = DepthPriorityGroup;
	Mesh.bDisableBackfaceCulling = bDisableBackfaceCulling;
	Mesh.BatchHitProxyId = HitProxyId;
	PDI->DrawMesh(Mesh);
	// The move left Geometry null, and the Add methods dereference it unchecked.
	Geometry = MakeShared<FMeshBatchGeometry>();
}
