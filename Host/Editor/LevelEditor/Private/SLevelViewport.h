// SLevelViewport: the level editor's perspective viewport. It shows the editor's world (GWorld), or the given scene,
// with the floor grid, and its client routes input to the level editor's mode tools.
#pragma once

#include "SEditorViewport.h"

class FPreviewScene;

class SLevelViewport : public SEditorViewport
{
public:
	SLATE_BEGIN_ARGS(SLevelViewport) {}
	SLATE_END_ARGS()

	// InScene may be null (the viewport then shows GWorld); otherwise it must outlive the viewport.
	void Construct(const FArguments& InArgs, FPreviewScene* InScene);

protected:
	TSharedRef<FEditorViewportClient> MakeEditorViewportClient() override;

private:
	FPreviewScene* Scene = nullptr;
};
