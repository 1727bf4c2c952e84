/*
 * Pins the weak toolkit for the length of the call and returns a copy of its object list.
 */
#include "Toolkits/AssetEditorToolkitMenuContext.h"

#include "Toolkits/AssetEditorToolkit.h"

TArray<UObject*> UAssetEditorToolkitMenuContext::GetEditingObjects() const
{
	if (const TSharedPtr<FAssetEditorToolkit> Pinned = Toolkit.Pin())
		return Pinned->GetEditingObjects();
	return {};
}
