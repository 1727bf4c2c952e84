// Script functions that open, close and drive the plug-in's editors and its level-editor mode.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullTypes.h"
#include "Editor/TWSelectionInteraction.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Scripting/Records/TWEditorActions.h"
#include "Scripting/Records/TWEditorStates.h"
#include "Scripting/Records/TWPaintStrokeStats.h"

#include "TWEditorUILibrary.generated.h"

UCLASS()
class TARNWICKEDITOR_API UTWEditorUILibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	// Opens the plug-in's editor for a Static Mesh (focuses it when open); true when an editor is open for it
	// afterwards. Refusals are logged to LogTarnwickScripting.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI")
	static bool OpenTarnwickEditor(UObject* Asset);

	// Closes the plug-in's editor of the asset as its close button does; true when none is open afterwards.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI")
	static bool CloseTarnwickEditor(UObject* Asset);

	// Writes a PNG of the editor's window (bWholeWindow) or of its tab content; without an asset, of the active
	// window. The name gets ".png" when it has no extension and is taken relative to the base directory; its folder
	// is created. True when the file was written.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI")
	static bool TakeEditorScreenshot(UObject* Asset, const FString& Filename, bool bWholeWindow = true);

	// False when this process does not render windows (a commandlet without commandlet rendering, a dedicated
	// server, or -nullrhi), unless -RenderOffScreen is on the command line: closing an editor window there is a
	// fatal engine error, so callers leave editors open.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor")
	static bool CanCloseEditorWindows();

	// Activates or deactivates the Tarnwick mode in the level editor; true when its state equals bActive afterwards.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI")
	static bool SetTarnwickModeActive(bool bActive);

	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI")
	static bool IsTarnwickModeActive();

	// Starts a tool of the active mode by display name or identifier (Paint or TWPaint, ...); true when the start was
	// accepted. The tool runs from the tools context's next tick.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI")
	static bool StartModeTool(const FString& ToolName);

	// The display name of the mode's active tool, or empty.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI")
	static FString GetActiveModeTool();
	// True on the game thread when the plug-in's editor of the asset is open.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI")
	static bool IsTarnwickEditorOpen(UObject* Asset);

	// The assets with an open plug-in editor, most recently opened last.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI")
	static TArray<UObject*> GetAssetsWithOpenEditor();

	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI|Static Mesh")
	static FTWStaticEditorState GetStaticMeshEditorState(UObject* Mesh);

	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI|Skeletal and Fracture")
	static FTWContextEditorState GetContextEditorState(UObject* Asset);

	// Runs the command as its toolbar button or hotkey does; true when it ran and had its effect.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI|Static Mesh")
	static bool RunStaticMeshEditorAction(UObject* Mesh, ETWStaticEditorAction Action);

	// Applies a decomposition quality preset to the active hull, then runs Auto on it. Wait for the job before
	// reading results.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI|Static Mesh")
	static bool AutoDecomposeActiveHull(UObject* Mesh, ETWQualityPreset Preset);

	// Makes the hull at a Hull List index active.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI|Static Mesh")
	static bool SetActiveHull(UObject* Mesh, int32 HullIndex);

	// Sets the active hull's Type, as the Details panel does (undoable; a live fit follows when Live Fit is on).
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI|Static Mesh")
	static bool SetActiveHullType(UObject* Mesh, ETWHullType Type);

	// Turns Paint on with a selection interaction (Brush paints; Triangle, Connected, Box, Lasso and the others
	// select).
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI|Static Mesh")
	static bool SetSelectionInteraction(UObject* Mesh, ETWSelectionInteraction Interaction);

	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI|Static Mesh")
	static bool SetPaintEnabled(UObject* Mesh, bool bEnabled);

	// Brush radius in centimetres.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI|Static Mesh")
	static bool SetBrushRadius(UObject* Mesh, double Radius);

	// True while a fit or QA job runs or is scheduled, or a stroke is in progress. Poll it from a tick callback to
	// wait without blocking.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI|Static Mesh")
	static bool IsStaticMeshEditorBusy(UObject* Mesh);

	// Blocks until the editor is idle (job applied, scheduled fits done) or TimeoutSeconds pass. The UI does not
	// redraw meanwhile.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI|Static Mesh")
	static bool WaitForStaticMeshEditor(UObject* Mesh, double TimeoutSeconds = 60.0);

	// A whole stroke along rays in asset space (the editor shows the mesh at the origin): one direction for every
	// origin or one per origin. Runs at once as one undoable transaction and needs no drawn viewport.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI|Static Mesh")
	static bool PaintStrokeAlongRays(UObject* Mesh, const TArray<FVector>& RayOrigins, const TArray<FVector>& RayDirections,
									 double Radius = 0.0, bool bErase = false);

	// A stroke through normalized viewport points (0..1, origin top left), visited in order. A positive radius is set
	// first and kept; painting is turned on with the Brush when off. Ticks 0 paints at once; Ticks above 0 spreads the
	// stroke over that many viewport ticks and profiles it. Needs a drawn viewport.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI|Static Mesh")
	static bool PaintStrokeInViewport(UObject* Mesh, const TArray<FVector2D>& NormalizedPoints, double Radius = 0.0,
									  int32 Ticks = 0, bool bErase = false);

	// As PaintStrokeInViewport for a stroke spread over real time instead of ticks (Seconds > 0).
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI|Static Mesh")
	static bool PaintStrokeInViewportOverTime(UObject* Mesh, const TArray<FVector2D>& NormalizedPoints, double Seconds,
											  double Radius = 0.0, bool bErase = false);

	// Frame times of the last scripted (or tw.PaintProfile) stroke, also logged as "PaintProfile End".
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI|Static Mesh")
	static FTWPaintStrokeStats GetLastPaintStrokeStats(UObject* Mesh);

	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI|Static Mesh")
	static bool SetStaticMeshEditorPreview(UObject* Mesh, ETWEditorPreview Preview, bool bVisible);

	// Frames the whole mesh in the editor's viewport.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI|Static Mesh")
	static bool FrameStaticMeshEditorView(UObject* Mesh);

	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI|Static Mesh")
	static bool SetStaticMeshEditorCamera(UObject* Mesh, FVector Location, FRotator Rotation);

	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI|Skeletal and Fracture")
	static bool RunContextEditorAction(UObject* Asset, ETWContextEditorAction Action);

	// Selects a bone (by bone name) or a piece (by its tree name) as a click in the tree does.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI|Skeletal and Fracture")
	static bool SelectContextRegionByName(UObject* Asset, FName Name);

	// Selects a bone by bone index or a piece by transform index.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI|Skeletal and Fracture")
	static bool SelectContextRegionByIndex(UObject* Asset, int32 Index);

	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI|Skeletal and Fracture")
	static bool IsContextEditorBusy(UObject* Asset);

	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI|Skeletal and Fracture")
	static bool WaitForContextEditor(UObject* Asset, double TimeoutSeconds = 120.0);

	// Collision, SolidCollision and PaintOverlay only.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI|Skeletal and Fracture")
	static bool SetContextEditorPreview(UObject* Asset, ETWEditorPreview Preview, bool bVisible);

	// Frames the whole asset in the Skeletal or Geometry Collection editor's viewport (as on open), or only the
	// selected bone or piece.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI|Skeletal and Fracture")
	static bool FrameContextEditorView(UObject* Asset, bool bSelectionOnly = false);

	// Places the Skeletal or Geometry Collection editor's viewport camera (asset space; the asset is shown at the
	// origin).
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Editor UI|Skeletal and Fracture")
	static bool SetContextEditorCamera(UObject* Asset, FVector Location, FRotator Rotation);
};
