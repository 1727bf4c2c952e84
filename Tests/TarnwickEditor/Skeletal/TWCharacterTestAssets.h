// Characters and walls built in code for the skeletal and collection generation tests, in the transient package.
#pragma once

#include "Batch/TWTestFixtures.h"
#include "Skeletal/TWCharacterRegion.h"
#include "Engine/SkeletalMesh.h"
#include "GeometryCollection/GeometryCollectionObject.h"
#include "Import/SkeletalMeshImportBuilder.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "Rendering/SkeletalMeshLODImporterData.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace TWCharacterTestAssets
{
inline USkeletalMesh* MakeMesh(const FSkeletalMeshImportData& Data, const TCHAR* Name = TEXT("Character"))
{
	UObject* Outer = GetTransientPackage();
	USkeletalMesh* Mesh = NewObject<USkeletalMesh>(Outer, MakeUniqueObjectName(Outer, USkeletalMesh::StaticClass(), FName(Name)));
	FString Error;
	EXPECT_TRUE(FSkeletalMeshImportBuilder::Build(Mesh, Data, Error)) << *Error;
	return Mesh;
}

// The 12-bone articulated fixture character.
inline USkeletalMesh* MakeArticulatedMesh()
{
	return MakeMesh(TW::TestFixtures::MakeArticulatedImportData(), TEXT("Articulated"));
}

inline UPhysicsAsset* MakePhysicsAsset()
{
	UObject* Outer = GetTransientPackage();
	return NewObject<UPhysicsAsset>(Outer, MakeUniqueObjectName(Outer, UPhysicsAsset::StaticClass(), FName(TEXT("Physics"))));
}

// A closed 10 x 10 x Height cm box region of bone Bone (Height 0: flat), in its bone's frame at Offset; its source
// triangle ids are Bone * 100 + 0..11.
inline FTWCharacterRegion MakeBoxRegion(const TCHAR* Name, int32 Bone, const FVector& Offset, double Height = 10.0)
{
	FTWCharacterRegion Region;
	Region.BoneName = Name;
	Region.BoneIndex = Bone;
	Region.Transform = FTransform(Offset);
	for (int32 Corner = 0; Corner < 8; ++Corner)
		Region.Mesh.Vertices.Add(FVector3d((Corner & 1) ? 5 : -5, (Corner & 2) ? 5 : -5, (Corner & 4) ? Height : 0.0));
	const int32 Faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
	for (const auto& F : Faces)
	{
		Region.Mesh.Triangles.Add(FIntVector3(F[0], F[1], F[2]));
		Region.Mesh.Triangles.Add(FIntVector3(F[0], F[2], F[3]));
	}
	for (int32 T = 0; T < 12; ++T)
		Region.Mesh.SourceTriangleIds.Add(Bone * 100 + T);
	return Region;
}

// The fixture wall without collision.
inline UGeometryCollection* MakeWall()
{
	UObject* Outer = GetTransientPackage();
	UGeometryCollection* Wall = NewObject<UGeometryCollection>(
		Outer, MakeUniqueObjectName(Outer, UGeometryCollection::StaticClass(), FName(TEXT("Wall"))));
	Wall->SetGeometryCollection(TW::TestFixtures::MakeFractureWallCollection());
	return Wall;
}
} // namespace TWCharacterTestAssets
