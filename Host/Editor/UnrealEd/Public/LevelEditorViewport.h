// FLevelEditorViewportClient: the client of a level editor viewport: a perspective camera onto the editor's world
// (GWorld), input going to the level editor's modes first.
#pragma once

#include "EditorViewportClient.h"

class SLevelViewport;

class UNREALED_API FLevelEditorViewportClient : public FEditorViewportClient
{
public:
	// InLevelViewport may be null (a viewport that no level editor widget shows, such as an off-screen capture).
	explicit FLevelEditorViewportClient(const TSharedPtr<SLevelViewport>& InLevelViewport);
};
