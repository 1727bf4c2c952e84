// IStaticMeshEditor: the engine's Static Mesh editor, an asset editor of one Static Mesh. Its window's toolbar is
// generated from the tool menu "AssetEditor.StaticMeshEditor.ToolBar" (registered as a toolbar with the section
// "Mesh") with a UAssetEditorToolkitMenuContext of the editor in its context, each time the toolbar is rebuilt.
#pragma once

#include "Toolkits/AssetEditorToolkit.h"

class UStaticMesh;

class IStaticMeshEditor : public FAssetEditorToolkit
{
public:
	// The mesh the editor edits; never null while the editor is open.
	virtual UStaticMesh* GetStaticMesh() = 0;
};
