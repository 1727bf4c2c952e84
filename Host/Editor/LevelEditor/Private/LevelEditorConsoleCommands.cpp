// Console commands that fill the editor's level from the command line, as a user drags assets into the viewport and
// clicks them: an actor of a Static Mesh, a Skeletal Mesh or a Geometry Collection is placed into GWorld and becomes
// the selection, or joins it when the last argument is "Add" (as a Ctrl-click adds to the selection).
#include "Animation/SkeletalMeshActor.h"
#include "Components/StaticMeshComponent.h"
#include "Editor.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "GeometryCollection/GeometryCollectionActor.h"
#include "HAL/IConsoleManager.h"
#include "Logging/LogMacros.h"
#include "Misc/PackageName.h"
#include "UObject/SoftObjectPath.h"

DEFINE_LOG_CATEGORY_STATIC(LogLevelEditorCommands, Log, All);

namespace
{
// One kind of placeable asset: its command, the name of its class in messages, and how its actor shows the asset.
struct FLevelPlaceableKind
{
	// Used in messages only. The console objects below repeat the same text when they register, so
	// a renamed command must change in both places.
	const TCHAR* Command;
	const TCHAR* AssetKind;
	// A function instead of a class pointer, so the class is looked up when a command runs and not
	// while these constants are initialized.
	UClass* (*AssetClass)();
	// Asset must already be of AssetClass, because the spawn functions cast it without a check of
	// their own.
	AActor* (*Spawn)(UWorld& World, const FVector& Location, UObject& Asset);
};

AActor* SpawnStaticMeshActorForLevel(UWorld& World, const FVector& Location, UObject& Asset)
{
	AStaticMeshActor* Actor = World.SpawnActor<AStaticMeshActor>(Location, FRotator::ZeroRotator);
	// The static cast relies on the IsA test that PlaceAssetInLevel makes before it calls Spawn.
	Actor->GetStaticMeshComponent()->SetStaticMesh(static_cast<UStaticMesh*>(&Asset));
	return Actor;
}

AActor* SpawnSkeletalMeshActorForLevel(UWorld& World, const FVector& Location, UObject& Asset)
{
	ASkeletalMeshActor* Actor = World.SpawnActor<ASkeletalMeshActor>(Location, FRotator::ZeroRotator);
	Actor->GetSkeletalMeshComponent()->SetSkeletalMeshAsset(static_cast<USkeletalMesh*>(&Asset));
	return Actor;
}

AActor* SpawnGeometryCollectionActorForLevel(UWorld& World, const FVector& Location, UObject& Asset)
{
	AGeometryCollectionActor* Actor = World.SpawnActor<AGeometryCollectionActor>(Location, FRotator::ZeroRotator);
	Actor->GetGeometryCollectionComponent()->SetRestCollection(static_cast<UGeometryCollection*>(&Asset));
	return Actor;
}

const FLevelPlaceableKind LevelStaticMeshKind{TEXT("Level.PlaceStaticMesh"), TEXT("Static Mesh"), &UStaticMesh::StaticClass,
											  &SpawnStaticMeshActorForLevel};
const FLevelPlaceableKind LevelSkeletalMeshKind{TEXT("Level.PlaceSkeletalMesh"), TEXT("Skeletal Mesh"),
												&USkeletalMesh::StaticClass, &SpawnSkeletalMeshActorForLevel};
const FLevelPlaceableKind LevelGeometryCollectionKind{TEXT("Level.PlaceGeometryCollection"), TEXT("Geometry Collection"),
													  &UGeometryCollection::StaticClass, &SpawnGeometryCollectionActorForLevel};

// Shared body of the three commands. Args comes by value because a trailing "Add" is removed from
// it, while the console passes a const array. Every check comes before the spawn, so a rejected
// command leaves the level and the selection as they were.
void PlaceAssetInLevel(const FLevelPlaceableKind& Kind, TArray<FString> Args)
{
	// For "/Game/Rock 100 0 50 Add" this is true, and the pop leaves four arguments: the path and
	// three coordinates.
	const bool bAddToSelection = Args.Num() > 0 && Args.Last().Equals(TEXT("Add"), ESearchCase::IgnoreCase);
	if (bAddToSelection)
		Args.Pop();
	// Valid counts after the pop are 1 (path only) and 4 (path and X Y Z). "Add" alone leaves 0
	// and a path with two coordinates leaves 3, so both print the usage.
	if (Args.Num() != 1 && Args.Num() != 4)
	{
		UE_LOG(LogLevelEditorCommands, Warning, TEXT("Usage: %s <ObjectPath> [X Y Z] [Add]"), Kind.Command);
		return;
	}
	FString Path = Args[0];
	// A package name alone gets its asset's name appended: "/Game/Meshes/Rock" becomes
	// "/Game/Meshes/Rock.Rock". A path that already has a dot is used as typed.
	if (!Path.Contains(TEXT(".")) && FPackageName::IsValidLongPackageName(Path))
		Path += TEXT(".") + FPackageName::GetLongPackageAssetName(Path);
	UObject* Asset = FSoftObjectPath(Path).TryLoad();
	// IsA also accepts subclasses. A path that does not load and an asset of another kind share
	// one message, which shows the path as typed and not the completed one.
	if (!Asset || !Asset->IsA(Kind.AssetClass()))
	{
		UE_LOG(LogLevelEditorCommands, Warning, TEXT("%s: no %s at %s."), Kind.Command, Kind.AssetKind, *Args[0]);
		return;
	}
	// Spawn dereferences GWorld and the selection calls need GEditor, so both must exist from here
	// on.
	if (!GWorld || !GEditor)
	{
		UE_LOG(LogLevelEditorCommands, Warning, TEXT("%s: there is no level to place it in."), Kind.Command);
		return;
	}
	FVector Location = FVector::ZeroVector;
	// With only a path the loop does not run and the actor goes to the origin. Otherwise arguments
	// 1 to 3 fill X, Y and Z; text that does not start with a number reads as 0.
	for (int32 Axis = 0; Axis < 3 && Args.Num() == 4; ++Axis)
		Location[Axis] = FCString::Atod(*Args[1 + Axis]);
	AActor* Actor = Kind.Spawn(*GWorld, Location, *Asset);
	// The clear passes false to send no selection notice. SelectActor then notifies, so listeners
	// see one change, straight to the final selection.
	if (!bAddToSelection)
		GEditor->SelectNone(false);
	GEditor->SelectActor(Actor, true, true);
	UE_LOG(LogLevelEditorCommands, Display, TEXT("Placed %s at %s and %s."), *Asset->GetName(), *Location.ToString(),
		   bAddToSelection ? TEXT("added it to the selection") : TEXT("selected it"));
}

// Constructing this object registers the command. The lambda only picks the kind; parsing and
// checks are the same for the three commands.
FAutoConsoleCommand PlaceStaticMeshCommand(
	TEXT("Level.PlaceStaticMesh"),
	TEXT("Places a Static Mesh actor of the asset in the level and selects it (Add: adds it to the selection). Usage: "
		 "Level.PlaceStaticMesh <ObjectPath> [X Y Z] [Add]"),
	FConsoleCommandWithArgsDelegate::CreateLambda([](const TArray<FString>& Args)
												  { PlaceAssetInLevel(LevelStaticMeshKind, Args); }));

FAutoConsoleCommand PlaceSkeletalMeshCommand(
	TEXT("Level.PlaceSkeletalMesh"),
	TEXT("Places a Skeletal Mesh actor of the asset in the level and selects it (Add: adds it to the selection). Usage: "
		 "Level.PlaceSkeletalMesh <ObjectPath> [X Y Z] [Add]"),
	FConsoleCommandWithArgsDelegate::CreateLambda([](const TArray<FString>& Args)
												  { PlaceAssetInLevel(LevelSkeletalMeshKind, Args); }));

FAutoConsoleCommand PlaceGeometryCollectionCommand(
	TEXT("Level.PlaceGeometryCollection"),
	TEXT("Places a Geometry Collection actor of the asset in the level and selects it (Add: adds it to the selection). "
		 "Usage: Level.PlaceGeometryCollection <ObjectPath> [X Y Z] [Add]"),
	FConsoleCommandWithArgsDelegate::CreateLambda([](const TArray<FString>& Args)
												  { PlaceAssetInLevel(LevelGeometryCollectionKind, Args); }));
} // namespace
