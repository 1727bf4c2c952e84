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
}

void FTWStaticMeshViewportClient::Draw(const FSceneView* View, FPrimitiveDrawInterface* PDI)
{
	FEditorViewportClient::Draw(View, PDI);
	if (const TSharedPtr<FTWStaticMeshEditorToolkit> Pinned = Toolkit.Pin())
		Pinned->DrawCollisionPreview(View, PDI);
}
