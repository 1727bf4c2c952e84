// The gallery level of the test fixtures.
#include "CoreMinimal.h"

#include "ActorFactories/ActorFactory.h"
#include "AI/NavigationSystemBase.h"
#include "Animation/SkeletalMeshActor.h"
#include "Batch/TWTestFixtures.h"
#include "Builders/CubeBuilder.h"
#include "CoreGlobals.h"
#include "Engine/DirectionalLight.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/SkyLight.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/TextRenderActor.h"
#include "Engine/World.h"
#include "GameFramework/PlayerStart.h"
#include "GeometryCollection/GeometryCollectionActor.h"
#include "GeometryCollection/GeometryCollectionObject.h"
#include "Misc/PackageName.h"
#include "NavMesh/NavMeshBoundsVolume.h"
#include "NavigationData.h"
#include "NavigationPath.h"
#include "NavigationSystem.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

namespace
{
// The fixture packages the gallery builds, in the order they are checked.
const TCHAR* const FixturePackages[] = {TEXT("FixtureCube"), TEXT("ArticulatedFixture"), TEXT("ArticulatedFixture_Skeleton"),
										TEXT("ArticulatedFixture_Physics"), TEXT("FractureWall")};

const FRotator LabelRotation(0.0, 90.0, 0.0);
// [cm] Height of the label text.
constexpr float LabelWorldSize = 24.0f;

// The walk test: from above the first step's top to above the fourth's, each projected inside this extent.
const FVector WalkStart(-450.0, 600.0, 20.0);
// Both points are 10 cm above their step: the first step's top is at 10 and the fourth's at 100.
const FVector WalkEnd(-450.0, 900.0, 110.0);
const FVector WalkProjectionExtent(70.0, 70.0, 100.0);

const FName GrabFixtureTag(TEXT("Tarnwick.GrabFixture"));

FString JoinPath(const FString& Root, const FString& Entry)
{
	// A root with or without a trailing slash gives the same path, without a doubled slash.
	return Root.EndsWith(TEXT("/")) ? Root + Entry : Root + TEXT("/") + Entry;
}

// True means failure, so callers return as soon as it is true. OutError is written only in that
// case; What completes the message.
bool SpawnRefused(const AActor* Actor, const FString& What, FString& OutError)
{
	if (Actor)
	{
		return false;
	}
	OutError = TEXT("The gallery world refused to place: ") + What;
	return true;
}

template <typename TLight> bool SpawnLight(UWorld& World, const FVector& Location, const FRotator& Rotation, float Intensity)
{
	TLight* Light = World.SpawnActor<TLight>(Location, Rotation);
	if (!Light)
	{
		return false;
	}
	// A movable light is fully dynamic, so the level needs no baked lighting to be lit.
	Light->GetLightComponent()->SetMobility(EComponentMobility::Movable);
	Light->GetLightComponent()->SetIntensity(Intensity);
	return true;
}

// Exhibits 1 to 14: the ground, the lights, the ragdoll, the wall with its weight, the steps, the navigation volume
// and the player start. Returns the volume, or null with the error.
ANavMeshBoundsVolume* SpawnExhibits(UWorld& World, UStaticMesh* Cube, USkeletalMesh* Character, UGeometryCollection* Wall,
									FString& OutError)
{
	// The ground's top is at Z -20, and it covers X -1000 to 2200 and Y -700 to 2300, which leaves
	// room for all the exhibits.
	if (SpawnRefused(TW::TestFixtures::SpawnFixtureMeshActor(&World, Cube, TEXT("Gallery Ground"), FVector(600.0, 800.0, -30.0),
															 FVector(3200.0, 3000.0, 20.0), false),
					 TEXT("Gallery Ground"), OutError))
	{
		return nullptr;
	}
	if (!SpawnLight<ADirectionalLight>(World, FVector(0.0, 0.0, 600.0), FRotator(-55.0, -35.0, 0.0), 3.0f) ||
		!SpawnLight<ASkyLight>(World, FVector::ZeroVector, FRotator::ZeroRotator, 1.0f))
	{
		OutError = TEXT("The gallery world refused to place: a light");
		return nullptr;
	}

	const FString RagdollLabel = TEXT("Procedural Articulated Ragdoll");
	ASkeletalMeshActor* Ragdoll = World.SpawnActor<ASkeletalMeshActor>(FVector(-450.0, 100.0, 100.0), FRotator(0.0, 20.0, 0.0));
	if (SpawnRefused(Ragdoll, RagdollLabel, OutError))
	{
		return nullptr;
	}
	Ragdoll->SetActorLabel(RagdollLabel);
	USkeletalMeshComponent* Skin = Ragdoll->GetSkeletalMeshComponent();
	// The mesh has to be set before simulation starts, because the simulated bodies come from its
	// physics asset. The collision profile also comes first, as simulation needs physics collision
	// enabled.
	Skin->SetSkeletalMesh(Character, true);
	Skin->SetCollisionProfileName(TEXT("Ragdoll"), true);
	Skin->SetSimulatePhysics(true);
	TW::TestFixtures::SpawnFixtureLabel(&World, FVector(-600.0, -50.0, 20.0),
										TEXT("Ragdoll: original skinned fixture / generated Physics Asset"));

	const FString WallLabel = TEXT("Generated Fracture Wall");
	AGeometryCollectionActor* WallActor =
		World.SpawnActor<AGeometryCollectionActor>(FVector(450.0, 1500.0, 60.0), FRotator::ZeroRotator);
	if (SpawnRefused(WallActor, WallLabel, OutError))
	{
		return nullptr;
	}
	WallActor->SetActorLabel(WallLabel);
	UGeometryCollectionComponent* Pieces = WallActor->GetGeometryCollectionComponent();
	// Keeps the wall's pieces out of the navmesh that RunWalkTest builds.
	Pieces->SetCanEverAffectNavigation(false);
	Pieces->SetRestCollection(Wall, true);
	Pieces->SetCollisionProfileName(TEXT("Destructible"), true);
	Pieces->SetSimulatePhysics(true);
	// The weight has the wall actor's X and Y and starts 390 cm above its origin, so it drops onto
	// the wall once physics runs.
	AStaticMeshActor* Weight = TW::TestFixtures::SpawnFixtureMeshActor(&World, Cube, TEXT("Wall Impact Weight"),
																	   FVector(450.0, 1500.0, 450.0), FVector(45.0), true);
	if (SpawnRefused(Weight, TEXT("Wall Impact Weight"), OutError))
	{
		return nullptr;
	}
	// The override replaces the mass the engine would otherwise work out from the body's volume
	// and material.
	Weight->GetStaticMeshComponent()->SetMassOverrideInKg(NAME_None, 25.0f, true);
	TW::TestFixtures::SpawnFixtureLabel(&World, FVector(220.0, 1350.0, 20.0),
										TEXT("Destruction: generated per-piece box proxies"));

	// Side by side along +Y on the ground, each 30 cm higher: tops at 10, 40, 70 and 100 cm.
	for (int32 Step = 0; Step < 4; ++Step)
	{
		// The centre rises 15 while the height grows 30, so every step stands on the ground at
		// -20. Step 3 is 120 high around Z 40, from -20 to 100. The centres are 100 apart and each
		// step is 100 deep, so neighbours meet without a gap.
		if (SpawnRefused(TW::TestFixtures::SpawnFixtureMeshActor(&World, Cube, TEXT("Navigation Step"),
																 FVector(-450.0, 600.0 + 100.0 * Step, -5.0 + 15.0 * Step),
																 FVector(180.0, 100.0, 30.0 * (Step + 1)), false),
						 TEXT("Navigation Step"), OutError))
		{
			return nullptr;
		}
	}

	const FString VolumeLabel = TEXT("Navigation Walk Area");
	ANavMeshBoundsVolume* Volume = World.SpawnActor<ANavMeshBoundsVolume>();
	if (SpawnRefused(Volume, VolumeLabel, OutError))
	{
		return nullptr;
	}
	Volume->SetActorLocation(FVector(-450.0, 800.0, 120.0));
	Volume->SetActorLabel(VolumeLabel);
	UCubeBuilder* Builder = NewObject<UCubeBuilder>(GetTransientPackage());
	Builder->X = 600.0f;
	Builder->Y = 900.0f;
	Builder->Z = 400.0f;
	// The volume has no extent until it is given a brush. This one covers X -750 to -150, Y 350 to
	// 1250 and Z -80 to 320, which takes in the steps, both walk points and the player start.
	UActorFactory::CreateBrushForVolumeActor(Volume, Builder);

	// The start is at Y 450, in front of the first step's edge at 550, and its yaw of 90 looks
	// along +Y at the steps.
	if (SpawnRefused(World.SpawnActor<APlayerStart>(FVector(-450.0, 450.0, 100.0), FRotator(0.0, 90.0, 0.0)),
					 TEXT("Player Start"), OutError))
	{
		return nullptr;
	}
	return Volume;
}

// Builds the navigation over the volume and walks the steps; false with the error when no complete path exists.
bool RunWalkTest(UWorld& World, ANavMeshBoundsVolume* Volume, FString& OutError)
{
	// The last two arguments initialise the new system for this world and keep one that already
	// exists.
	FNavigationSystem::AddNavigationSystemToWorld(World, FNavigationSystemRunMode::EditorMode, nullptr, true, false);
	// The result is null when the world has no navigation system or has one of another class, and
	// the walk test cannot go on without it.
	UNavigationSystemV1* Navigation = Cast<UNavigationSystemV1>(World.GetNavigationSystem());
	if (!Navigation)
	{
		OutError = TEXT("The gallery requires the project's navigation system to build its walk test.");
		return false;
	}
	// The bounds must be known before the build, since navmesh is generated only inside registered
	// volumes.
	Navigation->OnNavigationBoundsUpdated(Volume);
	Navigation->Build();

	// DontCreate only looks up data that the build has made. It may be null, and the filter is
	// then null as well.
	const ANavigationData* NavData = Navigation->GetDefaultNavDataInstance(FNavigationSystem::DontCreate);
	const FSharedConstNavQueryFilter Filter = NavData ? NavData->GetDefaultQueryFilter() : nullptr;
	FNavLocation Start, End;
	// The path query gets the projected locations, not the raw points, which float above the
	// steps.
	if (!Navigation->ProjectPointToNavigation(WalkStart, Start, WalkProjectionExtent, NavData, Filter) ||
		!Navigation->ProjectPointToNavigation(WalkEnd, End, WalkProjectionExtent, NavData, Filter))
	{
		OutError = TEXT("Generated navigation steps could not be projected onto the navmesh.");
		return false;
	}
	const UNavigationPath* Path =
		UNavigationSystemV1::FindPathToLocationSynchronously(&World, Start.Location, End.Location, nullptr, nullptr);
	// A partial path ends short of the goal, so it counts as failure: the steps must be walkable
	// from the first to the fourth.
	if (!Path || !Path->IsValid() || Path->IsPartial())
	{
		OutError = TEXT("Generated navigation steps have no complete walk path.");
		return false;
	}
	return true;
}
} // namespace

