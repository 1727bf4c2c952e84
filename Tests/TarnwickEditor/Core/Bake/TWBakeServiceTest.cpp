/*
 * Checks that fitted shapes baked onto a static mesh become uniquely named collision elements, and
 * that a refused bake leaves the mesh as it was. Most tests bake through the fixture and then
 * compare two stores: the mesh's aggregate geometry and the links in its authoring data. A link
 * finds its element by kind and name, so later bakes, the preview and the kept-collision text all
 * depend on the two staying in step. The fixture empties the undo queue before each test, which
 * lets tests compare queue lengths with fixed numbers. The remaining tests cover undo, saving and
 * loading, and the refresh of components and viewports.
 */
#include "Core/Bake/TWBakeService.h"

#include "Authoring/TWAuthoringData.h"
#include "Core/Bake/TWShapeConversion.h"
#include "Core/Generation/TWCollisionResult.h"
#include "Editor.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "Misc/PackageName.h"
#include "PhysicsEngine/BodySetup.h"
#include "TWTestShapes.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace
{

// The ids are fixed and differ from one another, so a link that names the wrong hull shows up as a
// mismatch.
const FGuid WheelId(1, 2, 3, 4);
const FGuid BodyId(5, 6, 7, 8);
const FGuid CrateId(9, 10, 11, 12);

FTWCollisionResult MakeResult(const TArray<FTWShape>& Shapes)
{
	FTWCollisionResult Result;
	Result.Shapes = Shapes;
	return Result;
}

// A hull with three convex pieces and a box, all stamped with its name, and a second hull with a sphere.
TArray<FTWShape> MakeTwoHullShapes()
{
	// The cubes differ in size, so swapped elements would not compare equal. The third piece has
	// convex vertices but the type Cylinder, which tests that the link keeps a type the native
	// geometry has no array for.
	return {TWTest::FromHull(TWTest::MakeConvex(TWTest::CubeCorners(1)), WheelId, "Wheel"),
			TWTest::FromHull(TWTest::MakeConvex(TWTest::CubeCorners(2)), WheelId, "Wheel"),
			TWTest::FromHull(TWTest::MakeConvex(TWTest::CubeCorners(3), ETWHullType::Cylinder), WheelId, "Wheel"),
			TWTest::FromHull(TWTest::MakeBox(FVector(1, 2, 3)), WheelId, "Wheel"),
			TWTest::FromHull(TWTest::MakeSphere(4, FTransform(FVector(0, 0, 10))), BodyId, "Body")};
}

FKBoxElem MakeNamedBox(FName Name, float Size = 5)
{
	FKBoxElem Box(Size, Size, Size);
	Box.SetName(Name);
	return Box;
}

// Names are counted within one kind, as a link is looked up. A cylinder falls to the default
// branch with the convex type, because baked cylinders are stored among the convex elements.
int32 CountNamed(const FKAggregateGeom& Geom, ETWHullType Type, FName Name)
{
	int32 Count = 0;
	// The element arrays have different types, so a generic lambda lets one loop serve them all.
	auto Visit = [&](const auto& Elems)
	{
		for (const auto& Elem : Elems)
		{
			Count += Elem.GetName() == Name ? 1 : 0;
		}
	};
	switch (Type)
	{
		case ETWHullType::Box:
			Visit(Geom.BoxElems);
			break;
		case ETWHullType::Sphere:
			Visit(Geom.SphereElems);
			break;
		case ETWHullType::Capsule:
			Visit(Geom.SphylElems);
			break;
		default:
			Visit(Geom.ConvexElems);
	}
	return Count;
}

// Order counts: two lists with the same links in another order are different. The length check
// comes first and keeps the index valid for both arrays.
bool SameLinks(const TArray<FTWBakedElementLink>& A, const TArray<FTWBakedElementLink>& B)
{
	if (A.Num() != B.Num())
	{
		return false;
	}
	for (int32 I = 0; I < A.Num(); ++I)
	{
		if (A[I].HullId != B[I].HullId || A[I].ElementName != B[I].ElementName || A[I].Type != B[I].Type)
		{
			return false;
		}
	}
	return true;
}

// Holds a new transient mesh for each test and counts bake notifications. The mesh starts without
// a body setup or authoring data, so a test can check that the bake creates them.
struct FTWBakeServiceTest : testing::Test
{
	UStaticMesh* Mesh = nullptr;
	int32 BakedEvents = 0;
	FDelegateHandle BakedHandle;

	void SetUp() override
	{
		// Tests expect exact queue lengths such as 0, 1 or 2, which hold only when the queue
		// starts empty.
		GEditor->ResetTransaction(FText::FromString(TEXT("Test")));
		// Without the transactional flag the mesh would not be recorded in a transaction, and undo
		// could not restore it.
		Mesh = NewObject<UStaticMesh>(GetTransientPackage(), NAME_None, RF_Transactional);
		// A notification for this mesh adds 1 and one for any other mesh adds 100. Three correct
		// bakes give 3, while a single stray one pushes the count to at least 100 and cannot pass
		// for a correct total.
		BakedHandle =
			FTWBakeService::OnCollisionBaked.AddLambda([this](UStaticMesh* Baked) { BakedEvents += Baked == Mesh ? 1 : 100; });
	}
	void TearDown() override
	{
		// The lambda captures the fixture and the delegate outlives it, so the handler must be
		// removed before the fixture is destroyed.
		FTWBakeService::OnCollisionBaked.Remove(BakedHandle);
		GEditor->ResetTransaction(FText::FromString(TEXT("Test")));
	}

	// Reading through this helper creates a body setup when there is none. A test that checks for
	// a missing one must ask the mesh directly, as this call would hide the difference.
	FKAggregateGeom& Geom()
	{
		Mesh->CreateBodySetup();
		return Mesh->GetBodySetup()->AggGeom;
	}
	UTWAuthoringData* Data() const { return TW::FindAuthoringData(Mesh); }

	// For bakes that must succeed. The fatal assertion ends this helper, not the calling test,
	// which goes on to its own checks.
	void Bake(const TArray<FTWShape>& Shapes, bool bReplaceAll)
	{
		FString Error;
		ASSERT_TRUE(FTWBakeService::BakeToStaticMesh(Mesh, MakeResult(Shapes), bReplaceAll, Error)) << *Error;
		EXPECT_TRUE(Error.IsEmpty());
	}

	// Every link must name exactly one element of its kind.
	void ExpectLinksUnambiguous() const
	{
		// A count of 0 would mean that the link lost its element, and 2 or more that the link
		// cannot tell which element is its own.
		ASSERT_NE(Data(), nullptr);
		for (const FTWBakedElementLink& Link : Data()->BakedLinks)
		{
			EXPECT_EQ(CountNamed(Mesh->GetBodySetup()->AggGeom, Link.Type, Link.ElementName), 1) << *Link.ElementName.ToString();
		}
	}
};
} // namespace

