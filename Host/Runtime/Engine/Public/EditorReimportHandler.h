// FReimportManager: re-imports assets from their source files and tells listeners before and after.
#pragma once

#include "CoreMinimal.h"
#include "Delegates/DelegateCombinations.h"

class UObject;

class ENGINE_API FReimportManager
{
public:
	DECLARE_MULTICAST_DELEGATE_OneParam(FPreReimportNotification, UObject*);
	DECLARE_MULTICAST_DELEGATE_TwoParams(FPostReimportNotification, UObject*, bool);

	static FReimportManager* Instance();

	FPreReimportNotification& OnPreReimport() { return PreReimport; }
	FPostReimportNotification& OnPostReimport() { return PostReimport; }

private:
	FPreReimportNotification PreReimport;
	FPostReimportNotification PostReimport;
};
