/*
 * Tests how collision shapes held by a Geometry Collection are saved, loaded, copied and compared.
 * FillCollision builds a collection in which one hull and one union are each reachable by two
 * routes, and ExpectSharingLikeTheFill checks by pointer that those routes still meet after a load
 * or a copy. The FChaosArchive tests work a level lower: one feeds hand-written bytes that must be
 * refused, the other sends a placed box through memory and back. A last short test covers the
 * component that refers to a collection.
 */
#include "Chaos/Box.h"
#include "Chaos/Capsule.h"
#include "Chaos/ImplicitObjectTransformed.h"
#include "Chaos/ChaosArchive.h"
#include "Chaos/Convex.h"
#include "Chaos/ImplicitObjectUnion.h"
#include "Chaos/Sphere.h"
#include "GeometryCollection/GeometryCollectionComponent.h"
#include "GeometryCollection/GeometryCollectionObject.h"
#include "Misc/PackageName.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace
{
using namespace Chaos;

// These two attributes are named here and not by FGeometryCollection, so the tests also cover
// attributes added under a caller's own name.
const FName HullOwner("TWHullOwner");
const FName GeneratedCollision("TWGeneratedExternalCollision");

// Serves for both filling and reading: adding an attribute that exists must hand back its array
// with the values kept, since the checks fetch the filled hulls through this call. The two helpers
// below rely on the same.
TManagedArray<FConvexPtr>& Hulls(FGeometryCollection& Collection)
{
	return Collection.AddAttribute<FConvexPtr>(FGeometryCollection::ConvexHullAttribute, FGeometryCollection::ConvexGroup);
}
TManagedArray<TSet<int32>>& HullsOfTransform(FGeometryCollection& Collection)
{
	return Collection.AddAttribute<TSet<int32>>(FGeometryCollection::TransformToConvexIndicesAttribute,
												FGeometryCollection::TransformGroup);
}
TManagedArray<FImplicitObjectPtr>& External(FGeometryCollection& Collection)
{
	return Collection.AddAttribute<FImplicitObjectPtr>(FGeometryCollection::ExternalCollisionsAttribute,
													   FGeometryCollection::TransformGroup);
}

// Vertex 1 is (Size, 0, 0), which the save test uses to recognise a hull. Different sizes give
// hulls that compare unequal.
FConvexPtr MakeTetra(float Size)
{
	return MakeImplicitObjectPtr<FConvex>(TArray<FVec3f>{{0, 0, 0}, {Size, 0, 0}, {0, Size, 0}, {0, 0, Size}}, 0.0);
}

// A root and two rigid pieces. Piece 1 has two hulls; piece 2 has one hull and an external collision that is the
// union of a sphere, a capsule and piece 2's own hull (shared, not copied), also kept as the generated collision.
void FillCollision(FGeometryCollection& Collection)
{
	// Elements come before the arrays are indexed, as the indices 0 to 2 exist only once the group
	// has three.
	Collection.AddElements(3, FGeometryCollection::TransformGroup);
	Collection.Parent[1] = 0;
	Collection.Parent[2] = 0;
	Collection.SimulationType[0] = FST_Clustered;
	Collection.SimulationType[1] = FST_Rigid;
	Collection.SimulationType[2] = FST_Rigid;
	Collection.AddElements(3, FGeometryCollection::ConvexGroup);
	// This reference is used again for the union below, after more attributes have been added, so
	// adding one must not move the arrays already there.
	TManagedArray<FConvexPtr>& ConvexHull = Hulls(Collection);
	ConvexHull[0] = MakeTetra(10);
	ConvexHull[1] = MakeTetra(20);
	ConvexHull[2] = MakeTetra(30);
	TManagedArray<TSet<int32>>& ToConvex = HullsOfTransform(Collection);
	ToConvex[1].Add(0);
	ToConvex[1].Add(1);
	ToConvex[2].Add(2);
	TManagedArray<FGuid>& Owners = Collection.AddAttribute<FGuid>(HullOwner, FGeometryCollection::ConvexGroup);
	// The ids end in the number of the piece that uses the hull: hulls 0 and 1 belong to piece 1,
	// hull 2 to piece 2.
	Owners[0] = Owners[1] = FGuid(1, 0, 0, 1);
	Owners[2] = FGuid(1, 0, 0, 2);
	TArray<FImplicitObjectPtr> Children;
	Children.Add(MakeImplicitObjectPtr<Chaos::FSphere>(FVec3(0, 0, 5), 4.0));
	Children.Add(MakeImplicitObjectPtr<FCapsule>(FVec3(0, 0, 0), FVec3(0, 0, 10), 2.5));
	Children.Add(ConvexHull[2]);
	const FImplicitObjectPtr Union = MakeImplicitObjectPtr<FImplicitObjectUnion>(MoveTemp(Children));
	External(Collection)[2] = Union;
	Collection.AddAttribute<FImplicitObjectPtr>(GeneratedCollision, FGeometryCollection::TransformGroup)[2] = Union;
	// Piece 1 gets a shape that nothing shares and piece 0 none, so plain, shared and null entries
	// are all covered. The extents differ on each axis, so swapped axes would show.
	External(Collection)[1] = MakeImplicitObjectPtr<FImplicitBox3>(FVec3(-1, -2, -3), FVec3(1, 2, 3));
}

// Compares addresses because equality works by value and would accept a duplicated hull. A failed
// ASSERT leaves only this helper, and the calling test carries on.
void ExpectSharingLikeTheFill(FGeometryCollection& Collection)
{
	const FImplicitObjectPtr& Union = External(Collection)[2];
	ASSERT_TRUE(Union);
	const FImplicitObjectUnion* Typed = Union->GetObject<FImplicitObjectUnion>();
	ASSERT_NE(Typed, nullptr);
	ASSERT_EQ(Typed->GetObjects().Num(), 3);
	EXPECT_NE(Typed->GetObjects()[0]->GetObject<Chaos::FSphere>(), nullptr);
	EXPECT_NE(Typed->GetObjects()[1]->GetObject<FCapsule>(), nullptr);
	EXPECT_EQ(Typed->GetObjects()[2].Get(), Hulls(Collection)[2].Get()) << "the union's convex is the piece's hull";
	EXPECT_EQ(Collection.GetAttribute<FImplicitObjectPtr>(GeneratedCollision, FGeometryCollection::TransformGroup)[2].Get(),
			  Union.Get());
	// Separate hulls must stay separate, and a null entry must stay null.
	EXPECT_NE(Hulls(Collection)[0].Get(), Hulls(Collection)[1].Get());
	EXPECT_FALSE(External(Collection)[0]);
}
} // namespace

