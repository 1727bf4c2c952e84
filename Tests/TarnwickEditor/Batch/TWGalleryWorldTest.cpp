// The gallery level: its 21 exhibits with their settings, the walk test on the Recast navigation mesh, and the
// failure rows, each in a fresh world under a fresh fixture root.
#include "Batch/TWTestFixtures.h"
#include "TWFixtureRootTest.h"

#include "AI/NavigationSystemBase.h"
#include "ActorFactories/ActorFactory.h"
#include "Animation/SkeletalMeshActor.h"
#include "Builders/CubeBuilder.h"
#include "Components/DirectionalLightComponent.h"
#include "Engine/DirectionalLight.h"
#include "Engine/SkyLight.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/TextRenderActor.h"
#include "Engine/World.h"
#include "HAL/FileManager.h"
#include "ImageUtils.h"
#include "LevelEditorViewport.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "RendererInterface.h"
#include "SceneView.h"
#include "Slate/SceneViewport.h"
#include "GameFramework/PlayerStart.h"
#include "GameFramework/WorldSettings.h"
#include "GeometryCollection/GeometryCollectionActor.h"
#include "NavMesh/NavMeshBoundsVolume.h"
#include "NavMesh/RecastNavMesh.h"
#include "NavigationPath.h"
#include "NavigationSystem.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <filesystem>
#include <fstream>

