// FStaticMeshEditor: the host's Static Mesh editor: the asset editor window with its toolbar; the toolbar's "Asset"
// hook holds the generated "AssetEditor.StaticMeshEditor.ToolBar" menu. The menu context it generates that menu with
// is rooted while the editor lives, so that the buttons' weak references to it stay valid. Open editors are kept alive
// by the list of open editors until they close.
#pragma once

#include "IStaticMeshEditor.h"

class FToolBarBuilder;
class UAssetEditorToolkitMenuContext;

class FStaticMeshEditor : public IStaticMeshEditor
{
public:
	virtual ~FStaticMeshEditor() override;

	void InitStaticMeshEditor(const EToolkitMode::Type Mode, const TSharedPtr<IToolkitHost>& InitToolkitHost,
							  UStaticMesh* StaticMesh);

	// Closes every open Static Mesh editor (module shut-down).
	static void CloseAll();

	virtual UStaticMesh* GetStaticMesh() override;
	virtual FName GetToolkitFName() const override { return TEXT("StaticMeshEditor"); }
	virtual FText GetBaseToolkitName() const override;

private:
	void FillToolbar(FToolBarBuilder& ToolbarBuilder);
	void ReleaseMenuContext();

	virtual void OnClose() override;

	UAssetEditorToolkitMenuContext* MenuContext = nullptr;
};
