// The Static Mesh collision editor's drawing into its viewport, once per frame through the view's draw interface:
// the brush ring, each shown hull's preview collision (a translucent fill and a wireframe in the hull's colour), and,
// while the QA results are current, the walkable faces, walkable samples and the elements of overlapping pairs.
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Authoring/TWAuthoringData.h"
#include "Editor/TWHullDetails.h"
#include "Hash/CityHash.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "PhysicsEngine/AggregateGeom.h"
#include "SceneManagement.h"
#include "Settings/TWSettings.h"
#include "TWPreviewMaterials.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

namespace
{
// Each segment spans 360 / 48 = 7.5 degrees.
constexpr int32 BrushRingSegments = 48;
constexpr double BrushRingLift = 0.05; // [cm] off the surface along the hit normal
constexpr float WalkableFacesAlpha = 0.6f;
constexpr float WalkableSamplePointSize = 4.0f;
constexpr double WalkableSampleStroke = 2.0; // [cm] along the sample's normal

// The hull of the QA shape, when it exists and is hidden from the preview, leaves the shape out.
bool IsQualityShapeHiddenForPreview(const FTWStaticMeshEditorToolkit& Toolkit, const FTWShape& Shape)
{
	// A shape whose hull has since been deleted finds no hull and counts as shown, so the QA
	// picture keeps it.
	const FTWHullDef* Hull = Toolkit.FindHull(Shape.HullId);
	return Hull && !Toolkit.IsHullShownInPreview(*Hull);
}
} // namespace

void FTWStaticMeshEditorToolkit::DrawCollisionPreview(const FSceneView* View, FPrimitiveDrawInterface* PDI)
{
	// The one guard for the whole pass: DrawHullPreviews and DrawQualityOverlays use HullDetails,
	// the authoring data and PDI without testing them, so they must be reached through here.
	if (!PDI || !HullDetails || !GetAuthoringData())
	{
		return;
	}
	if (bBrushHit && HullDetails->bPaintEnabled && HullDetails->Interaction == ETWSelectionInteraction::Brush)
	{
		const FLinearColor Color = GetActiveHullColor();
		FVector AxisA, AxisB;
		TW::MakePerpendicularAxes(BrushHitNormal, AxisA, AxisB);
		const FVector Centre = BrushHitPoint + BrushRingLift * BrushHitNormal;
		const double Step = 2.0 * UE_DOUBLE_PI / BrushRingSegments;
		// Draws two rings: the full radius, and the radius reduced by the falloff. A BrushRadius
		// of 10 with a Falloff of 0.25 gives rings at 10 and 7.5; with a Falloff of 0 the two
		// coincide.
		for (const double Radius : {HullDetails->BrushRadius, HullDetails->BrushRadius * (1.0 - HullDetails->Falloff)})
		{
			const auto Point = [&](int32 Segment)
			{ return Centre + Radius * (FMath::Cos(Segment * Step) * AxisA + FMath::Sin(Segment * Step) * AxisB); };
			// The last line runs from point 47 to point 48, which lies at a full turn and so meets
			// point 0 and closes the ring.
			for (int32 Segment = 0; Segment < BrushRingSegments; ++Segment)
			{
				PDI->DrawLine(Point(Segment), Point(Segment + 1), Color, SDPG_Foreground, 0.0f, 0.0f, false);
			}
		}
	}
	DrawHullPreviews(View, PDI);
	if (bQualityCurrent)
	{
		DrawQualityOverlays(View, PDI);
	}
}

