// FTWStaticMeshViewportClient: the client of the Static Mesh collision editor's viewport. It shows the preview scene
// lit, framed on the mesh, and draws the editor's collision previews over it: every visible hull's preview collision
// as wires in the hull's colour and, with solid collision on, as fills in the hull's preview material.
#pragma once

#include "CoreMinimal.h"
#include "EditorViewportClient.h"

class FAdvancedPreviewScene;
class FTWStaticMeshEditorToolkit;
class STWStaticMeshViewport;

class FTWStaticMeshViewportClient : public FEditorViewportClient
{
public:
	FTWStaticMeshViewportClient(FAdvancedPreviewScene* InPreviewScene, const TSharedRef<STWStaticMeshViewport>& InViewport,
								const TWeakPtr<FTWStaticMeshEditorToolkit>& InToolkit);

	void Draw(const FSceneView* View, FPrimitiveDrawInterface* PDI) override;

	// The client of the most recently constructed Static Mesh editor viewport.
	static TWeakPtr<FTWStaticMeshViewportClient> MostRecentClient;

private:
	TWeakPtr<FTWStaticMeshEditorToolkit> Toolkit;
};
