/*
 * Builds a small four-face mesh and checks what comes out of it: render triangles, sections,
 * bounds, index width, UV precision and a save and load round trip. MakeMesh fills a description
 * through FillMesh, sets scale and materials, then commits and builds.
 * ExpectRenderMatchesDescription recomputes the expected triangles from the description, and it is
 * applied both to a fresh build and to a mesh loaded from disk. Two further tests check the index
 * buffer and the half-float conversion on their own.
 */
#include "Engine/StaticMesh.h"
#include "EngineTestTypes.h"
#include "Misc/PackageName.h"
#include "StaticMeshAttributes.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace
{
// A tetrahedron-like mesh with a hole in the triangle ids: three faces in slot "Wood", one in "Metal".
void FillMesh(FMeshDescription& Mesh)
{
	FStaticMeshAttributes Attributes(Mesh);
	// Registers the static mesh attributes before the code below writes positions, slot names and
	// UVs through them.
	Attributes.Register();
	const FVector3f Points[] = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {0, 0, 100}};
	TArray<FVertexID> Vertices;
	for (const FVector3f& Point : Points)
	{
		Vertices.Add(Mesh.CreateVertex());
		Attributes.GetVertexPositions()[Vertices.Last()] = Point;
	}
	const FPolygonGroupID Wood = Mesh.CreatePolygonGroup();
	const FPolygonGroupID Metal = Mesh.CreatePolygonGroup();
	Attributes.GetPolygonGroupMaterialSlotNames()[Wood] = FName("Wood");
	Attributes.GetPolygonGroupMaterialSlotNames()[Metal] = FName("Metal");
	// Corners are not shared between faces: each face creates three vertex instances, so face 0
	// owns instances 0 to 2 and the mesh has 12.
	const int32 Faces[][3] = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};
	for (int32 Face = 0; Face < 4; ++Face)
	{
		TArray<FVertexInstanceID> Corners;
		for (int32 Corner : Faces[Face])
		{
			Corners.Add(Mesh.CreateVertexInstance(Vertices[Corner]));
			const FVector3f& P = Points[Corner];
			// The divisors give UVs such as 100/300 and 100/700, which binary floats can't hold
			// exactly, so half and full precision give different results.
			Attributes.GetVertexInstanceUVs().Set(Corners.Last(), 0, FVector2f(P.X / 300.0f, P.Y / 300.0f + P.Z / 700.0f));
		}
		Mesh.CreateTriangle(Face == 2 ? Metal : Wood, Corners);
	}
	// Face 0 is removed and made again from its own three vertex instances, so the mesh still ends
	// with four faces.
	Mesh.DeleteTriangle(FTriangleID(0));
	Mesh.CreateTriangle(Wood, {FVertexInstanceID(0), FVertexInstanceID(1), FVertexInstanceID(2)});
}

UStaticMesh* MakeMesh(UObject* Outer, const TCHAR* Name)
{
	UStaticMesh* Mesh = NewObject<UStaticMesh>(Outer, Name, RF_Public | RF_Standalone | RF_Transactional);
	FillMesh(*Mesh->CreateMeshDescription(0));
	// A different factor on each axis exposes swapped axes: the mesh's maximum (100, 100, 100)
	// becomes (200, 100, 50).
	Mesh->GetSourceModel(0).BuildSettings.BuildScale3D = FVector(2, 1, 0.5);
	// The materials are in the opposite order to the polygon groups, and each group matches
	// through a different name: Wood by slot name at index 1, Metal by imported name at index 0.
	// Matching by position would therefore fail.
	Mesh->SetStaticMaterials(
		{FStaticMaterial(FName("MetalSlot"), FName("Metal")), FStaticMaterial(FName("Wood"), FName("WoodImported"))});
	Mesh->CommitMeshDescription(0);
	Mesh->Build();
	return Mesh;
}

