/*
 * Gives a tool its input behaviours and settings objects, and lets property sets carry values from
 * one use to the next. Saved settings live in a cache object reached through the class default
 * object, so instances of one class share them under the same identifier. A tool subscribes to the
 * property sets it lists, so an edit reported through PostEditChangeProperty reaches its
 * OnPropertyModified. Separate events announce changes to the list and changes the tool makes
 * itself.
 */
#include "InteractiveTool.h"

#include "InteractiveToolManager.h"

#include "Templates/Casts.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"
#include "UObject/UObjectGlobals.h"

void UInteractiveToolPropertySet::SaveProperties(UInteractiveTool* /*SaveFromTool*/, const FString& CacheIdentifier)
{
	bool bWasCreated = false;
	CopyToolProperties(GetDynamicPropertyCache(CacheIdentifier, bWasCreated), this);
}

void UInteractiveToolPropertySet::RestoreProperties(UInteractiveTool* /*RestoreToTool*/, const FString& CacheIdentifier)
{
	bool bWasCreated = false;
	UInteractiveToolPropertySet* Cache = GetDynamicPropertyCache(CacheIdentifier, bWasCreated);
	// A cache made just now holds class defaults, not anything the user chose: keep the set's own values.
	if (!bWasCreated)
		CopyToolProperties(this, Cache);
}

UInteractiveToolPropertySet* UInteractiveToolPropertySet::GetDynamicPropertyCache(const FString& CacheIdentifier,
																				  bool& bOutWasCreated)
{
	// The map is used on the class default object, not on this instance, so the values outlast the
	// instance. Each class has its own default object, so two classes may use the same
	// CacheIdentifier without mixing values.
	UInteractiveToolPropertySet* Defaults = static_cast<UInteractiveToolPropertySet*>(GetClass()->GetDefaultObject());
	bOutWasCreated = false;
	// An entry whose object is null counts as missing and is replaced below.
	if (TObjectPtr<UInteractiveToolPropertySet>* Found = Defaults->CachedPropertiesMap.Find(CacheIdentifier))
		if (*Found)
			return *Found;
	UInteractiveToolPropertySet* Cache = NewObject<UInteractiveToolPropertySet>(Defaults, GetClass());
	Defaults->CachedPropertiesMap.Add(CacheIdentifier, Cache);
	bOutWasCreated = true;
	return Cache;
}

// Walks the properties of this object's class, so Dest and Src must both have them; the callers
// pair this object with a cache made from the same class.
void UInteractiveToolPropertySet::CopyToolProperties(UInteractiveToolPropertySet* Dest,
													 const UInteractiveToolPropertySet* Src) const
{
	// The base class's own members (the cache map) are bookkeeping, not settings.
	const TArray<FProperty*> BaseProperties = UInteractiveToolPropertySet::StaticClass()->GetAllProperties();
	for (FProperty* Property : GetClass()->GetAllProperties())
	{
		// Skipped both on saving and on restoring, so a property tagged TransientToolProperty
		// keeps its current value.
		if (BaseProperties.Contains(Property) || Property->HasMetaData(TEXT("TransientToolProperty")))
			continue;
		Property->CopyCompleteValue_InContainer(Dest, Src);
	}
}

void UInteractiveToolPropertySet::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);
	OnModified.Broadcast(this, PropertyChangedEvent.Property);
}

namespace
{
bool ContainsObject(const TArray<TObjectPtr<UObject>>& Objects, const UObject* Object)
{
	for (const TObjectPtr<UObject>& Each : Objects)
		if (Each.Get() == Object)
			return true;
	return false;
}
} // namespace

UInteractiveTool::UInteractiveTool()
{
	InputBehaviors = NewObject<UInputBehaviorSet>(this);
}

void UInteractiveTool::AddInputBehavior(UInputBehavior* Behavior, void* Source)
{
	InputBehaviors->Add(Behavior, Source);
}

void UInteractiveTool::RemoveInputBehavior(UInputBehavior* Behavior)
{
	InputBehaviors->Remove(Behavior);
}

// Hands a property set passed as a plain UObject to the other overload, because only that one
// subscribes to its changes. Other objects are listed without a subscription.
void UInteractiveTool::AddToolPropertySource(UObject* PropertyObject)
{
	check(PropertyObject);
	if (UInteractiveToolPropertySet* PropertySet = Cast<UInteractiveToolPropertySet>(PropertyObject))
	{
		AddToolPropertySource(PropertySet);
		return;
	}
	if (ContainsObject(ToolPropertyObjects, PropertyObject))
		return;
	ToolPropertyObjects.Add(PropertyObject);
	OnPropertySetsModified.Broadcast();
}

void UInteractiveTool::AddToolPropertySource(UInteractiveToolPropertySet* PropertySet)
{
	check(PropertySet);
	// This test also prevents a second subscription, which would run OnPropertyModified twice for
	// one edit.
	if (ContainsObject(ToolPropertyObjects, PropertySet))
		return;
	ToolPropertyObjects.Add(PropertySet);
	PropertySet->GetOnModified().AddUObject(this, &UInteractiveTool::OnPropertyModified);
	OnPropertySetsModified.Broadcast();
}

bool UInteractiveTool::RemoveToolPropertySource(UInteractiveToolPropertySet* PropertySet)
{
	if (!PropertySet || ToolPropertyObjects.RemoveAll([PropertySet](const TObjectPtr<UObject>& Each) { return Each.Get() == PropertySet; }) == 0)
		return false;
	// The set may live on after leaving the list; without this its edits would still reach the
	// tool.
	PropertySet->GetOnModified().RemoveAll(this);
	OnPropertySetsModified.Broadcast();
	return true;
}

bool UInteractiveTool::SetToolPropertySourceEnabled(UInteractiveToolPropertySet* PropertySet, bool bEnabled)
{
	// False means the set is not listed here. Setting the state it already has returns true but
	// sends no event.
	if (!PropertySet || !ContainsObject(ToolPropertyObjects, PropertySet))
		return false;
	if (PropertySet->bIsPropertySetEnabled != bEnabled)
	{
		PropertySet->bIsPropertySetEnabled = bEnabled;
		OnPropertySetsModified.Broadcast();
	}
	return true;
}

TArray<UObject*> UInteractiveTool::GetToolProperties(bool bEnabledOnly) const
{
	TArray<UObject*> Result;
	for (UObject* Object : ToolPropertyObjects)
	{
		const UInteractiveToolPropertySet* PropertySet = Cast<UInteractiveToolPropertySet>(Object);
		// Objects that are not property sets have no enabled flag, so they are returned in either
		// case.
		if (bEnabledOnly && PropertySet && !PropertySet->IsPropertySetEnabled())
			continue;
		Result.Add(Object);
	}
	return Result;
}

// Uses its own event instead of the set's OnModified, so the tool's OnPropertyModified is not
// triggered by this broadcast.
void UInteractiveTool::NotifyOfPropertyChangeByTool(UInteractiveToolPropertySet* PropertySet) const
{
	OnPropertyModifiedDirectlyByTool.Broadcast(PropertySet);
}

// The manager is found through the outer object, so a tool must be created with the manager as its
// outer; otherwise this returns null.
UInteractiveToolManager* UInteractiveTool::GetToolManager() const
{
	return Cast<UInteractiveToolManager>(GetOuter());
}
