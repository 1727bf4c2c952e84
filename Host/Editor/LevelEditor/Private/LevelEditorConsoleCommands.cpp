// Console commands that fill the editor's level from the command line, as a user drags assets into the viewport and
// clicks them: a Static Mesh actor of an asset is placed into GWorld and becomes the selection.
#include "Components/StaticMeshComponent.h"
#include "Editor.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "HAL/IConsoleManager.h"
#include "Logging/LogMacros.h"
#include "Misc/PackageName.h"
#include "UObject/SoftObjectPath.h"

DEFINE_LOG_CATEGORY_STATIC(LogLevelEditorCommands, Log, All);

namespace
{
void PlaceStaticMeshInLevel(const TArray<FString>& Args)
{
	if (Args.Num() != 1 && Args.Num() != 4)
	{
		UE_LOG(LogLevelEditorCommands, Warning, TEXT("Usage: Level.PlaceStaticMesh <ObjectPath> [X Y Z]"));
		return;
	}
	FString Path = Args[0];
	if (!Path.Contains(TEXT(".")) && FPackageName::IsValidLongPackageName(Path))
		Path += TEXT(".") + FPackageName::GetLongPackageAssetName(Path);
	UStaticMesh* Mesh = Cast<UStaticMesh>(FSoftObjectPath(Path).TryLoad());
	if (!Mesh)
	{
		UE_LOG(LogLevelEditorCommands, Warning, TEXT("Level.PlaceStaticMesh: no Static Mesh at %s."), *Args[0]);
		return;
	}
	if (!GWorld || !GEditor)
	{
		UE_LOG(LogLevelEditorCommands, Warning, TEXT("Level.PlaceStaticMesh: there is no level to place it in."));
		return;
	}
	FVector Location = FVector::ZeroVector;
	for (int32 Axis = 0; Axis < 3 && Args.Num() == 4; ++Axis)
		Location[Axis] = FCString::Atod(*Args[1 + Axis]);
	AStaticMeshActor* Actor = GWorld->SpawnActor<AStaticMeshActor>(Location, FRotator::ZeroRotator);
	Actor->GetStaticMeshComponent()->SetStaticMesh(Mesh);
	GEditor->SelectNone(false);
	GEditor->SelectActor(Actor, true, true);
	UE_LOG(LogLevelEditorCommands, Display, TEXT("Placed %s at %s and selected it."), *Mesh->GetName(), *Location.ToString());
}

FAutoConsoleCommand PlaceStaticMeshCommand(TEXT("Level.PlaceStaticMesh"),
										   TEXT("Places a Static Mesh actor of the asset in the level and selects it. Usage: "
												"Level.PlaceStaticMesh <ObjectPath> [X Y Z]"),
										   FConsoleCommandWithArgsDelegate::CreateStatic(&PlaceStaticMeshInLevel));
} // namespace
