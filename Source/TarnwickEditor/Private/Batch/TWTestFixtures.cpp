/*
 * Builds the assets that tests run on: a static cube, a jointed figure made of boxes with its
 * skeleton and physics asset, and a brick wall as a geometry collection. The shapes come from one
 * corner numbering and one face table, which the static, skinned and fractured paths share. Each
 * Create function claims a fresh package, fills the asset, adds collision and saves at the end, so
 * a failure before the save writes nothing to disk. Failures come back as null with the reason in
 * OutError. The figure's geometry is also offered without an asset, as import data or as a mesh
 * description.
 */
#include "Batch/TWTestFixtures.h"

#include "Animation/Skeleton.h"
#include "Authoring/TWCollectionCollisionSettings.h"
#include "BoneWeights.h"
#include "CoreGlobals.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/StaticMesh.h"
#include "GeometryCollection/GeometryCollection.h"
#include "GeometryCollection/GeometryCollectionObject.h"
#include "Jobs/TWCollectionCollision.h"
#include "HAL/FileManager.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "ReferenceSkeleton.h"
#include "Rendering/SkeletalMeshLODImporterData.h"
#include "Jobs/TWSkeletalCollisionLibrary.h"
#include "SkeletalMeshAttributes.h"
#include "StaticMeshAttributes.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "UObject/UObjectGlobals.h"

namespace
{
// A row's position is its bone index, so parents must stand before their children and a new row in
// the middle shifts the parent indices after it. Joints and box centres are in the figure's own
// space, not relative to the parent; the left side is at negative Y. The root has a box of size
// zero, and the loops that add boxes start after it.
const FTWFixtureBone ArticulatedBones[] = {
	{TEXT("root"), -1, {0, 0, 90}, {0, 0, 90}, {0, 0, 0}},
	{TEXT("pelvis"), 0, {0, 0, 90}, {0, 0, 90}, {26, 32, 24}},
	{TEXT("spine"), 1, {0, 0, 104}, {0, 0, 117}, {24, 34, 24}},
	{TEXT("head"), 2, {0, 0, 132}, {0, 0, 146}, {20, 20, 24}},
	{TEXT("upperarm_l"), 2, {0, -23, 125}, {0, -38, 125}, {12, 28, 12}},
	{TEXT("lowerarm_l"), 4, {0, -53, 125}, {0, -68, 125}, {10, 28, 10}},
	{TEXT("upperarm_r"), 2, {0, 23, 125}, {0, 38, 125}, {12, 28, 12}},
	{TEXT("lowerarm_r"), 6, {0, 53, 125}, {0, 68, 125}, {10, 28, 10}},
	{TEXT("thigh_l"), 1, {0, -10, 77}, {0, -10, 59}, {14, 14, 32}},
	{TEXT("calf_l"), 8, {0, -10, 41}, {0, -10, 23}, {12, 12, 32}},
	{TEXT("thigh_r"), 1, {0, 10, 77}, {0, 10, 59}, {14, 14, 32}},
	{TEXT("calf_r"), 10, {0, 10, 41}, {0, 10, 23}, {12, 12, 32}},
};

// Corner c of a box: bit 0 picks +X, bit 1 +Y, bit 2 +Z. Faces as corner lists in the engine's winding: seen from
// outside they run clockwise, so (V2 - V0) x (V1 - V0) points out of the box.
const int32 BoxFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};

// Size holds full edge lengths, hence the halves. Corner 5 has bits 0 and 2 set, so for a cube of
// 100 about the origin it is (50, -50, 50).
FVector GetCorner(const FVector& Center, const FVector& Size, int32 Corner)
{
	return Center + FVector((Corner & 1) ? 0.5 : -0.5, (Corner & 2) ? 0.5 : -0.5, (Corner & 4) ? 0.5 : -0.5) * Size;
}

// Uses the first three corners of the face, in the winding that BoxFaces keeps. For the top face
// of a cube of 100 the product is (100, 100, 0) x (0, 100, 0) = (0, 0, 10000), which normalizes to
// +Z. A face without area gives the zero vector.
FVector GetFaceNormal(const FVector& Center, const FVector& Size, const int32 (&Face)[4])
{
	const FVector P0 = GetCorner(Center, Size, Face[0]);
	const FVector Cross = FVector::CrossProduct(GetCorner(Center, Size, Face[2]) - P0, GetCorner(Center, Size, Face[1]) - P0);
	return Cross.SizeSquared() < 1e-8 ? FVector::ZeroVector : Cross.GetSafeNormal();
}

