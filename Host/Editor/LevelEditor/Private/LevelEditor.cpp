/*
 * Keeps one level editor object alive between module start and shutdown, builds the level editor
 * widget on request, and installs the hook through which mode toolkits get their details view.
 * Shutdown takes both down, the hook first and then the object.
 */
#include "LevelEditor.h"

#include "EditorModeManager.h"
#include "IDetailsView.h"
#include "PropertyEditorModule.h"
#include "SLevelEditor.h"
#include "Toolkits/BaseToolkit.h"
#include "Modules/ModuleManager.h"

namespace
{
// The level editor of the host: the level editor's mode manager; its widgets are SLevelEditor's.
class FHostLevelEditor : public ILevelEditor
{
public:
	~FHostLevelEditor() override { GLevelEditorModeTools().DeactivateAllModes(); }
	FEditorModeTools& GetEditorModeManager() override { return GLevelEditorModeTools(); }
	const FEditorModeTools& GetEditorModeManager() const override { return GLevelEditorModeTools(); }
};
} // namespace

void FLevelEditorModule::StartupModule()
{
	LevelEditorInstance = MakeShared<FHostLevelEditor>();
	// This is a static member, so it would outlive the module's use of it if ShutdownModule did
	// not clear it. PropertyEditor is loaded when a toolkit asks for a view, not at startup.
	FModeToolkit::CreateModeDetailsView = []() -> TSharedPtr<IDetailsView>
	{
		FPropertyEditorModule& PropertyEditor = FModuleManager::LoadModuleChecked<FPropertyEditorModule>(TEXT("PropertyEditor"));
		FDetailsViewArgs Args;
		Args.bAllowSearch = false;
		Args.bHideSelectionTip = true;
		Args.NameAreaSettings = FDetailsViewArgs::HideNameArea;
		Args.bAllowMultipleTopLevelObjects = true;
		return PropertyEditor.CreateDetailView(Args);
	};
}

TSharedRef<SWidget> FLevelEditorModule::SummonLevelEditorUI(const TSharedRef<SDockTab>& ParentTab,
															const TSharedPtr<SWindow>& OwnerWindow)
{
	return SNew(SLevelEditor, ParentTab, OwnerWindow);
}

void FLevelEditorModule::ShutdownModule()
{
	FModeToolkit::CreateModeDetailsView = nullptr;
	// Drops only the module's own reference. The destructor, which deactivates the modes, runs
	// once no caller still holds a pointer from GetFirstLevelEditor.
	LevelEditorInstance.Reset();
}

IMPLEMENT_MODULE(FLevelEditorModule, LevelEditor)
