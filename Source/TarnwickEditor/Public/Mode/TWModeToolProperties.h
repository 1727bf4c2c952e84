// The property sets of the level-editor mode's authoring tool. The tool creates one of each in its setup, registers
// them with the tool framework and reacts to their changes; the framework saves and restores them between tool
// invocations, except the properties marked TransientToolProperty.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullDef.h"
#include "Authoring/TWWalkableSlope.h"
#include "Delegates/Delegate.h"
#include "Editor/TWSelectionInteraction.h"
#include "InteractiveTool.h"
#include "Internationalization/Text.h"
#include "Mode/TWModeToolAction.h"
#include "TWModeToolProperties.generated.h"

/** Active hull settings, selection actions and generation controls. Edits here regenerate the preview. */
UCLASS(Transient)
class TARNWICKEDITOR_API UTWModeToolProperties : public UInteractiveToolPropertySet
{
	GENERATED_BODY()

public:
	/** Description of the authoring mesh. */
	UPROPERTY(VisibleAnywhere, Category = "Source")
	FString AuthoringSourceDescription;

	/** The settings of the active hull. */
	UPROPERTY(EditAnywhere, Category = "Hull", meta = (ShowOnlyInnerProperties))
	FTWHullDef Hull;

	/** Bake replaces all of the mesh's simple collision instead of keeping the elements that no hull produced. */
	UPROPERTY(EditAnywhere, Category = "Bake")
	bool bReplaceAllCollision = false;

	/** Result of the last operation. */
	UPROPERTY(VisibleAnywhere, Category = "Result")
	FText Status;

	// Installed by the tool; receives the tool's one-byte action code of each button below. Unbound, the buttons do
	// nothing.
	TDelegate<void(ETWModeToolAction)> OnAction;

	UFUNCTION(CallInEditor, Category = "Selection",
			  meta = (DisplayName = "Select All", ToolTip = "Select every source triangle for the active hull."))
	void SelectAll();

	UFUNCTION(CallInEditor, Category = "Selection",
			  meta = (DisplayName = "Clear", ToolTip = "Clear the active hull's selected triangles."))
	void Clear();

	UFUNCTION(CallInEditor, Category = "Selection",
			  meta = (DisplayName = "Invert", ToolTip = "Invert the active hull's selected triangles."))
	void Invert();

	UFUNCTION(CallInEditor, Category = "Selection",
			  meta = (DisplayName = "Grow", ToolTip = "Grow the selection by one ring of triangles."))
	void Grow();

	UFUNCTION(CallInEditor, Category = "Selection",
			  meta = (DisplayName = "Shrink", ToolTip = "Shrink the selection by one ring of triangles."))
	void Shrink();

	UFUNCTION(CallInEditor, Category = "Generation",
			  meta = (DisplayName = "Recompute", ToolTip = "Regenerate the active hull's collision preview."))
	void Recompute();

	UFUNCTION(CallInEditor, Category = "Generation",
			  meta = (DisplayName = "Fit All", ToolTip = "Generate previews for every hull."))
	void FitAll();
};

/** Brush, selection and symmetry options. Remembered between tool invocations. */
UCLASS(Transient)
class TARNWICKEDITOR_API UTWModeBrushProperties : public UInteractiveToolPropertySet
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = "Selection")
	ETWSelectionInteraction Interaction = ETWSelectionInteraction::Brush;

	UPROPERTY(EditAnywhere, Category = "Painting", meta = (ClampMin = "0.01", Units = "cm"))
	double Radius = 10.0;

	UPROPERTY(EditAnywhere, Category = "Painting", meta = (ClampMin = "0", ClampMax = "1"))
	double Falloff = 0.5;

	UPROPERTY(EditAnywhere, Category = "Painting")
	bool bErase = false;

	UPROPERTY(EditAnywhere, Category = "Painting")
	bool bFrontFacesOnly = true;

	UPROPERTY(EditAnywhere, Category = "Painting")
	bool bConnectedOnly = true;

	UPROPERTY(EditAnywhere, Category = "Painting", meta = (ClampMin = "0", ClampMax = "180", Units = "Degrees"))
	double FloodAngle = 45.0;

	UPROPERTY(EditAnywhere, Category = "Symmetry")
	bool bMirrorX = false;

	UPROPERTY(EditAnywhere, Category = "Symmetry")
	bool bMirrorY = false;

	UPROPERTY(EditAnywhere, Category = "Symmetry")
	bool bMirrorZ = false;
};

/** Viewport overlays and QA display. Changing them never regenerates collision. */
UCLASS(Transient)
class TARNWICKEDITOR_API UTWModePreviewProperties : public UInteractiveToolPropertySet
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = "Preview")
	bool bShowCollision = true;

	UPROPERTY(EditAnywhere, Category = "Preview")
	bool bShowSolidCollision = true;

	UPROPERTY(EditAnywhere, Category = "Preview", meta = (ClampMin = "0", ClampMax = "1", EditCondition = "bShowSolidCollision"))
	float CollisionOpacity = 0.15f;

	/** The solid fill is also drawn through the mesh. */
	UPROPERTY(EditAnywhere, Category = "Preview",
			  meta = (DisplayName = "Show Hidden Collision", EditCondition = "bShowSolidCollision"))
	bool bSeeThroughCollision = false;

	UPROPERTY(EditAnywhere, Category = "Preview")
	bool bShowPaint = true;

	/** Set by the tool: the QA displays only have data in the QA tool. Never restored between tools. */
	UPROPERTY(meta = (TransientToolProperty))
	bool bQualityAvailable = false;

	/** Tint the source mesh by its distance to the collision. */
	UPROPERTY(EditAnywhere, Category = "QA", meta = (EditCondition = "bQualityAvailable"))
	bool bShowDistanceHeatmap = false;

	/** Distance at which the heat map reaches full colour. */
	UPROPERTY(EditAnywhere, Category = "QA", meta = (ClampMin = "0.001", Units = "cm", EditCondition = "bQualityAvailable"))
	double HeatmapRange = 1.0;

	/** Tint upward collision-boundary faces (sphere and capsule curves use display tessellation). */
	UPROPERTY(EditAnywhere, Category = "QA", meta = (EditCondition = "bQualityAvailable"))
	bool bShowWalkableFaces = false;

	/** Steepest slope counted as walkable. */
	UPROPERTY(EditAnywhere, Category = "QA",
			  meta = (ClampMin = "0", ClampMax = "90", Units = "Degrees", EditCondition = "bQualityAvailable"))
	double WalkableSlope = TW::DefaultWalkableSlopeDegrees;

	/** Outline collision elements that overlap each other. */
	UPROPERTY(EditAnywhere, Category = "QA", meta = (EditCondition = "bQualityAvailable"))
	bool bShowOverlapPairs = true;

	/** -1 highlights every overlap; a zero-based pair index from the QA report isolates one pair. */
	UPROPERTY(EditAnywhere, Category = "QA", meta = (ClampMin = "-1", EditCondition = "bQualityAvailable && bShowOverlapPairs"))
	int32 OverlapPairIndex = -1;

	/** The QA report. */
	UPROPERTY(VisibleAnywhere, Category = "QA", meta = (MultiLine = "true", TransientToolProperty))
	FString QualityReport;
};
