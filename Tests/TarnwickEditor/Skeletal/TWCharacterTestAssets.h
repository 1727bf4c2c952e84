// Characters and walls built in code for the skeletal and collection generation tests, in the transient package.
#pragma once

#include "Batch/TWTestFixtures.h"
#include "Engine/SkeletalMesh.h"
#include "GeometryCollection/GeometryCollectionObject.h"
#include "Import/SkeletalMeshBuilder.h"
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
	EXPECT_TRUE(FSkeletalMeshBuilder::Build(Mesh, Data, Error)) << *Error;
	return Mesh;
}

// The 12-bone articulated fixture character.
inline USkeletalMesh* MakeArticulatedMesh()
{
	return MakeMesh(TWTestFixtures::MakeArticulatedImportData(), TEXT("Articulated"));
}

inline UPhysicsAsset* MakePhysicsAsset()
{
	UObject* Outer = GetTransientPackage();
	return NewObject<UPhysicsAsset>(Outer, MakeUniqueObjectName(Outer, UPhysicsAsset::StaticClass(), FName(TEXT("Physics"))));
}

// The fixture wall without collision.
inline UGeometryCollection* MakeWall()
{
	UObject* Outer = GetTransientPackage();
	UGeometryCollection* Wall = NewObject<UGeometryCollection>(
		Outer, MakeUniqueObjectName(Outer, UGeometryCollection::StaticClass(), FName(TEXT("Wall"))));
	Wall->SetGeometryCollection(TWTestFixtures::MakeFractureWallCollection());
	return Wall;
}
} // namespace TWCharacterTestAssets
