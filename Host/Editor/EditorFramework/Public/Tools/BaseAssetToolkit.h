// FBaseAssetToolkit: the toolkit of a UAssetEditor. It knows its owning asset editor and, once it closes, lets that
// editor go.
#pragma once

#include "Toolkits/AssetEditorToolkit.h"

class IDetailsView;
class UAssetEditor;

class EDITORFRAMEWORK_API FBaseAssetToolkit : public FAssetEditorToolkit
{
public:
	explicit FBaseAssetToolkit(UAssetEditor* InOwningAssetEditor);

	// Builds the editor's widgets; called by UAssetEditor::Initialize before the window opens.
	virtual void CreateWidgets() {}

	virtual FName GetToolkitFName() const override { return TEXT("BaseToolkit"); }
	virtual FText GetBaseToolkitName() const override;

	// Null once the asset editor has been released.
	UAssetEditor* GetOwningAssetEditor() const { return OwningAssetEditor; }

protected:
	virtual void OnClose() override;

	UAssetEditor* OwningAssetEditor;
	// The editor's details panel, made by the subclass in CreateWidgets; may stay null.
	TSharedPtr<IDetailsView> DetailsView;
};
