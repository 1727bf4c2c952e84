// The context viewport's scene overlays: the previewed collision of every shown region, as translucent solids and
// wires, and the outline of the triangles painted into the selected region, a cached wireframe that follows the
// paint by the triangles that changed.
#include "ContextEditor/TWContextEditorToolkit.h"

#include "Editor/TWContextAssetEditor.h"
#include "Editor/TWContextSettings.h"
#include "Editor/TWHullDetails.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "SceneManagement.h"
#include "Settings/EditorStyleSettings.h"
#include "TWPreviewMaterials.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

namespace
{
// Draws collision previews and the paint outline from the toolkit's current state on each call.
// The collision pass walks the preview geometry and looks up the region for its transform and the
// hull for its colour and visibility, with one material per region for the solids. The paint pass
// then handles the selected region alone, bringing the cached outline up to date before drawing
// it.
const TCHAR* const OutlineMaterialPath = TEXT("/Engine/EngineDebugMaterials/WireframeMaterial.WireframeMaterial");
} // namespace

// Hands the region's own slot in RegionMaterials to the helper, so each region can hold its own
// colour. Null means that no solid can be drawn; the wires do not need this material.
UMaterialInstanceDynamic* FTWContextEditorToolkit::GetPreviewMaterial(int32 RegionId)
{
	if (!PreviewMaterial || !HullDetails)
	{
		return nullptr;
	}
	return TW::GetOrCreatePreviewMaterial(RegionMaterials.FindOrAdd(RegionId), HullDetails->bSeeThroughCollision,
										  GetTransientPackage());
}

void FTWContextEditorToolkit::DrawRegionOverlays(FPrimitiveDrawInterface* PDI)
{
	if (!PDI || !HullDetails || !DraftData)
	{
		return;
	}
	const FLinearColor SelectionColor = GetDefault<UEditorStyleSettings>()->SelectionColor;
	for (const TPair<int32, FKAggregateGeom>& Entry : PreviewGeometry)
	{
		const FTWContextRegion* Region = Regions.Find(Entry.Key);
		const FTWHullDef* Hull = FindHull(Entry.Key);
		if (!Region || !Hull || Hull->bHidden || !HullDetails->bShowCollision)
		{
			continue;
		}
		const bool bSelected = Entry.Key == SelectedRegionId;
		// In solo mode just the selected region passes; the others keep their preview geometry and
		// return when solo is switched off.
		if (HullDetails->bSoloActiveHull && !bSelected)
		{
			continue;
		}
		const FLinearColor Color = bSelected ? SelectionColor : Hull->Color;
		const FKAggregateGeom& Geometry = Entry.Value;
		// The element draws apply each element's own transform before the frame given.
		if (UMaterialInstanceDynamic* Material = HullDetails->bShowSolidCollision ? GetPreviewMaterial(Entry.Key) : nullptr)
		{
			TW::SetPreviewMaterialColor(Material, Color, HullDetails->CollisionOpacity);
			// Transforms compose left to right, so the view bias applies after the region has been
			// placed. The wire below uses the region transform without the bias.
			const FTransform Frame = Region->Transform * TW::MakeViewDepthBiasTransform(PDI->View);
			TW::DrawAggregateGeomSolid(PDI, Geometry, Frame, Material->GetRenderProxy());
		}
		TW::DrawAggregateGeomWire(PDI, Geometry, Region->Transform, Color.ToFColorSRGB());
	}

	const FTWHullDef* Hull = GetSelectedHull();
	const FTWContextRegion* Region = GetSelectedRegion();
	if (!Hull || Hull->bHidden || !Region || !HullDetails->bShowPaint)
	{
		return;
	}
	// Created on first use and kept. If the engine material fails to load, the pointer stays null
	// and the next draw tries again.
	if (!PaintOutlineMaterial)
	{
		UMaterial* Wireframe = LoadObject<UMaterial>(nullptr, OutlineMaterialPath);
		PaintOutlineMaterial = Wireframe ? UMaterialInstanceDynamic::Create(Wireframe, GetTransientPackage()) : nullptr;
	}
	if (!PaintOutlineMaterial)
	{
		return;
	}
	// Show must come before Draw, since it gives the outline the region and triangles to draw.
	PaintOutline.Show(SelectedRegionId, *Region, Hull->Triangles);
	PaintOutlineMaterial->SetVectorParameterValue(TEXT("Color"), Hull->Color);
	PaintOutline.Draw(PDI, PaintOutlineMaterial->GetRenderProxy());
}
