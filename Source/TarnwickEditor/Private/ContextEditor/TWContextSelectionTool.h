// FTWContextSelectionTool: the click, box and lasso selections of the context viewport. A click selects by the paint
// settings' attribute from the triangle under the pointer; a box or lasso drag takes, on release, every triangle of
// the selected region whose centroid projects inside the outline (even-odd rule), optionally only those facing the
// camera. Shift, or the settings' erase switch, removes instead of adding. Owned by its client.
#pragma once

#include "CoreMinimal.h"
#include "UnrealClient.h"

class FCanvas;
class FSceneView;
class FTWContextEditorToolkit;
class FTWContextViewportClient;

class FTWContextSelectionTool
{
public:
	FTWContextSelectionTool(FTWContextViewportClient* InClient, const TWeakPtr<FTWContextEditorToolkit>& InToolkit)
		: Client(InClient), Toolkit(InToolkit)
	{
	}

	// True when the event was taken (a press of a selection interaction is taken even when it selects nothing).
	bool InputKey(const FInputKeyEventArgs& EventArgs);
	// Extends a running drag; false when no drag runs.
	bool UpdateDrag(int32 X, int32 Y);
	// The outline: the four corners of a box, or the lasso's points.
	TArray<FVector2D> GetPolygon() const;
	// Adds (or removes) the triangles of the selected region whose centroid lies inside the outline.
	void ApplyMarquee(FViewport* InViewport);
	void DrawCanvas(const FSceneView& View, FCanvas& Canvas) const;
	// Ends a drag without selecting.
	void Reset();

	bool IsActive() const { return bActive; }

private:
	void SelectByAttribute(FViewport* InViewport, int32 X, int32 Y);

	FTWContextViewportClient* Client = nullptr;
	TWeakPtr<FTWContextEditorToolkit> Toolkit;
	TArray<FVector2D> Points;
	bool bActive = false;
	bool bBox = false;
	bool bSubtract = false;
};
