/*
 * Finds changed content packages and writes them to disk. SaveDirtyPackages gathers the dirty ones
 * and hands them to PromptForCheckoutAndSave, which saves them one by one without asking. A
 * package's file is derived from its long name, so it must lie under a mounted content root.
 */
#include "FileHelpers.h"

#include "Misc/PackageName.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectIterator.h"

DEFINE_LOG_CATEGORY_STATIC(LogFileHelpers, Log, All);

namespace
{
// Writes the package to its file under its content root; false, logged, when it has none or cannot be written.
bool SavePackageToItsFile(UPackage* Package)
{
	FString Filename;
	if (!FPackageName::TryConvertLongPackageNameToFilename(Package->GetName(), Filename, FPackageName::GetAssetPackageExtension()))
	{
		UE_LOG(LogFileHelpers, Error, TEXT("%s is not under a mounted content root and cannot be saved."), *Package->GetName());
		return false;
	}
	// For a package /Game/Props/Chair this looks for an object named Chair directly inside it.
	UObject* Asset = StaticFindObjectFast(nullptr, Package, FName(*FPackageName::GetLongPackageAssetName(Package->GetName())));
	if (!UPackage::SavePackage(Package, Asset, *Filename, FSavePackageArgs()))
	{
		UE_LOG(LogFileHelpers, Error, TEXT("%s could not be saved to %s."), *Package->GetName(), *Filename);
		return false;
	}
	UE_LOG(LogFileHelpers, Display, TEXT("Saved %s to %s."), *Package->GetName(), *Filename);
	return true;
}
} // namespace

FEditorFileUtils::EPromptReturnCode FEditorFileUtils::PromptForCheckoutAndSave(const TArray<UPackage*>& PackagesToSave,
																			   bool bCheckDirty, bool, TArray<UPackage*>* OutFailedPackages,
																			   bool, bool)
{
	EPromptReturnCode Result = PR_Success;
	for (UPackage* Package : PackagesToSave)
	{
		// Null entries are skipped and do not count as failures. With bCheckDirty false, clean
		// packages are written as well.
		if (!Package || (bCheckDirty && !Package->IsDirty()))
		{
			continue;
		}
		if (!SavePackageToItsFile(Package))
		{
			// One failure decides the result, but the loop goes on so that the remaining packages
			// still get saved.
			Result = PR_Failure;
			if (OutFailedPackages)
			{
				OutFailedPackages->Add(Package);
			}
		}
	}
	return Result;
}

void FEditorFileUtils::GetDirtyContentPackages(TArray<UPackage*>& OutDirtyPackages)
{
	OutDirtyPackages.Reset();
	for (TObjectIterator<UPackage> It; It; ++It)
	{
		// The transient package and the engine's built-in objects are never written.
		FString Filename;
		// Filename is not used afterwards; the conversion only tests that the package has a place
		// on disk.
		if (It->IsDirty() && *It != GetTransientPackage() && !It->GetName().StartsWith(TEXT("/Engine/")) &&
			FPackageName::TryConvertLongPackageNameToFilename(It->GetName(), Filename))
		{
			OutDirtyPackages.Add(*It);
		}
	}
	// Sorting by name makes the order independent of how the object iterator happens to visit
	// packages.
	OutDirtyPackages.Sort([](const UPackage& A, const UPackage& B) { return A.GetName() < B.GetName(); });
}

bool FEditorFileUtils::SaveDirtyPackages(const bool, const bool, const bool bSaveContentPackages, const bool, const bool,
										 const bool, bool* bOutPackagesNeededSaving)
{
	TArray<UPackage*> Dirty;
	if (bSaveContentPackages)
	{
		GetDirtyContentPackages(Dirty);
	}
	if (bOutPackagesNeededSaving)
	{
		*bOutPackagesNeededSaving = !Dirty.IsEmpty();
	}
	// An empty list counts as success, which is also the result when content packages are not
	// asked for.
	return PromptForCheckoutAndSave(Dirty, true, false) == PR_Success;
}