// Projects the corner along the axis of the normal: Z faces use X and Y, X faces Y and Z, and Y
// faces, like a zero normal, X and Z. Each face thus fills the unit square; corner 5 on the +X
// face gets (0, 1).
FVector2f GetCornerUV(const FVector& Center, const FVector& Size, int32 Corner, const FVector& Normal)
{
	const FVector P = GetCorner(Center, Size, Corner);
	// A corner lies half an extent from the middle, so the result is 0 or 1. A flat axis gives 0.5
	// instead of a division by zero.
	const auto Unit = [](double Value, double Middle, double Extent)
	{ return Extent != 0.0 ? (Value - Middle) / Extent + 0.5 : 0.5; };
	const float U = float(Unit(P.X, Center.X, Size.X)), V = float(Unit(P.Y, Center.Y, Size.Y)),
				W = float(Unit(P.Z, Center.Z, Size.Z));
	if (FMath::Abs(Normal.Z) > 0.5)
	{
		return FVector2f(U, V);
	}
	if (FMath::Abs(Normal.X) > 0.5)
	{
		return FVector2f(V, W);
	}
	return FVector2f(U, W);
}

// The import data, the mesh's material and the description's polygon group all take this name;
// polygons find their material by it.
const TCHAR* const ArticulatedSkinSlot = TEXT("Skin");

// Bone Index's reference pose, relative to its parent.
FTransform GetArticulatedLocalPose(int32 Index)
{
	const FTWFixtureBone& Row = ArticulatedBones[Index];
	// No bone is rotated, so a plain difference is the local offset: lowerarm_l is (0, -53, 125) -
	// (0, -23, 125) = (0, -30, 0).
	return FTransform(Row.ParentIndex < 0 ? Row.JointLocation
										  : Row.JointLocation - ArticulatedBones[Row.ParentIndex].JointLocation);
}

// The character's reference skeleton, skin slot and mesh description, committed as LOD 0 and built; false (the
// reason logged) when the commit refuses the description.
bool BuildArticulatedMesh(USkeletalMesh& Mesh)
{
	{
		// The block ends the modifier's life before the mesh is built: its destructor rebuilds the
		// reference skeleton from the bones added here. The caller must have set the mesh's
		// skeleton already.
		FReferenceSkeletonModifier Modifier(Mesh.GetRefSkeleton(), Mesh.GetSkeleton());
		for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(ArticulatedBones)); ++Index)
		{
			const FTWFixtureBone& Row = ArticulatedBones[Index];
			Modifier.Add(FMeshBoneInfo(Row.Name, Row.Name.ToString(), Row.ParentIndex), GetArticulatedLocalPose(Index));
		}
	}
	FSkeletalMaterial Skin;
	Skin.MaterialSlotName = Skin.ImportedMaterialSlotName = ArticulatedSkinSlot;
	Mesh.SetMaterials({Skin});
	// LOD 0 must exist before a mesh description can be stored for it.
	Mesh.AddLODInfo();
	if (!Mesh.CreateMeshDescription(0, TW::TestFixtures::MakeArticulatedMeshDescription()) ||
		!Mesh.CommitMeshDescription(0, USkeletalMesh::FCommitMeshDescriptionParams()))
	{
		return false;
	}
	Mesh.Build();
	return true;
}

// Accepts the root with or without a closing slash: "/Game" and "/Game/" both lead to
// "/Game/Tests/FixtureCube".
FString JoinRoot(const FString& Root, const TCHAR* Entry)
{
	return Root.EndsWith(TEXT("/")) ? Root + Entry : Root + TEXT("/") + Entry;
}

