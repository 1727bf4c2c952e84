// FLevelEditorViewportClient: the client of a level editor viewport: a perspective camera onto the editor's world
// (GWorld), input going to the level editor's modes first. Every client is listed in GEditor's level viewport clients
// while it lives; the first one made becomes GCurrentLevelEditingViewportClient until it goes.
#pragma once

#include "EditorViewportClient.h"

class FPreviewScene;
class SLevelViewport;

class UNREALED_API FLevelEditorViewportClient : public FEditorViewportClient
{
public:
	// InLevelViewport may be null (a viewport that no level editor widget shows, such as an off-screen capture).
	explicit FLevelEditorViewportClient(const TSharedPtr<SLevelViewport>& InLevelViewport);
	// A client of a level viewport widget that shows InScene (may be null; must outlive the client).
	FLevelEditorViewportClient(FPreviewScene* InScene, const TWeakPtr<SEditorViewport>& InViewportWidget);
	~FLevelEditorViewportClient() override;

private:
	// Lists the client with the editor and lets every redraw request of the editor invalidate it.
	void RegisterLevelViewportClient();

	FDelegateHandle RedrawHandle;
};

// The level viewport the user works in; null when there is none.
extern UNREALED_API FLevelEditorViewportClient* GCurrentLevelEditingViewportClient;