TEST_F(FTWBakeServiceTest, WritesOneUniquelyNamedElementPerShapeAndLinksEach)
{
	const TArray<FTWShape> Shapes = MakeTwoHullShapes();
	Bake(Shapes, false);
	ASSERT_NE(Mesh->GetBodySetup(), nullptr) << "the body setup is created when missing";
	const FKAggregateGeom& Written = Mesh->GetBodySetup()->AggGeom;
	EXPECT_EQ(Written.GetElementCount(), 5);
	ASSERT_EQ(Written.ConvexElems.Num(), 3);
	// The first element takes the hull's name as it is and later ones get a counter. The counter
	// runs on across kinds, so the box after three convex pieces becomes Wheel_3 even though no
	// other box exists.
	EXPECT_EQ(Written.ConvexElems[0].GetName(), FName("Wheel"));
	EXPECT_EQ(Written.ConvexElems[1].GetName(), FName("Wheel_1"));
	EXPECT_EQ(Written.ConvexElems[2].GetName(), FName("Wheel_2"));
	EXPECT_EQ(Written.BoxElems[0].GetName(), FName("Wheel_3")) << "names are unique across the element kinds";
	EXPECT_EQ(Written.SphereElems[0].GetName(), FName("Body"));

	// The elements are exactly what the conversion makes, apart from their names.
	FKAggregateGeom Expected;
	// The plain conversion serves as the reference. The names, already checked above, are copied
	// onto it, so the equality below covers everything else about the elements.
	FString Error;
	ASSERT_TRUE(TW::ConvertShapesToAggregateGeom(Shapes, Expected, Error));
	for (int32 I = 0; I < 3; ++I)
	{
		Expected.ConvexElems[I].SetName(Written.ConvexElems[I].GetName());
	}
	Expected.BoxElems[0].SetName("Wheel_3");
	Expected.SphereElems[0].SetName("Body");
	EXPECT_TRUE(Written == Expected);

	ASSERT_NE(Data(), nullptr) << "the authoring data is created when missing";
	EXPECT_EQ(Data()->SchemaVersion, UTWAuthoringData::CurrentSchemaVersion);
	const TArray<FTWBakedElementLink>& Links = Data()->BakedLinks;
	ASSERT_EQ(Links.Num(), 5);
	// The links follow the order of the input shapes, not the order of the element arrays. The
	// third stays a Cylinder although its element sits in ConvexElems.
	const ETWHullType Types[] = {ETWHullType::Convex, ETWHullType::Convex, ETWHullType::Cylinder, ETWHullType::Box,
								 ETWHullType::Sphere};
	const char* Names[] = {"Wheel", "Wheel_1", "Wheel_2", "Wheel_3", "Body"};
	for (int32 I = 0; I < 5; ++I)
	{
		EXPECT_EQ(Links[I].HullId, Shapes[I].HullId) << I;
		EXPECT_EQ(Links[I].Type, Types[I]) << I;
		EXPECT_EQ(Links[I].ElementName, FName(Names[I])) << I;
	}
	ExpectLinksUnambiguous();
	// Five elements less five links leaves nothing to report as kept.
	EXPECT_TRUE(FTWBakeService::GetKeptCollisionText(Mesh).IsEmpty());

	EXPECT_EQ(BakedEvents, 1);
	// One bake builds the physics meshes and the navigation collision once each; a second build
	// would be wasted work.
	EXPECT_EQ(Mesh->GetBodySetup()->PhysicsMeshCreateCount, 1);
	EXPECT_TRUE(Mesh->GetBodySetup()->bCreatedPhysicsMeshes);
	EXPECT_EQ(Mesh->GetNavCollisionBuildCount(), 1);

	// The preview shows each written element with the hull that made it.
	const FTWCollisionResult Preview = FTWBakeService::BuildBakedPreview(Mesh);
	EXPECT_TRUE(Preview.Warnings.IsEmpty());
	// Preview shapes come in link order, so index 4 is the sphere of the second hull and index 2
	// the cylinder.
	ASSERT_EQ(Preview.Shapes.Num(), 5);
	EXPECT_EQ(Preview.Shapes[4].HullId, BodyId);
	EXPECT_EQ(Preview.Shapes[4].Radius, 4.0);
	EXPECT_EQ(Preview.Shapes[2].Type, ETWHullType::Cylinder);
}