// Places a mesh at a size given in centimetres and sets it up either as fixed, blocking scenery or
// as a simulated body. Returns null when the world refuses the actor, which the caller has to
// check. World must not be null, and the call belongs on the game thread.
AStaticMeshActor* TW::TestFixtures::SpawnFixtureMeshActor(UWorld* World, UStaticMesh* Mesh, const FString& Label,
														  const FVector& Location, const FVector& Size, bool bSimulate)
{
	check(IsInGameThread() && World);
	AStaticMeshActor* Actor = World->SpawnActor<AStaticMeshActor>();
	if (!Actor)
	{
		return nullptr;
	}
	Actor->SetActorLabel(Label);
	UStaticMeshComponent* Component = Actor->GetStaticMeshComponent();
	// A simulated body has to be movable, since physics moves it.
	Component->SetMobility(bSimulate ? EComponentMobility::Movable : EComponentMobility::Static);
	Component->SetStaticMesh(Mesh);
	Actor->SetActorLocation(Location, false, nullptr, ETeleportType::None);
	// The factor takes the mesh to be 100 cm a side: a size of (180, 100, 30) becomes a scale of
	// (1.8, 1, 0.3).
	Actor->SetActorScale3D(Size * 0.01);
	Component->SetCollisionProfileName(bSimulate ? TEXT("PhysicsActor") : TEXT("BlockAll"), true);
	Component->SetSimulatePhysics(bSimulate);
	return Actor;
}

