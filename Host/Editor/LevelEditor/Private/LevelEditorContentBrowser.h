// The Content Browser tab of the level editor: the project's assets (under /Game), searchable, with the engine's
// selection clicks; a double click opens the asset's editor (UAssetEditorSubsystem::OpenEditorForAsset), a
// right-click opens the asset context menu of the tool menus, and the Add button creates an asset through any
// factory that offers itself for new assets, named New<Class> (unique) in /Game, and selects it. The level editor
// registers it as the browser that Browse to Asset selects in (IContentBrowserSingleton::SyncBrowserToAssets).
#pragma once

#include "CoreMinimal.h"

class SAssetPicker;
class UClass;
class UObject;

namespace LevelEditorContentBrowser
{
TSharedRef<SAssetPicker> MakeContentBrowser();
// Creates a new asset through a factory of the class FactoryClass as the Add menu does; null (logged) on failure.
UObject* CreateNewAsset(UClass* FactoryClass);
} // namespace LevelEditorContentBrowser
