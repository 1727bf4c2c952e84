/*
 * Checks how a world, its actors and their components follow each other's state, and that a
 * skeletal mesh keeps its user data through a save and a load. The two actor tests each create an
 * editor world of their own, so their actor counts start from nothing. The asset test works on
 * process-wide state instead: it mounts /Game/ on a temporary folder, saves a package there,
 * renames the objects in memory out of the way and only then loads the same path again.
 */
#include "Animation/Skeleton.h"
#include "Components/ChildActorComponent.h"
#include "Templates/Casts.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "EngineTestTypes.h"
#include "Misc/PackageName.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectIterator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

TEST(UWorld, SpawnedStaticMeshActorsAreFoundAndRefreshTheirState)
{
	UWorld* World = UWorld::CreateWorld(EWorldType::Editor, FName("SpawnWorld"));
	const FTransform Placement(FRotator(0, 90, 0), FVector(100, 0, 0));
	AStaticMeshActor* Actor = World->SpawnActor<AStaticMeshActor>(Placement);
	ASSERT_NE(Actor, nullptr);
	EXPECT_EQ(Actor->GetWorld(), World);
	EXPECT_EQ(World->GetActors().Num(), 1);
	UStaticMeshComponent* Component = Actor->GetStaticMeshComponent();
	ASSERT_NE(Component, nullptr);
	EXPECT_EQ(Actor->GetRootComponent(), Component);
	EXPECT_EQ(Component->GetOwner(), Actor);
	EXPECT_TRUE(Component->IsRegistered());
	EXPECT_TRUE(Component->IsPhysicsStateCreated());
	EXPECT_TRUE(Actor->GetActorTransform().Equals(Placement, 1e-9));

	UStaticMesh* Mesh = NewObject<UStaticMesh>(GetTransientPackage(), TEXT("SpawnMesh"));
	// Clears whatever spawning left behind, so the dirty flag checked below can only come from
	// SetStaticMesh.
	Component->ClearRenderStateDirty();
	EXPECT_TRUE(Component->SetStaticMesh(Mesh));
	// Setting the mesh that is already set reports no change.
	EXPECT_FALSE(Component->SetStaticMesh(Mesh));
	EXPECT_TRUE(Component->IsRenderStateDirty());
	// Registration has already created the state, so the count is compared with its value here and
	// not with a fixed number.
	const int32 Before = Component->GetPhysicsStateCreateCount();
	Component->RecreatePhysicsState();
	EXPECT_EQ(Component->GetPhysicsStateCreateCount(), Before + 1);
	Component->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	EXPECT_FALSE(Component->IsPhysicsStateCreated());

	int32 Showing = 0;
	// The iterator visits components of the whole process, including those left by other tests.
	// Only the mesh made here tells this test's component apart.
	for (TObjectIterator<UStaticMeshComponent> It; It; ++It)
		Showing += It->GetStaticMesh() == Mesh ? 1 : 0;
	EXPECT_EQ(Showing, 1);

	Actor->Destroy();
	EXPECT_EQ(World->GetActors().Num(), 0);
}

TEST(USkeletalMesh, SkeletalAssetsSaveWithReferencesAndUserData)
{
	const std::filesystem::path Dir = std::filesystem::temp_directory_path() / ("TWEngine_Skeletal_" + std::to_string(getpid()));
	// Clears files left by an earlier process that had the same id.
	std::filesystem::remove_all(Dir);
	FPackageName::RegisterMountPoint(TEXT("/Game/"), FString(Dir.string().c_str()) + TEXT("/Content/"));
	UPackage* Package = CreatePackage(TEXT("/Game/Characters/Hero"));
	USkeletalMesh* Mesh = NewObject<USkeletalMesh>(Package, TEXT("Hero"), RF_Public | RF_Standalone);
	// The mesh is the outer, which puts the user data inside the package being saved.
	UEngineTestUserData* UserData = NewObject<UEngineTestUserData>(Mesh);
	UserData->Value = 7;
	Mesh->AddAssetUserData(UserData);
	ASSERT_TRUE(UPackage::SavePackage(Package, Mesh, *FPackageName::LongPackageNameToFilename(TEXT("/Game/Characters/Hero")),
									  FSavePackageArgs()));
	// Both renames are needed before the load: with the old path still taken in memory, LoadObject
	// could return the original mesh and the saved file would go untested.
	Mesh->Rename(TEXT("OldHero"), GetTransientPackage());
	Package->Rename(TEXT("/Game/Characters/OldHeroPackage"));
	USkeletalMesh* Loaded = LoadObject<USkeletalMesh>(nullptr, TEXT("/Game/Characters/Hero.Hero"));
	ASSERT_NE(Loaded, nullptr);
	ASSERT_NE(Loaded->GetAssetUserData<UEngineTestUserData>(), nullptr);
	EXPECT_EQ(Loaded->GetAssetUserData<UEngineTestUserData>()->Value, 7);
	EXPECT_NE(USkeleton::StaticClass(), nullptr);
	EXPECT_NE(UPhysicsAsset::StaticClass(), nullptr);
	std::filesystem::remove_all(Dir);
}

TEST(UChildActorComponent, OwnsItsChildActorWhileRegisteredAndItsComponentsCountOnlyWhenAskedFor)
{
	UWorld* World = UWorld::CreateWorld(EWorldType::Editor, FName("ChildActorWorld"));
	AStaticMeshActor* Parent = World->SpawnActor<AStaticMeshActor>();
	UChildActorComponent* Holder = NewObject<UChildActorComponent>(Parent, TEXT("Holder"));
	Holder->RegisterComponent();
	EXPECT_EQ(Holder->GetChildActor(), nullptr) << "no class, no child";
	// Holder is already registered, so setting the class spawns the child at once, without another
	// call.
	Holder->SetChildActorClass(AStaticMeshActor::StaticClass());
	AStaticMeshActor* Child = Cast<AStaticMeshActor>(Holder->GetChildActor());
	ASSERT_NE(Child, nullptr);
	EXPECT_EQ(Child->GetWorld(), World);
	// Counts the parent and its child: the child is a full actor of the same world.
	EXPECT_EQ(World->GetActors().Num(), 2);

	TArray<UStaticMeshComponent*> Own;
	Parent->GetComponents(Own);
	EXPECT_EQ(Own, TArray<UStaticMeshComponent*>{Parent->GetStaticMeshComponent()});
	// With the second argument true the child's components follow the parent's own. The comparison
	// depends on that order.
	TArray<UStaticMeshComponent*> WithChildren;
	Parent->GetComponents(WithChildren, true);
	EXPECT_EQ(WithChildren, (TArray<UStaticMeshComponent*>{Parent->GetStaticMeshComponent(), Child->GetStaticMeshComponent()}));

	Parent->Destroy();
	EXPECT_EQ(Holder->GetChildActor(), nullptr);
	EXPECT_TRUE(World->GetActors().IsEmpty()) << "the child goes with its parent";
}
