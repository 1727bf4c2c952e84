// FTWStaticMeshViewportClient: the client of the Static Mesh collision editor's viewport. It shows the preview scene
// lit, framed on the mesh, draws the editor's collision previews over it, and turns input into the editor's paint
// strokes: a left drag (without Alt, while painting is on) paints, erases with Shift or floods with Ctrl, or collects a
// box or lasso outline that selects on release; Escape cancels; Ctrl + wheel scales the brush. Everything else goes
// to the engine's camera control. It also plays scripted strokes: at once, or in real time over seconds or ticks
// (tw.PaintReplay and the scripting library's viewport strokes).
#pragma once

#include "CoreMinimal.h"
#include "Editor/TWSelectionInteraction.h"
#include "EditorViewportClient.h"

class FAdvancedPreviewScene;
class FTWStaticMeshEditorToolkit;
class STWStaticMeshViewport;

class FTWStaticMeshViewportClient : public FEditorViewportClient
{
public:
	FTWStaticMeshViewportClient(FAdvancedPreviewScene* InPreviewScene, const TSharedRef<STWStaticMeshViewport>& InViewport,
								const TWeakPtr<FTWStaticMeshEditorToolkit>& InToolkit);

	void Draw(FViewport* InViewport, FCanvas* Canvas) override;
	void Draw(const FSceneView* View, FPrimitiveDrawInterface* PDI) override;
	bool InputKey(const FInputKeyEventArgs& EventArgs) override;
	void MouseMove(FViewport* InViewport, int32 X, int32 Y) override;
	void CapturedMouseMove(FViewport* InViewport, int32 InMouseX, int32 InMouseY) override;
	void Tick(float DeltaSeconds) override;

	// Opens a toolkit stroke at the pixel; brush interactions stamp there at once. False when the toolkit refused.
	bool BeginStroke(FViewport* InViewport, int32 X, int32 Y, bool bForceProfile);
	// Continues the open stroke: brush samples every 4 px (at most 64 per call) from the last one, or the next outline
	// point of a box or lasso.
	void ApplyStrokeAtScreenPoint(FViewport* InViewport, int32 X, int32 Y);
	// Applies the last point, selects inside a box or lasso outline, and commits the stroke.
	void EndStroke(FViewport* InViewport, int32 X, int32 Y);
	// The outline of the open box (its four corners) or lasso stroke [viewport pixels].
	TArray<FVector2D> BuildSelectionPolygon(ETWSelectionInteraction Interaction) const;

	// Scripted strokes through normalized viewport points (0..1, top left origin): instant with Seconds and Ticks 0,
	// else played over that many seconds or ticks. False with the reason in OutError when refused.
	bool BeginScriptedStroke(TArray<FVector2D> Points, double Seconds, int32 Ticks, bool bErase, FString& OutError);
	// The viewport pixel at fraction T of the scripted stroke's pixel length.
	FIntPoint GetScriptedStrokePoint(double T) const;
	void RestoreScriptedErase();
	// tw.PaintReplay on this client: Values are x0 y0 x1 y1 (normalized 0..1) and seconds (1..30) as parsed and
	// range-checked by the command; any other count logs the usage.
	void RunPaintReplayCommand(TConstArrayView<double> Values);

	bool IsStrokeActive() const { return bStrokeActive; }
	bool IsScriptedStrokeActive() const { return bScriptedStrokeActive; }
	int32 GetScriptedSampleCount() const { return ScriptedSampleCount; }

	// The client of the most recently constructed Static Mesh editor viewport.
	static TWeakPtr<FTWStaticMeshViewportClient> MostRecentClient;

private:
	// A view of the client's camera for its own use (ray and pixel queries); it lives as long as Family.
	FSceneView* CalcOwnSceneView(FSceneViewFamilyContext& Family);
	bool IsKeyHeld(const FKey& Left, const FKey& Right) const;
	// One tick of the timed scripted stroke: the pointer moves on, and the stroke ends when it reaches the end.
	void StepScriptedStroke();

	TWeakPtr<FTWStaticMeshEditorToolkit> Toolkit;
	bool bStrokeActive = false;
	bool bScreenSelectionStroke = false;
	bool bHasLastStrokePoint = false;
	FVector2D LastStrokePoint = FVector2D::ZeroVector;
	TArray<FVector2D> SelectionPoints;

	bool bScriptedStrokeActive = false;
	TArray<FVector2D> ScriptedPoints;
	TArray<double> ScriptedCumulativeLengths;
	FIntPoint ScriptedViewportSize = FIntPoint(0, 0);
	double ScriptedStartSeconds = 0.0;
	double ScriptedDuration = 0.0;
	int32 ScriptedTicks = 0;
	int32 ScriptedTickCount = 0;
	int32 ScriptedSampleCount = 0;
	TOptional<bool> SavedErase;
};

namespace TW
{
// Divides the point by the DPI scale; a scale of zero or less counts as 1.
FVector2D DivideByDPIScale(const FVector2D& Point, float DPIScale);
} // namespace TW
