// TWTestFixtures: a small fixed set of procedural assets for the three generation paths, each created in a fresh
// package under "<Root>/Tests" and saved: a 100 cm Static Mesh cube, an articulated 12-bone character whose Physics
// Asset comes from character generation, and a 30-brick wall Geometry Collection with per-piece collision from
// collection generation. Packages that exist on disk or in memory are never overwritten. Editor only; game thread;
// every function runs to completion. The error text is written only on failure.
//
// The gallery puts the three fixtures on show in a level: a ground slab, lights, a ragdoll of the character, the
// wall with a weight above it, four navigation steps 30 cm apart in height with a navigation volume, a player start
// and a navigation walk test over them, five light physics cubes to grab in VR, and a text label at each exhibit.
// The level is not saved; the fixtures are.
#pragma once

#include "CoreMinimal.h"

class FGeometryCollection;
class FSkeletalMeshImportData;
class FMeshDescription;
class AStaticMeshActor;
class UGeometryCollection;
class UObject;
class UStaticMesh;
class USkeletalMesh;
class UWorld;

// One bone of the articulated character [cm], component space (X forward, Y right, Z up).
struct FTWFixtureBone
{
	FName Name;
	int32 ParentIndex = INDEX_NONE;
	FVector JointLocation = FVector::ZeroVector;
	FVector BoxCenter = FVector::ZeroVector;
	FVector BoxSize = FVector::ZeroVector;
};

namespace TW::TestFixtures
{
// The character's bone table in reference-skeleton order; the root carries no geometry.
TArrayView<const FTWFixtureBone> GetArticulatedBones();

UStaticMesh* CreateFixtureCube(const FString& Root, FString& OutError);
// The mesh, saved with its skeleton and its generated Physics Asset (assigned to it).
USkeletalMesh* CreateArticulatedFixture(const FString& Root, FString& OutError);
UGeometryCollection* CreateFractureWallFixture(const FString& Root, FString& OutError);

// A new asset of class T in a new package at PackagePath (named after its last element; Public, Standalone,
// Transactional), unsaved; null with "Fixture generation requires a fresh destination; an existing package was
// preserved: <path>" when the package exists on disk or is loaded. Defined for UStaticMesh, USkeleton,
// USkeletalMesh, UPhysicsAsset and UGeometryCollection.
template <typename T> T* CreateFreshFixtureAsset(const FString& PackagePath, FString& OutError);

// Marks the asset's package dirty and saves it (its directory is created); false with "Could not save fixture:
// <file>" otherwise.
bool SaveFixturePackage(UObject* Asset, FString& OutError);

// A box of 8 vertices, 24 vertex instances (normal and one UV each) and 6 quads in polygon group 0. With a BoneIndex
// other than INDEX_NONE its vertices are weighted 1.0 to that bone, and Mesh must have the skeletal mesh attributes
// (FSkeletalMeshAttributes::Register); unskinned it needs the static mesh ones.
void AppendFixtureBox(FMeshDescription& Mesh, const FVector& Center, const FVector& Size, int32 BoneIndex);
// The same box as skinned import data: 8 points weighted 1.0 to BoneIndex, 24 wedges, 12 triangles.
void AppendFixtureBox(FSkeletalMeshImportData& Data, const FVector& Center, const FVector& Size, int32 BoneIndex);

// The character's skin and skeleton as import data (one material, one UV channel).
FSkeletalMeshImportData MakeArticulatedImportData();
// The same skin as a skeletal mesh description (polygon group 0 is the "Skin" slot; one UV channel), its weights
// indexing the bone table; the articulated fixture is built from it.
FMeshDescription MakeArticulatedMeshDescription();
// The wall's 30 bricks (5 rows of 6, 40 cm apart, each a 39 x 25 x 39 cm box in its own rigid transform) clustered
// under the last transform, "WallRoot".
TSharedPtr<FGeometryCollection> MakeFractureWallCollection();

// Builds the fixtures in fresh packages under Root and places the 21 exhibits in World, proving a complete
// navigation path over the steps before the last seven. False with one text on failure; nothing placed or saved
// before the failing step is undone, and a null world or an existing fixture package stops it before anything is
// built or placed.
bool BuildGalleryWorld(UWorld* World, const FString& Root, FString& OutError);
// A Static Mesh actor labelled Label showing Mesh at Location, scaled to Size [cm] for the 100 cm fixture cube:
// movable, simulating and "PhysicsActor" when bSimulate, else static and "BlockAll". Null when the world refuses it.
AStaticMeshActor* SpawnFixtureMeshActor(UWorld* World, UStaticMesh* Mesh, const FString& Label, const FVector& Location,
										const FVector& Size, bool bSimulate);
// A white text label of 24 cm at Location facing +Y (yaw 90), its actor labelled with the text.
void SpawnFixtureLabel(UWorld* World, const FVector& Location, const FString& Text);
} // namespace TW::TestFixtures
