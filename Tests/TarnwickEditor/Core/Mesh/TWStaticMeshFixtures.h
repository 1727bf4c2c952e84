// Static Meshes built in code for the extraction tests: source models from mesh descriptions, and render data
// written directly so that index widths, UV precision and sections can be chosen.
#pragma once

#include "Engine/StaticMesh.h"
#include "StaticMeshAttributes.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

namespace TWStaticMeshFixtures
{
// A flat grid of Cells x Cells quads (2 * Cells^2 triangles) in one polygon group "Grid", with UVs from positions.
inline void FillGrid(FMeshDescription& Mesh, int32 Cells)
{
	FStaticMeshAttributes Attributes(Mesh);
	Attributes.Register();
	TArray<FVertexID> Vertices;
	for (int32 Y = 0; Y <= Cells; ++Y)
	{
		for (int32 X = 0; X <= Cells; ++X)
		{
			Vertices.Add(Mesh.CreateVertex());
			Attributes.GetVertexPositions()[Vertices.Last()] = FVector3f(10.0f * X, 10.0f * Y, 0.0f);
		}
	}
	const FPolygonGroupID Group = Mesh.CreatePolygonGroup();
	Attributes.GetPolygonGroupMaterialSlotNames()[Group] = FName("Grid");
	auto Corner = [&](int32 X, int32 Y)
	{
		const FVertexInstanceID Instance = Mesh.CreateVertexInstance(Vertices[Y * (Cells + 1) + X]);
		Attributes.GetVertexInstanceUVs().Set(Instance, 0, FVector2f(float(X) / Cells, float(Y) / Cells));
		return Instance;
	};
	for (int32 Y = 0; Y < Cells; ++Y)
	{
		for (int32 X = 0; X < Cells; ++X)
		{
			Mesh.CreateTriangle(Group, {Corner(X, Y), Corner(X + 1, Y), Corner(X + 1, Y + 1)});
			Mesh.CreateTriangle(Group, {Corner(X, Y), Corner(X + 1, Y + 1), Corner(X, Y + 1)});
		}
	}
}

// A new mesh in the transient package, named after Name (made unique, so tests may repeat names).
inline UStaticMesh* NewMesh(const TCHAR* Name)
{
	UPackage* Package = GetTransientPackage();
	return NewObject<UStaticMesh>(Package, MakeUniqueObjectName(Package, UStaticMesh::StaticClass(), FName(Name)));
}

// A built mesh with one source model per entry of LODCells, each a grid of that many cells.
inline UStaticMesh* MakeGridMesh(const TCHAR* Name, TArray<int32> LODCells, bool bNanite = false)
{
	UStaticMesh* Mesh = NewMesh(Name);
	for (int32 LOD = 0; LOD < LODCells.Num(); ++LOD)
	{
		FillGrid(*Mesh->CreateMeshDescription(LOD), LODCells[LOD]);
		Mesh->CommitMeshDescription(LOD);
	}
	Mesh->SetStaticMaterials({FStaticMaterial(FName("Grid"), FName("Grid"))});
	Mesh->NaniteSettings.bEnabled = bNanite;
	Mesh->Build();
	return Mesh;
}

struct FRenderLODBuffers
{
	TArray<FVector3f> Positions;
	TArray<uint32> Indices;
	EIndexBufferStride::Type Stride = EIndexBufferStride::Force32Bit;
	TArray<FVector2f> UVs; // one per position, or empty
	bool bFullPrecisionUVs = true;
	TArray<FStaticMeshSection> Sections;
};

inline void AddRenderLOD(FStaticMeshRenderData& RenderData, const FRenderLODBuffers& Buffers)
{
	FStaticMeshLODResources& LOD = RenderData.LODResources.AddDefaulted_GetRef();
	LOD.VertexBuffers.PositionVertexBuffer.Init(Buffers.Positions);
	TArray<FVector3f> Normals;
	Normals.Init(FVector3f(0, 0, 1), Buffers.Positions.Num());
	LOD.VertexBuffers.StaticMeshVertexBuffer.Init(Buffers.Positions.Num(), Buffers.UVs.IsEmpty() ? 0 : 1,
												  Buffers.bFullPrecisionUVs, Normals, Buffers.UVs);
	LOD.IndexBuffer.SetIndices(Buffers.Indices, Buffers.Stride);
	LOD.Sections = Buffers.Sections;
}

// A mesh without source models whose render data holds the given LODs.
inline UStaticMesh* MakeRenderOnlyMesh(const TCHAR* Name, const TArray<FRenderLODBuffers>& LODs)
{
	UStaticMesh* Mesh = NewMesh(Name);
	TUniquePtr<FStaticMeshRenderData> RenderData = MakeUnique<FStaticMeshRenderData>();
	for (const FRenderLODBuffers& Buffers : LODs)
	{
		AddRenderLOD(*RenderData, Buffers);
	}
	Mesh->SetRenderData(MoveTemp(RenderData));
	return Mesh;
}
} // namespace TWStaticMeshFixtures