namespace
{
using FTWGalleryWorldTest = FTWFixtureRootTest;

// Packages a gallery build saves below the test's root. FileOf turns each into its file on disk,
// and the same list serves the successful build and the builds that fail at the navigation step.
const TCHAR* const FixtureEntries[] = {TEXT("Tests/FixtureCube"), TEXT("Tests/ArticulatedFixture"),
									   TEXT("Tests/ArticulatedFixture_Skeleton"), TEXT("Tests/ArticulatedFixture_Physics"),
									   TEXT("Tests/FractureWall")};

// The counter gives each world its own name, since worlds made by earlier tests or loop passes may
// still be in memory.
UWorld* MakeWorld()
{
	static int32 Count = 0;
	return UWorld::CreateWorld(EWorldType::Editor, FName(*FString::Printf(TEXT("Gallery%d"), ++Count)));
}

// One exhibit as the table places it: class, label ("" for none), location, rotation and scale of the actor.
struct FExhibit
{
	UClass* Class;
	const TCHAR* Label;
	FVector Location;
	FRotator Rotation;
	FVector Scale;
};

// Rows stand in the order the actors are spawned, so a row's index is also its index in the
// world's actor list: 0 ground, 3 ragdoll, 5 wall, 6 weight, 8 to 11 steps, 12 volume, 13 player
// start, 15 to 19 grab cubes. The tests below use these numbers directly, so a row inserted here
// shifts them.
TArray<FExhibit> ExpectedExhibits()
{
	// A yaw of 90 degrees turns a label's readable side from +X to +Y, the side the viewport test
	// looks from.
	const FRotator Facing(0.0, 90.0, 0.0), None = FRotator::ZeroRotator;
	const FVector One = FVector::OneVector;
	TArray<FExhibit> Table = {
		{AStaticMeshActor::StaticClass(), TEXT("Gallery Ground"), {600, 800, -30}, None, {32, 30, 0.2}},
		{ADirectionalLight::StaticClass(), TEXT(""), {0, 0, 600}, {-55, -35, 0}, One},
		{ASkyLight::StaticClass(), TEXT(""), FVector::ZeroVector, None, One},
		{ASkeletalMeshActor::StaticClass(), TEXT("Procedural Articulated Ragdoll"), {-450, 100, 100}, {0, 20, 0}, One},
		{ATextRenderActor::StaticClass(),
		 TEXT("Ragdoll: original skinned fixture / generated Physics Asset"),
		 {-600, -50, 20},
		 Facing,
		 One},
		{AGeometryCollectionActor::StaticClass(), TEXT("Generated Fracture Wall"), {450, 1500, 60}, None, One},
		{AStaticMeshActor::StaticClass(), TEXT("Wall Impact Weight"), {450, 1500, 450}, None, FVector(0.45)},
		{ATextRenderActor::StaticClass(), TEXT("Destruction: generated per-piece box proxies"), {220, 1350, 20}, Facing, One},
	};
	// The centre rises 15 cm a step while the height grows by 30, which keeps the undersides
	// level. Step 0 is centred at -5 and 30 high, from -20 to 10; step 3 is centred at 40 and 120
	// high, from -20 to 100. Each is 100 cm deep at a spacing of 100, so they meet without a gap.
	for (int32 Step = 0; Step < 4; ++Step)
		Table.Add({AStaticMeshActor::StaticClass(),
				   TEXT("Navigation Step"),
				   {-450, 600.0 + 100 * Step, -5.0 + 15 * Step},
				   None,
				   {1.8, 1.0, 0.3 * (Step + 1)}});
	Table.Add({ANavMeshBoundsVolume::StaticClass(), TEXT("Navigation Walk Area"), {-450, 800, 120}, None, One});
	Table.Add({APlayerStart::StaticClass(), TEXT(""), {-450, 450, 100}, Facing, One});
	Table.Add({ATextRenderActor::StaticClass(),
			   TEXT("Navigation: baked and verified path over 30 cm steps"),
			   {-650, 1100, 20},
			   Facing,
			   One});
	// Edges grow from 20 to 36 cm at a spacing of 65, so even the two largest cubes, with half
	// edges of 16 and 18, stay 31 cm apart.
	for (int32 Cube = 0; Cube < 5; ++Cube)
		Table.Add({AStaticMeshActor::StaticClass(),
				   TEXT("VR Grab Fixture"),
				   {1100.0 + 65 * Cube, 1500, 100},
				   None,
				   FVector(0.2 + 0.04 * Cube)});
	Table.Add({ATextRenderActor::StaticClass(),
			   TEXT("Grab fixtures: physics objects / requires your VR pawn and hardware"),
			   {1000, 1350, 20},
			   Facing,
			   One});
	return Table;
}

// The checked cast stops on an actor of another class, so callers must pass an index that holds a
// static mesh actor.
UStaticMeshComponent* MeshOf(AActor* Actor)
{
	return CastChecked<AStaticMeshActor>(Actor)->GetStaticMeshComponent();
}

// Restores a setting of the navigation mesh's class defaults, which new meshes take.
struct FScopedNavMeshDefault
{
	// Refers to the field in the class default object itself, so writing to it changes what later
	// navigation meshes start with.
	float& Setting;
	float Saved;
	// Members are initialised in the order they are declared: Setting is bound first, then Saved
	// reads the old value through it, and the body overwrites it last. Swapping the two
	// declarations would make Saved read through an unbound reference.
	FScopedNavMeshDefault(float ARecastNavMesh::*Member, float Value)
		: Setting(GetMutableDefault<ARecastNavMesh>()->*Member), Saved(Setting)
	{
		Setting = Value;
	}
	~FScopedNavMeshDefault() { Setting = Saved; }
};
} // namespace

