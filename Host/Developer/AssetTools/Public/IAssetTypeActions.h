// IAssetTypeActions: what the editor does with the assets of one class; the asset editor subsystem asks the actions
// of an asset's class to open its editor (a double click in the Content Browser, OpenEditorForAsset).
#pragma once

#include "CoreMinimal.h"

class IToolkitHost;
class UClass;
class UObject;

class IAssetTypeActions
{
public:
	virtual ~IAssetTypeActions() = default;
	virtual FText GetName() const = 0;
	virtual UClass* GetSupportedClass() const = 0;
	// Opens (or focuses) the editor of the objects, all of the supported class.
	virtual void OpenAssetEditor(const TArray<UObject*>& InObjects, TSharedPtr<IToolkitHost> EditWithinLevelEditor) = 0;
};