TEST_F(FTWBakeServiceTest, WithoutReplaceAllKeepsForeignElementsAndReplacesEarlierBakes)
{
	// Two elements that no bake made, one box and one sphere, are put in first. They share their
	// arrays with baked elements, so replacement has to choose by name and cannot clear an array
	// as a whole.
	Geom().BoxElems.Add(MakeNamedBox("UCX_Foreign"));
	FKSphereElem UserSphere(3);
	UserSphere.SetName("UserSphere");
	Geom().SphereElems.Add(UserSphere);
	Bake({TWTest::FromHull(TWTest::MakeBox(FVector(1, 1, 1)), WheelId, "Old"),
		  TWTest::FromHull(TWTest::MakeBox(FVector(2, 2, 2)), WheelId, "Old"),
		  TWTest::FromHull(TWTest::MakeSphere(1), BodyId, "Old"),
		  TWTest::FromHull(TWTest::MakeConvex(TWTest::CubeCorners(1)), BodyId, "Old")},
		 false);
	// Two foreign and four baked elements make 6. The text reports 6 elements less 4 links, which
	// is 2.
	EXPECT_EQ(Geom().GetElementCount(), 6);
	EXPECT_STREQ(*FTWBakeService::GetKeptCollisionText(Mesh).ToString(),
				 TEXT("Kept 2 existing collision elements. Turn on Replace All Collision and bake again to remove them."));

	Bake({TWTest::FromHull(TWTest::MakeSphere(2), WheelId, "New"), TWTest::FromHull(TWTest::MakeCapsule(1, 2), WheelId, "New"),
		  TWTest::FromHull(TWTest::MakeConvex(TWTest::CubeCorners(4)), BodyId, "New")},
		 false);
	// The four old elements go and three new ones come: 6 - 4 + 3 = 5. The kept count is again 5 -
	// 3 = 2, so repeated bakes do not pile up.
	EXPECT_EQ(Geom().GetElementCount(), 5);
	EXPECT_EQ(Data()->BakedLinks.Num(), 3);
	ASSERT_EQ(Geom().BoxElems.Num(), 1);
	EXPECT_TRUE(Geom().BoxElems[0] == MakeNamedBox("UCX_Foreign"));
	// These are the user's sphere and the new one; the sphere of the first bake is gone.
	ASSERT_EQ(Geom().SphereElems.Num(), 2);
	EXPECT_TRUE(Geom().SphereElems[0] == UserSphere) << "kept elements stay first, unchanged";
	EXPECT_EQ(CountNamed(Geom(), ETWHullType::Convex, "Old"), 0);
	ExpectLinksUnambiguous();
	EXPECT_STREQ(*FTWBakeService::GetKeptCollisionText(Mesh).ToString(),
				 TEXT("Kept 2 existing collision elements. Turn on Replace All Collision and bake again to remove them."));

	Bake({TWTest::FromHull(TWTest::MakeBox(FVector(3, 3, 3)), WheelId, "Only")}, true);
	EXPECT_EQ(Geom().GetElementCount(), 1) << "Replace All removes every other element";
	EXPECT_EQ(Geom().BoxElems[0].GetName(), FName("Only"));
	EXPECT_EQ(Data()->BakedLinks.Num(), 1);
	EXPECT_TRUE(FTWBakeService::GetKeptCollisionText(Mesh).IsEmpty());
	// One notification for each of the three bakes in this test.
	EXPECT_EQ(BakedEvents, 3);
}

