/*
 * Ties a level viewport client's lifetime to the editor: construction adds it to GEditor's list
 * and subscribes it to the redraw broadcast, and destruction undoes both. The first client made
 * while none is current becomes the current one.
 */
#include "LevelEditorViewport.h"

#include "Editor.h"
#include "EditorModeManager.h"

FLevelEditorViewportClient* GCurrentLevelEditingViewportClient = nullptr;

FLevelEditorViewportClient::FLevelEditorViewportClient(const TSharedPtr<SLevelViewport>&)
	: FEditorViewportClient(&GLevelEditorModeTools(), nullptr, nullptr)
{
	SetRealtime(true);
	RegisterLevelViewportClient();
}

FLevelEditorViewportClient::FLevelEditorViewportClient(FPreviewScene* InScene, const TWeakPtr<SEditorViewport>& InViewportWidget)
	: FEditorViewportClient(&GLevelEditorModeTools(), InScene, InViewportWidget)
{
	RegisterLevelViewportClient();
}

void FLevelEditorViewportClient::RegisterLevelViewportClient()
{
	if (GEditor)
		GEditor->AddLevelViewportClient(this);
	if (!GCurrentLevelEditingViewportClient)
		GCurrentLevelEditingViewportClient = this;
	RedrawHandle = FEditorSupportDelegates::RedrawAllViewports.AddLambda([this]() { Invalidate(); });
}

FLevelEditorViewportClient::~FLevelEditorViewportClient()
{
	// The subscribed lambda captures a raw this, so it must be removed before the client is gone.
	FEditorSupportDelegates::RedrawAllViewports.Remove(RedrawHandle);
	if (GEditor)
		GEditor->RemoveLevelViewportClient(this);
	if (GCurrentLevelEditingViewportClient == this)
		GCurrentLevelEditingViewportClient = nullptr;
}