TEST(UGeometryCollection, ConvexHullsAndSharedExternalCollisionsSaveAndLoadBack)
{
	// The process id keeps parallel runs apart, and clearing the folder removes what an earlier
	// run with the same id may have left.
	const std::filesystem::path Dir = std::filesystem::temp_directory_path() / ("TWCollisionData_" + std::to_string(getpid()));
	std::filesystem::remove_all(Dir);
	// Maps /Game/ into the temporary folder, so the package name used below resolves to a file
	// under Content/Collision there.
	FPackageName::RegisterMountPoint(TEXT("/Game/"), FString(Dir.string().c_str()) + TEXT("/Content/"));
	UPackage* Package = CreatePackage(TEXT("/Game/Collision/Pillar"));
	UGeometryCollection* Asset = NewObject<UGeometryCollection>(Package, TEXT("Pillar"), RF_Public | RF_Standalone);
	FillCollision(*Asset->GetGeometryCollection());
	// Checked before saving too, so that a later failure points at the save or load and not at the
	// fill.
	ExpectSharingLikeTheFill(*Asset->GetGeometryCollection());
	ASSERT_TRUE(UPackage::SavePackage(Package, Asset, *FPackageName::LongPackageNameToFilename(TEXT("/Game/Collision/Pillar")),
									  FSavePackageArgs()));
	// Frees both names while keeping the source alive for comparison. Otherwise LoadObject would
	// find the object still in memory and nothing would be read from disk.
	Asset->Rename(TEXT("OldPillar"), GetTransientPackage());
	Package->Rename(TEXT("/Game/Collision/OldPillarPackage"));

	UGeometryCollection* Loaded = LoadObject<UGeometryCollection>(nullptr, TEXT("/Game/Collision/Pillar.Pillar"));
	ASSERT_NE(Loaded, nullptr);
	ASSERT_NE(Loaded, Asset);
	FGeometryCollection& Collection = *Loaded->GetGeometryCollection();
	// Contents must be equal although the objects are new, and the sharing must be rebuilt among
	// the loaded objects themselves.
	EXPECT_TRUE(Collection == *Asset->GetGeometryCollection());
	EXPECT_NE(Hulls(Collection)[2].Get(), Hulls(*Asset->GetGeometryCollection())[2].Get()) << "loading makes new objects";
	ExpectSharingLikeTheFill(Collection);
	EXPECT_EQ(HullsOfTransform(Collection)[1].Num(), 2);
	EXPECT_TRUE(HullsOfTransform(Collection)[1].Contains(1));
	EXPECT_EQ(Collection.GetAttribute<FGuid>(HullOwner, FGeometryCollection::ConvexGroup)[2], FGuid(1, 0, 0, 2));
	const FImplicitBox3* Box = External(Collection)[1]->GetObject<FImplicitBox3>();
	ASSERT_NE(Box, nullptr);
	EXPECT_EQ(Box->Min(), FVec3(-1, -2, -3));
	const FConvex& Hull = *Hulls(Collection)[1];
	ASSERT_EQ(Hull.NumVertices(), 4);
	// Hull 1 was made with size 20, so this also shows that the hulls kept their order.
	EXPECT_EQ(Hull.GetVertex(1), FVec3f(20, 0, 0));
	std::filesystem::remove_all(Dir);
}