// Every render triangle, as scaled corner positions in index order, must be the description's triangle.
void ExpectRenderMatchesDescription(const UStaticMesh& Mesh)
{
	// The mesh must already have a description and a built LOD 0; neither is checked here.
	const FMeshDescription& Description = *Mesh.GetMeshDescription(0);
	const FStaticMeshLODResources& LOD = Mesh.GetRenderData()->LODResources[0];
	const FVector3f Scale(Mesh.GetSourceModel(0).BuildSettings.BuildScale3D);
	const TVertexAttributesConstRef<FVector3f> Positions = static_cast<const FMeshDescription&>(Description)
															   .VertexAttributes()
															   .GetAttributesRef<FVector3f>(MeshAttribute::Vertex::Position);
	TArray<TArray<FVector3f>> Expected;
	// Walks group by group because the index buffer holds one section after another: Wood's three
	// triangles come first, then Metal's.
	for (const FPolygonGroupID Group : Description.PolygonGroups().GetElementIDs())
		for (const FTriangleID Triangle : Description.Triangles().GetElementIDs())
			if (Description.GetTrianglePolygonGroup(Triangle) == Group)
			{
				TArray<FVector3f> Corners;
				for (const FVertexID Vertex : Description.GetTriangleVertices(Triangle))
					Corners.Add(Positions[Vertex] * Scale);
				Expected.Add(Corners);
			}
	const FIndexArrayView Indices = LOD.IndexBuffer.GetArrayView();
	// Guards the indexing below. On failure it leaves only this helper, and the calling test goes
	// on.
	ASSERT_EQ(Indices.Num(), Expected.Num() * 3);
	for (int32 Triangle = 0; Triangle < Expected.Num(); ++Triangle)
		for (int32 Corner = 0; Corner < 3; ++Corner)
			EXPECT_EQ(LOD.VertexBuffers.PositionVertexBuffer.VertexPosition(Indices[Triangle * 3 + Corner]),
					  Expected[Triangle][Corner])
				<< Triangle << " " << Corner;
}
} // namespace

TEST(UStaticMesh, BuildWritesRenderTrianglesSectionsAndBoundsFromTheDescription)
{
	UStaticMesh* Mesh = MakeMesh(GetTransientPackage(), TEXT("Tetra"));
	int32 Changes = 0;
	// Added after MakeMesh has already built the mesh, so only the rebuild from PostEditChange is
	// counted.
	Mesh->OnMeshChanged.AddLambda([&](UStaticMesh* Changed) { Changes += Changed == Mesh ? 1 : 0; });
	ASSERT_NE(Mesh->GetRenderData(), nullptr);
	ASSERT_EQ(Mesh->GetNumLODs(), 1);
	ExpectRenderMatchesDescription(*Mesh);
	const FStaticMeshLODResources& LOD = Mesh->GetRenderData()->LODResources[0];
	EXPECT_FALSE(LOD.IndexBuffer.Is32Bit());
	EXPECT_EQ(LOD.IndexBuffer.GetNumIndices(), 12);
	// Four faces of three indices at two bytes each.
	EXPECT_EQ(LOD.IndexBuffer.GetIndexDataSize(), 24u);
	ASSERT_EQ(LOD.Sections.Num(), 2);
	EXPECT_EQ(LOD.Sections[0].MaterialIndex, 1) << "Wood matches the slot name";
	EXPECT_EQ(LOD.Sections[0].NumTriangles, 3u);
	EXPECT_EQ(LOD.Sections[1].MaterialIndex, 0) << "Metal matches the imported slot name";
	// Metal starts after Wood's three triangles, at index 3 * 3.
	EXPECT_EQ(LOD.Sections[1].FirstIndex, 9u);
	EXPECT_EQ(Mesh->GetBoundingBox().Max, FVector(200, 100, 50));

	// Half precision by default; full precision on request. Render vertex 2 is the corner at (100, 0, 0).
	const FStaticMeshVertexBuffer& Half = LOD.VertexBuffers.StaticMeshVertexBuffer;
	EXPECT_FALSE(Half.GetUseFullPrecisionUVs());
	EXPECT_EQ(Half.GetNumTexCoords(), 1u);
	// The nearest half float to 1/3 is about 0.33325, hence the tolerance; the full-precision
	// check below is exact.
	EXPECT_NEAR(Half.GetVertexUV(2, 0).X, 100.0f / 300.0f, 1e-3);
	Mesh->GetSourceModel(0).BuildSettings.bUseFullPrecisionUVs = true;
	Mesh->PostEditChange();
	// Fetched again from the mesh, because the rebuild may have replaced the data that LOD refers
	// to.
	const FStaticMeshVertexBuffer& Full = Mesh->GetRenderData()->LODResources[0].VertexBuffers.StaticMeshVertexBuffer;
	EXPECT_TRUE(Full.GetUseFullPrecisionUVs());
	EXPECT_EQ(Full.GetVertexUV(2, 0).X, 100.0f / 300.0f);
	EXPECT_EQ(Changes, 1);
}

