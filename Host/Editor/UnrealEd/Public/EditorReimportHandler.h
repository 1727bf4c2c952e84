// FReimportManager: re-imports assets from their source files and tells listeners before and after.
#pragma once

#include "CoreMinimal.h"
#include "Delegates/DelegateCombinations.h"

class UObject;

class UNREALED_API FReimportManager
{
public:
	DECLARE_MULTICAST_DELEGATE_OneParam(FPreReimportNotification, UObject*);
	DECLARE_MULTICAST_DELEGATE_TwoParams(FPostReimportNotification, UObject*, bool);

	static FReimportManager* Instance();

	// Reimports Obj (a Static Mesh) from PreferredReimportFile, between the pre- and post-reimport notifications
	// (the latter with the outcome). False, with the reason logged and the asset unchanged, for another kind of
	// object, a missing file name or a file that cannot be read. The host never asks for a file or shows a
	// notification, whatever bAskForNewFileIfMissing and bShowNotification say.
	bool Reimport(UObject* Obj, bool bAskForNewFileIfMissing = false, bool bShowNotification = true,
				  FString PreferredReimportFile = TEXT(""));

	FPreReimportNotification& OnPreReimport() { return PreReimport; }
	FPostReimportNotification& OnPostReimport() { return PostReimport; }

private:
	FPreReimportNotification PreReimport;
	FPostReimportNotification PostReimport;
};