void FTWStaticMeshEditorToolkit::DrawHullPreviews(const FSceneView* View, FPrimitiveDrawInterface* PDI)
{
	const UTWAuthoringData* Data = GetAuthoringData();
	if (!HullDetails->bShowCollision)
	{
		return;
	}
	// The solid fill gives way to the distance heatmap, but only while there are current QA
	// results; with the heatmap switched on and no results, the fill stays.
	const bool bFill = HullDetails->bShowSolidCollision && !(HullDetails->bShowDistanceHeatmap && bQualityCurrent);
	// Shifts only the solid fills in depth; the wireframes are drawn with the identity transform.
	const FTransform Bias = TW::MakeViewDepthBiasTransform(View);
	for (const FTWHullDef& Hull : Data->Hulls)
	{
		const FKAggregateGeom* Geometry = HullPreviewGeometry.Find(Hull.Id);
		if (Hull.bStale || !Geometry || !IsHullShownInPreview(Hull))
		{
			continue;
		}
		// Goes through the colour edit so that a colour still being chosen in the picker shows
		// here before CommitHullColorEdit writes it to the hull.
		const FLinearColor Linear = HullColorEdit.GetDisplayColor(Hull);
		// Looked up without adding: a hull that has no material entry, or a pass without fills,
		// leaves Slot null, and the hull gets its wireframe alone.
		TObjectPtr<UMaterialInstanceDynamic>* Slot = bFill ? HullMaterials.Find(Hull.Id) : nullptr;
		if (UMaterialInstanceDynamic* Material =
				Slot ? TW::GetOrCreatePreviewMaterial(*Slot, HullDetails->bSeeThroughCollision, GetTransientPackage()) : nullptr)
		{
			TW::SetPreviewMaterialColor(Material, Linear, HullDetails->CollisionOpacity);
			TW::DrawAggregateGeomSolid(PDI, *Geometry, Bias, Material->GetRenderProxy());
		}
		TW::DrawAggregateGeomWire(PDI, *Geometry, FTransform::Identity, Linear.ToFColorSRGB());
	}
}

