/*
 * Runs an asset editor window for one static mesh. InitStaticMeshEditor makes the menu context,
 * hooks FillToolbar into the toolbar, enters the editor in a shared list and only then opens the
 * window. FillToolbar passes the context to the tool menu that fills the toolbar, and OnClose
 * releases the context and drops the list's reference.
 */
#include "StaticMeshEditor.h"

#include "Engine/StaticMesh.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "Framework/MultiBox/MultiBoxExtender.h"
#include "StaticMeshEditorModule.h"
#include "Templates/Casts.h"
#include "ToolMenus.h"
#include "Toolkits/AssetEditorToolkitMenuContext.h"
#include "UObject/UObjectGlobals.h"

#define LOCTEXT_NAMESPACE "StaticMeshEditor"

namespace
{
TArray<TSharedRef<FStaticMeshEditor>>& GetOpenEditors()
{
	static TArray<TSharedRef<FStaticMeshEditor>> Open;
	return Open;
}
} // namespace

FStaticMeshEditor::~FStaticMeshEditor()
{
	ReleaseMenuContext();
}

void FStaticMeshEditor::InitStaticMeshEditor(const EToolkitMode::Type Mode, const TSharedPtr<IToolkitHost>& InitToolkitHost,
											 UStaticMesh* StaticMesh)
{
	check(StaticMesh);
	MenuContext = NewObject<UAssetEditorToolkitMenuContext>();
	MenuContext->AddToRoot();
	// AsShared needs a shared pointer to own the editor already, so this setup cannot move into a
	// constructor.
	MenuContext->Toolkit = AsShared();
	const TSharedRef<FExtender> Extender = MakeShared<FExtender>();
	Extender->AddToolBarExtension(TEXT("Asset"), EExtensionHook::After, ToolkitCommands,
								  FToolBarExtensionDelegate::CreateSP(this, &FStaticMeshEditor::FillToolbar));
	AddToolbarExtender(Extender);
	GetOpenEditors().Add(StaticCastSharedRef<FStaticMeshEditor>(AsShared()));
	InitAssetEditor(Mode, InitToolkitHost, TEXT("StaticMeshEditorApp"), {StaticMesh});
}

void FStaticMeshEditor::CloseAll()
{
	// OnClose removes its editor from the list, so the loop walks a copy, which also keeps each
	// editor alive while it closes.
	const TArray<TSharedRef<FStaticMeshEditor>> Open = GetOpenEditors();
	for (const TSharedRef<FStaticMeshEditor>& Editor : Open)
	{
		Editor->CloseWindow();
	}
	GetOpenEditors().Reset();
}

void FStaticMeshEditor::OnClose()
{
	ReleaseMenuContext();
	// This may drop the last reference and destroy the editor, so no member may be used
	// afterwards.
	GetOpenEditors().RemoveAll([this](const TSharedRef<FStaticMeshEditor>& Open) { return &Open.Get() == this; });
}

UStaticMesh* FStaticMeshEditor::GetStaticMesh()
{
	return Cast<UStaticMesh>(GetEditingObject());
}

FText FStaticMeshEditor::GetBaseToolkitName() const
{
	return LOCTEXT("AppLabel", "Static Mesh Editor");
}

void FStaticMeshEditor::FillToolbar(FToolBarBuilder& ToolbarBuilder)
{
	UToolMenus* ToolMenus = UToolMenus::Get();
	if (!ToolMenus || !MenuContext)
	{
		return;
	}
	ToolbarBuilder.AddWidget(ToolMenus->GenerateWidget(IStaticMeshEditorModule::ToolBarMenuName, FToolMenuContext(MenuContext)));
}

// Runs from both OnClose and the destructor; clearing the pointer makes the second call do
// nothing.
void FStaticMeshEditor::ReleaseMenuContext()
{
	if (MenuContext)
	{
		MenuContext->RemoveFromRoot();
		MenuContext = nullptr;
	}
}

#undef LOCTEXT_NAMESPACE
