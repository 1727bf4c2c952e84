/*
 * Keeps a list of behaviours, each with the source that added it and a group name, and gathers
 * their capture requests for one input event. The source pointer serves to remove a whole batch
 * and is copied into each request as its owner, so the receiver can tell whose capture it holds.
 * Requests come out in list order, unsorted.
 */
#include "InputBehaviorSet.h"

#include "UObject/GCObject.h"

// A behaviour is held at most once: adding it again changes nothing, and the source and group of
// the first call stay.
void UInputBehaviorSet::Add(UInputBehavior* Behavior, void* Source, const FString& GroupName)
{
	check(Behavior);
	if (Contains(Behavior))
		return;
	FBehaviorInfo Info;
	Info.Behavior = Behavior;
	Info.Source = Source;
	Info.Group = GroupName;
	Behaviors.Add(Info);
}

// Copies the entries, so behaviours added to OtherSet later do not appear here. New entries get
// NewSource in place of their old source but keep their group.
void UInputBehaviorSet::Add(const UInputBehaviorSet* OtherSet, void* NewSource)
{
	check(OtherSet);
	for (const FBehaviorInfo& Info : OtherSet->Behaviors)
		Add(Info.Behavior, NewSource, Info.Group);
}

bool UInputBehaviorSet::Remove(UInputBehavior* Behavior)
{
	return Behaviors.RemoveAll([Behavior](const FBehaviorInfo& Info) { return Info.Behavior.Get() == Behavior; }) > 0;
}

bool UInputBehaviorSet::RemoveBySource(void* Source)
{
	// Compared by address alone, so the caller must pass the same pointer value it added with.
	return Behaviors.RemoveAll([Source](const FBehaviorInfo& Info) { return Info.Source == Source; }) > 0;
}

bool UInputBehaviorSet::Contains(const UInputBehavior* Behavior) const
{
	for (const FBehaviorInfo& Info : Behaviors)
		if (Info.Behavior.Get() == Behavior)
			return true;
	return false;
}

void UInputBehaviorSet::CollectWantsCapture(const FInputDeviceState& Input, TArray<FInputCaptureRequest>& OutResult)
{
	// A behaviour may remove others while answering; walk a copy.
	const TArray<FBehaviorInfo> Snapshot = Behaviors;
	for (const FBehaviorInfo& Info : Snapshot)
	{
		if (!Info.Behavior || !Input.IsFromDevice(Info.Behavior->GetSupportedDevices()))
			continue;
		FInputCaptureRequest Request = Info.Behavior->WantsCapture(Input);
		if (Request.Type == EInputCaptureRequestType::Begin)
		{
			Request.Source = Info.Behavior;
			Request.Owner = Info.Source;
			OutResult.Add(Request);
		}
	}
}

void UInputBehaviorSet::CollectWantsHoverCapture(const FInputDeviceState& Input, TArray<FInputCaptureRequest>& OutResult)
{
	const TArray<FBehaviorInfo> Snapshot = Behaviors;
	for (const FBehaviorInfo& Info : Snapshot)
	{
		if (!Info.Behavior || !Info.Behavior->WantsHoverEvents() || !Input.IsFromDevice(Info.Behavior->GetSupportedDevices()))
			continue;
		FInputCaptureRequest Request = Info.Behavior->WantsHoverCapture(Input);
		if (Request.Type == EInputCaptureRequestType::Begin)
		{
			Request.Source = Info.Behavior;
			Request.Owner = Info.Source;
			OutResult.Add(Request);
		}
	}
}

// Reports each behaviour to the garbage collector, so being listed here keeps it alive.
void UInputBehaviorSet::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	UInputBehaviorSet* This = static_cast<UInputBehaviorSet*>(InThis);
	for (FBehaviorInfo& Info : This->Behaviors)
		Collector.AddReferencedObject(Info.Behavior, This);
	Super::AddReferencedObjects(InThis, Collector);
}
