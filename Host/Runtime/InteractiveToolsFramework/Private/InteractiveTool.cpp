#include "InteractiveTool.h"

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
	UInteractiveToolPropertySet* Defaults = static_cast<UInteractiveToolPropertySet*>(GetClass()->GetDefaultObject());
	bOutWasCreated = false;
	if (TObjectPtr<UInteractiveToolPropertySet>* Found = Defaults->CachedPropertiesMap.Find(CacheIdentifier))
		if (*Found)
			return *Found;
	UInteractiveToolPropertySet* Cache = NewObject<UInteractiveToolPropertySet>(Defaults, GetClass());
	Defaults->CachedPropertiesMap.Add(CacheIdentifier, Cache);
	bOutWasCreated = true;
	return Cache;
}

void UInteractiveToolPropertySet::CopyToolProperties(UInteractiveToolPropertySet* Dest,
													 const UInteractiveToolPropertySet* Src) const
{
	// The base class's own members (the cache map) are bookkeeping, not settings.
	const TArray<FProperty*> BaseProperties = UInteractiveToolPropertySet::StaticClass()->GetAllProperties();
	for (FProperty* Property : GetClass()->GetAllProperties())
	{
		if (BaseProperties.Contains(Property) || Property->HasMetaData(TEXT("TransientToolProperty")))
			continue;
		Property->CopyCompleteValue_InContainer(Dest, Src);
	}
}