TEST(FRawStaticIndexBuffer, ChoosesThirtyTwoBitsOnlyWhenAnIndexNeedsThem)
{
	FRawStaticIndexBuffer Buffer;
	// 65535 is the largest value that fits in 16 bits; 65536 is the first that needs 32, and three
	// such indices take 12 bytes.
	Buffer.SetIndices({0, 1, 65535}, EIndexBufferStride::AutoDetect);
	EXPECT_FALSE(Buffer.Is32Bit());
	EXPECT_EQ(Buffer.GetArrayView()[2], 65535u);
	Buffer.SetIndices({0, 1, 65536}, EIndexBufferStride::AutoDetect);
	EXPECT_TRUE(Buffer.Is32Bit());
	EXPECT_EQ(Buffer.GetArrayView()[2], 65536u);
	EXPECT_EQ(Buffer.GetIndexDataSize(), 12u);
	// Small indices would fit in 16 bits, so this shows that the forced stride overrides the
	// choice by value.
	Buffer.SetIndices({1, 2, 3}, EIndexBufferStride::Force32Bit);
	EXPECT_TRUE(Buffer.Is32Bit());
}

TEST(FStaticMeshVertexBuffer, HalfFloatsRoundTripExactlyRepresentableValues)
{
	// Includes the limits of the format: 65504 is the largest finite half, 2^-14 the smallest
	// normal one and 2^-24 the smallest subnormal one.
	for (const float Value : {0.0f, 1.0f, -2.5f, 0.333251953125f, 65504.0f, 6.103515625e-05f, 5.9604644775390625e-08f})
		EXPECT_EQ(FStaticMeshVertexBuffer::HalfToFloat(FStaticMeshVertexBuffer::FloatToHalf(Value)), Value) << Value;
	// A value beyond the half range must become infinity, not wrap to some finite number.
	EXPECT_TRUE(std::isinf(FStaticMeshVertexBuffer::HalfToFloat(FStaticMeshVertexBuffer::FloatToHalf(1e6f))));
}