TEST(FGeometryCollection, CopyKeepsImplicitObjectsSharedAndEqualityComparesThemByValue)
{
	FGeometryCollection Source;
	FillCollision(Source);
	FGeometryCollection Copy;
	// Copies the pointers, not the shapes, so source and copy refer to the same hulls.
	Copy.CopyFrom(Source);
	EXPECT_TRUE(Copy == Source);
	EXPECT_EQ(Hulls(Copy)[2].Get(), Hulls(Source)[2].Get()) << "a copy shares the objects, as the engine's does";
	ExpectSharingLikeTheFill(Copy);

	// Filled from scratch, so it has no object in common with Source and can match only by
	// geometry.
	FGeometryCollection Other;
	FillCollision(Other);
	EXPECT_TRUE(Other == Source) << "separately made objects of equal geometry compare equal";
	// Replaces one pointer in Other and leaves Source alone. Hull 0 is not part of the union, so
	// this entry is the only difference: size 11 against 10.
	Hulls(Other)[0] = MakeTetra(11);
	EXPECT_FALSE(Other == Source);
	// A missing hull must differ from a present one, and the comparison must cope with the null.
	Hulls(Other)[0] = nullptr;
	EXPECT_FALSE(Other == Source);
}

// New objects are numbered from 0 in the order they begin, so a parent takes its tag before its
// children. A lower tag refers back to an object already read, and -1 stands for null. Each case
// breaks one of these rules or the data after the tag.
TEST(FChaosArchive, DamagedImplicitObjectDataFailsToLoadWithoutAnObject)
{
	// Tag, then for a new object its type and data (see FChaosArchive).
	using FWrite = std::function<void(FMemoryWriter&)>;
	// Writes a complete sphere record, so a case can spoil just the radius or place the sphere
	// inside another object. Values sit in variables because an archive's operator<< takes a
	// non-const reference.
	auto Sphere = [](FMemoryWriter& W, int32 Tag, double Radius)
	{
		uint8 Type = ImplicitObjectType::Sphere;
		double X = 0, Y = 0, Z = 0;
		W << Tag << Type << X << Y << Z << Radius;
	};
	struct FCase
	{
		const char* What;
		FWrite Write;
		bool bConvexOnly;
	};
	const FCase Cases[] = {
		{"empty", [](FMemoryWriter&) {}, false},
		{"unknown type",
		 [](FMemoryWriter& W)
		 {
			 int32 Tag = 0;
			 uint8 Type = 77;
			 W << Tag << Type;
		 },
		 false},
		{"reference to an object not yet read",
		 [](FMemoryWriter& W)
		 {
			 // Nothing has been read yet, so the next new object would be 0 and 4 is neither new
			 // nor known.
			 int32 Tag = 4;
			 W << Tag;
		 },
		 false},
		{"negative tag",
		 [](FMemoryWriter& W)
		 {
			 // Negative, but not the -1 that marks null.
			 int32 Tag = -7;
			 W << Tag;
		 },
		 false},
		{"truncated sphere",
		 [](FMemoryWriter& W)
		 {
			 int32 Tag = 0;
			 uint8 Type = ImplicitObjectType::Sphere;
			 // Stops after the first of the four doubles a sphere needs.
			 double X = 1;
			 W << Tag << Type << X;
		 },
		 false},
		{"negative radius", [&](FMemoryWriter& W) { Sphere(W, 0, -1.0); }, false},
		{"NaN radius", [&](FMemoryWriter& W) { Sphere(W, 0, std::nan("")); }, false},
		{"box with min above max",
		 [](FMemoryWriter& W)
		 {
			 int32 Tag = 0;
			 uint8 Type = ImplicitObjectType::Box;
			 // Only Y is wrong, with 5 above 1, so the check must look at each axis.
			 double Min[3] = {0, 5, 0}, Max[3] = {1, 1, 1};
			 W << Tag << Type << Min[0] << Min[1] << Min[2] << Max[0] << Max[1] << Max[2];
		 },
		 false},
		{"convex with a huge count",
		 [](FMemoryWriter& W)
		 {
			 // Announces 2147483647 vertices and supplies none. Reserving room for that many
			 // FVec3f at 12 bytes each would take about 25 GB, so the count must be checked
			 // against the data first.
			 int32 Tag = 0, Count = 0x7fffffff;
			 uint8 Type = ImplicitObjectType::Convex;
			 double Margin = 0;
			 W << Tag << Type << Count << Margin;
		 },
		 false},
		{"convex with a negative count",
		 [](FMemoryWriter& W)
		 {
			 int32 Tag = 0, Count = -3;
			 uint8 Type = ImplicitObjectType::Convex;
			 double Margin = 0;
			 W << Tag << Type << Count << Margin;
		 },
		 false},
		{"union with a null child",
		 [](FMemoryWriter& W)
		 {
			 int32 Tag = 0, Count = 1, Null = -1;
			 uint8 Type = ImplicitObjectType::Union;
			 W << Tag << Type << Count << Null;
		 },
		 false},
		{"union containing itself",
		 [](FMemoryWriter& W)
		 {
			 int32 Tag = 0, Count = 1;
			 uint8 Type = ImplicitObjectType::Union;
			 // The child's tag is the union's own, which is still being read. Accepting it would
			 // make a cycle, and reference counting could never free that.
			 W << Tag << Type << Count << Tag;
		 },
		 false},
		{"unions nested past the limit",
		 [](FMemoryWriter& W)
		 {
			 // The bound is inclusive, so this opens one union more than the limit: a limit of 4
			 // would give levels 0 to 4, five unions. Reading recurses per level, and the limit
			 // keeps the stack bounded.
			 for (int32 Level = 0; Level <= FChaosArchive::MaxNestingDepth; ++Level)
			 {
				 int32 Tag = Level, Count = 1;
				 uint8 Type = ImplicitObjectType::Union;
				 W << Tag << Type << Count;
			 }
		 },
		 false},
		{"a sphere where a convex belongs", [&](FMemoryWriter& W) { Sphere(W, 0, 2.0); }, true},
		{"transformed object without its object",
		 [](FMemoryWriter& W)
		 {
			 int32 Tag = 0, Null = -1;
			 uint8 Type = ImplicitObjectType::Transformed;
			 // A valid identity rotation and no offset, so the null object is the only fault.
			 double Rotation[4] = {0, 0, 0, 1}, Translation[3] = {0, 0, 0};
			 W << Tag << Type << Null << Rotation[0] << Rotation[1] << Rotation[2] << Rotation[3] << Translation[0]
			   << Translation[1] << Translation[2];
		 },
		 false},
		{"transformed object with a rotation that is not a unit quaternion",
		 [&](FMemoryWriter& W)
		 {
			 int32 Tag = 0;
			 uint8 Type = ImplicitObjectType::Transformed;
			 W << Tag << Type;
			 // The inner object is written in place, between the type and the transform. It takes
			 // tag 1 because the outer object already holds 0.
			 Sphere(W, 1, 2.0);
			 // This quaternion has length 3 instead of 1, while the sphere before it is valid.
			 double Rotation[4] = {0, 0, 0, 3}, Translation[3] = {0, 0, 0};
			 W << Rotation[0] << Rotation[1] << Rotation[2] << Rotation[3] << Translation[0] << Translation[1] << Translation[2];
		 },
		 false},
	};
	for (const FCase& Case : Cases)
	{
		TArray<uint8> Bytes;
		FMemoryWriter Writer(Bytes);
		// Writes through the plain memory writer, not FChaosArchive, so the bytes can hold records
		// that the archive would not produce itself.
		Case.Write(Writer);
		FMemoryReader Reader(Bytes);
		{
			FChaosArchive Ar(Reader);
			if (Case.bConvexOnly)
			{
				// The pointer type decides what is acceptable: the same sphere bytes would be
				// valid for an FImplicitObjectPtr.
				FConvexPtr Convex;
				Ar << Convex;
				EXPECT_FALSE(Convex) << Case.What;
			}
			else
			{
				FImplicitObjectPtr Object;
				Ar << Object;
				EXPECT_FALSE(Object) << Case.What;
			}
			// A null result is not enough, because null can also be a proper value. The error flag
			// tells the two apart.
			EXPECT_TRUE(Ar.IsError()) << Case.What;
		}
		EXPECT_TRUE(Reader.IsError()) << Case.What << ": the error reaches the inner archive";
	}
}

