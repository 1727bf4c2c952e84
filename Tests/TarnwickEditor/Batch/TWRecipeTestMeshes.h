// Static Meshes built in code for the recipe tests: closed boxes from mesh descriptions, in the transient package or
// in a package of their own.
#pragma once

#include "Engine/StaticMesh.h"
#include "StaticMeshAttributes.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

namespace TWRecipeTestMeshes
{
// The closed box [Min, Max], outward winding, twelve triangles on eight shared vertices.
inline void FillBox(FMeshDescription& Mesh, const FVector3f& Min, const FVector3f& Max)
{
	FStaticMeshAttributes Attributes(Mesh);
	Attributes.Register();
	TArray<FVertexID> Vertices;
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		Vertices.Add(Mesh.CreateVertex());
		Attributes.GetVertexPositions()[Vertices.Last()] =
			FVector3f(Corner & 1 ? Max.X : Min.X, Corner & 2 ? Max.Y : Min.Y, Corner & 4 ? Max.Z : Min.Z);
	}
	const FPolygonGroupID Group = Mesh.CreatePolygonGroup();
	Attributes.GetPolygonGroupMaterialSlotNames()[Group] = FName("Box");
	auto Quad = [&](int32 A, int32 B, int32 C, int32 D)
	{
		auto Instance = [&](int32 V) { return Mesh.CreateVertexInstance(Vertices[V]); };
		Mesh.CreateTriangle(Group, {Instance(A), Instance(B), Instance(C)});
		Mesh.CreateTriangle(Group, {Instance(A), Instance(C), Instance(D)});
	};
	Quad(0, 2, 3, 1); // -Z
	Quad(4, 5, 7, 6); // +Z
	Quad(0, 1, 5, 4); // -Y
	Quad(2, 6, 7, 3); // +Y
	Quad(0, 4, 6, 2); // -X
	Quad(1, 3, 7, 5); // +X
}

// Replaces the mesh's source with the box [Min, Max] and rebuilds it, as a reimport would.
inline void SetBox(UStaticMesh* Mesh, const FVector3f& Min, const FVector3f& Max)
{
	FillBox(*Mesh->CreateMeshDescription(0), Min, Max);
	Mesh->CommitMeshDescription(0);
	Mesh->Build();
}

// A built box mesh in Outer (the transient package when null), named after Name (made unique).
inline UStaticMesh* MakeBoxMesh(const TCHAR* Name, const FVector3f& Max, UObject* Outer = nullptr,
								EObjectFlags Flags = RF_Transactional)
{
	UObject* Parent = Outer ? Outer : GetTransientPackage();
	UStaticMesh* Mesh =
		NewObject<UStaticMesh>(Parent, MakeUniqueObjectName(Parent, UStaticMesh::StaticClass(), FName(Name)), Flags);
	Mesh->SetStaticMaterials({FStaticMaterial(FName("Box"), FName("Box"))});
	SetBox(Mesh, FVector3f(0.0f), Max);
	return Mesh;
}
} // namespace TWRecipeTestMeshes
