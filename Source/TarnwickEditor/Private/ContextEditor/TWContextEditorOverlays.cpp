// The context viewport's scene overlays: the previewed collision of every shown region, as translucent solids and
// wires, and the outline of the triangles painted into the selected region.
#include "ContextEditor/TWContextEditorToolkit.h"

#include "Core/Geometry/TWTriangleNormal.h"
#include "Editor/TWContextAssetEditor.h"
#include "Editor/TWContextSettings.h"
#include "Editor/TWHullDetails.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "SceneManagement.h"
#include "Settings/EditorStyleSettings.h"
#include "TWPreviewMaterials.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

namespace
{
// Painted-triangle lines sit this far above their faces [region units] and carry this depth bias.
constexpr double PaintOutlineOffset = 0.1;
constexpr float PaintOutlineDepthBias = 0.1f;
} // namespace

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
	const TSet<int32> Painted(Hull->Triangles);
	const FTWMesh& Mesh = Region->Mesh;
	for (int32 Index = 0; Index < Mesh.Triangles.Num(); ++Index)
	{
		if (!Painted.Contains(Mesh.GetSourceTriangleId(Index)))
		{
			continue;
		}
		const FIntVector3& Tri = Mesh.Triangles[Index];
		const FVector3d Corners[3] = {Mesh.Vertices[Tri.X], Mesh.Vertices[Tri.Y], Mesh.Vertices[Tri.Z]};
		// Above the face, on the side it faces.
		const FVector3d Offset = PaintOutlineOffset * TW::ComputeTriangleNormal(Mesh, Index);
		for (int32 Corner = 0; Corner < 3; ++Corner)
		{
			PDI->DrawLine(Region->Transform.TransformPosition(Corners[Corner] + Offset),
						  Region->Transform.TransformPosition(Corners[(Corner + 1) % 3] + Offset), Hull->Color, SDPG_World, 0.0f,
						  PaintOutlineDepthBias, false);
		}
	}
}
