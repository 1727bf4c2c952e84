// UInteractiveToolPropertySet: a group of a tool's settings, shown in the tool's details panel.
//
// A tool may save a property set when it shuts down and restore it in its next invocation, so the user's settings are
// remembered between tools. The saved values live in a cache object per class and cache identifier, owned by the
// class default object; properties with the metadata TransientToolProperty are neither saved nor restored.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "Containers/Map.h"
#include "InteractiveTool.generated.h"

class UInteractiveTool;

UCLASS(Transient)
class INTERACTIVETOOLSFRAMEWORK_API UInteractiveToolPropertySet : public UObject
{
	GENERATED_BODY()

public:
	// Copies this set's properties into the cache of its class under CacheIdentifier. SaveFromTool may be null.
	virtual void SaveProperties(UInteractiveTool* SaveFromTool, const FString& CacheIdentifier = TEXT(""));
	// Copies the cached properties back into this set; leaves it unchanged when nothing was saved under the
	// identifier. RestoreToTool may be null.
	virtual void RestoreProperties(UInteractiveTool* RestoreToTool, const FString& CacheIdentifier = TEXT(""));

private:
	// The cache of CacheIdentifier on the class default object, created on first use (bOutWasCreated true then).
	UInteractiveToolPropertySet* GetDynamicPropertyCache(const FString& CacheIdentifier, bool& bOutWasCreated);
	void CopyToolProperties(UInteractiveToolPropertySet* Dest, const UInteractiveToolPropertySet* Src) const;

	// Only filled on the class default object.
	UPROPERTY()
	TMap<FString, TObjectPtr<UInteractiveToolPropertySet>> CachedPropertiesMap;
};
