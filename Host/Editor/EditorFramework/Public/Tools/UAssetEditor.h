// UAssetEditor: an asset editor as an object. Subclasses name what they edit (GetObjectsToEdit) and make their toolkit
// (CreateToolkit); Initialize opens the editor. The asset editor keeps itself alive (rooted) from Initialize until
// its toolkit closes.
#pragma once

#include "Tools/BaseAssetToolkit.h"
#include "UObject/Object.h"
#include "UAssetEditor.generated.h"

UCLASS(Abstract)
class EDITORFRAMEWORK_API UAssetEditor : public UObject
{
	GENERATED_BODY()

public:
	// Gets the objects to edit, creates the toolkit, has it build its widgets and opens its window.
	void Initialize();

	virtual void GetObjectsToEdit(TArray<UObject*>& /*InObjectsToEdit*/) {}
	virtual TSharedPtr<FBaseAssetToolkit> CreateToolkit() { return nullptr; }

	// Null before Initialize and after the toolkit closed.
	TSharedPtr<FBaseAssetToolkit> GetToolkit() const { return ToolkitInstance; }

	// Called by the toolkit when it closes: releases it and lets this object be collected.
	void OnToolkitClosed();

private:
	TSharedPtr<FBaseAssetToolkit> ToolkitInstance;
};