TEST_F(FTWBakeServiceTest, AUserElementThatSharesABakedNameIsKeptAndReported)
{
	Bake({TWTest::FromHull(TWTest::MakeBox(FVector(1, 1, 1)), CrateId, "Crate")}, false);
	// The user adds an element of their own under the baked element's name: the link no longer tells them apart.
	Geom().BoxElems.Add(MakeNamedBox("Crate", 9));
	// A copy, because the next bake changes the geometry that the helper returns by reference.
	const FKAggregateGeom Before = Geom();

	Bake({TWTest::FromHull(TWTest::MakeBox(FVector(2, 2, 2)), CrateId, "Crate")}, false);
	// The old link matches two boxes named Crate, so neither may be removed: removing by name
	// could delete the user's box. Both stay and the new one makes three.
	ASSERT_EQ(Geom().BoxElems.Num(), 3) << "an ambiguous link replaces nothing";
	EXPECT_TRUE(Geom().BoxElems[0] == Before.BoxElems[0]);
	EXPECT_TRUE(Geom().BoxElems[1] == Before.BoxElems[1]);
	EXPECT_EQ(Geom().BoxElems[2].GetName(), FName("Crate_1")) << "the new element does not take a name in use";
	// The ambiguous link is dropped and just the new element is linked. The earlier baked box now
	// counts as kept, hence 3 elements - 1 link = 2.
	ASSERT_EQ(Data()->BakedLinks.Num(), 1);
	EXPECT_EQ(Data()->BakedLinks[0].ElementName, FName("Crate_1"));
	ExpectLinksUnambiguous();
	EXPECT_STREQ(*FTWBakeService::GetKeptCollisionText(Mesh).ToString(),
				 TEXT("Kept 2 existing collision elements. Turn on Replace All Collision and bake again to remove them."));
	const FTWCollisionResult Preview = FTWBakeService::BuildBakedPreview(Mesh);
	EXPECT_TRUE(Preview.Warnings.IsEmpty());
	ASSERT_EQ(Preview.Shapes.Num(), 1);
	EXPECT_EQ(Preview.Shapes[0].Dimensions, FVector(2, 2, 2));

	// A unique name is still ours: the next bake replaces it.
	Bake({TWTest::FromHull(TWTest::MakeSphere(1), CrateId, "Crate")}, false);
	// Crate_1 named one box exactly, so it is replaced by the sphere: 3 boxes - 1 = 2.
	EXPECT_EQ(Geom().BoxElems.Num(), 2);
	EXPECT_EQ(CountNamed(Geom(), ETWHullType::Box, "Crate_1"), 0);
}

TEST_F(FTWBakeServiceTest, RefusesBadShapesAndChangesNothing)
{
	// The mesh starts with one foreign and one baked element, so a refused bake has something of
	// both kinds that it could damage.
	Geom().BoxElems.Add(MakeNamedBox("UCX_Foreign"));
	Bake({TWTest::FromHull(TWTest::MakeSphere(1), BodyId, "Body")}, false);
	const FKAggregateGeom GeomBefore = Geom();
	const TArray<FTWBakedElementLink> LinksBefore = Data()->BakedLinks;
	// The bake above recorded a transaction. Clearing it lets the later check for 0 show that the
	// refusals recorded nothing.
	GEditor->ResetTransaction(FText::FromString(TEXT("Test")));
	const int32 Events = BakedEvents;

	struct FCase
	{
		FTWShape Bad;
		FString Message;
	};
	// The bad shapes are one without a fitted form, a capsule with segment length -1, three points
	// where a convex needs four, and a rotation of length 2 where a unit quaternion is required.
	const FCase Cases[] = {
		{TWTest::MakeShape(ETWHullType::AutoDecompose),
		 TEXT("Only fitted collision shapes can be converted to native collision.")},
		{TWTest::MakeCapsule(1, -1), TEXT("Capsule radius must be positive and its segment length nonnegative.")},
		{TWTest::MakeConvex({FVector(0, 0, 0), FVector(1, 0, 0), FVector(0, 1, 0)}),
		 TEXT("Convex shape requires at least four non-coplanar vertices.")},
		{TWTest::MakeBox(FVector(1, 1, 1), FTransform(FQuat(0, 0, 0, 2), FVector::ZeroVector)),
		 TEXT("Collision shape has an invalid transform.")},
	};
	for (const FCase& Case : Cases)
	{
		FString Error;
		// The bad shape follows a good box and Replace All is on. A bake that wrote shapes as it
		// went, or cleared the old elements before checking, would fail the comparisons below.
		EXPECT_FALSE(
			FTWBakeService::BakeToStaticMesh(Mesh, MakeResult({TWTest::MakeBox(FVector(1, 1, 1)), Case.Bad}), true, Error));
		EXPECT_EQ(Error, Case.Message);
		EXPECT_TRUE(Geom() == GeomBefore);
		EXPECT_TRUE(SameLinks(Data()->BakedLinks, LinksBefore));
	}
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), 0) << "a refused bake records no transaction";
	EXPECT_EQ(BakedEvents, Events);

	FString Error;
	EXPECT_FALSE(FTWBakeService::BakeToStaticMesh(nullptr, MakeResult({TWTest::MakeSphere(1)}), false, Error));
	EXPECT_FALSE(Error.IsEmpty());
	UStaticMesh* Garbage = NewObject<UStaticMesh>(GetTransientPackage(), NAME_None, RF_Transactional);
	// An object marked as garbage still has a valid address, so a plain null check would let it
	// through. The bake must refuse it as it refuses null.
	Garbage->MarkAsGarbage();
	Error.Empty();
	EXPECT_FALSE(FTWBakeService::BakeToStaticMesh(Garbage, MakeResult({TWTest::MakeSphere(1)}), false, Error));
	EXPECT_FALSE(Error.IsEmpty());
	EXPECT_EQ(Garbage->GetBodySetup(), nullptr);
}

