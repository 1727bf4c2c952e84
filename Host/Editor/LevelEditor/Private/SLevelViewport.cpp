/*
 * Creates the client that draws the level viewport and gives it a starting camera and a visible
 * grid.
 */
#include "SLevelViewport.h"

#include "EditorModeManager.h"
#include "LevelEditorViewport.h"

namespace
{
// Where the engine's level viewport camera starts in a new level [cm, degrees].
const FVector DefaultCameraLocation(-600.0, 300.0, 400.0);
// FRotator takes pitch, yaw, roll: the camera looks 30 degrees down.
const FRotator DefaultCameraRotation(-30.0, -25.0, 0.0);
} // namespace

void SLevelViewport::Construct(const FArguments&, FPreviewScene* InScene)
{
	// Must be set before the base Construct, which calls MakeEditorViewportClient and so reads
	// Scene.
	Scene = InScene;
	SEditorViewport::Construct(SEditorViewport::FArguments());
}

TSharedRef<FEditorViewportClient> SLevelViewport::MakeEditorViewportClient()
{
	const TSharedRef<FEditorViewportClient> NewClient = MakeShared<FLevelEditorViewportClient>(Scene, SharedThis(this));
	NewClient->SetViewLocation(DefaultCameraLocation);
	NewClient->SetViewRotation(DefaultCameraRotation);
	NewClient->EngineShowFlags.SetGrid(true);
	return NewClient;
}
