// Queries of the Static Mesh collision editor (hull colours, the mirror tolerance, the heat map, the interaction label)
// and the setters of its brush and selection settings, as the editor, its viewport and the scripting library call them.
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "UObject/UObjectGlobals.h"
#include "Authoring/TWAuthoringData.h"
#include "Editor/TWHullDetails.h"
#include "IDetailsView.h"
#include "Settings/TWSettings.h"
#include "UObject/Class.h"

#include <cmath>

namespace
{
// Answers what the editor displays and applies its brush, paint and selection settings. The
// settings live in HullDetails, which may be null, so the code here falls back to a default value
// or returns early in that case. Choosing a tool goes through ActivateInteraction, which turns
// painting on and then refreshes the details and the viewport. Both radius setters clamp their
// result to the two limits below.
constexpr double MinBrushRadius = 0.01; // [cm]
constexpr double MaxBrushRadius = 1e6;	// [cm]
} // namespace

FLinearColor FTWStaticMeshEditorToolkit::GetHullDisplayColor(const FTWHullDef& Hull) const
{
	return HullColorEdit.GetDisplayColor(Hull);
}

double FTWStaticMeshEditorToolkit::GetMirrorMatchTolerance() const
{
	return TriangleCentroidGrid.ClampMatchTolerance(double(GetDefault<UTWSettings>()->RemapDistanceTolerance));
}

double FTWStaticMeshEditorToolkit::GetHeatmapRange() const
{
	// The floor keeps the range above zero while details exist, so a setting of 0 yields 0.001. A
	// result of 0.0 means that there are no details.
	return HullDetails ? FMath::Max(HullDetails->HeatmapRange, 0.001) : 0.0;
}

bool FTWStaticMeshEditorToolkit::ShouldShowDistanceHeatmap() const
{
	// ExtractSourceMesh clears bQualityCurrent, so the map stays hidden after a new extraction
	// until that flag is set again.
	return HullDetails && HullDetails->bShowDistanceHeatmap && bQualityCurrent;
}

FText FTWStaticMeshEditorToolkit::GetInteractionLabel() const
{
	const ETWSelectionInteraction Shown = HullDetails ? HullDetails->Interaction : LastSelectInteraction;
	return StaticEnum<ETWSelectionInteraction>()->GetDisplayNameTextByValue(int64(Shown));
}

bool FTWStaticMeshEditorToolkit::SetActiveHullByIndex(int32 Index)
{
	const UTWAuthoringData* Data = GetAuthoringData();
	if (!Data || Index < 0 || Index >= Data->Hulls.Num() || StrokeTransaction.IsValid())
	{
		return false;
	}
	const FGuid Id = Data->Hulls[Index].Id;
	SetActiveHullId(Id);
	// Success is read back from ActiveHullId, so a switch that did not take effect returns false.
	return ActiveHullId == Id;
}

void FTWStaticMeshEditorToolkit::SetBrushRadius(double Radius)
{
	if (!HullDetails || !std::isfinite(Radius) || Radius <= 0.0)
	{
		return;
	}
	// With a current radius of 20, a request for 50 gives a factor of 2.5 and a result of 50. A
	// request for 5e6 ends at the upper limit of 1e6.
	const double Factor = Radius / FMath::Max(HullDetails->BrushRadius, 1e-6);
	HullDetails->BrushRadius = FMath::Max(FMath::Min(HullDetails->BrushRadius * Factor, MaxBrushRadius), MinBrushRadius);
	if (DetailsView.IsValid())
	{
		DetailsView->ForceRefresh();
	}
}

void FTWStaticMeshEditorToolkit::ScaleBrushRadius(double Factor)
{
	if (!HullDetails)
	{
		return;
	}
	HullDetails->BrushRadius = FMath::Max(FMath::Min(HullDetails->BrushRadius * Factor, MaxBrushRadius), MinBrushRadius);
	if (DetailsView.IsValid())
	{
		DetailsView->ForceRefresh();
	}
}

void FTWStaticMeshEditorToolkit::ActivateInteraction(ETWSelectionInteraction InInteraction)
{
	// HullDetails must be set. It is used unchecked here, and both callers in this file test it
	// first.
	HullDetails->bPaintEnabled = true;
	HullDetails->Interaction = InInteraction;
	if (InInteraction != ETWSelectionInteraction::Brush)
	{
		// The brush is left out, so this keeps the last selection tool other than the brush.
		LastSelectInteraction = InInteraction;
	}
	RefreshHullDetails();
	RedrawViewport();
}

void FTWStaticMeshEditorToolkit::SetPaintEnabled(bool bEnable)
{
	if (!HullDetails || StrokeTransaction.IsValid())
	{
		return;
	}
	if (bEnable)
	{
		// Turning paint on picks the brush, whatever tool was chosen before. Turning it off leaves
		// Interaction as it was.
		ActivateInteraction(ETWSelectionInteraction::Brush);
		return;
	}
	HullDetails->bPaintEnabled = false;
	RefreshHullDetails();
	RedrawViewport();
}

bool FTWStaticMeshEditorToolkit::SetSelectionInteraction(ETWSelectionInteraction InInteraction)
{
	if (!HullDetails || StrokeTransaction.IsValid())
	{
		return false;
	}
	ActivateInteraction(InInteraction);
	return true;
}

void FTWStaticMeshEditorToolkit::SetShowSolidCollision(bool bShow)
{
	if (!HullDetails)
	{
		return;
	}
	HullDetails->bShowSolidCollision = bShow;
	RefreshHullDetails();
	RedrawViewport();
}