TEST_F(FTWBakeServiceTest, RefusesAuthoringDataOfANewerSchemaAndChangesNothing)
{
	Geom().BoxElems.Add(MakeNamedBox("Future"));
	UTWAuthoringData* Future = TW::FindOrAddAuthoringData(Mesh);
	// The error text expected below spells out schema 4 against 3, so it has to be updated
	// whenever the current schema version is raised.
	Future->SchemaVersion = UTWAuthoringData::CurrentSchemaVersion + 1;
	FTWBakedElementLink& Link = Future->BakedLinks.AddDefaulted_GetRef();
	Link.HullId = CrateId;
	Link.ElementName = "Future";
	Link.Type = ETWHullType::Box;
	const FKAggregateGeom GeomBefore = Geom();
	const TArray<FTWBakedElementLink> LinksBefore = Future->BakedLinks;

	// Both modes are tried, since Replace All removes elements without regard to links and must
	// still stop at newer data.
	for (const bool bReplaceAll : {false, true})
	{
		FString Error;
		EXPECT_FALSE(FTWBakeService::BakeToStaticMesh(Mesh, MakeResult({TWTest::MakeSphere(1)}), bReplaceAll, Error));
		EXPECT_EQ(Error, TEXT("The collision authoring data on this mesh was saved by a newer version of Tarnwick (schema 4; "
							  "this version supports up to 3). Nothing was changed; bake it with the newer version."));
		EXPECT_TRUE(Geom() == GeomBefore);
		EXPECT_EQ(Future->SchemaVersion, UTWAuthoringData::CurrentSchemaVersion + 1);
		EXPECT_TRUE(SameLinks(Future->BakedLinks, LinksBefore));
	}
	// The setup edits were made outside any transaction, so an entry here could only come from the
	// refused bakes.
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), 0);
	EXPECT_EQ(BakedEvents, 0);
	EXPECT_TRUE(FTWBakeService::BuildBakedPreview(Mesh).Shapes.IsEmpty()) << "a newer schema is not previewed";
	EXPECT_TRUE(FTWBakeService::GetKeptCollisionText(Mesh).IsEmpty()) << "its link still counts: 1 element, 1 link";
}

TEST_F(FTWBakeServiceTest, IsOneUndoableTransaction)
{
	Bake(MakeTwoHullShapes(), false);
	ASSERT_EQ(GEditor->Trans->GetQueueLength(), 1);
	EXPECT_EQ(GEditor->Trans->GetUndoContext().Title.ToString(), TEXT("Bake Collision"));
	UBodySetup* BodySetup = Mesh->GetBodySetup();
	// Geometry and links are copied now, because undo and redo change the originals.
	const FKAggregateGeom After = BodySetup->AggGeom;
	const TArray<FTWBakedElementLink> LinksAfter = Data()->BakedLinks;

	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Mesh->GetBodySetup(), nullptr) << "the body setup the bake created is gone again";
	EXPECT_EQ(Data(), nullptr) << "so is the authoring data";
	ASSERT_TRUE(GEditor->RedoTransaction());
	// Redo must bring back the same body setup object and not an equal new one, so the pointer is
	// compared too.
	ASSERT_EQ(Mesh->GetBodySetup(), BodySetup);
	EXPECT_TRUE(Mesh->GetBodySetup()->AggGeom == After);
	ASSERT_NE(Data(), nullptr);
	EXPECT_TRUE(SameLinks(Data()->BakedLinks, LinksAfter));

	// A second bake over existing collision: undo restores the exact earlier elements and links.
	Geom().BoxElems.Add(MakeNamedBox("UCX_Foreign"));
	// The foreign box was added outside a transaction, so the snapshot is taken after it. The
	// state recorded by the next bake includes that box, and undo brings it back.
	const FKAggregateGeom Before = Geom();
	Bake({TWTest::FromHull(TWTest::MakeSphere(9), CrateId, "Crate")}, true);
	ASSERT_EQ(GEditor->Trans->GetQueueLength(), 2);
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_TRUE(Geom() == Before);
	EXPECT_TRUE(SameLinks(Data()->BakedLinks, LinksAfter));
}