void FTWStaticMeshEditorToolkit::DrawQualityOverlays(const FSceneView* View, FPrimitiveDrawInterface* PDI)
{
	const UTWSettings* Settings = GetDefault<UTWSettings>();
	const int32 ShapeCount = QualityShapes.Num();
	if (HullDetails->bShowWalkableFaces && WalkableFacesMesh.IsValid())
	{
		const FTWMesh& Faces = *WalkableFacesMesh;
		TArray<int32> Triangles;
		for (int32 Index = 0; Index < Faces.Triangles.Num(); ++Index)
		{
			if (!Faces.MaterialSlots.IsValidIndex(Index))
			{
				continue;
			}
			// The material slot of a walkable triangle holds the index of the QA shape it came
			// from. With 3 shapes, slot 2 is looked up, while -1 and 3 are out of range and the
			// triangle is skipped.
			const int32 ShapeIndex = Faces.MaterialSlots[Index];
			if (ShapeIndex < 0 || ShapeIndex >= ShapeCount || IsQualityShapeHiddenForPreview(*this, QualityShapes[ShapeIndex]))
			{
				continue;
			}
			Triangles.Add(Index);
		}
		// The walkable faces share the HullMaterials map with the hulls and need a key of their
		// own. It is built from the two halves of a hash over a fixed GUID, so it is the same in
		// every frame and the material is created once and then reused.
		const FGuid* KeyBytes = TW::GetWalkableMaterialKey();
		const uint64 Hash = CityHash64(reinterpret_cast<const char*>(KeyBytes), sizeof(FGuid));
		const FGuid Key(uint32(Hash >> 32), uint32(Hash), 0u, 0u);
		if (UMaterialInstanceDynamic* Material =
				TW::GetOrCreatePreviewMaterial(HullMaterials.FindOrAdd(Key), false, GetTransientPackage()))
		{
			TW::SetPreviewMaterialColor(Material, Settings->WalkableColor, WalkableFacesAlpha);
			TW::DrawMeshTriangles(PDI, Faces, Triangles, TW::MakeViewDepthBiasTransform(View).ToMatrixWithScale(),
								  Material->GetRenderProxy());
		}
	}
	if (HullDetails->bShowWalkableSamples)
	{
		const TArray<FVector3d>& Points = QualityMetrics.WalkablePoints;
		for (int32 Index = 0; Index < Points.Num(); ++Index)
		{
			// The point is drawn in the foreground group and so shows through the mesh; the stroke
			// along the normal is in the world group and can be hidden by it. A point without a
			// matching normal gets no stroke.
			PDI->DrawPoint(Points[Index], Settings->WalkableColor, WalkableSamplePointSize, SDPG_Foreground);
			if (QualityMetrics.WalkableNormals.IsValidIndex(Index))
			{
				PDI->DrawLine(Points[Index], Points[Index] + WalkableSampleStroke * QualityMetrics.WalkableNormals[Index],
							  Settings->WalkableColor, SDPG_World, 0.0f, 0.0f, false);
			}
		}
	}
	if (!HullDetails->bShowOverlapPairs)
	{
		return;
	}
	// Collects each element once, however many pairs it belongs to, so its translucent fill is not
	// laid over itself. A negative OverlapPairIndex shows every pair: pairs (0,1) and (1,2) give
	// elements 0, 1 and 2, whereas index 1 gives only 1 and 2.
	TArray<int32, TInlineAllocator<32>> Shown;
	for (int32 Pair = 0; Pair < QualityMetrics.OverlapPairs.Num(); ++Pair)
	{
		if (HullDetails->OverlapPairIndex < 0 || HullDetails->OverlapPairIndex == Pair)
		{
			Shown.AddUnique(QualityMetrics.OverlapPairs[Pair].X);
			Shown.AddUnique(QualityMetrics.OverlapPairs[Pair].Y);
		}
	}
	const FLinearColor Overlap = Settings->OverlapColor;
	// Stays null when the material is missing, in which case the loop below draws no fills.
	const FMaterialRenderProxy* Proxy = nullptr;
	if (SelectedElementMaterial)
	{
		TW::SetSelectedElementMaterialParams(SelectedElementMaterial, Overlap, HullDetails->CollisionOpacity);
		Proxy = SelectedElementMaterial->GetRenderProxy();
	}
	for (const int32 ShapeIndex : Shown)
	{
		if (ShapeIndex < 0 || ShapeIndex >= ShapeCount || IsQualityShapeHiddenForPreview(*this, QualityShapes[ShapeIndex]))
		{
			continue;
		}
		const FKAggregateGeom* Geometry = OverlapShapeGeometry.Find(ShapeIndex);
		if (!Geometry)
		{
			continue;
		}
		if (Proxy)
		{
			TW::DrawAggregateGeomSolid(PDI, *Geometry, FTransform::Identity, Proxy);
		}
		// With collision shown, DrawHullPreviews has already drawn the hull wireframes, so the
		// overlap adds its own only when they are off.
		if (!HullDetails->bShowCollision)
		{
			TW::DrawAggregateGeomWire(PDI, *Geometry, FTransform::Identity, Overlap.ToFColorSRGB());
		}
	}
}

namespace TW
{
// Builds two axes that span the plane across Normal, which must have unit length. For (0,0,1) the
// reference becomes X, giving A = (1,0,0) and B = (0,1,0).
void MakePerpendicularAxes(const FVector& Normal, FVector& OutAxisA, FVector& OutAxisB)
{
	FVector Reference(0.0, 0.0, 1.0);
	// Z is the reference unless it is the normal's largest component, in which case X is used.
	// That keeps the reference well away from the normal's direction, where the projection would
	// shrink towards zero.
	if (FMath::Abs(Normal.Z) > FMath::Abs(Normal.X) && FMath::Abs(Normal.Z) > FMath::Abs(Normal.Y))
	{
		Reference = FVector(1.0, 0.0, 0.0);
	}
	// Removes the part of the reference that lies along the normal. For a unit normal the squared
	// length left is at least 0.5, so the division below is well conditioned.
	const FVector Projected = Reference - Normal * FVector::DotProduct(Normal, Reference);
	const double SizeSquared = Projected.SizeSquared();
	if (SizeSquared == 1.0)
	{
		OutAxisA = Projected;
	}
	else if (SizeSquared >= 1e-8)
	{
		OutAxisA = Projected / FMath::Sqrt(SizeSquared);
	}
	else
	{
		OutAxisA = FVector::ZeroVector;
	}
	OutAxisB = FVector::CrossProduct(Normal, OutAxisA);
}
} // namespace TW
