#include "LevelEditor.h"

#include "EditorModeManager.h"
#include "Modules/ModuleManager.h"

namespace
{
// The level editor of the host: the level editor's mode manager, with no widgets of its own.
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
}

void FLevelEditorModule::ShutdownModule()
{
	LevelEditorInstance.Reset();
}

IMPLEMENT_MODULE(FLevelEditorModule, LevelEditor)