// Adds one rigid piece: first its transform element, then the geometry bound to it. Root is stored
// as a bare index, so the cluster element may be added later, as the wall does. Scale is the
// brick's full edge lengths.
void AppendBrick(FGeometryCollection& Collection, int32 Root, const FVector& Centre, const FVector& Scale, int32 Index)
{
	const int32 Transform = Collection.AddElements(1, FGeometryCollection::TransformGroup);
	Collection.Transform[Transform] = FTransform3f(FQuat4f::Identity, FVector3f(Centre));
	Collection.Parent[Transform] = Root;
	Collection.SimulationType[Transform] = FST_Rigid;
	Collection.BoneName[Transform] = FString::Printf(TEXT("Brick_%d"), Index);
	TArray<FVector3f> Vertices;
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		// The vertices lie about the origin because the transform already carries the centre;
		// using Centre here too would shift the brick twice.
		Vertices.Add(FVector3f(GetCorner(FVector::ZeroVector, Scale, Corner)));
	}
	TArray<FIntVector> Triangles;
	for (const auto& Face : BoxFaces)
	{
		// Splits the quad along its first diagonal and keeps the winding: {0, 1, 3, 2} becomes (0,
		// 1, 3) and (0, 3, 2).
		Triangles.Add(FIntVector(Face[0], Face[1], Face[2]));
		Triangles.Add(FIntVector(Face[0], Face[2], Face[3]));
	}
	TArray<int32> Materials;
	Materials.Init(0, Triangles.Num());
	Collection.AppendGeometry(Transform, Vertices, Triangles, Materials);
}
} // namespace

TArrayView<const FTWFixtureBone> TW::TestFixtures::GetArticulatedBones()
{
	return ArticulatedBones;
}

// Gives an empty asset in a new package, named after the last part of the path. Nothing is saved
// yet; the caller fills the asset and passes it to SaveFixturePackage.
template <typename T> T* TW::TestFixtures::CreateFreshFixtureAsset(const FString& PackagePath, FString& OutError)
{
	check(IsInGameThread());
	// Looks both on disk and in memory, since CreatePackage would hand back a package that is
	// already loaded. A run that failed before saving can therefore block its own path while its
	// package stays loaded.
	if (FPackageName::DoesPackageExist(PackagePath) || FindPackage(nullptr, *PackagePath))
	{
		OutError = TEXT("Fixture generation requires a fresh destination; an existing package was preserved: ") + PackagePath;
		return nullptr;
	}
	UPackage* Package = CreatePackage(*PackagePath);
	return NewObject<T>(Package, FName(*FPackageName::GetLongPackageAssetName(PackagePath)),
						RF_Public | RF_Standalone | RF_Transactional);
}

// The template's body is in this source file, so other files can link to these types only. A new
// asset type needs its own line here.
template UStaticMesh* TW::TestFixtures::CreateFreshFixtureAsset<UStaticMesh>(const FString&, FString&);
template USkeleton* TW::TestFixtures::CreateFreshFixtureAsset<USkeleton>(const FString&, FString&);
template USkeletalMesh* TW::TestFixtures::CreateFreshFixtureAsset<USkeletalMesh>(const FString&, FString&);
template UPhysicsAsset* TW::TestFixtures::CreateFreshFixtureAsset<UPhysicsAsset>(const FString&, FString&);
template UGeometryCollection* TW::TestFixtures::CreateFreshFixtureAsset<UGeometryCollection>(const FString&, FString&);

// Expects the main asset of a package. A name that maps to no file and a failed save both end in
// the same error text.
bool TW::TestFixtures::SaveFixturePackage(UObject* Asset, FString& OutError)
{
	check(IsInGameThread() && Asset);
	UPackage* Package = Asset->GetOutermost();
	Package->MarkPackageDirty();
	FString Filename;
	if (FPackageName::TryConvertLongPackageNameToFilename(Package->GetName(), Filename, FPackageName::GetAssetPackageExtension()))
	{
		IFileManager::Get().MakeDirectory(*FPaths::GetPath(Filename), true);
		FSavePackageArgs Args;
		// These match flags that CreateFreshFixtureAsset sets, which is how the save recognizes
		// the asset as one to keep.
		Args.TopLevelFlags = RF_Public | RF_Standalone;
		Args.SaveFlags = ESaveFlags::SAVE_NoError;
		if (UPackage::SavePackage(Package, Asset, *Filename, Args))
		{
			return true;
		}
	}
	OutError = TEXT("Could not save fixture: ") + Filename;
	return false;
}