TEST_F(FTWBakeServiceTest, JoinsTheCallersTransaction)
{
	Geom().BoxElems.Add(MakeNamedBox("UCX_Foreign"));
	const FKAggregateGeom Before = Geom();
	{
		// The outer transaction is open while the bake runs, so the bake's own one nests in it.
		// One queue entry remains and it carries the outer title.
		FScopedTransaction Accept(FText::FromString(TEXT("Accept Collision Authoring")));
		Bake({TWTest::FromHull(TWTest::MakeSphere(1), BodyId, "Body")}, true);
	}
	ASSERT_EQ(GEditor->Trans->GetQueueLength(), 1);
	EXPECT_EQ(GEditor->Trans->GetUndoContext().Title.ToString(), TEXT("Accept Collision Authoring"));

	// A caller that gives up afterwards rolls the bake back with its own edits.
	{
		FScopedTransaction Accept(FText::FromString(TEXT("Accept Collision Authoring")));
		Bake({TWTest::FromHull(TWTest::MakeBox(FVector(2, 2, 2)), BodyId, "Body")}, true);
		// Cancelling before the scope ends discards the whole transaction, the nested bake
		// included. The sphere from the first bake is back afterwards and the box is gone.
		Accept.Cancel();
	}
	EXPECT_EQ(Geom().SphereElems.Num(), 1);
	EXPECT_EQ(Geom().BoxElems.Num(), 0);
	// One undo reaches the state before the first bake, which shows that the cancelled transaction
	// left no entry in the queue.
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_TRUE(Geom() == Before);
}

TEST_F(FTWBakeServiceTest, BakedCollisionAndLinksSurviveSaveAndLoad)
{
	// The process id keeps test processes that run at the same time out of each other's directory.
	// Leftovers from an earlier process with the same id are removed first.
	const std::filesystem::path Dir = std::filesystem::temp_directory_path() / ("TWBake_Save_" + std::to_string(getpid()));
	std::filesystem::remove_all(Dir);
	const FString Content = FString(Dir.string().c_str()) + TEXT("/Content/");
	FPackageName::RegisterMountPoint(TEXT("/Game/"), Content);
	// The loaded package stays in memory, so each run saves under a name of its own.
	static int32 Run = 0;
	const FString PackageName = FString::Printf(TEXT("/Game/Bake/Crate%d"), ++Run);
	UPackage* Package = CreatePackage(*PackageName);
	UStaticMesh* Saved = NewObject<UStaticMesh>(Package, TEXT("Crate"), RF_Public | RF_Standalone | RF_Transactional);
	// Creating the mesh may already have marked the package, so the flag is cleared to make sure
	// that a dirty package below is the work of the bake.
	Package->SetDirtyFlag(false);
	FString Error;
	ASSERT_TRUE(FTWBakeService::BakeToStaticMesh(Saved, MakeResult(MakeTwoHullShapes()), false, Error)) << *Error;
	EXPECT_TRUE(Package->IsDirty()) << "the editors ask the user to save the baked mesh";
	const FKAggregateGeom Written = Saved->GetBodySetup()->AggGeom;
	const TArray<FTWBakedElementLink> Links = TW::FindAuthoringData(Saved)->BakedLinks;
	ASSERT_TRUE(UPackage::SavePackage(Package, Saved, *FPackageName::LongPackageNameToFilename(PackageName), FSavePackageArgs()));
	// LoadObject returns an object already in memory if one has the path. Moving the mesh away and
	// renaming its package frees the path, so the load has to read the file; the check against
	// Saved confirms it.
	Saved->Rename(nullptr, GetTransientPackage());
	Package->Rename(*(PackageName + TEXT("Old")));
	GEditor->ResetTransaction(FText::FromString(TEXT("Test")));

	UStaticMesh* Loaded = LoadObject<UStaticMesh>(nullptr, *(PackageName + TEXT(".Crate")));
	ASSERT_NE(Loaded, nullptr);
	ASSERT_NE(Loaded, Saved);
	ASSERT_NE(Loaded->GetBodySetup(), nullptr);
	EXPECT_TRUE(Loaded->GetBodySetup()->AggGeom == Written);
	const UTWAuthoringData* LoadedData = TW::FindAuthoringData(Loaded);
	ASSERT_NE(LoadedData, nullptr);
	EXPECT_TRUE(SameLinks(LoadedData->BakedLinks, Links));
	const FTWCollisionResult Preview = FTWBakeService::BuildBakedPreview(Loaded);
	EXPECT_EQ(Preview.Shapes.Num(), 5);
	EXPECT_TRUE(Preview.Warnings.IsEmpty());

	// A loaded mesh bakes again under undo like a new one: its earlier elements are replaced.
	ASSERT_TRUE(FTWBakeService::BakeToStaticMesh(Loaded, MakeResult({TWTest::FromHull(TWTest::MakeSphere(2), BodyId, "Body")}),
												 false, Error))
		<< *Error;
	// The five loaded elements are matched by their loaded links and replaced by the one sphere,
	// so a bake can be repeated after a restart of the editor.
	EXPECT_EQ(Loaded->GetBodySetup()->AggGeom.GetElementCount(), 1);
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_TRUE(Loaded->GetBodySetup()->AggGeom == Written);
	FPackageName::UnRegisterMountPoint(TEXT("/Game/"), Content);
	std::filesystem::remove_all(Dir);
}

