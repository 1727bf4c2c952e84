// IStaticMeshEditorModule: the "StaticMeshEditor" module, which opens the engine's Static Mesh editor. The Content
// Browser's menu of a Static Mesh offers "Edit..." (section "CommonAssetActions", after the menu's other sections),
// which opens or focuses this editor for each selected mesh.
#pragma once

#include "IStaticMeshEditor.h"
#include "Modules/ModuleInterface.h"
#include "Modules/ModuleManager.h"

class IToolkitHost;
class UStaticMesh;

class IStaticMeshEditorModule : public IModuleInterface
{
public:
	// The name of the editor's toolbar menu.
	static const FName ToolBarMenuName;

	// Opens a Static Mesh editor of the mesh (not null) in its own window.
	virtual TSharedRef<IStaticMeshEditor> CreateStaticMeshEditor(const EToolkitMode::Type Mode,
																 const TSharedPtr<IToolkitHost>& InitToolkitHost,
																 UStaticMesh* StaticMesh) = 0;

	static IStaticMeshEditorModule& Get()
	{
		return FModuleManager::LoadModuleChecked<IStaticMeshEditorModule>(TEXT("StaticMeshEditor"));
	}
};
