// The Static Mesh collision editor's viewport overlays: the paint overlay shows the active hull's painted triangles
// (the open stroke's while one is open) or, with current QA results, the distance heat map per vertex.
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Authoring/TWHullPaintChange.h"
#include "Authoring/TWSelectionOverlay.h"
#include "Core/Queries/TWQualityMetrics.h"
#include "Editor/TWHullDetails.h"
#include "Settings/TWSettings.h"
#include "StaticMeshEditor/STWStaticMeshViewport.h"
#include "UObject/UObjectGlobals.h"

// Feeds the viewport's paint overlay from one of three sources: the distance heat map, the open
// stroke's working copy, or the active hull's stored triangles. A full update hands over the whole
// selection. While a stroke stays on screen in the same colour, later updates send only the
// triangles that were flipped. That shortcut depends on bOverlayShowsStroke, OverlayStrokeColor
// and the change log started by the previous full update. Committed change records can patch the
// overlay in the same way when no stroke is open.
void FTWStaticMeshEditorToolkit::UpdateViewportPreview()
{
	if (!Viewport.IsValid())
	{
		return;
	}
	// A new overlay mesh shows no selection from the stroke yet, so clearing the flag forces a
	// full update.
	if (bOverlayMeshDirty)
	{
		Viewport->SetPaintOverlayMesh(AuthoringMesh);
		bOverlayMeshDirty = false;
		bOverlayShowsStroke = false;
	}
	bPreviewDirty = false;
	TArray<int32> Triangles;
	TArray<FLinearColor> VertexColors;
	FLinearColor Color = FLinearColor::White;
	const UTWSettings* Settings = GetDefault<UTWSettings>();
	const FTWHullDef* Active = GetActiveHull();
	bool bShowsStroke = false;
	if (HullDetails && HullDetails->bShowDistanceHeatmap && bQualityCurrent)
	{
		Triangles.Reserve(AuthoringMesh.Triangles.Num());
		for (int32 Index = 0; Index < AuthoringMesh.Triangles.Num(); ++Index)
		{
			Triangles.Add(Index);
		}
		VertexColors.Reserve(QualityMetrics.MeshToCollision.Num());
		for (const double Distance : QualityMetrics.MeshToCollision)
		{
			VertexColors.Add(TW::GetHeatmapColor(Distance, HullDetails->HeatmapRange, Settings->HeatmapInsideColor,
												 Settings->HeatmapOutsideColor));
		}
	}
	else if (HullDetails && HullDetails->bShowPaint && Active && !Active->bHidden && !Active->bStale)
	{
		Color = HullColorEdit.GetDisplayColor(*Active);
		bShowsStroke = StrokeTransaction.IsValid() && !SourceTriangleLookup.IsEmpty();
		// A different colour also needs the full update, because the short path sends only which
		// triangles are shown or hidden.
		if (bShowsStroke && bOverlayShowsStroke && Stroke.bLogOverlayChanges && Color == OverlayStrokeColor)
		{
			// Only the triangles the stamps flipped since the overlay last showed the stroke.
			TArray<int32> Shown, Hidden;
			// The current selection decides, not the history. A triangle painted and then erased
			// since the last update is logged but lands in Hidden.
			for (const int32 SourceId : Stroke.OverlayChangedIds)
			{
				if (const int32* Index = SourceTriangleLookup.Find(SourceId))
				{
					(Stroke.Triangles.Contains(SourceId) ? Shown : Hidden).Add(*Index);
				}
			}
			Stroke.OverlayChangedIds.Reset();
			Viewport->MarkPaintOverlayTrianglesChanged(Hidden, false);
			Viewport->MarkPaintOverlayTrianglesChanged(Shown, true);
			Viewport->UpdateHighlightOverlay(nullptr, TArray<int32>(), Settings->WalkableColor);
			return;
		}
		// Paint is stored by source triangle id while the overlay takes mesh indices; ids without
		// an entry are skipped.
		const auto AddMapped = [this, &Triangles](int32 SourceId)
		{
			if (const int32* Index = SourceTriangleLookup.Find(SourceId))
			{
				Triangles.Add(*Index);
			}
		};
		if (!SourceTriangleLookup.IsEmpty())
		{
			if (StrokeTransaction.IsValid())
			{
				for (const int32 SourceId : Stroke.Triangles)
				{
					AddMapped(SourceId);
				}
			}
			else
			{
				for (const int32 SourceId : Active->Triangles)
				{
					AddMapped(SourceId);
				}
			}
		}
	}
	bOverlayShowsStroke = bShowsStroke;
	OverlayStrokeColor = Color;
	if (bShowsStroke)
	{
		// The log has to start from the selection handed over below, so that the next update can
		// send just the differences.
		Stroke.StartChangeLog();
	}
	Viewport->SetPaintOverlaySelection(MoveTemp(Triangles), MoveTemp(VertexColors), Color);
	Viewport->UpdateHighlightOverlay(nullptr, TArray<int32>(), Settings->WalkableColor);
}

// Patches the overlay from a change record without rebuilding it. It returns when the overlay is
// not showing this hull's stored paint, for example under the heat map or during a stroke, since
// the patch would then mix two selections.
void FTWStaticMeshEditorToolkit::MarkPaintOverlayChanged(const FTWHullPaintChange& Change)
{
	const FTWHullDef* Active = GetActiveHull();
	if (!Viewport.IsValid() || !Viewport->GetPaintOverlay() || !Active || Active->Id != Change.GetHullId() || !HullDetails ||
		!HullDetails->bShowPaint || (HullDetails->bShowDistanceHeatmap && bQualityCurrent) || Active->bHidden || Active->bStale ||
		StrokeTransaction.IsValid())
	{
		return;
	}
	TArray<int32> Shown, Hidden;
	SplitChangedTriangles(Change, true, Shown, Hidden);
	Viewport->GetPaintOverlay()->MarkTrianglesChanged(Hidden, false);
	Viewport->GetPaintOverlay()->MarkTrianglesChanged(Shown, true);
}