// Text serves both as the visible text and as the actor's label in the editor. A label that cannot
// be spawned is left out without an error, unlike the exhibits.
void TW::TestFixtures::SpawnFixtureLabel(UWorld* World, const FVector& Location, const FString& Text)
{
	check(IsInGameThread() && World);
	ATextRenderActor* Label = World->SpawnActor<ATextRenderActor>(Location, LabelRotation);
	if (!Label)
	{
		return;
	}
	Label->SetActorLabel(Text);
	UTextRenderComponent* TextRender = Label->GetTextRender();
	TextRender->SetText(FText::FromString(Text));
	TextRender->SetWorldSize(LabelWorldSize);
	TextRender->SetTextRenderColor(FColor::White);
}

// Creates the fixture assets, places them in World, proves the steps walkable and only then adds
// the grab cubes. False comes with the reason in OutError; a failure after the package check does
// not remove the assets or actors made up to then.
bool TW::TestFixtures::BuildGalleryWorld(UWorld* World, const FString& Root, FString& OutError)
{
	check(IsInGameThread());
	OutError.Empty();
	if (!World)
	{
		OutError = TEXT("A gallery world is required.");
		return false;
	}
	// All names are checked before the first asset is created, so a conflict with the last one
	// does not leave a partial set behind.
	for (const TCHAR* Name : FixturePackages)
	{
		const FString PackagePath = JoinPath(JoinPath(Root, TEXT("Tests")), Name);
		// The first test finds packages on disk, the second those that exist only in memory and
		// have not been saved.
		if (FPackageName::DoesPackageExist(PackagePath) || FindPackage(nullptr, *PackagePath))
		{
			OutError = TEXT("Fixture generation requires a fresh destination; an existing package was preserved: ") + PackagePath;
			return false;
		}
	}
	UStaticMesh* Cube = CreateFixtureCube(Root, OutError);
	// Each fixture is created only if the one before exists, so OutError keeps the first failure
	// and a null Wall stands for any of the three.
	USkeletalMesh* Character = Cube ? CreateArticulatedFixture(Root, OutError) : nullptr;
	UGeometryCollection* Wall = Character ? CreateFractureWallFixture(Root, OutError) : nullptr;
	if (!Wall)
	{
		return false;
	}
	ANavMeshBoundsVolume* Volume = SpawnExhibits(*World, Cube, Character, Wall, OutError);
	// The walk test needs the volume and the steps, so it runs only after every exhibit has been
	// placed.
	if (!Volume || !RunWalkTest(*World, Volume, OutError))
	{
		return false;
	}

	// The label says the path is verified, so it must stay after the walk test.
	SpawnFixtureLabel(World, FVector(-650.0, 1100.0, 20.0), TEXT("Navigation: baked and verified path over 30 cm steps"));
	for (int32 Index = 0; Index < 5; ++Index)
	{
		// The five cubes stand at X 1100 to 1360 with edges of 20, 24, 28, 32 and 36 cm, and their
		// masses rise from 0.2 to 1 kg.
		AStaticMeshActor* Grab =
			SpawnFixtureMeshActor(World, Cube, TEXT("VR Grab Fixture"), FVector(1100.0 + 65.0 * Index, 1500.0, 100.0),
								  FVector(20.0 + 4.0 * Index), true);
		if (SpawnRefused(Grab, TEXT("VR Grab Fixture"), OutError))
		{
			return false;
		}
		// The tag marks these cubes apart from the other simulated actors, such as the wall's
		// weight.
		Grab->Tags.Add(GrabFixtureTag);
		Grab->GetStaticMeshComponent()->SetMassOverrideInKg(NAME_None, 0.2f * float(Index + 1), true);
	}
	SpawnFixtureLabel(World, FVector(1000.0, 1350.0, 20.0),
					  TEXT("Grab fixtures: physics objects / requires your VR pawn and hardware"));
	return true;
}
