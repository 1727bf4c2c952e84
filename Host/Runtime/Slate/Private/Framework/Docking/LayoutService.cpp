/*
 * Saves a tab layout as text in a config file and reads it back, with the layout's name as the
 * key. Loading always yields a usable reference: a missing, unreadable or wrongly named entry
 * gives the caller's default layout.
 */
#include "Framework/Docking/LayoutService.h"

#include "Logging/LogMacros.h"
#include "Misc/ConfigCacheIni.h"

DEFINE_LOG_CATEGORY_STATIC(LogLayoutService, Log, All);

bool FLayoutSaveRestore::SaveToConfig(const FString& InConfigFileName, const TSharedRef<FTabManager::FLayout>& InLayoutToSave)
{
	const FString Name = InLayoutToSave->GetLayoutName().ToString();
	GConfig->SetString(GetLayoutSectionName(), *Name, *InLayoutToSave->ToString(), InConfigFileName);
	// The flush writes the file now, and its result is what the caller gets.
	return GConfig->Flush(false, InConfigFileName);
}

TSharedRef<FTabManager::FLayout> FLayoutSaveRestore::LoadFromConfig(const FString& InConfigFileName,
																	const TSharedRef<FTabManager::FLayout>& InDefaultLayout)
{
	const FName LayoutName = InDefaultLayout->GetLayoutName();
	FString Text;
	// Nothing saved yet is normal, so no warning is logged. Renaming a layout has the same effect:
	// text saved under Main is not found when the default is called Main2.
	if (!GConfig->GetString(GetLayoutSectionName(), *LayoutName.ToString(), Text, InConfigFileName))
	{
		return InDefaultLayout;
	}
	FString Error;
	const TSharedPtr<FTabManager::FLayout> Saved = FTabManager::FLayout::NewFromString(Text, &Error);
	// The text carries a name of its own, which must match the key it was stored under. A mismatch
	// only sets the error, and control goes on to the warning below.
	if (Saved.IsValid() && Saved->GetLayoutName() != LayoutName)
	{
		Error = FString::Printf(TEXT("it is the layout %s"), *Saved->GetLayoutName().ToString());
	}
	else if (Saved.IsValid())
	{
		return Saved.ToSharedRef();
	}
	UE_LOG(LogLayoutService, Warning, TEXT("The saved layout %s in %s cannot be used (%s); the default layout is used"),
		   *LayoutName.ToString(), *FConfigCacheIni::NormalizeConfigIniPath(InConfigFileName), *Error);
	return InDefaultLayout;
}
