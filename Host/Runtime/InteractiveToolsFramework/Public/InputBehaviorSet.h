// UInputBehaviorSet: the input behaviours of one owner (a tool, a gizmo) or, in the input router, of every active
// owner, each remembered with the source it was added for.
#pragma once

#include "CoreMinimal.h"
#include "InputBehavior.h"
#include "UObject/Object.h"
#include "UObject/Interface.h"
#include "UObject/ObjectPtr.h"
#include "InputBehaviorSet.generated.h"

class UInputBehaviorSet;

// Anything that offers input behaviours to the input router.
UINTERFACE(MinimalAPI)
class UInputBehaviorSource : public UInterface
{
	GENERATED_BODY()
};

class INTERACTIVETOOLSFRAMEWORK_API IInputBehaviorSource
{
	GENERATED_BODY()

public:
	virtual const UInputBehaviorSet* GetInputBehaviors() const = 0;
};

struct FBehaviorInfo
{
	TObjectPtr<UInputBehavior> Behavior;
	// The owner the behaviour was added for; may be null.
	void* Source = nullptr;
	FString Group;
};

UCLASS(Transient)
class INTERACTIVETOOLSFRAMEWORK_API UInputBehaviorSet : public UObject
{
	GENERATED_BODY()

public:
	bool IsEmpty() const { return Behaviors.Num() == 0; }
	int32 Num() const { return Behaviors.Num(); }

	// Adds Behavior (not null); adding one that is already in the set does nothing.
	void Add(UInputBehavior* Behavior, void* Source = nullptr, const FString& GroupName = TEXT(""));
	// Adds every behaviour of OtherSet, with NewSource as their source.
	void Add(const UInputBehaviorSet* OtherSet, void* NewSource);
	bool Remove(UInputBehavior* Behavior);
	// Removes the behaviours added for Source; true when there were any.
	bool RemoveBySource(void* Source);
	void RemoveAll() { Behaviors.Reset(); }
	bool Contains(const UInputBehavior* Behavior) const;

	// The Begin requests of the behaviours that support the event's device and want it, in set order.
	void CollectWantsCapture(const FInputDeviceState& Input, TArray<FInputCaptureRequest>& OutResult);
	// The same for hover behaviours.
	void CollectWantsHoverCapture(const FInputDeviceState& Input, TArray<FInputCaptureRequest>& OutResult);

	const TArray<FBehaviorInfo>& GetBehaviors() const { return Behaviors; }

	// Keeps the behaviours alive.
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

private:
	TArray<FBehaviorInfo> Behaviors;
};