TEST_F(FTWBakeServiceTest, PreviewWarnsAboutMissingAndAmbiguousElements)
{
	// Elements and links are written by hand, since a bake would not produce the missing and
	// doubled names needed here.
	Geom().BoxElems.Add(MakeNamedBox("A"));
	FKConvexElem C;
	C.VertexData = TWTest::CubeCorners(1);
	C.SetName("C");
	Geom().ConvexElems.Add(C);
	// The same element is added twice, so the name C fits two convex elements.
	Geom().ConvexElems.Add(C);
	FKConvexElem Moved;
	Moved.VertexData = TWTest::CubeCorners(1);
	Moved.SetName("Tube");
	Moved.SetCollisionEnabled(ECollisionEnabled::QueryOnly);
	// The scale and offset are there to show whether the preview applies the element's transform
	// to its vertices.
	Moved.SetTransform(FTransform(FQuat::Identity, FVector(10, 0, 0), FVector(2, 2, 2)));
	Geom().ConvexElems.Add(Moved);

	UTWAuthoringData* Data = TW::FindOrAddAuthoringData(Mesh);
	auto AddLink = [Data](const FGuid& Hull, FName Name, ETWHullType Type)
	{
		FTWBakedElementLink& Link = Data->BakedLinks.AddDefaulted_GetRef();
		Link.HullId = Hull;
		Link.ElementName = Name;
		Link.Type = Type;
	};
	AddLink(WheelId, "A", ETWHullType::Box);
	AddLink(BodyId, "B", ETWHullType::Convex);
	AddLink(CrateId, "C", ETWHullType::Convex);
	AddLink(CrateId, "C", ETWHullType::Convex);
	AddLink(BodyId, "Tube", ETWHullType::Cylinder);
	// The name A exists, but as a box and not as a sphere. This link comes after the box link and
	// adds neither a shape nor a warning.
	AddLink(BodyId, "A", ETWHullType::Sphere);

	const FTWCollisionResult Preview = FTWBakeService::BuildBakedPreview(Mesh);
	EXPECT_TRUE(Preview.Error.IsEmpty());
	// Six links give two warnings and two shapes: B is missing, the two links to C share one
	// warning, A and Tube are shown, and the second link to A is passed over.
	ASSERT_EQ(Preview.Warnings.Num(), 2);
	EXPECT_EQ(Preview.Warnings[0], TEXT("Baked element 'B' no longer exists; refit its hull."));
	EXPECT_EQ(Preview.Warnings[1], TEXT("Baked element 'C' is ambiguous and was omitted from the preview."));
	ASSERT_EQ(Preview.Shapes.Num(), 2) << "the second link to A is skipped: each name is previewed once";
	EXPECT_EQ(Preview.Shapes[0].HullId, WheelId);
	EXPECT_EQ(Preview.Shapes[0].Type, ETWHullType::Box);
	EXPECT_EQ(Preview.Shapes[0].Dimensions, FVector(5, 5, 5));
	const FTWShape& Tube = Preview.Shapes[1];
	EXPECT_EQ(Tube.Type, ETWHullType::Cylinder) << "a cylinder link is found among the convex elements";
	EXPECT_EQ(Tube.CollisionEnabled, ECollisionEnabled::QueryOnly);
	ASSERT_EQ(Tube.Vertices.Num(), 8);
	// The last cube corner (1, 1, 1) is scaled by 2 to (2, 2, 2) and moved by (10, 0, 0) to (12,
	// 2, 2).
	EXPECT_EQ(Tube.Vertices[7], FVector(12, 2, 2)) << "vertices come into mesh space through the element's transform";
	// The transform is already worked into the vertices, so the shape has to carry the identity;
	// anything else would apply it twice.
	EXPECT_TRUE(Tube.Transform.Equals(FTransform::Identity, 0.0));

	EXPECT_TRUE(FTWBakeService::BuildBakedPreview(nullptr).Shapes.IsEmpty());
	EXPECT_TRUE(FTWBakeService::BuildBakedPreview(NewObject<UStaticMesh>()).Shapes.IsEmpty()) << "no authoring data";
}

