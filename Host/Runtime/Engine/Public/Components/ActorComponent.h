// UActorComponent: a part of an actor. Registration creates its render and physics state; the host keeps that
// state as flags and counters so callers can see that a refresh happened.
#pragma once

#include "UObject/Object.h"
#include "ActorComponent.generated.h"

class AActor;

UCLASS(Abstract)
class ENGINE_API UActorComponent : public UObject
{
	GENERATED_BODY()

public:
	// The actor this component belongs to (its outer), or null.
	AActor* GetOwner() const;
	UWorld* GetWorld() const override;

	void RegisterComponent();
	// Registers the component in InWorld (not null) for a component that has no owning actor.
	void RegisterComponentWithWorld(UWorld* InWorld);
	void UnregisterComponent();
	// Unregisters the component and marks it as garbage.
	void DestroyComponent(bool bPromoteChildren = false);
	bool IsRegistered() const { return bRegistered; }

	bool IsPhysicsStateCreated() const { return bPhysicsStateCreated; }
	// Destroys and creates the physics state again when the component is registered.
	void RecreatePhysicsState();
	void MarkRenderStateDirty();
	bool IsRenderStateDirty() const { return bRenderStateDirty; }
	// Clears the dirty render state, as the renderer does when it picks the change up.
	void ClearRenderStateDirty() { bRenderStateDirty = false; }
	int32 GetPhysicsStateCreateCount() const { return PhysicsStateCreateCount; }

protected:
	virtual bool ShouldCreatePhysicsState() const { return false; }

private:
	bool bRegistered = false;
	// The world of RegisterComponentWithWorld; null otherwise.
	UWorld* RegisteredWorld = nullptr;
	bool bPhysicsStateCreated = false;
	bool bRenderStateDirty = false;
	int32 PhysicsStateCreateCount = 0;
};
