#include "LevelEditorViewport.h"

#include "EditorModeManager.h"

FLevelEditorViewportClient::FLevelEditorViewportClient(const TSharedPtr<SLevelViewport>&)
	: FEditorViewportClient(&GLevelEditorModeTools(), nullptr, nullptr)
{
	SetRealtime(true);
}
