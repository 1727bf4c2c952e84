// UTWHullDetails: the details-panel proxy of the Static Mesh editor (and of the context editor's selected region).
// The editor that owns it copies the active hull into Hull, shows the proxy in its details panel and copies edits back
// into the authoring data; the proxy itself never touches the asset. Transient: created in the transient package and
// kept referenced by its editor for the editor's lifetime.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullDef.h"
#include "Authoring/TWWalkableSlope.h"
#include "Delegates/Delegate.h"
#include "Editor/TWSelectionInteraction.h"
#include "Internationalization/Text.h"
#include "UObject/Object.h"
#include "TWHullDetails.generated.h"

/** Details-panel editing proxy; authoring remains on the mesh's editor-only user data. */
UCLASS(Transient)
class TARNWICKEDITOR_API UTWHullDetails : public UObject
{
	GENERATED_BODY()

public:
	/** One-line description of the authoring mesh. */
	UPROPERTY(VisibleAnywhere, Category = "Source")
	FString AuthoringSourceDescription;

	/** A copy of the active hull. */
	UPROPERTY(EditAnywhere, Category = "Active Hull", meta = (ShowOnlyInnerProperties))
	FTWHullDef Hull;

	UPROPERTY(EditAnywhere, Category = "Painting")
	bool bPaintEnabled = false;

	UPROPERTY(EditAnywhere, Category = "Selection")
	ETWSelectionInteraction Interaction = ETWSelectionInteraction::Brush;

	UPROPERTY(EditAnywhere, Category = "Painting", meta = (ClampMin = "0.01", Units = "cm"))
	double BrushRadius = 10.0;

	UPROPERTY(EditAnywhere, Category = "Painting", meta = (ClampMin = "0", ClampMax = "1"))
	double Falloff = 0.5;

	UPROPERTY(EditAnywhere, Category = "Fit")
	bool bLiveFit = true;

	UPROPERTY(EditAnywhere, Category = "Painting")
	bool bErase = false;

	UPROPERTY(EditAnywhere, Category = "Painting")
	bool bConnectedOnly = true;

	UPROPERTY(EditAnywhere, Category = "Painting")
	bool bFrontFacesOnly = true;

	UPROPERTY(EditAnywhere, Category = "Painting", meta = (ClampMin = "0", ClampMax = "180", Units = "Degrees"))
	double FloodAngle = 45.0;

	UPROPERTY(EditAnywhere, Category = "Symmetry")
	bool bMirrorX = false;

	UPROPERTY(EditAnywhere, Category = "Symmetry")
	bool bMirrorY = false;

	UPROPERTY(EditAnywhere, Category = "Symmetry")
	bool bMirrorZ = false;

	UPROPERTY(EditAnywhere, Category = "Preview")
	bool bShowCollision = true;

	UPROPERTY(EditAnywhere, Category = "Preview")
	bool bShowSolidCollision = true;

	UPROPERTY(EditAnywhere, Category = "Preview", meta = (ClampMin = "0", ClampMax = "1", EditCondition = "bShowSolidCollision"))
	float CollisionOpacity = 0.15f;

	UPROPERTY(EditAnywhere, Category = "Preview",
			  meta = (DisplayName = "Show Hidden Collision", EditCondition = "bShowSolidCollision",
					  ToolTip = "Draw the solid fill through the mesh as well, so collision inside it or behind it shows. Off, "
								"the fill is depth tested and shows only what is in front."))
	bool bSeeThroughCollision = false;

	UPROPERTY(EditAnywhere, Category = "Preview")
	bool bShowPaint = true;

	/** Used by the context editors. The Static Mesh editor solos hulls per row in the Hull List and hides this property. */
	UPROPERTY(EditAnywhere, Category = "Preview")
	bool bSoloActiveHull = false;

	UPROPERTY(EditAnywhere, Category = "QA")
	bool bShowDistanceHeatmap = false;

	UPROPERTY(EditAnywhere, Category = "QA")
	bool bShowWalkableSamples = false;

	UPROPERTY(EditAnywhere, Category = "QA",
			  meta = (ToolTip = "Tint upward collision-boundary faces. Sphere and capsule curves use display tessellation; this "
								"is a slope preview, not a navigation clearance proof."))
	bool bShowWalkableFaces = false;

	UPROPERTY(EditAnywhere, Category = "QA")
	bool bShowOverlapPairs = true;

	/** -1 highlights every overlap. Choose a zero-based pair index from the QA report to isolate one pair. */
	UPROPERTY(EditAnywhere, Category = "QA", meta = (ClampMin = "-1", EditCondition = "bShowOverlapPairs"))
	int32 OverlapPairIndex = -1;

	/** Distance at which the heat map reaches full colour. */
	UPROPERTY(EditAnywhere, Category = "QA", meta = (ClampMin = "0.001", Units = "cm"))
	double HeatmapRange = 1.0;

	/** Steepest slope counted as walkable; the editor starts it at the settings' Default Walkable Slope. */
	UPROPERTY(EditAnywhere, Category = "QA", meta = (ClampMin = "0", ClampMax = "90", Units = "Degrees"))
	double WalkableSlope = TW::DefaultWalkableSlopeDegrees;

	/** The QA report. */
	UPROPERTY(VisibleAnywhere, Category = "QA", meta = (MultiLine = "true"))
	FText QualityReport;

	UPROPERTY(VisibleAnywhere, Category = "QA", meta = (MultiLine = "true"))
	FText ShapeCostsAndVolumes;

	/** Bake replaces all of the mesh's simple collision instead of keeping the elements that no hull produced. */
	UPROPERTY(EditAnywhere, Category = "Bake")
	bool bReplaceAllCollision = false;

	// Set by the owning editor; either may be unbound. OnPreEditChange runs before the base notification,
	// OnPostEditChange after it with the changed property's name (None when the event names none).
	FSimpleDelegate OnPreEditChange;
	TDelegate<void(FName)> OnPostEditChange;

	void PreEditChange(FProperty* PropertyAboutToChange) override;
	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;
};
