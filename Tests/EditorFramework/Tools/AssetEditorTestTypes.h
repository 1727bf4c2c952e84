// A small asset editor whose toolkit can refuse to close and records how it closed.
#pragma once

#include "Tools/UAssetEditor.h"
#include "UObject/Object.h"
#include "AssetEditorTestTypes.generated.h"

UCLASS()
class UTestEditedAsset : public UObject
{
	GENERATED_BODY()
};

class FTestAssetToolkit : public FBaseAssetToolkit
{
public:
	using FBaseAssetToolkit::FBaseAssetToolkit;

	virtual FName GetToolkitFName() const override { return TEXT("TestAssetEditor"); }

	bool bRefuseClose = false;
	// The reasons in the order they were asked, refused requests included.
	TArray<EAssetEditorCloseReason> CloseRequests;
	int32 Closes = 0;

protected:
	virtual bool OnRequestClose(EAssetEditorCloseReason InCloseReason) override
	{
		// Recorded before the answer is given, so a refused close leaves a trace too.
		CloseRequests.Add(InCloseReason);
		return !bRefuseClose;
	}
	virtual void OnClose() override
	{
		++Closes;
		// The base class still does its own closing work; the override only adds the count.
		FBaseAssetToolkit::OnClose();
	}
};

UCLASS()
class UTestAssetEditor : public UAssetEditor
{
	GENERATED_BODY()

public:
	UTestEditedAsset* Asset = nullptr;

	// Adds the pointer as it is, so Asset has to be set by then.
	virtual void GetObjectsToEdit(TArray<UObject*>& InObjectsToEdit) override { InObjectsToEdit.Add(Asset); }
	virtual TSharedPtr<FBaseAssetToolkit> CreateToolkit() override { return MakeShared<FTestAssetToolkit>(this); }
};