TEST_F(FTWBakeServiceTest, KeptTextCountsEveryElementKindThatNoLinkAccountsFor)
{
	// This check has to come before the first call to Geom, which creates the body setup.
	EXPECT_TRUE(FTWBakeService::GetKeptCollisionText(Mesh).IsEmpty()) << "no body setup";
	EXPECT_TRUE(FTWBakeService::GetKeptCollisionText(nullptr).IsEmpty());
	Geom().TaperedCapsuleElems.AddDefaulted();
	EXPECT_STREQ(*FTWBakeService::GetKeptCollisionText(Mesh).ToString(),
				 TEXT("Kept 1 existing collision element. Turn on Replace All Collision and bake again to remove it."));
	// With the tapered capsule from above there are now five elements, each of a different kind,
	// so a kind left out of the count would change the total.
	Geom().LevelSetElems.AddDefaulted();
	Geom().SkinnedTriangleMeshElems.AddDefaulted();
	Geom().BoxElems.AddDefaulted();
	Geom().SphereElems.AddDefaulted();
	UTWAuthoringData* Data = TW::FindOrAddAuthoringData(Mesh);
	// These links name no element. The text works by subtraction alone, 5 - 3 = 2, and does not
	// look for matches.
	Data->BakedLinks.SetNum(3);
	EXPECT_STREQ(*FTWBakeService::GetKeptCollisionText(Mesh).ToString(),
				 TEXT("Kept 2 existing collision elements. Turn on Replace All Collision and bake again to remove them."));
	Data->BakedLinks.SetNum(5);
	EXPECT_TRUE(FTWBakeService::GetKeptCollisionText(Mesh).IsEmpty());
	// Seven links against five elements would give -2, which must read as nothing kept and not as
	// a negative or huge number.
	Data->BakedLinks.SetNum(7);
	EXPECT_TRUE(FTWBakeService::GetKeptCollisionText(Mesh).IsEmpty()) << "more links than elements keeps nothing";
}

TEST_F(FTWBakeServiceTest, RefreshReachesEveryComponentShowingTheMeshAndTheViewports)
{
	UWorld* World = UWorld::CreateWorld(
		EWorldType::Editor, MakeUniqueObjectName(GetTransientPackage(), UWorld::StaticClass(), FName("BakeRefreshWorld")));
	UStaticMeshComponent* Showing = World->SpawnActor<AStaticMeshActor>()->GetStaticMeshComponent();
	UStaticMeshComponent* Other = World->SpawnActor<AStaticMeshActor>()->GetStaticMeshComponent();
	Showing->SetStaticMesh(Mesh);
	// This component shows a different mesh and acts as the control: the refresh has to leave it
	// alone.
	Other->SetStaticMesh(NewObject<UStaticMesh>());
	// Assigning a mesh may itself dirty the render state and rebuild physics. The flags are
	// cleared and the counts read after that, so later changes belong to the bake.
	Showing->ClearRenderStateDirty();
	Other->ClearRenderStateDirty();
	const int32 ShowingPhysics = Showing->GetPhysicsStateCreateCount();
	const int32 OtherPhysics = Other->GetPhysicsStateCreateCount();
	int32 Redraws = 0;
	// The lambda refers to a local counter, so it has to be removed from the global delegate
	// before this function returns.
	const FDelegateHandle Handle = FEditorSupportDelegates::RedrawAllViewports.AddLambda([&Redraws] { ++Redraws; });

	Bake({TWTest::MakeSphere(1)}, false);
	EXPECT_EQ(Showing->GetPhysicsStateCreateCount(), ShowingPhysics + 1);
	EXPECT_TRUE(Showing->IsRenderStateDirty());
	EXPECT_EQ(Other->GetPhysicsStateCreateCount(), OtherPhysics);
	EXPECT_FALSE(Other->IsRenderStateDirty());
	EXPECT_EQ(Redraws, 1);

	// The refresh is called on its own here and repeats the rebuilds that a bake performs.
	// Navigation collision reaches 2: one build from the bake and one from this call.
	const int32 Builds = Mesh->GetBodySetup()->PhysicsMeshCreateCount;
	FTWBakeService::RefreshMeshAfterBake(Mesh);
	EXPECT_EQ(Mesh->GetBodySetup()->PhysicsMeshCreateCount, Builds + 1);
	EXPECT_EQ(Mesh->GetNavCollisionBuildCount(), 2);
	EXPECT_EQ(Redraws, 2);
	// A null mesh is accepted and does nothing, not even a redraw, so the count stays at 2.
	FTWBakeService::RefreshMeshAfterBake(nullptr);
	EXPECT_EQ(Redraws, 2);
	FEditorSupportDelegates::RedrawAllViewports.Remove(Handle);
}
