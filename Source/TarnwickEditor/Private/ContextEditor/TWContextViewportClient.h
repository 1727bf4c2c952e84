// FTWContextViewportClient: the client of the context viewport. A left press paints into the selected region when a
// stroke can be opened and picks the region under the pointer otherwise; the selection interactions of the paint
// settings (click, box and lasso) go to its selection tool; everything else is the engine's camera control. It draws
// the toolkit's region overlays after the engine's own elements and the selection outline on the canvas.
#pragma once

#include "CoreMinimal.h"
#include "EditorViewportClient.h"

class FAdvancedPreviewScene;
class FTWContextEditorToolkit;
class FTWContextSelectionTool;
class STWContextViewport;

class FTWContextViewportClient : public FEditorViewportClient
{
public:
	FTWContextViewportClient(FAdvancedPreviewScene* InPreviewScene, const TWeakPtr<FTWContextEditorToolkit>& InToolkit,
							 const TWeakPtr<STWContextViewport>& InViewport);
	~FTWContextViewportClient() override;

	bool InputKey(const FInputKeyEventArgs& EventArgs) override;
	void MouseMove(FViewport* InViewport, int32 X, int32 Y) override;
	void CapturedMouseMove(FViewport* InViewport, int32 InMouseX, int32 InMouseY) override;
	void DrawCanvas(FViewport& InViewport, FSceneView& View, FCanvas& Canvas) override;
	void Draw(const FSceneView* View, FPrimitiveDrawInterface* PDI) override;

	// Paints along (Paint) or picks a region under the pixel (X, Y) of InViewport.
	void HandleClick(FViewport* InViewport, int32 X, int32 Y, bool bPaint);
	// The world ray through the pixel (X, Y) of InViewport; false without a viewport.
	bool DeprojectPixel(FViewport* InViewport, int32 X, int32 Y, FVector& OutOrigin, FVector& OutDirection);

	bool IsPainting() const { return bPainting; }
	const FTWContextSelectionTool& GetSelectionTool() const { return *SelectionTool; }

private:
	void HandleMove(FViewport* InViewport, int32 X, int32 Y, bool bCaptured);

	TWeakPtr<FTWContextEditorToolkit> Toolkit;
	TUniquePtr<FTWContextSelectionTool> SelectionTool;
	bool bPainting = false;
};
