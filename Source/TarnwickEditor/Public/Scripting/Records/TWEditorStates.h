// Snapshots of an open editor, filled by the scripting library so scripts and tests can check what a call did. Plain
// values: a snapshot taken while no editor is open keeps every default (bOpen false, no active hull or selection).
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullTypes.h"
#include "Editor/TWSelectionInteraction.h"
#include "Math/IntPoint.h"
#include "UObject/ObjectMacros.h"
#include "TWEditorStates.generated.h"

/** Snapshot of an open Static Mesh editor, for scripts and tests to check what a call did. */
USTRUCT(BlueprintType)
struct TARNWICKEDITOR_API FTWStaticEditorState
{
	GENERATED_BODY()

	/** An editor was found. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	bool bOpen = false;

	/** A job is running or scheduled, or a stroke is in progress. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	bool bBusy = false;

	/** A fit, decomposition or QA job runs. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	bool bJobRunning = false;

	/** A paint stroke is open. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	bool bStrokeActive = false;

	/** Hulls of the mesh. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	int32 HullCount = 0;

	/** Index of the active hull, -1 for none. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	int32 ActiveHullIndex = -1;

	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	FName ActiveHullName;

	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	ETWHullType ActiveHullType = ETWHullType::Convex;

	/** Triangles of the active hull. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	int32 ActiveHullTriangles = 0;

	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	bool bActiveHullLocked = false;

	/** Hulls with a collision preview. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	int32 PreviewHullCount = 0;

	/** Collision elements in those previews. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	int32 PreviewElementCount = 0;

	/** A QA result is shown. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	bool bQualityValid = false;

	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	bool bPaintEnabled = false;

	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	ETWSelectionInteraction Interaction = ETWSelectionInteraction::Brush;

	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick", meta = (Units = "cm"))
	double BrushRadius = 0.0;

	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	bool bShowCollision = false;

	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	bool bShowSolidCollision = false;

	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	bool bShowHiddenCollision = false;

	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	bool bShowPaint = false;

	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	bool bShowDistanceHeatmap = false;

	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	bool bShowWalkableFaces = false;

	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	bool bShowOverlapPairs = false;

	/** Viewport size in pixels; zero until the viewport has been drawn. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	FIntPoint ViewportSize = FIntPoint(0, 0);

	/** The editor's status line. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	FString Status;
};

/** Snapshot of an open Skeletal Mesh or Geometry Collection editor. */
USTRUCT(BlueprintType)
struct TARNWICKEDITOR_API FTWContextEditorState
{
	GENERATED_BODY()

	/** An editor was found. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	bool bOpen = false;

	/** A job runs. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	bool bBusy = false;

	/** The editor shows a Skeletal Mesh (else a Geometry Collection). */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	bool bSkeletal = false;

	/** Bones or pieces that own triangles. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	int32 RegionCount = 0;

	/** Bone index or piece transform index, or INDEX_NONE. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	int32 SelectedIndex = INDEX_NONE;

	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	FName SelectedName;

	/** Triangles of the selected region. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	int32 SelectedTriangles = 0;

	/** Bones or pieces with a fitted preview that Bake would write. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	int32 PreviewRegionCount = 0;

	/** The editor's status line. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	FString Status;
};