TEST_F(FTWGalleryWorldTest, PlacesTheTwentyOneExhibitsAndWalksTheStepsOnTheNavMesh)
{
	UWorld* World = MakeWorld();
	// Starts with text in it, to prove that a successful build empties the error.
	FString Error = TEXT("stale");
	ASSERT_TRUE(TW::TestFixtures::BuildGalleryWorld(World, Root, Error)) << *Error;
	EXPECT_TRUE(Error.IsEmpty());

	const TArray<FExhibit> Expected = ExpectedExhibits();
	const TArray<TObjectPtr<AActor>>& Actors = World->GetActors();
	// Stops the test here on a wrong count, because the checks below index the list without
	// looking at its size.
	ASSERT_EQ(Actors.Num(), 21);
	for (int32 Index = 0; Index < Expected.Num(); ++Index)
	{
		AActor* Actor = Actors[Index];
		const FExhibit& Row = Expected[Index];
		EXPECT_EQ(Actor->GetClass(), Row.Class) << "exhibit " << Index + 1;
		// Passing false reads the label without creating a default one, so an exhibit that was
		// given none compares equal to "".
		EXPECT_EQ(Actor->GetActorLabel(false), FString(Row.Label)) << "exhibit " << Index + 1;
		EXPECT_TRUE(Actor->GetActorLocation().Equals(Row.Location, 1e-6)) << "exhibit " << Index + 1;
		EXPECT_TRUE(Actor->GetActorRotation().Equals(Row.Rotation, 1e-4)) << "exhibit " << Index + 1;
		EXPECT_TRUE(Actor->GetActorScale3D().Equals(Row.Scale, 1e-9)) << "exhibit " << Index + 1;
	}

	// Mesh exhibits: static ground and steps block all; the weight and grab cubes are simulated physics actors.
	for (const int32 Index : {0, 8, 9, 10, 11})
	{
		UStaticMeshComponent* Mesh = MeshOf(Actors[Index]);
		EXPECT_EQ(Mesh->GetStaticMesh()->GetPathName(), Root + TEXT("/Tests/FixtureCube.FixtureCube"));
		EXPECT_EQ(Mesh->GetMobility(), EComponentMobility::Static);
		EXPECT_EQ(Mesh->GetCollisionProfileName(), FName(TEXT("BlockAll")));
		EXPECT_FALSE(Mesh->IsSimulatingPhysics());
		EXPECT_FALSE(Mesh->BodyInstance.bOverrideMass);
	}
	// Parallel to the indices below: 25 kg for the weight at 6, then 0.2 to 1.0 kg for the grab
	// cubes at 15 to 19. Row 0 is therefore the one that must not carry the grab tag.
	const float Masses[] = {25.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
	const int32 Simulated[] = {6, 15, 16, 17, 18, 19};
	for (int32 Row = 0; Row < 6; ++Row)
	{
		UStaticMeshComponent* Mesh = MeshOf(Actors[Simulated[Row]]);
		EXPECT_EQ(Mesh->GetMobility(), EComponentMobility::Movable);
		EXPECT_EQ(Mesh->GetCollisionProfileName(), FName(TEXT("PhysicsActor")));
		EXPECT_TRUE(Mesh->IsSimulatingPhysics());
		EXPECT_TRUE(Mesh->BodyInstance.bOverrideMass);
		EXPECT_FLOAT_EQ(Mesh->BodyInstance.GetMassOverride(), Masses[Row]);
		EXPECT_EQ(Actors[Simulated[Row]]->ActorHasTag(TEXT("Tarnwick.GrabFixture")), Row > 0);
	}
	int32 Tagged = 0;
	// Goes over the whole list, so a tag on a wrong exhibit raises the count above five, and a
	// second tag on a grab cube lowers it.
	for (AActor* Actor : Actors)
		Tagged += Actor->Tags.Num() == 1 && Actor->ActorHasTag(TEXT("Tarnwick.GrabFixture")) ? 1 : 0;
	EXPECT_EQ(Tagged, 5);

	// Lights are movable with their intensities; the ragdoll and the wall simulate their generated collision.
	const ULightComponent* Sun = CastChecked<ADirectionalLight>(Actors[1])->GetLightComponent();
	EXPECT_EQ(Sun->GetMobility(), EComponentMobility::Movable);
	EXPECT_FLOAT_EQ(Sun->Intensity, 3.0f);
	const USkyLightComponent* Sky = CastChecked<ASkyLight>(Actors[2])->GetLightComponent();
	EXPECT_EQ(Sky->GetMobility(), EComponentMobility::Movable);
	EXPECT_FLOAT_EQ(Sky->Intensity, 1.0f);
	const USkeletalMeshComponent* Ragdoll = CastChecked<ASkeletalMeshActor>(Actors[3])->GetSkeletalMeshComponent();
	EXPECT_EQ(Ragdoll->GetSkeletalMeshAsset()->GetPathName(), Root + TEXT("/Tests/ArticulatedFixture.ArticulatedFixture"));
	EXPECT_EQ(Ragdoll->GetPhysicsAsset()->GetPathName(),
			  Root + TEXT("/Tests/ArticulatedFixture_Physics.ArticulatedFixture_Physics"));
	EXPECT_EQ(Ragdoll->GetNumBones(), 12);
	EXPECT_EQ(Ragdoll->GetCollisionProfileName(), FName(TEXT("Ragdoll")));
	EXPECT_TRUE(Ragdoll->IsSimulatingPhysics());
	const UGeometryCollectionComponent* Wall = CastChecked<AGeometryCollectionActor>(Actors[5])->GetGeometryCollectionComponent();
	EXPECT_EQ(Wall->GetRestCollection()->GetPathName(), Root + TEXT("/Tests/FractureWall.FractureWall"));
	EXPECT_FALSE(Wall->CanEverAffectNavigation());
	EXPECT_EQ(Wall->GetCollisionProfileName(), FName(TEXT("Destructible")));
	EXPECT_TRUE(Wall->IsSimulatingPhysics());
	// The table puts both at X 450 and Y 1500, so the difference in height, 450 - 60, is all that
	// separates them.
	EXPECT_DOUBLE_EQ(Actors[6]->GetActorLocation().Z - Actors[5]->GetActorLocation().Z, 390.0)
		<< "the weight hangs over the wall";

	// The steps stand on the ground's top (z = -20), each 30 cm higher than the last.
	EXPECT_DOUBLE_EQ(Actors[0]->GetComponentsBoundingBox().Max.Z, -20.0);
	for (int32 Step = 0; Step < 4; ++Step)
	{
		const FBox Box = Actors[8 + Step]->GetComponentsBoundingBox();
		EXPECT_NEAR(Box.Min.Z, -20.0, 1e-9);
		EXPECT_NEAR(Box.Max.Z, 10.0 + 30.0 * Step, 1e-9);
	}
	// The volume's cube brush encloses the steps and the player start.
	const FBox Area = CastChecked<ANavMeshBoundsVolume>(Actors[12])->GetBounds().GetBox();
	EXPECT_TRUE(Area.Equals(FBox(FVector(-750, 350, -80), FVector(-150, 1250, 320)), 1e-6)) << *Area.ToString();
	// The drawn text is a property of the component, apart from the actor label compared above.
	EXPECT_EQ(CastChecked<ATextRenderActor>(Actors[4])->GetTextRender()->Text.ToString(),
			  TEXT("Ragdoll: original skinned fixture / generated Physics Asset"));
	EXPECT_FLOAT_EQ(CastChecked<ATextRenderActor>(Actors[4])->GetTextRender()->WorldSize, 24.0f);

	// The walk goes from the first step's top up to the fourth's on the navigation mesh.
	UNavigationPath* Path =
		UNavigationSystemV1::FindPathToLocationSynchronously(World, FVector(-450, 600, 20), FVector(-450, 900, 110));
	// Both query points lie 10 cm above their step's top, at 10 and 100. No build is called here:
	// the path runs on the mesh the gallery build left behind.
	ASSERT_NE(Path, nullptr);
	ASSERT_TRUE(Path->IsValid());
	// A path that ends short of its goal still counts as valid, so completeness needs a check of
	// its own.
	EXPECT_FALSE(Path->IsPartial());
	// The mesh lies near the surface rather than exactly on it. A tolerance of 10 cm still tells
	// the steps apart: 0 to 20 leaves out the ground at -20 and the second step at 40.
	EXPECT_NEAR(Path->PathPoints[0].Z, 10.0, 10.0);
	EXPECT_NEAR(Path->PathPoints.Last().Z, 100.0, 10.0);
	EXPECT_NEAR(Path->PathPoints.Last().Y, 900.0, 1.0);

	// The fixtures are saved; the level is not.
	for (const TCHAR* Entry : FixtureEntries)
		EXPECT_TRUE(std::filesystem::exists(FileOf(Entry))) << Entry;
	FString LevelFile;
	// Passes if the world's package name maps to no file name, or if it does but no such file
	// exists. The second half runs after a successful conversion, when LevelFile is filled.
	EXPECT_FALSE(FPackageName::TryConvertLongPackageNameToFilename(World->GetOutermost()->GetName(), LevelFile,
																   FPackageName::GetAssetPackageExtension()) &&
				 std::filesystem::exists(*LevelFile));
}

TEST_F(FTWGalleryWorldTest, FailuresGiveTheirTextAndPlaceNoMoreThanThePartSays)
{
	// The texts belong to different stages: no navigation system at all, step points with no mesh
	// near them, and points that were found but are not joined by a whole path.
	const FString Projected = TEXT("Generated navigation steps could not be projected onto the navmesh.");
	const FString NoPath = TEXT("Generated navigation steps have no complete walk path.");
	const FString NoSystem = TEXT("The gallery requires the project's navigation system to build its walk test.");
	struct FCase
	{
		const char* Name;
		// Changes the world before the build; may be null.
		TFunction<void(UWorld&)> Arrange;
		// Class default fields, given as member pointers, with the values they hold during this
		// case.
		TArray<TPair<float ARecastNavMesh::*, float>> Settings;
		FString Expected;
	};
	const FCase Cases[] = {
		{"no navigation system configured",
		 [](UWorld& World) { World.GetWorldSettings()->SetNavigationSystemConfigOverride(nullptr); },
		 {},
		 NoSystem},
		// A slim agent that steps 20 cm finds each 30 cm step a ledge: every step top is its own island and the
		// walk stops short of the fourth step.
		{"steps higher than the agent climbs",
		 nullptr,
		 {{&ARecastNavMesh::AgentMaxStepHeight, 20.0f}, {&ARecastNavMesh::AgentRadius, 10.0f}, {&ARecastNavMesh::CellSize, 5.0f}},
		 NoPath},
		// No slope is walkable, so the mesh has no polygons to project onto.
		{"nothing walkable", nullptr, {{&ARecastNavMesh::AgentMaxSlope, 0.0f}}, Projected},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// One test runs all cases, so the fixture is renewed by hand: the last case's files go and
		// Root gets a new number. Under the old root the packages still in memory would make the
		// build refuse.
		TearDown();
		SetUp();
		UWorld* World = MakeWorld();
		if (Case.Arrange)
			Case.Arrange(*World);
		// Lives for one pass of the loop, so the defaults are back before the next case. The
		// guards are held by pointer because adding one by value would destroy a temporary, whose
		// destructor restores the setting at once.
		TArray<TUniquePtr<FScopedNavMeshDefault>> Defaults;
		for (const TPair<float ARecastNavMesh::*, float>&Setting : Case.Settings)
			Defaults.Add(MakeUnique<FScopedNavMeshDefault>(Setting.Key, Setting.Value));
		FString Error;
		EXPECT_FALSE(TW::TestFixtures::BuildGalleryWorld(World, Root, Error));
		EXPECT_EQ(Error, Case.Expected);
		// Exhibits 1 to 14 stay and the fixtures stay saved; the navigation label and what follows it are absent.
		ASSERT_EQ(World->GetActors().Num(), 14);
		EXPECT_EQ(World->GetActors().Last()->GetClass(), APlayerStart::StaticClass());
		for (const TCHAR* Entry : FixtureEntries)
			EXPECT_TRUE(std::filesystem::exists(FileOf(Entry))) << Entry;
	}
}

TEST_F(FTWGalleryWorldTest, RefusalsBeforeTheExhibitsPlaceAndBuildNothing)
{
	FString Error;
	EXPECT_FALSE(TW::TestFixtures::BuildGalleryWorld(nullptr, Root, Error));
	EXPECT_EQ(Error, TEXT("A gallery world is required."));
	// Looks in memory, where a fixture would show up even if it had not been saved.
	EXPECT_EQ(FindPackage(nullptr, *(Root + TEXT("/Tests/FixtureCube"))), nullptr);

	// Only the wall's package exists: the check names it, and no fixture is built.
	CreatePackage(*(Root + TEXT("/Tests/FractureWall")));
	// The wall's package was created in memory and never saved, so the refusal cannot depend on a
	// file being there.
	UWorld* World = MakeWorld();
	EXPECT_FALSE(TW::TestFixtures::BuildGalleryWorld(World, Root, Error));
	EXPECT_EQ(Error, TEXT("Fixture generation requires a fresh destination; an existing package was preserved: ") + Root +
						 TEXT("/Tests/FractureWall"));
	EXPECT_EQ(World->GetActors().Num(), 0);
	// The cube is the first fixture to be saved, as the blocked case below shows, so its absence
	// means that the check for existing packages comes before any building.
	EXPECT_EQ(FindPackage(nullptr, *(Root + TEXT("/Tests/FixtureCube"))), nullptr);
	EXPECT_FALSE(std::filesystem::exists(FileOf(TEXT("Tests/FixtureCube"))));

	// A content folder that cannot be written fails the first fixture's save, before any exhibit is placed.
	TearDown();
	// Gives a new root. Under the old one the wall package, still in memory, would bring the
	// refusal above instead of a failed save.
	SetUp();
	// An ordinary file takes the place of a folder, so "Blocked/Content" cannot be created below
	// it. Unlike folder permissions, this also stops a privileged user.
	const std::filesystem::path Blocked = Dir / "Blocked";
	std::ofstream(Blocked).put('x');
	const FString BlockedContent = FString(Blocked.string().c_str()) + TEXT("/Content/");
	FPackageName::UnRegisterMountPoint(TEXT("/Game/"), Content);
	FPackageName::RegisterMountPoint(TEXT("/Game/"), BlockedContent);
	UWorld* Unsaved = MakeWorld();
	EXPECT_FALSE(TW::TestFixtures::BuildGalleryWorld(Unsaved, Root, Error));
	EXPECT_TRUE(Error.StartsWith(TEXT("Could not save fixture: ") + BlockedContent)) << *Error;
	EXPECT_TRUE(Error.EndsWith(TEXT("FixtureCube.uasset"))) << *Error;
	EXPECT_EQ(Unsaved->GetActors().Num(), 0);
	// Puts the fixture's own mount back, since TearDown unregisters /Game/ with the path in
	// Content.
	FPackageName::UnRegisterMountPoint(TEXT("/Game/"), BlockedContent);
	FPackageName::RegisterMountPoint(TEXT("/Game/"), Content);
}

TEST_F(FTWGalleryWorldTest, ALevelViewportShowsTheExhibitsAndTheirLabels)
{
	IRendererModule* Renderer = GetRendererModulePtr();
	ASSERT_NE(Renderer, nullptr) << "the Renderer module cannot be loaded";
	FString Error;
	ASSERT_TRUE(Renderer->IsRenderingAvailable(&Error)) << *Error;
	UWorld* World = MakeWorld();
	ASSERT_TRUE(TW::TestFixtures::BuildGalleryWorld(World, Root, Error)) << *Error;

	// The level editor's viewport onto the gallery as the editor's world, from above the labels' readable (+Y) side.
	TGuardValue<UWorld*> EditorWorld(GWorld, World);
	FLevelEditorViewportClient Client(nullptr);
	FSceneViewport Viewport(&Client, nullptr);
	// The viewport got its client in the constructor; the client needs the way back as well, to
	// take the view's size from it.
	Client.Viewport = &Viewport;
	const FIntPoint Size(1920, 1080);
	Viewport.SetSizeXY(uint32(Size.X), uint32(Size.Y));
	Client.ViewFOV = 75.0f;
	Client.SetViewLocation(FVector(350.0, 2700.0, 1250.0));
	Client.SetLookAtLocation(FVector(350.0, 1000.0, 0.0), true);
	Viewport.Invalidate();
	Viewport.Draw();
	TArray<FColor> Pixels;
	ASSERT_TRUE(Viewport.ReadPixels(Pixels));
	// One colour per pixel, row by row. The lookups by Y * Size.X + X below depend on this size.
	ASSERT_EQ(Pixels.Num(), Size.X * Size.Y);
	// The picture is written for looking at; the checks below read Pixels, not the file.
	const FString File = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("Tarnwick/GalleryLevelViewport.png"));
	IFileManager::Get().MakeDirectory(*FPaths::GetPath(File), true);
	TArray64<uint8> Png;
	FImageUtils::PNGCompressImageArray(Size.X, Size.Y, Pixels, Png);
	EXPECT_TRUE(FFileHelper::SaveArrayToFile(Png, *File));

	// Every label draws white text inside the rectangle its bounds project to (the wall may hide some of one;
	// multisampling blends the edges of small glyphs towards the ground, hence near-white); the
	// lit ground shows grey.
	FSceneViewFamilyContext Family(FSceneViewFamily::ConstructionValues(&Viewport, Client.GetScene(), Client.EngineShowFlags));
	// Calculated from the same client and viewport as the draw, so projected points match the
	// pixels already read. Moving the camera or resizing in between would break that.
	const FSceneView* View = Client.CalcSceneView(&Family);
	const auto IsWhite = [](const FColor& C) { return C.R > 210 && C.G > 210 && C.B > 210; };
	int32 LabelsSeen = 0;
	for (AActor* Actor : World->GetActors())
	{
		const ATextRenderActor* Label = Cast<ATextRenderActor>(Actor);
		if (!Label)
			continue;
		// Passing true includes components without collision; the bounds of a text label could
		// otherwise come out empty.
		const FBox Bounds = Label->GetComponentsBoundingBox(true);
		FBox2D Rect(ForceInit);
		// The three low bits of Corner choose the minimum or maximum on X, Y and Z: 5 is binary
		// 101 and takes maximum X, minimum Y and maximum Z. A corner that cannot be projected is
		// left out of the rectangle.
		for (int32 Corner = 0; Corner < 8; ++Corner)
		{
			FVector2D Pixel;
			if (View->WorldToPixel(FVector(Corner & 1 ? Bounds.Max.X : Bounds.Min.X, Corner & 2 ? Bounds.Max.Y : Bounds.Min.Y,
										   Corner & 4 ? Bounds.Max.Z : Bounds.Min.Z),
								   Pixel))
				Rect += Pixel;
		}
		int32 White = 0;
		// Clamped to the image, with 1 added so that the last partly covered row and column count:
		// a Y range of -3.5 to 12.7 scans rows 0 to 12.
		for (int32 Y = FMath::Max(0, int32(Rect.Min.Y)); Y < FMath::Min(Size.Y, int32(Rect.Max.Y) + 1); ++Y)
			for (int32 X = FMath::Max(0, int32(Rect.Min.X)); X < FMath::Min(Size.X, int32(Rect.Max.X) + 1); ++X)
				White += IsWhite(Pixels[Y * Size.X + X]) ? 1 : 0;
		EXPECT_GT(White, 40) << *Label->GetActorLabel();
		++LabelsSeen;
	}
	// The labels at 4, 7, 14 and 20. Without this count the loop would also pass if it found no
	// label.
	EXPECT_EQ(LabelsSeen, 4);
	FVector2D Ground;
	// A point on the ground's top face, which spans X -1000 to 2200 and Y -700 to 2300.
	ASSERT_TRUE(View->WorldToPixel(FVector(0.0, 1000.0, -20.0), Ground));
	ASSERT_TRUE(Ground.X >= 0.0 && Ground.Y >= 0.0 && Ground.X < Size.X && Ground.Y < Size.Y);
	const FColor& Floor = Pixels[int32(Ground.Y) * Size.X + int32(Ground.X)];
	// Bright enough to be lit, not label white, and with red and blue close together, which rules
	// out a strong blue or red tint.
	EXPECT_TRUE(Floor.R > 40 && !IsWhite(Floor) && FMath::Abs(Floor.R - Floor.B) < 16) << *Floor.ToString();
}

