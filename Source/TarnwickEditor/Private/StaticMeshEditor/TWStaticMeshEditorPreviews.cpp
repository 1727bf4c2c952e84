// The Static Mesh collision editor's viewport overlays: the paint overlay shows the active hull's painted triangles
// (the open stroke's while one is open) or, with current QA results, the distance heat map per vertex.
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Core/Queries/TWQualityMetrics.h"
#include "Editor/TWHullDetails.h"
#include "Settings/TWSettings.h"
#include "StaticMeshEditor/STWStaticMeshViewport.h"
#include "UObject/UObjectGlobals.h"

void FTWStaticMeshEditorToolkit::UpdateViewportPreview()
{
	if (!Viewport.IsValid())
	{
		return;
	}
	if (bOverlayMeshDirty)
	{
		Viewport->SetPaintOverlayMesh(AuthoringMesh);
		bOverlayMeshDirty = false;
	}
	bPreviewDirty = false;
	TArray<int32> Triangles;
	TArray<FLinearColor> VertexColors;
	FLinearColor Color = FLinearColor::White;
	const UTWSettings* Settings = GetDefault<UTWSettings>();
	const FTWHullDef* Active = GetActiveHull();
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
		Color = HullColorEdit.GetDisplayColor(*Active);
	}
	Viewport->SetPaintOverlaySelection(MoveTemp(Triangles), MoveTemp(VertexColors), Color);
	Viewport->UpdateHighlightOverlay(nullptr, TArray<int32>(), Settings->WalkableColor);
}
