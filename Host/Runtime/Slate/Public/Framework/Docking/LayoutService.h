// FLayoutSaveRestore: tab layouts kept in an ini file (GEditorLayoutIni for the editor's windows), one key per
// layout name in the section [EditorLayouts], the value being the layout's text form.
#pragma once

#include "Framework/Docking/TabManager.h"

class SLATE_API FLayoutSaveRestore
{
public:
	static const TCHAR* GetLayoutSectionName() { return TEXT("EditorLayouts"); }

	// Writes the layout under its name and flushes the file (through a temporary file, so a failed write keeps the
	// last good one). False when the file could not be written.
	static bool SaveToConfig(const FString& InConfigFileName, const TSharedRef<FTabManager::FLayout>& InLayoutToSave);
	// The layout saved under the default layout's name; the default layout when none is saved, and, with a warning,
	// when the saved one is damaged, of another format version or holds another layout's name.
	static TSharedRef<FTabManager::FLayout> LoadFromConfig(const FString& InConfigFileName,
														   const TSharedRef<FTabManager::FLayout>& InDefaultLayout);
};