// Appends to a description whose attributes are registered and whose polygon group 0 exists. The 8
// corners are shared, but each face gets its own 4 vertex instances, 24 in all, so that normals
// and UVs can differ at the edges. With INDEX_NONE the box is left unskinned.
void TW::TestFixtures::AppendFixtureBox(FMeshDescription& Mesh, const FVector& Center, const FVector& Size, int32 BoneIndex)
{
	FSkeletalMeshAttributes Attributes(Mesh);
	const FSkinWeightsVertexAttributesRef SkinWeights = Attributes.GetVertexSkinWeights();
	// A static mesh's description has no skin weight attribute, which is allowed as long as no
	// bone is asked for.
	check(BoneIndex == INDEX_NONE || SkinWeights.IsValid());
	TArray<FVertexID> Vertices;
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		Vertices.Add(Mesh.CreateVertex());
		Attributes.GetVertexPositions()[Vertices.Last()] = FVector3f(GetCorner(Center, Size, Corner));
		if (BoneIndex != INDEX_NONE)
		{
			// A single bone with full weight makes the box follow its joint rigidly.
			const UE::AnimationCore::FBoneWeight Weight(static_cast<FBoneIndexType>(BoneIndex), 1.0f);
			SkinWeights.Set(Vertices.Last(), MakeArrayView(&Weight, 1), UE::AnimationCore::FBoneWeightsSettings());
		}
	}
	for (const auto& Face : BoxFaces)
	{
		const FVector Normal = GetFaceNormal(Center, Size, Face);
		FVertexInstanceID Instances[4];
		for (int32 Position = 0; Position < 4; ++Position)
		{
			const int32 Corner = Face[Position];
			Instances[Position] = Mesh.CreateVertexInstance(Vertices[Corner]);
			Attributes.GetVertexInstanceNormals()[Instances[Position]] = FVector3f(Normal);
			Attributes.GetVertexInstanceUVs()[Instances[Position]] = GetCornerUV(Center, Size, Corner, Normal);
		}
		Mesh.CreatePolygon(FPolygonGroupID(0), Instances);
	}
}

// The same box in the importer's layout: 8 points, 24 wedges that carry the UVs, and 12 triangles
// that carry the normals.
void TW::TestFixtures::AppendFixtureBox(FSkeletalMeshImportData& Data, const FVector& Center, const FVector& Size,
										int32 BoneIndex)
{
	// Points from earlier boxes come first, so corner numbers need this offset: in the second box,
	// corner 3 is point 11.
	const int32 FirstPoint = Data.Points.Num();
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		Data.Points.Add(FVector3f(GetCorner(Center, Size, Corner)));
		if (BoneIndex != INDEX_NONE)
		{
			Data.Influences.Add({1.0f, FirstPoint + Corner, BoneIndex});
		}
	}
	for (const auto& Face : BoxFaces)
	{
		const FVector Normal = GetFaceNormal(Center, Size, Face);
		uint32 Wedges[4];
		for (int32 Position = 0; Position < 4; ++Position)
		{
			Wedges[Position] = static_cast<uint32>(Data.Wedges.Num());
			SkeletalMeshImportData::FVertex& Wedge = Data.Wedges.AddDefaulted_GetRef();
			Wedge.VertexIndex = static_cast<uint32>(FirstPoint + Face[Position]);
			Wedge.UVs[0] = GetCornerUV(Center, Size, Face[Position], Normal);
		}
		// The fan indexes the four wedges of this face, not the box corners; Wedges turns them
		// into positions in the whole data.
		for (const auto& Fan : {FIntVector(0, 1, 2), FIntVector(0, 2, 3)})
		{
			SkeletalMeshImportData::FTriangle& Triangle = Data.Faces.AddDefaulted_GetRef();
			const int32 Corners[3] = {Fan.X, Fan.Y, Fan.Z};
			for (int32 C = 0; C < 3; ++C)
			{
				Triangle.WedgeIndex[C] = Wedges[Corners[C]];
				Triangle.TangentZ[C] = FVector3f(Normal);
			}
		}
	}
}

