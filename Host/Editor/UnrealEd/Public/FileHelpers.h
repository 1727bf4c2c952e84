// FEditorFileUtils: saving the editor's packages. The host has no source control and no save dialogs, so every save
// is prompt-free: a package that cannot be written is logged and reported as a failure, and the others are saved.
#pragma once

#include "CoreMinimal.h"

class UPackage;

class UNREALED_API FEditorFileUtils
{
public:
	enum EPromptReturnCode
	{
		PR_Success,
		PR_Failure,
		PR_Declined,
		PR_Cancelled
	};

	// Saves the packages (with bCheckDirty, only the dirty ones); PR_Failure when one could not be written, whose
	// packages are added to OutFailedPackages. The host never prompts, whatever bPromptToSave says.
	static EPromptReturnCode PromptForCheckoutAndSave(const TArray<UPackage*>& PackagesToSave, bool bCheckDirty,
													  bool bPromptToSave, TArray<UPackage*>* OutFailedPackages = nullptr,
													  bool bAlreadyCheckedOut = false, bool bCanBeDeclined = true);
	// Saves every dirty package under the project's mounted content roots (File > Save All); true when each was written
	// (or none needed saving). bOutPackagesNeededSaving tells whether any was dirty.
	static bool SaveDirtyPackages(const bool bPromptUserToSave, const bool bSaveMapPackages, const bool bSaveContentPackages,
								  const bool bFastSave = false, const bool bNotifyNoPackagesSaved = false,
								  const bool bCanBeDeclined = true, bool* bOutPackagesNeededSaving = nullptr);
	// The dirty packages that SaveDirtyPackages writes, sorted by name.
	static void GetDirtyContentPackages(TArray<UPackage*>& OutDirtyPackages);
};
