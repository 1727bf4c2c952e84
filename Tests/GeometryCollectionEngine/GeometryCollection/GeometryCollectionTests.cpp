/*
 * Builds a small four-transform collection and checks how its groups and attributes behave in
 * memory and across a save. Both tests start from FillHierarchy, which derives most values from
 * element indices, so an expected value can be worked out from the index it is read at. The first
 * test grows and shrinks a group and follows what stays attached to which element. The second
 * saves to a temporary package, moves the original aside and loads the file, keeping the original
 * as the reference for the copy.
 */
#include "GeometryCollection/GeometryCollectionObject.h"
#include "GeometryCollectionTestTypes.h"
#include "Misc/PackageName.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace
{
// A cluster root (transform 0) with two rigid cubes-as-tetrahedra (1 and 2), and a rigid grandchild (3) of piece 2.
void FillHierarchy(FGeometryCollection& Collection)
{
	const int32 First = Collection.AddElements(4, FGeometryCollection::TransformGroup);
	EXPECT_EQ(First, 0);
	// The position in both arrays is the transform index: 1 and 2 hang from 0, and 3 hangs from 2.
	const int32 Parents[] = {-1, 0, 0, 2};
	const int32 Types[] = {FST_Clustered, FST_Rigid, FST_Rigid, FST_Rigid};
	for (int32 Index = 0; Index < 4; ++Index)
	{
		Collection.Parent[Index] = Parents[Index];
		Collection.SimulationType[Index] = Types[Index];
		Collection.BoneName[Index] = FString::Printf(TEXT("Bone_%d"), Index);
		Collection.Transform[Index] = FTransform3f(FQuat4f::Identity, FVector3f(10.0f * Index, 0, 0), FVector3f(1, 1, 2));
	}
	const TArray<FVector3f> Points = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}};
	const TArray<FIntVector> Faces = {FIntVector(0, 2, 1), FIntVector(0, 1, 3), FIntVector(1, 2, 3), FIntVector(0, 3, 2)};
	// Transform 0 gets no geometry, so piece 1 owns geometry 0 and piece 3 owns geometry 2. Each
	// call adds four vertices and four faces, which puts piece 3 at vertices and faces 8 to 11.
	for (int32 Piece : {1, 2, 3})
		Collection.AppendGeometry(Piece, Points, Faces, {Piece, 0, 0, Piece});
	TManagedArray<FVector2f>& UVs = *Collection.FindUVLayer(0);
	for (int32 Index = 0; Index < UVs.Num(); ++Index)
		UVs[Index] = FVector2f(Index * 0.125f, 1.0f - Index * 0.0625f);
	// Two faces share each value: faces 4 and 5 both get 2.
	TManagedArray<int32>& PolyGroups = Collection.AddAttribute<int32>("PolyGroup", FGeometryCollection::FacesGroup);
	for (int32 Index = 0; Index < PolyGroups.Num(); ++Index)
		PolyGroups[Index] = Index / 2;
	// The last component is the transform index, so a value still tells which element it came from
	// after others are removed.
	TManagedArray<FGuid>& Guids = Collection.AddAttribute<FGuid>("PieceGuid", FGeometryCollection::TransformGroup);
	for (int32 Index = 0; Index < Guids.Num(); ++Index)
		Guids[Index] = FGuid(1, 2, 3, static_cast<uint32>(Index));
}
} // namespace