// Adds all 12 bones but only 11 boxes, which gives 88 points, 264 wedges and 132 triangles. Box
// and bone share the index, so the influences refer to the right entry of RefBonesBinary.
FSkeletalMeshImportData TW::TestFixtures::MakeArticulatedImportData()
{
	FSkeletalMeshImportData Data;
	Data.Materials.Add({ArticulatedSkinSlot});
	for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(ArticulatedBones)); ++Index)
	{
		const FTWFixtureBone& Row = ArticulatedBones[Index];
		SkeletalMeshImportData::FBone& Bone = Data.RefBonesBinary.AddDefaulted_GetRef();
		Bone.Name = Row.Name.ToString();
		Bone.ParentIndex = Row.ParentIndex;
		Bone.BonePos.Transform = FTransform3f(GetArticulatedLocalPose(Index));
		if (Index > 0)
		{
			AppendFixtureBox(Data, Row.BoxCenter, Row.BoxSize, Index);
		}
	}
	return Data;
}

// Describes the same figure as MakeArticulatedImportData, with 88 vertices and 66 quads. The bones
// are not in it; the skin weights refer to them by table index, so the skeleton must be filled in
// the same order.
FMeshDescription TW::TestFixtures::MakeArticulatedMeshDescription()
{
	FMeshDescription Description;
	FSkeletalMeshAttributes Attributes(Description);
	Attributes.Register();
	// The first group created gets ID 0, the one AppendFixtureBox adds its polygons to.
	const FPolygonGroupID Skin = Description.CreatePolygonGroup();
	Attributes.GetPolygonGroupMaterialSlotNames()[Skin] = ArticulatedSkinSlot;
	for (int32 Index = 1; Index < int32(UE_ARRAY_COUNT(ArticulatedBones)); ++Index)
	{
		AppendFixtureBox(Description, ArticulatedBones[Index].BoxCenter, ArticulatedBones[Index].BoxSize, Index);
	}
	return Description;
}

// Makes a cube of 100 units centred on the origin, with one box element of the same size as its
// simple collision.
UStaticMesh* TW::TestFixtures::CreateFixtureCube(const FString& Root, FString& OutError)
{
	UStaticMesh* Mesh = CreateFreshFixtureAsset<UStaticMesh>(JoinRoot(Root, TEXT("Tests/FixtureCube")), OutError);
	if (!Mesh)
	{
		return nullptr;
	}
	// The slot has no name, like the polygon group created below, so the two match.
	Mesh->SetStaticMaterials({FStaticMaterial(NAME_None, NAME_None)});
	FMeshDescription* Description = Mesh->CreateMeshDescription(0);
	FStaticMeshAttributes Attributes(*Description);
	Attributes.Register();
	Description->CreatePolygonGroup();
	AppendFixtureBox(*Description, FVector::ZeroVector, FVector(100.0), INDEX_NONE);
	Mesh->CommitMeshDescription(0);
	// Set before the build so that it keeps the flat normals written by AppendFixtureBox.
	Mesh->GetSourceModel(0).BuildSettings.bRecomputeNormals = false;
	Mesh->Build();
	Mesh->CreateBodySetup();
	FKBoxElem Box;
	// The element takes full edge lengths, so 100 coincides with the visible faces.
	Box.X = Box.Y = Box.Z = 100.0f;
	Mesh->GetBodySetup()->AggGeom.BoxElems.Add(Box);
	Mesh->GetBodySetup()->CreatePhysicsMeshes();
	Mesh->CreateNavCollision(true);
	return SaveFixturePackage(Mesh, OutError) ? Mesh : nullptr;
}

