// Small meshes for the Static Mesh editor's hull-edit tests: a flat strip symmetric about x = 0 (optionally with one
// extra triangle on the left, or with its right half moved off the mirror image), two islands that touch at one
// vertex, and the Static Mesh made from such a mesh (one source triangle per triangle, in order).
#pragma once

#include "Core/Geometry/TWMesh.h"
#include "Core/Mesh/TWStaticMeshFixtures.h"
#include "Engine/StaticMesh.h"
#include "StaticMeshAttributes.h"

namespace TWStaticMeshEditorTestMeshes
{
enum class EStripShape : uint8
{
	Symmetric,
	ExtraLeftTriangle,
	Asymmetric,
};

// Cells x 1 quads of 10 cm on each side of x = 0 (two triangles per quad), the left half first (triangles 0 ..
// 4 * Cells / 2 - 1), the right half its mirror image with reversed winding. The extra triangle is the last one.
inline FTWMesh MakeStripMesh(EStripShape Shape, int32 CellsPerSide = 3)
{
	FTWMesh Mesh;
	auto AddVertex = [&Mesh](double X, double Y, double Z)
	{
		Mesh.Vertices.Add(FVector3d(X, Y, Z));
		return Mesh.Vertices.Num() - 1;
	};
	// Vertex (i, j) for i = -Cells..Cells, j = 0..1.
	TArray<int32> Left, Right;
	TMap<int32, int32> Column0, Column1;
	for (int32 I = -CellsPerSide; I <= CellsPerSide; ++I)
	{
		const double ZOffset = Shape == EStripShape::Asymmetric && I > 0 ? 40.0 : 0.0;
		Column0.Add(I, AddVertex(10.0 * I, 0.0, ZOffset));
		Column1.Add(I, AddVertex(10.0 * I, 10.0, ZOffset));
	}
	for (int32 I = -CellsPerSide; I < 0; ++I)
	{
		Mesh.Triangles.Add(FIntVector3(Column0[I], Column0[I + 1], Column1[I + 1]));
		Mesh.Triangles.Add(FIntVector3(Column0[I], Column1[I + 1], Column1[I]));
	}
	for (int32 I = -CellsPerSide; I < 0; ++I)
	{
		// The mirror of the left cell at I, with its winding reversed so the normal keeps facing +Z.
		Mesh.Triangles.Add(FIntVector3(Column0[-I], Column1[-I - 1], Column0[-I - 1]));
		Mesh.Triangles.Add(FIntVector3(Column0[-I], Column1[-I], Column1[-I - 1]));
	}
	if (Shape == EStripShape::ExtraLeftTriangle)
	{
		const int32 Tip = AddVertex(-10.0 * CellsPerSide - 10.0, 0.0, 0.0);
		Mesh.Triangles.Add(FIntVector3(Tip, Column0[-CellsPerSide], Column1[-CellsPerSide]));
	}
	return Mesh;
}

// Two quads (triangles 0-1 and 2-3) that share only the vertex at the origin.
inline FTWMesh MakeTwoIslandMesh()
{
	FTWMesh Mesh;
	Mesh.Vertices = {FVector3d(-10, -10, 0), FVector3d(0, -10, 0), FVector3d(0, 0, 0), FVector3d(-10, 0, 0),
					 FVector3d(10, 0, 0),	 FVector3d(10, 10, 0), FVector3d(0, 10, 0)};
	Mesh.Triangles = {FIntVector3(0, 1, 2), FIntVector3(0, 2, 3), FIntVector3(2, 4, 5), FIntVector3(2, 5, 6)};
	return Mesh;
}

// A built Static Mesh with Source as its only source model, one polygon group.
inline UStaticMesh* MakeStaticMesh(const TCHAR* Name, const FTWMesh& Source)
{
	UStaticMesh* Mesh = TWStaticMeshFixtures::NewMesh(Name);
	FMeshDescription& Description = *Mesh->CreateMeshDescription(0);
	FStaticMeshAttributes Attributes(Description);
	Attributes.Register();
	TArray<FVertexID> Vertices;
	for (const FVector3d& Position : Source.Vertices)
	{
		Vertices.Add(Description.CreateVertex());
		Attributes.GetVertexPositions()[Vertices.Last()] = FVector3f(Position);
	}
	const FPolygonGroupID Group = Description.CreatePolygonGroup();
	Attributes.GetPolygonGroupMaterialSlotNames()[Group] = FName("Strip");
	for (const FIntVector3& Triangle : Source.Triangles)
	{
		Description.CreateTriangle(Group, {Description.CreateVertexInstance(Vertices[Triangle.X]),
										   Description.CreateVertexInstance(Vertices[Triangle.Y]),
										   Description.CreateVertexInstance(Vertices[Triangle.Z])});
	}
	Mesh->CommitMeshDescription(0);
	Mesh->SetStaticMaterials({FStaticMaterial(FName("Strip"), FName("Strip"))});
	Mesh->Build();
	return Mesh;
}
} // namespace TWStaticMeshEditorTestMeshes