TEST(FGeometryCollection, GroupsAndAttributesAreFoundByNameAndGroup)
{
	FGeometryCollection Collection;
	FillHierarchy(Collection);
	EXPECT_EQ(Collection.NumElements(FGeometryCollection::TransformGroup), 4);
	EXPECT_EQ(Collection.NumElements(FGeometryCollection::GeometryGroup), 3);
	EXPECT_EQ(Collection.NumElements(FGeometryCollection::FacesGroup), 12);
	EXPECT_EQ(Collection.NumElements(FGeometryCollection::VerticesGroup), 12);
	EXPECT_EQ(Collection.TransformToGeometryIndex[0], INDEX_NONE) << "new transforms have no geometry";
	EXPECT_EQ(Collection.TransformToGeometryIndex[3], 2);
	EXPECT_EQ(Collection.FaceStart[2], 8);
	// Face 9 is the second face of piece 3: (0, 1, 3) shifted by its first vertex, 8.
	EXPECT_EQ(Collection.Indices[9], FIntVector(8, 9, 11));
	EXPECT_EQ(Collection.BoneMap[11], 3);

	EXPECT_NE(Collection.FindAttribute<int32>("PolyGroup", FGeometryCollection::FacesGroup), nullptr);
	// A lookup has to match the group and the element type as well as the name, and gives null
	// otherwise.
	EXPECT_EQ(Collection.FindAttribute<int32>("PolyGroup", FGeometryCollection::VerticesGroup), nullptr);
	EXPECT_EQ(Collection.FindAttribute<float>("PolyGroup", FGeometryCollection::FacesGroup), nullptr);
	EXPECT_NE(
		Collection.FindAttribute<FVector2f>(GeometryCollection::UV::UVLayerNames[0], GeometryCollection::UV::VerticesGroupName),
		nullptr);
	EXPECT_EQ(Collection.NumUVLayers(), 1);

	// New elements grow every attribute of the group; removing elements shrinks them all.
	const int32 Added = Collection.AddElements(2, FGeometryCollection::TransformGroup);
	EXPECT_EQ(Collection.FindAttribute<FGuid>("PieceGuid", FGeometryCollection::TransformGroup)->Num(), 6);
	EXPECT_EQ(Collection.Parent[Added], INDEX_NONE);
	// Added is 4, so elements 1 and 4 go while 0, 2, 3 and 5 close up in order; the former element
	// 2 lands at index 1.
	Collection.RemoveElements(FGeometryCollection::TransformGroup, {1, Added});
	EXPECT_EQ(Collection.NumElements(FGeometryCollection::TransformGroup), 4);
	EXPECT_EQ(Collection.BoneName[1], TEXT("Bone_2"));
	EXPECT_EQ((*Collection.FindAttribute<FGuid>("PieceGuid", FGeometryCollection::TransformGroup))[1], FGuid(1, 2, 3, 2));
	Collection.RemoveAttribute("PieceGuid", FGeometryCollection::TransformGroup);
	EXPECT_FALSE(Collection.HasAttribute("PieceGuid", FGeometryCollection::TransformGroup));
}

TEST(UGeometryCollection, HierarchySavesAndLoadsBackEqualWithUserData)
{
	// The process id keeps test runs that overlap in time out of each other's directory.
	const std::filesystem::path Dir = std::filesystem::temp_directory_path() / ("TWCollection_" + std::to_string(getpid()));
	std::filesystem::remove_all(Dir);
	FPackageName::RegisterMountPoint(TEXT("/Game/"), FString(Dir.string().c_str()) + TEXT("/Content/"));
	UPackage* Package = CreatePackage(TEXT("/Game/Fracture/Wall"));
	UGeometryCollection* Asset = NewObject<UGeometryCollection>(Package, TEXT("Wall"), RF_Public | RF_Standalone);
	FillHierarchy(*Asset->GetGeometryCollection());
	UCollectionTestUserData* UserData = NewObject<UCollectionTestUserData>(Asset);
	UserData->Note = TEXT("painted");
	Asset->AddAssetUserData(UserData);
	ASSERT_TRUE(UPackage::SavePackage(Package, Asset, *FPackageName::LongPackageNameToFilename(TEXT("/Game/Fracture/Wall")),
									  FSavePackageArgs()));
	// Both the asset and its package give up their names; otherwise the load below could find the
	// object in memory and never read the file.
	Asset->Rename(TEXT("OldWall"), GetTransientPackage());
	Package->Rename(TEXT("/Game/Fracture/OldWallPackage"));

	UGeometryCollection* Loaded = LoadObject<UGeometryCollection>(nullptr, TEXT("/Game/Fracture/Wall.Wall"));
	ASSERT_NE(Loaded, nullptr);
	ASSERT_NE(Loaded, Asset);
	const FGeometryCollection& Collection = *Loaded->GetGeometryCollection();
	EXPECT_TRUE(Collection == *Asset->GetGeometryCollection());
	EXPECT_EQ(Collection.Parent[3], 2);
	EXPECT_EQ(Collection.SimulationType[0], FST_Clustered);
	EXPECT_EQ(Collection.Transform[2].GetTranslation(), FVector3f(20, 0, 0));
	EXPECT_EQ(Collection.GetAttribute<int32>("PolyGroup", FGeometryCollection::FacesGroup)[5], 2);
	UCollectionTestUserData* LoadedData = Loaded->GetAssetUserData<UCollectionTestUserData>();
	ASSERT_NE(LoadedData, nullptr);
	EXPECT_EQ(LoadedData->Note, TEXT("painted"));
	std::filesystem::remove_all(Dir);
}