// Works in order of dependence: the skeleton, the mesh that refers to it, then the physics asset,
// whose bodies are generated from the finished mesh.
USkeletalMesh* TW::TestFixtures::CreateArticulatedFixture(const FString& Root, FString& OutError)
{
	USkeleton* Skeleton = CreateFreshFixtureAsset<USkeleton>(JoinRoot(Root, TEXT("Tests/ArticulatedFixture_Skeleton")), OutError);
	if (!Skeleton)
	{
		return nullptr;
	}
	USkeletalMesh* Mesh = CreateFreshFixtureAsset<USkeletalMesh>(JoinRoot(Root, TEXT("Tests/ArticulatedFixture")), OutError);
	if (!Mesh)
	{
		return nullptr;
	}
	Mesh->SetSkeleton(Skeleton);
	if (!BuildArticulatedMesh(*Mesh))
	{
		OutError = TEXT("Could not build the articulated fixture's skeletal mesh; the log says why.");
		return nullptr;
	}
	// The new skeleton has no bones of its own until it takes them from the built mesh.
	Skeleton->MergeAllBonesToBoneTree(Mesh);
	UPhysicsAsset* Physics =
		CreateFreshFixtureAsset<UPhysicsAsset>(JoinRoot(Root, TEXT("Tests/ArticulatedFixture_Physics")), OutError);
	if (!Physics)
	{
		return nullptr;
	}
	Physics->SetPreviewMesh(Mesh);
	FString Error;
	TArray<FString> Warnings;
	// Warnings are not passed on; only a false result stops the fixture.
	if (!UTWSkeletalCollisionLibrary::GenerateCharacterCollision(Mesh, Physics, FTWCharacterCollisionSettings(), Error, Warnings))
	{
		OutError = Error;
		return nullptr;
	}
	// Saving waits until all three are complete. If one save fails, the packages saved before it
	// stay on disk.
	for (UObject* Asset : {static_cast<UObject*>(Physics), static_cast<UObject*>(Skeleton), static_cast<UObject*>(Mesh)})
	{
		if (!SaveFixturePackage(Asset, OutError))
		{
			return nullptr;
		}
	}
	return Mesh;
}

// Lays 30 bricks in 5 rows of 6. The spacing of 40 against a size of 39 leaves a gap of 1 between
// neighbours in X and Z.
TSharedPtr<FGeometryCollection> TW::TestFixtures::MakeFractureWallCollection()
{
	const TSharedPtr<FGeometryCollection> Collection = MakeShared<FGeometryCollection>();
	const FVector BrickScale(39.0, 25.0, 39.0);
	// The cluster root comes last, after the 30 bricks that it gathers.
	const int32 WallRoot = 30;
	for (int32 Piece = 0; Piece < 30; ++Piece)
	{
		const int32 Row = Piece / 6, Column = Piece % 6;
		// Subtracting 2.5 centres the six columns on X = 0, and 20 lifts the lowest row's centre.
		// Piece 13 is row 2, column 1, at (-60, 0, 100).
		AppendBrick(*Collection, WallRoot, FVector((Column - 2.5) * 40.0, 0.0, 20.0 + 40.0 * Row), BrickScale, Piece);
	}
	const int32 RootIndex = Collection->AddElements(1, FGeometryCollection::TransformGroup);
	// The bricks already name index 30 as their parent, so a changed brick count must change
	// WallRoot with it.
	check(RootIndex == WallRoot);
	Collection->Transform[RootIndex] = FTransform3f::Identity;
	Collection->Parent[RootIndex] = INDEX_NONE;
	Collection->SimulationType[RootIndex] = FST_Clustered;
	Collection->BoneName[RootIndex] = TEXT("WallRoot");
	return Collection;
}

// The collection must be in the asset before collision is generated, since the generator is given
// only the asset.
UGeometryCollection* TW::TestFixtures::CreateFractureWallFixture(const FString& Root, FString& OutError)
{
	const TSharedPtr<FGeometryCollection> Collection = MakeFractureWallCollection();
	UGeometryCollection* Asset =
		CreateFreshFixtureAsset<UGeometryCollection>(JoinRoot(Root, TEXT("Tests/FractureWall")), OutError);
	if (!Asset)
	{
		return nullptr;
	}
	Asset->SetGeometryCollection(Collection);
	Asset->EnableClustering = true;
	Asset->DamageThreshold = {250.0f};
	FTWCollectionCollisionSettings Settings;
	// The bricks are boxes themselves, so a box element can follow their shape.
	Settings.Type = ETWHullType::Box;
	FString Error;
	TArray<FString> Warnings;
	if (!UTWCollectionCollisionLibrary::GenerateCollectionCollision(Asset, Settings, Error, Warnings))
	{
		OutError = Error;
		return nullptr;
	}
	return SaveFixturePackage(Asset, OutError) ? Asset : nullptr;
}