TEST(FChaosArchive, AnOrientedBoxLoadsBackWithItsPlacementAndEqualsItsSource)
{
	// A turn of 0.7 radians about a slanted axis gives a quaternion with four different nonzero
	// parts, so a swapped or lost component would show.
	const FQuat Rotation = FQuat(FVector(1, 2, 3).GetSafeNormal(), 0.7);
	const FImplicitObjectPtr Placed =
		MakeImplicitObjectPtr<FImplicitObjectTransformed>(MakeImplicitObjectPtr<FImplicitBox3>(FVec3(-1, -2, -3), FVec3(1, 2, 3)),
														  FTransform(Rotation, FVector(4, 5, 6), FVector(2.0)));
	const FImplicitObjectTransformed* Typed = Placed->GetObject<FImplicitObjectTransformed>();
	ASSERT_NE(Typed, nullptr);
	EXPECT_EQ(Typed->GetTransform().GetScale3D(), FVector::OneVector) << "the scale is dropped";
	TArray<uint8> Bytes;
	{
		FMemoryWriter Writer(Bytes);
		FChaosArchive Ar(Writer);
		// Saving needs a non-const pointer, hence the copy. It refers to the same object.
		FImplicitObjectPtr Saved = Placed;
		Ar << Saved;
	}
	FMemoryReader Reader(Bytes);
	FChaosArchive Ar(Reader);
	FImplicitObjectPtr Loaded;
	Ar << Loaded;
	ASSERT_FALSE(Ar.IsError());
	ASSERT_TRUE(Loaded);
	EXPECT_TRUE(*Loaded == *Placed);
	const FImplicitObjectTransformed* LoadedTyped = Loaded->GetObject<FImplicitObjectTransformed>();
	ASSERT_NE(LoadedTyped, nullptr);
	// Compared without a tolerance, so the rotation must come back exactly and not be normalised
	// again on loading.
	EXPECT_EQ(LoadedTyped->GetTransform().GetRotation(), Rotation);
	EXPECT_EQ(LoadedTyped->GetTransformedObject()->GetObject<FImplicitBox3>()->Max(), FVec3(1, 2, 3));
	// The same box and rotation, one unit higher in z, so equality must take the placement into
	// account and not just the inner shape.
	const FImplicitObjectTransformed Moved(MakeImplicitObjectPtr<FImplicitBox3>(FVec3(-1, -2, -3), FVec3(1, 2, 3)),
										   FTransform(Rotation, FVector(4, 5, 7)));
	EXPECT_FALSE(Moved == *Placed);
}

// A new component has no collection, and setting null is a valid way to clear one.
TEST(UGeometryCollectionComponent, HoldsItsRestCollection)
{
	UGeometryCollection* Asset = NewObject<UGeometryCollection>(GetTransientPackage(), TEXT("RestAsset"));
	UGeometryCollectionComponent* Component =
		NewObject<UGeometryCollectionComponent>(GetTransientPackage(), TEXT("RestComponent"));
	EXPECT_EQ(Component->GetRestCollection(), nullptr);
	Component->SetRestCollection(Asset);
	EXPECT_EQ(Component->GetRestCollection(), Asset);
	Component->SetRestCollection(nullptr);
	EXPECT_EQ(Component->GetRestCollection(), nullptr);
}