TEST(UStaticMesh, SavesAndLoadsBackWithDescriptionBodySetupAndUserData)
{
	const std::filesystem::path Dir = std::filesystem::temp_directory_path() / ("TWEngine_Save_" + std::to_string(getpid()));
	std::filesystem::remove_all(Dir);
	FPackageName::RegisterMountPoint(TEXT("/Game/"), FString(Dir.string().c_str()) + TEXT("/Content/"));
	UPackage* Package = CreatePackage(TEXT("/Game/Meshes/Tetra"));
	UStaticMesh* Mesh = MakeMesh(Package, TEXT("Tetra"));
	Mesh->SetLODForCollision(0);
	Mesh->CreateBodySetup();
	ASSERT_NE(Mesh->GetBodySetup(), nullptr);
	// A reference into the body setup, so the shapes added below become part of the mesh that is
	// saved.
	FKAggregateGeom& Geom = Mesh->GetBodySetup()->AggGeom;
	// The fields get distinct values, so a field lost or swapped in saving shows up in the
	// comparison.
	FKBoxElem Box(10, 20, 30);
	Box.Center = FVector(1, 2, 3);
	Box.Rotation = FRotator(10, 20, 30);
	Box.SetName("UCX_Box");
	Box.SetCollisionEnabled(ECollisionEnabled::QueryOnly);
	Box.SetContributeToMass(false);
	Geom.BoxElems.Add(Box);
	Geom.SphylElems.Add(FKSphylElem(5, 12));
	FKConvexElem Convex;
	Convex.VertexData = {FVector(0, 0, 0), FVector(1, 0, 0), FVector(0, 1, 0), FVector(0, 0, 1)};
	Convex.IndexData = {0, 2, 1, 0, 1, 3, 1, 2, 3, 0, 3, 2};
	// Called after VertexData is filled, since the element's box is computed from those vertices.
	Convex.UpdateElemBox();
	Geom.ConvexElems.Add(Convex);
	Geom.TaperedCapsuleElems.AddDefaulted();
	Mesh->GetBodySetup()->CollisionTraceFlag = CTF_UseSimpleAsComplex;
	// The mesh is the outer, which puts the user data in the package being saved.
	UEngineTestUserData* UserData = NewObject<UEngineTestUserData>(Mesh);
	UserData->Value = 42;
	Mesh->AddAssetUserData(UserData);

	// Copies taken before the save, so the comparison does not depend on what happens to the
	// original mesh afterwards.
	const FMeshDescription ExpectedDescription = *Mesh->GetMeshDescription(0);
	const FKAggregateGeom ExpectedGeom = Geom;
	const FString Filename = FPackageName::LongPackageNameToFilename(TEXT("/Game/Meshes/Tetra"));
	ASSERT_TRUE(UPackage::SavePackage(Package, Mesh, *Filename, FSavePackageArgs()));
	ASSERT_NE(Mesh->GetMeshDescription(0), nullptr) << "saving keeps the description in memory";
	// Both the mesh and its package give up their names; otherwise the load could return the
	// object in memory without reading the file.
	Mesh->Rename(TEXT("OldTetra"), GetTransientPackage());
	Package->Rename(TEXT("/Game/Meshes/OldTetraPackage"));

	UStaticMesh* Loaded = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Meshes/Tetra.Tetra"));
	ASSERT_NE(Loaded, nullptr);
	ASSERT_NE(Loaded, Mesh);
	ASSERT_EQ(Loaded->GetNumSourceModels(), 1);
	ASSERT_NE(Loaded->GetMeshDescription(0), nullptr);
	EXPECT_TRUE(*Loaded->GetMeshDescription(0) == ExpectedDescription);
	EXPECT_EQ(Loaded->GetSourceModel(0).BuildSettings.BuildScale3D, FVector(2, 1, 0.5));
	EXPECT_EQ(Loaded->GetStaticMaterials(), Mesh->GetStaticMaterials());
	ASSERT_NE(Loaded->GetBodySetup(), nullptr);
	EXPECT_NE(Loaded->GetBodySetup(), Mesh->GetBodySetup());
	EXPECT_TRUE(Loaded->GetBodySetup()->AggGeom == ExpectedGeom);
	EXPECT_EQ(Loaded->GetBodySetup()->AggGeom.BoxElems[0].GetName(), FName("UCX_Box"));
	EXPECT_EQ(Loaded->GetBodySetup()->GetCollisionTraceFlag(), CTF_UseSimpleAsComplex);
	// One box, one sphyl, one convex and one tapered capsule.
	EXPECT_EQ(Loaded->GetBodySetup()->AggGeom.GetElementCount(), 4);
	UEngineTestUserData* LoadedData = Loaded->GetAssetUserData<UEngineTestUserData>();
	ASSERT_NE(LoadedData, nullptr);
	EXPECT_EQ(LoadedData->Value, 42);
	ASSERT_NE(Loaded->GetRenderData(), nullptr) << "loading rebuilds render data";
	// The render data of the loaded mesh must agree with the description that was loaded with it.
	ExpectRenderMatchesDescription(*Loaded);
	std::filesystem::remove_all(Dir);
}
