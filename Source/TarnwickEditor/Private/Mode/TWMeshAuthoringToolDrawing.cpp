// The authoring tool's drawing into the level viewport: every shown hull's fitted collision as a translucent solid
// (pulled slightly toward the camera) and a wireframe in the hull's colour, and, while the QA result is current, the
// shapes of overlapping pairs and the walkable faces. Materials are instances kept per hull id, made between frames.
#include "Mode/TWMeshAuthoringTool.h"

#include "Components/StaticMeshComponent.h"
#include "Core/Geometry/TWMesh.h"
#include "Core/Queries/TWQualityMetrics.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Editing/TWModeHullOperations.h"
#include "SceneManagement.h"
#include "SceneView.h"
#include "Settings/TWSettings.h"
#include "TWPreviewMaterials.h"
#include "UObject/UObjectGlobals.h"

namespace
{
// Opacity of the walkable faces' fill.
constexpr float ToolWalkableFacesOpacity = 0.6f;

} // namespace

void UTWMeshAuthoringTool::UpdateHullMaterials()
{
	if (!CollisionMaterial || !PreviewProperties)
	{
		return;
	}
	for (const FTWHullDef& Hull : WorkingHulls)
	{
		if (!Previews.PreviewGeoms.Contains(Hull.Id))
		{
			continue;
		}
		TObjectPtr<UMaterialInstanceDynamic>& Material = HullMaterials.FindOrAdd(Hull.Id);
		if (!Material)
		{
			Material = UMaterialInstanceDynamic::Create(CollisionMaterial, this);
		}
		TW::SetPreviewMaterialColor(Material, Hull.Color, PreviewProperties->CollisionOpacity);
	}
}

void UTWMeshAuthoringTool::Render(IToolsContextRenderAPI* RenderAPI)
{
	const FSceneView* View = RenderAPI ? RenderAPI->GetSceneView() : nullptr;
	if (bShuttingDown || !View || !IsValid(Component))
	{
		return;
	}
	// Only the view the user works in may be the one a box or lasso drawn later is evaluated in.
	if (RenderAPI->GetViewInteractionState() != EViewInteractionState::None)
	{
		SetLastView(View->ViewMatrices.GetViewProjectionMatrix(), View->UnconstrainedViewRect, View->ViewLocation,
					View->IsPerspectiveProjection(), View->GetViewDirection());
	}
	FPrimitiveDrawInterface* PDI = RenderAPI->GetPrimitiveDrawInterface();
	if (!PDI || !PreviewProperties)
	{
		return;
	}
	const FTransform ToWorld = Component->GetComponentTransform();
	const FTransform Biased = ToWorld * TW::MakeViewDepthBiasTransform(PDI->View);
	if (PreviewProperties->bShowCollision)
	{
		// The heat map on the surface takes the place of the solids.
		const bool bSolids =
			PreviewProperties->bShowSolidCollision && !(PreviewProperties->bShowDistanceHeatmap && IsQualityResultCurrent());
		for (const FTWHullDef& Hull : WorkingHulls)
		{
			const FKAggregateGeom* Geometry = Previews.PreviewGeoms.Find(Hull.Id);
			if (!Geometry || !TW::IsHullShown(Hull, WorkingHulls, SoloedHullIds))
			{
				continue;
			}
			TObjectPtr<UMaterialInstanceDynamic>* Slot = bSolids ? HullMaterials.Find(Hull.Id) : nullptr;
			if (UMaterialInstanceDynamic* Material =
					Slot && *Slot ? TW::GetOrCreatePreviewMaterial(*Slot, PreviewProperties->bSeeThroughCollision, this)
								  : nullptr)
			{
				TW::SetPreviewMaterialColor(Material, Hull.Color, PreviewProperties->CollisionOpacity);
				TW::DrawAggregateGeomSolid(PDI, *Geometry, Biased, Material->GetRenderProxy());
			}
			TW::DrawAggregateGeomWire(PDI, *Geometry, ToWorld, Hull.Color.ToFColorSRGB());
		}
	}
	if (!IsQualityResultCurrent())
	{
		return;
	}
	const UTWSettings* Settings = GetDefault<UTWSettings>();
	// A shape whose hull was deleted since the QA still shows; one of a hidden or unsoloed hull does not.
	const auto IsShapeShown = [this](const FTWShape& Shape)
	{
		const FTWHullDef* Hull = FindHull(Shape.HullId);
		return !Hull || TW::IsHullShown(*Hull, WorkingHulls, SoloedHullIds);
	};
	if (PreviewProperties->bShowOverlapPairs && Previews.LastJobResult.Quality)
	{
		for (const int32 Index : TW::CollectOverlapShapeIndices(
				 Previews.LastJobResult.Quality->OverlapPairs, PreviewProperties->OverlapPairIndex, Previews.QualityShapes.Num()))
		{
			const FKAggregateGeom* Geometry = Previews.QualityGeoms.Find(Index);
			if (Geometry && IsShapeShown(Previews.QualityShapes[Index]))
			{
				TW::DrawAggregateGeomWire(PDI, *Geometry, ToWorld, Settings->OverlapColor.ToFColorSRGB());
			}
		}
	}
	if (PreviewProperties->bShowWalkableFaces && Previews.QualityWalkableFaces && CollisionMaterial)
	{
		TArray<int32> Faces =
			TW::CollectVisibleWalkableTriangles(*Previews.QualityWalkableFaces, Previews.QualityShapes, WorkingHulls);
		Faces.RemoveAll(
			[this, &IsShapeShown](int32 Face)
			{
				return !IsShapeShown(Previews.QualityShapes[Previews.QualityWalkableFaces->MaterialSlots.IsValidIndex(Face)
																? Previews.QualityWalkableFaces->MaterialSlots[Face]
																: 0]);
			});
		if (UMaterialInstanceDynamic* Material =
				TW::GetOrCreatePreviewMaterial(HullMaterials.FindOrAdd(*TW::GetWalkableMaterialKey()), false, this))
		{
			TW::SetPreviewMaterialColor(Material, Settings->WalkableColor, ToolWalkableFacesOpacity);
			TW::DrawMeshTriangles(PDI, *Previews.QualityWalkableFaces, Faces, Biased.ToMatrixWithScale(),
								  Material->GetRenderProxy());
		}
	}
}