TEST_F(FTWGalleryWorldTest, NavigationBoundsTooLargeForOneTileBuildNoMesh)
{
	FString Error;
	UStaticMesh* Cube = TW::TestFixtures::CreateFixtureCube(Root, Error);
	ASSERT_NE(Cube, nullptr) << *Error;
	UWorld* World = MakeWorld();
	TW::TestFixtures::SpawnFixtureMeshActor(World, Cube, TEXT("Floor"), FVector::ZeroVector, FVector(400.0, 400.0, 20.0), false);
	ANavMeshBoundsVolume* Volume = World->SpawnActor<ANavMeshBoundsVolume>();
	UCubeBuilder* Builder = NewObject<UCubeBuilder>(GetTransientPackage());
	// 1e7 cm at 19 cm cells is far beyond one tile.
	Builder->X = Builder->Y = 1.0e7f;
	// The brush is made from the builder's sizes at the time of this call. Later changes to X and
	// Y have no effect on the volume until it is called again.
	UActorFactory::CreateBrushForVolumeActor(Volume, Builder);
	FNavigationSystem::AddNavigationSystemToWorld(*World, FNavigationSystemRunMode::EditorMode);
	UNavigationSystemV1* Navigation = Cast<UNavigationSystemV1>(World->GetNavigationSystem());
	ASSERT_NE(Navigation, nullptr);
	Navigation->Build();
	const ARecastNavMesh* Mesh = Cast<ARecastNavMesh>(Navigation->GetDefaultNavDataInstance());
	// The navigation data object exists even though its build gave nothing, so the failure shows
	// as an empty mesh and not as a null pointer.
	ASSERT_NE(Mesh, nullptr);
	EXPECT_FALSE(Mesh->HasNavMesh());
	FNavLocation Location;
	// The search reaches 100 cm each way from a point just above the floor, so it fails for want
	// of a mesh and not for distance.
	EXPECT_FALSE(Navigation->ProjectPointToNavigation(FVector(0, 0, 20), Location, FVector(100.0)));

	// A volume that fits builds over the same floor.
	Builder->X = Builder->Y = 1000.0f;
	UActorFactory::CreateBrushForVolumeActor(Volume, Builder);
	// The navigation system keeps its own record of the bounds, so a changed brush has to be
	// reported before the build.
	Navigation->OnNavigationBoundsUpdated(Volume);
	Navigation->Build();
	// Read through the pointer fetched before, so this also shows that the second build fills the
	// same navigation data object.
	EXPECT_TRUE(Mesh->HasNavMesh());
	EXPECT_TRUE(Navigation->ProjectPointToNavigation(FVector(0, 0, 20), Location, FVector(100.0)));
	// The floor is centred at zero and its top lies at 10; the tolerance allows for the mesh's
	// distance from the surface.
	EXPECT_NEAR(Location.Location.Z, 10.0, 10.0);
}
