/*
 * Registers the module's menus and opens static mesh editors. StartupModule hands RegisterMenus to
 * the tool menu system, which sets up the toolbar menu and a dynamic "Edit..." entry for static
 * mesh assets. Choosing that entry goes through OpenOrFocusStaticMeshEditor for each selected
 * mesh, and from there to CreateStaticMeshEditor if no matching editor is open. ShutdownModule
 * closes the editors and removes the menus again.
 */
#include "StaticMeshEditorModule.h"

#include "ContentBrowserMenuContexts.h"
#include "Engine/StaticMesh.h"
#include "StaticMeshEditor.h"
#include "Styling/AppStyle.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "ToolMenus.h"

#define LOCTEXT_NAMESPACE "StaticMeshEditor"

const FName IStaticMeshEditorModule::ToolBarMenuName(TEXT("AssetEditor.StaticMeshEditor.ToolBar"));

namespace
{
const TCHAR* const MenuOwnerName = TEXT("StaticMeshEditor");

// Focuses the Static Mesh editor already open on the mesh, or opens one.
void OpenOrFocusStaticMeshEditor(UStaticMesh* Mesh)
{
	for (IAssetEditorInstance* Editor : UAssetEditorSubsystem::Get()->FindEditorsForAsset(Mesh))
	{
		// Another kind of editor may have the same mesh open; the name must equal the one
		// FStaticMeshEditor::GetToolkitFName returns.
		if (Editor->GetEditorName() == FName(TEXT("StaticMeshEditor")))
		{
			Editor->FocusWindow(Mesh);
			return;
		}
	}
	IStaticMeshEditorModule::Get().CreateStaticMeshEditor(EToolkitMode::Standalone, nullptr, Mesh);
}

// "Edit..." of the Static Mesh context menu, for the selection the menu was built for.
void AddEditEntry(FToolMenuSection& Section)
{
	const UContentBrowserAssetContextMenuContext* Context = Section.FindContext<UContentBrowserAssetContextMenuContext>();
	if (!Context)
	{
		return;
	}
	// The action runs after this function has returned, so the lambda captures its own copy of the
	// selection.
	const TArray<FAssetData> Selected = Context->SelectedAssets;
	Section.AddMenuEntry(TEXT("EditAsset"), LOCTEXT("EditAsset", "Edit..."),
						 LOCTEXT("EditAssetTip", "Opens the selected Static Meshes in the Static Mesh Editor."),
						 FSlateIcon(FAppStyle::GetAppStyleSetName(), TEXT("Icons.Edit")),
						 FUIAction(FExecuteAction::CreateLambda(
							 [Selected]
							 {
								 for (const FAssetData& Asset : Selected)
								 {
									 // An asset that does not load, or is not a static mesh, gives
									 // null here and is skipped.
									 if (UStaticMesh* Mesh = Cast<UStaticMesh>(Asset.GetAsset()))
									 {
										 OpenOrFocusStaticMeshEditor(Mesh);
									 }
								 }
							 })));
}

void RegisterMenus()
{
	UToolMenus* ToolMenus = UToolMenus::Get();
	if (!ToolMenus)
	{
		return;
	}
	// Menu changes made in this scope are recorded under the owner name, which lets ShutdownModule
	// remove them together.
	FToolMenuOwnerScoped Owner(MenuOwnerName);
	if (!ToolMenus->IsMenuRegistered(IStaticMeshEditorModule::ToolBarMenuName))
	{
		ToolMenus->RegisterMenu(IStaticMeshEditorModule::ToolBarMenuName, NAME_None, EMultiBoxType::ToolBar, false)
			->FindOrAddSection(TEXT("Mesh"));
	}
	// After the menu's other sections, so that the entries plug-ins put first stay where users find them.
	ToolMenus->ExtendMenu(TEXT("ContentBrowser.AssetContextMenu.StaticMesh"))
		->FindOrAddSection(TEXT("CommonAssetActions"), LOCTEXT("CommonAssetActions", "Common"),
						   FToolMenuInsert(NAME_None, EToolMenuInsertType::Last))
		.AddDynamicEntry(TEXT("EditAsset"), FNewToolMenuSectionDelegate::CreateStatic(&AddEditEntry));
}
} // namespace

class FStaticMeshEditorModule : public IStaticMeshEditorModule
{
public:
	virtual void StartupModule() override
	{
		StartupHandle = UToolMenus::RegisterStartupCallback(FSimpleMulticastDelegate::FDelegate::CreateStatic(&RegisterMenus));
	}

	virtual void ShutdownModule() override
	{
		// Open editors run this module's code, so they close before the module goes away.
		FStaticMeshEditor::CloseAll();
		UToolMenus::UnRegisterStartupCallback(StartupHandle);
		// TryGet, unlike Get, does not create the tool menu system just to clean it up during
		// shut-down.
		if (UToolMenus* ToolMenus = UToolMenus::TryGet())
		{
			ToolMenus->UnregisterOwnerByName(MenuOwnerName);
		}
	}

	virtual TSharedRef<IStaticMeshEditor> CreateStaticMeshEditor(const EToolkitMode::Type Mode,
																 const TSharedPtr<IToolkitHost>& InitToolkitHost,
																 UStaticMesh* StaticMesh) override
	{
		// The list of open editors holds a reference too, so the editor survives a caller that
		// drops the result, as OpenOrFocusStaticMeshEditor does.
		const TSharedRef<FStaticMeshEditor> Editor = MakeShared<FStaticMeshEditor>();
		Editor->InitStaticMeshEditor(Mode, InitToolkitHost, StaticMesh);
		return Editor;
	}

private:
	FDelegateHandle StartupHandle;
};

IMPLEMENT_MODULE(FStaticMeshEditorModule, StaticMeshEditor)

#undef LOCTEXT_NAMESPACE
