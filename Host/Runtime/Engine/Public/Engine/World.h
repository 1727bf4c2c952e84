// UWorld: the actors of one level. The editor world is created with CreateWorld; actors are spawned into it.
#pragma once

#include "Delegates/DelegateCombinations.h"
#include "GameFramework/Actor.h"
#include "UObject/Object.h"
#include "World.generated.h"

class AWorldSettings;
class FSceneInterface;
class UNavigationSystemBase;

namespace EWorldType
{
enum Type : uint8
{
	None,
	Game,
	Editor,
	PIE,
	EditorPreview,
	Inactive,
};
} // namespace EWorldType

struct ENGINE_API FWorldDelegates
{
	// (World, bSessionEnded, bCleanupResources) when a world is torn down.
	DECLARE_MULTICAST_DELEGATE_ThreeParams(FOnWorldCleanup, UWorld*, bool, bool);
	static FOnWorldCleanup OnWorldCleanup;
};

struct FActorSpawnParameters
{
	FName Name;
	EObjectFlags ObjectFlags = RF_Transactional;
};

UCLASS()
class ENGINE_API UWorld : public UObject
{
	GENERATED_BODY()

public:
	// A new world in its own package ("/Temp/<Name>" when no outer is given).
	static UWorld* CreateWorld(EWorldType::Type InWorldType, FName WorldName = NAME_None, UObject* Outer = nullptr);
	UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }

	// Creates an actor of Class (outer: this world) at Transform (identity when null) and registers its components.
	AActor* SpawnActor(UClass* Class, const FTransform* Transform = nullptr,
					   const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	template <class T>
	T* SpawnActor(const FTransform& Transform = FTransform::Identity,
				  const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return static_cast<T*>(SpawnActor(T::StaticClass(), &Transform, SpawnParameters));
	}
	template <class T>
	T* SpawnActor(const FVector& Location, const FRotator& Rotation,
				  const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		const FTransform Transform(Rotation, Location);
		return static_cast<T*>(SpawnActor(T::StaticClass(), &Transform, SpawnParameters));
	}
	void RemoveActor(AActor* Actor);
	const TArray<TObjectPtr<AActor>>& GetActors() const { return Actors; }
	EWorldType::Type GetWorldType() const { return static_cast<EWorldType::Type>(WorldType); }
	// The settings of the world's level, made with the world; not one of its actors here.
	AWorldSettings* GetWorldSettings() const { return WorldSettings; }
	// The world's navigation system, or null; FNavigationSystem::AddNavigationSystemToWorld creates it.
	UNavigationSystemBase* GetNavigationSystem() const { return NavigationSystem; }
	void SetNavigationSystem(UNavigationSystemBase* InNavigationSystem);
	// The scene the world's registered primitives are added to, owned by the world (CreateWorld makes it).
	FSceneInterface* Scene = nullptr;

	~UWorld() override;

	UPROPERTY()
	TArray<TObjectPtr<AActor>> Actors;

	UPROPERTY()
	uint8 WorldType = EWorldType::None;

private:
	UPROPERTY()
	TObjectPtr<AWorldSettings> WorldSettings;

	UPROPERTY()
	TObjectPtr<UNavigationSystemBase> NavigationSystem;
};

// The world the editor is editing (the level editor's viewports show it), or null.
extern ENGINE_API UWorld* GWorld;
