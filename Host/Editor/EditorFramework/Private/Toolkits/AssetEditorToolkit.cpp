#include "Toolkits/AssetEditorToolkit.h"

#include "Framework/Application/SlateApplication.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "UObject/Object.h"

#define LOCTEXT_NAMESPACE "AssetEditorToolkit"

FAssetEditorToolkit::FAssetEditorToolkit() : ToolkitCommands(MakeShared<FUICommandList>()) {}

FAssetEditorToolkit::~FAssetEditorToolkit()
{
	// A toolkit destroyed while open must not stay in the subsystem's table.
	if (bInitialized && !bClosed)
	{
		if (UAssetEditorSubsystem* Subsystem = UAssetEditorSubsystem::Get())
		{
			Subsystem->NotifyEditorClosed(this);
		}
	}
}

void FAssetEditorToolkit::InitAssetEditor(const EToolkitMode::Type, const TSharedPtr<IToolkitHost>&, const FName,
										  const TArray<UObject*>& ObjectsToEdit)
{
	check(!bInitialized);
	check(ObjectsToEdit.Num() > 0 && !ObjectsToEdit.Contains(nullptr));
	bInitialized = true;
	EditingObjects = ObjectsToEdit;
	if (FSlateApplication::IsInitialized())
	{
		Window = FSlateApplication::Get().AddWindow(MakeShared<SWindow>(GetToolkitName()));
	}
	UAssetEditorSubsystem::Get()->NotifyAssetsOpened(EditingObjects, this);
}

FText FAssetEditorToolkit::GetToolkitName() const
{
	return FText::Format(LOCTEXT("ToolkitName", "{0} - {1}"), GetBaseToolkitName(), GetLabelForObject(GetEditingObject()));
}

void FAssetEditorToolkit::FocusWindow(UObject*)
{
	++FocusCount;
}

bool FAssetEditorToolkit::CloseWindow(EAssetEditorCloseReason InCloseReason)
{
	if (bClosed || !OnRequestClose(InCloseReason))
	{
		return bClosed;
	}
	bClosed = true;
	// Keep the toolkit alive through OnClose: the owning asset editor may drop the last reference in it.
	const TSharedPtr<FAssetEditorToolkit> KeepAlive = DoesSharedInstanceExist() ? AsShared().ToSharedPtr() : nullptr;
	UAssetEditorSubsystem::Get()->NotifyEditorClosed(this);
	if (Window.IsValid())
	{
		Window->RequestDestroyWindow();
		Window.Reset();
	}
	OnClose();
	return true;
}

FText FAssetEditorToolkit::GetLabelForObject(const UObject* InObject)
{
	return InObject ? FText::FromString(InObject->GetName()) : FText();
}

#undef LOCTEXT_NAMESPACE
