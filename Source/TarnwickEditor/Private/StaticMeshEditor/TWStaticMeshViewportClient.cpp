#include "StaticMeshEditor/TWStaticMeshViewportClient.h"

#include "AdvancedPreviewScene.h"
#include "StaticMeshEditor/STWStaticMeshViewport.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

TWeakPtr<FTWStaticMeshViewportClient> FTWStaticMeshViewportClient::MostRecentClient;

FTWStaticMeshViewportClient::FTWStaticMeshViewportClient(FAdvancedPreviewScene* InPreviewScene,
														 const TSharedRef<STWStaticMeshViewport>& InViewport,
														 const TWeakPtr<FTWStaticMeshEditorToolkit>& InToolkit)
	: FEditorViewportClient(nullptr, InPreviewScene, StaticCastSharedRef<SEditorViewport>(InViewport)), Toolkit(InToolkit)
{
	SetViewMode(VMI_Lit);
	SetViewRotation(FRotator(-20.0, 35.0, 0.0));
	SetRealtime(true);
	// The mesh's own simple collision is drawn through the engine's Collision show flag, as the engine's Static Mesh
	// editor shows it, beside the hull previews that the toolkit draws.
	EngineShowFlags.SetCollision(true);
}

void FTWStaticMeshViewportClient::Draw(const FSceneView* View, FPrimitiveDrawInterface* PDI)
{
	FEditorViewportClient::Draw(View, PDI);
	if (const TSharedPtr<FTWStaticMeshEditorToolkit> Pinned = Toolkit.Pin())
		Pinned->DrawCollisionPreview(View, PDI);
}
