// The authoring tool's viewport input: brush, flood and attribute strokes, box and lasso picks, the wheel's brush
// radius, and the selection edits of the buttons.
#include "Mode/TWMeshAuthoringTool.h"

#include "CanvasItem.h"
#include "CanvasTypes.h"
#include "Components/StaticMeshComponent.h"
#include "Core/Geometry/TWMesh.h"
#include "Core/Mesh/TWTriangleSelection.h"
#include "Core/Queries/TWTriangleTree.h"
#include "InteractiveToolManager.h"
#include "Mode/TWModeHullOperations.h"
#include "Mode/TWScreenPolygonIndex.h"
#include "Mode/TWStrokeDescription.h"
#include "SceneView.h"
#include "StaticMeshEditor/TWBrushStamp.h"
#include "Styling/StyleColors.h"

#define LOCTEXT_NAMESPACE "TarnwickMode"

namespace
{
FVector DivideModeToolScale(const FVector& Vector, const FVector& Scale)
{
	FVector Result;
	for (int32 Axis = 0; Axis < 3; ++Axis)
		Result[Axis] = FMath::Abs(Scale[Axis]) <= 1e-8 ? 0.0 : Vector[Axis] / Scale[Axis];
	return Result;
}

FVector MakeModeToolTriangleNormal(const FTWMesh& Mesh, int32 Triangle)
{
	const FIntVector3& Corners = Mesh.Triangles[Triangle];
	const FVector Cross =
		(Mesh.Vertices[Corners.Y] - Mesh.Vertices[Corners.X]) ^ (Mesh.Vertices[Corners.Z] - Mesh.Vertices[Corners.X]);
	const double Length = Cross.Size();
	return Length <= 1e-8 ? FVector::ZeroVector : Cross / Length;
}

FVector MakeModeToolCentroid(const FTWMesh& Mesh, int32 Triangle)
{
	const FIntVector3& Corners = Mesh.Triangles[Triangle];
	return (Mesh.Vertices[Corners.X] + Mesh.Vertices[Corners.Y] + Mesh.Vertices[Corners.Z]) / 3.0;
}

} // namespace

bool UTWMeshAuthoringTool::RayToMeshSpace(const FRay& WorldRay, FVector& OutOrigin, FVector& OutDirection) const
{
	if (!IsValid(Component))
		return false;
	const FTransform Transform = Component->GetComponentTransform();
	const FQuat Inverse = Transform.GetRotation().Inverse();
	const FVector Scale = Transform.GetScale3D();
	OutOrigin = DivideModeToolScale(Inverse.RotateVector(WorldRay.Origin - Transform.GetLocation()), Scale);
	OutDirection = DivideModeToolScale(Inverse.RotateVector(WorldRay.Direction), Scale);
	const double SquaredLength = OutDirection.SizeSquared();
	if (SquaredLength < 1e-8)
		OutDirection = FVector::ZeroVector;
	else if (SquaredLength != 1.0)
		OutDirection /= FMath::Sqrt(SquaredLength);
	return true;
}

void UTWMeshAuthoringTool::OnUpdateModifierState(int ModifierID, bool bIsOn)
{
	if (ModifierID == 1)
		bEraseModifier = bIsOn;
	else if (ModifierID == 2)
		bFloodModifier = bIsOn;
}

FInputRayHit UTWMeshAuthoringTool::CanBeginClickDragSequence(const FInputDeviceRay& PressPos)
{
	const bool bPaintTool = Operation == ETWModeOperation::Paint || Operation == ETWModeOperation::Select;
	const FTWHullDef* Active = GetActiveHull();
	if (bShuttingDown || !bSourceReady || !bPaintTool || !IsValid(Component) || !Active)
		return FInputRayHit();
	if (Active->bLocked)
	{
		ShowLockedHullNotice(*Active);
		return FInputRayHit();
	}
	if (Active->bStale)
		return FInputRayHit();
	const ETWSelectionInteraction Interaction = BrushProperties->Interaction;
	if (PressPos.bHas2D && (Interaction == ETWSelectionInteraction::Box || Interaction == ETWSelectionInteraction::Lasso))
		return FInputRayHit(0.0);
	FVector Origin, Direction, Hit;
	int32 Triangle = INDEX_NONE;
	if (!RayToMeshSpace(PressPos.WorldRay, Origin, Direction) ||
		!TriangleTree->Raycast(Origin, Direction, Hit, Triangle, TNumericLimits<double>::Max()))
		return FInputRayHit();
	return FInputRayHit(FVector::Dist(PressPos.WorldRay.Origin, Component->GetComponentTransform().TransformPosition(Hit)));
}

void UTWMeshAuthoringTool::OnClickPress(const FInputDeviceRay& PressPos)
{
	const FTWHullDef* Active = GetActiveHull();
	if (bShuttingDown || !Active)
		return;
	FlushPendingSettingsEdit();
	Active = GetActiveHull();
	bStrokeActive = true;
	StrokeStartHull = *Active;
	StrokeWeights = Active->PaintWeights;
	StrokeSelection.Empty();
	for (const int32 Id : Active->Triangles)
	{
		StrokeSelection.Add(Id);
		if (!StrokeWeights.Contains(Id))
			StrokeWeights.Add(Id, 1.0f);
	}
	StrokeHits = StrokeCandidates = StrokeDisconnected = StrokeBackFacing = StrokePainted = StrokeStamps = 0;
	if (bJobRunning)
	{
		JobCancel.Cancel();
		bPreviewsDirty = true;
	}
	const ETWSelectionInteraction Interaction = BrushProperties->Interaction;
	bScreenPolygonActive =
		PressPos.bHas2D && (Interaction == ETWSelectionInteraction::Box || Interaction == ETWSelectionInteraction::Lasso);
	ScreenPolygon.Empty();
	if (bScreenPolygonActive)
		ScreenPolygon.Add(PressPos.ScreenPosition);
	else
		ApplyBrushAtRay(PressPos.WorldRay);
}

void UTWMeshAuthoringTool::OnClickDrag(const FInputDeviceRay& DragPos)
{
	if (!bStrokeActive)
		return;
	if (!bScreenPolygonActive)
	{
		ApplyBrushAtRay(DragPos.WorldRay);
		return;
	}
	if (BrushProperties->Interaction == ETWSelectionInteraction::Box && ScreenPolygon.Num() >= 2)
		ScreenPolygon.Last() = DragPos.ScreenPosition;
	else
		ScreenPolygon.Add(DragPos.ScreenPosition);
	RequestRedraw();
}

void UTWMeshAuthoringTool::OnClickRelease(const FInputDeviceRay&)
{
	if (!bStrokeActive)
		return;
	const bool bPolygon = bScreenPolygonActive;
	if (bPolygon)
	{
		ApplyScreenPolygon();
		bScreenPolygonActive = false;
	}
	const TArray<FTWHullDef> Before = WorkingHulls;
	if (FTWHullDef* Hull = GetActiveHull())
	{
		if (!bPolygon && BrushProperties->Interaction == ETWSelectionInteraction::Brush)
		{
			bool bUnchanged = Hull->Triangles.Num() == StrokeSelection.Num();
			for (int32 Index = 0; bUnchanged && Index < Hull->Triangles.Num(); ++Index)
				bUnchanged = StrokeSelection.Contains(Hull->Triangles[Index]);
			const FText Why =
				bUnchanged ? TW::DescribeUnchangedStroke(StrokeHits, StrokeCandidates, StrokeDisconnected, StrokeBackFacing,
														 StrokePainted, StrokeStamps, bEraseModifier || BrushProperties->bErase)
						   : FText();
			if (!Why.IsEmpty())
				SetStatus(Why);
		}
		TArray<int32> Weighted;
		StrokeWeights.GetKeys(Weighted);
		Hull->AssignPaint(TriangleSamples, Weighted);
		Hull->Triangles.RemoveAll([this](int32 Id) { return StrokeWeights.FindRef(Id) < 0.5f; });
		Hull->PaintWeights = StrokeWeights;
		for (FTWTriangleSample& Sample : Hull->PaintSamples)
			Sample.PaintWeight = StrokeWeights.FindRef(Sample.SourceTriangleId);
		TW::ClearImportedShapesIfPainted(*Hull);
	}
	bStrokeActive = false;
	if (bRefitAfterStroke || bJobRunning)
		MarkHullDirty(ActiveHullId);
	bRefitAfterStroke = false;
	bPreviewsDirty = true;
	CommitHullEdit(Before, ActiveHullId, LOCTEXT("ModePaintStroke", "Paint Collision Triangles"));
}

void UTWMeshAuthoringTool::OnTerminateDragSequence()
{
	EndPaintStroke();
}

void UTWMeshAuthoringTool::EndPaintStroke()
{
	if (!bStrokeActive)
		return;
	if (FTWHullDef* Hull = GetActiveHull())
		*Hull = StrokeStartHull;
	bStrokeActive = false;
	bScreenPolygonActive = false;
	ScreenPolygon.Empty();
	if (bRefitAfterStroke || bJobRunning)
		MarkHullDirty(ActiveHullId);
	bPreviewsDirty = true;
	bRefitAfterStroke = false;
	SyncActiveHullProperties();
	RequestRedraw();
}

void UTWMeshAuthoringTool::ApplyBrushAtRay(const FRay& WorldRay)
{
	if (!bStrokeActive || !GetActiveHull() || !IsValid(Component))
		return;
	FVector Origin, Direction, Hit;
	if (!RayToMeshSpace(WorldRay, Origin, Direction))
		return;
	++StrokeStamps;
	int32 Triangle = INDEX_NONE;
	if (!TriangleTree->Raycast(Origin, Direction, Hit, Triangle, TNumericLimits<double>::Max()))
		return;
	++StrokeHits;
	TArray<FTWStampCenter, TInlineAllocator<8>> Centers;
	Centers.Emplace(Hit, Direction);
	const bool bMirror[3] = {BrushProperties->bMirrorX, BrushProperties->bMirrorY, BrushProperties->bMirrorZ};
	TW::AddMirroredStamps(Centers, bMirror);
	for (const FTWStampCenter& Center : Centers)
		StampAt(Center.Key, Center.Value, Triangle, !Center.Key.Equals(Hit, 0.0));
	++PreviewGeneration;
	bPreviewsDirty = true;
	bOverlayRefreshPending = true;
	RequestRedraw();
}

void UTWMeshAuthoringTool::StampAt(const FVector& Center, const FVector& Direction, int32 HitTriangle, bool bMirrored)
{
	const FTWMesh& Mesh = *AuthoringMesh;
	const double Radius = BrushProperties->Radius;
	int32 Seed = HitTriangle;
	if (bMirrored)
	{
		FVector Nearest;
		if (TriangleTree->FindNearestPoint(Center, Nearest, Seed) > Radius)
			return;
	}
	if (Seed < 0 || Seed >= Mesh.Triangles.Num())
		return;
	const ETWSelectionInteraction Interaction = BrushProperties->Interaction;
	const bool bBrush = Interaction == ETWSelectionInteraction::Brush && !bFloodModifier;
	TArray<int32> Candidates;
	if (bFloodModifier || Interaction == ETWSelectionInteraction::Connected)
		Candidates = Mesh.SelectConnectedByAngle(Seed, BrushProperties->FloodAngle);
	else if (Interaction == ETWSelectionInteraction::Triangle)
		Candidates = {Seed};
	else if (const TArray<int32>* Attribute = TW::FindSelectionAttribute(Mesh, Interaction))
	{
		if (!Attribute->IsValidIndex(Seed) || (*Attribute)[Seed] == -1)
			return;
		for (int32 Index = 0; Index < Attribute->Num(); ++Index)
			if ((*Attribute)[Index] == (*Attribute)[Seed])
				Candidates.Add(Index);
	}
	else
		TriangleTree->FindTrianglesWithinDistance(Center, Radius, Candidates);
	StrokeCandidates += Candidates.Num();

	if (bBrush && BrushProperties->bConnectedOnly)
	{
		const TSet<int32> Pool(Candidates);
		TArray<int32> Reached;
		TSet<int32> Seen;
		if (Pool.Contains(Seed))
		{
			Reached.Add(Seed);
			Seen.Add(Seed);
		}
		for (int32 Head = 0; Head < Reached.Num(); ++Head)
			for (const int32 Neighbor : TriangleNeighbors[Reached[Head]])
				if (Pool.Contains(Neighbor) && !Seen.Contains(Neighbor))
				{
					Seen.Add(Neighbor);
					Reached.Add(Neighbor);
				}
		StrokeDisconnected += Candidates.Num() - Reached.Num();
		Candidates = MoveTemp(Reached);
	}
	if (bBrush && BrushProperties->bFrontFacesOnly)
	{
		const double SeedFacing = MakeModeToolTriangleNormal(Mesh, Seed) | Direction;
		const int32 Count = Candidates.Num();
		Candidates.RemoveAll(
			[&](int32 Candidate)
			{
				const double Facing = MakeModeToolTriangleNormal(Mesh, Candidate) | Direction;
				return SeedFacing > 0.0 ? Facing <= 0.0 : Facing >= 0.0;
			});
		StrokeBackFacing += Count - Candidates.Num();
	}
	const bool bErase = bEraseModifier || BrushProperties->bErase;
	const double Falloff = BrushProperties->Falloff;
	for (const int32 Candidate : Candidates)
	{
		++StrokePainted;
		double Weight = 1.0;
		if (bBrush && Falloff > 0.0)
		{
			const FIntVector3& Corners = Mesh.Triangles[Candidate];
			const double Distance =
				FVector::Dist(Center, TW::ClosestPointOnTriangle(Center, Mesh.Vertices[Corners.X], Mesh.Vertices[Corners.Y],
																 Mesh.Vertices[Corners.Z]));
			const double Inner = (1.0 - Falloff) * Radius;
			const double T = FMath::Clamp((Distance - Inner) / FMath::Max(Radius - Inner, 1e-6), 0.0, 1.0);
			Weight = 1.0 - (3.0 - 2.0 * T) * T * T;
		}
		if (bErase)
			Weight = -Weight;
		const int32 Id = Mesh.GetSourceTriangleId(Candidate);
		const float NewWeight = FMath::Clamp(float(Weight) + StrokeWeights.FindRef(Id), 0.0f, 1.0f);
		if (NewWeight > 0.0f)
			StrokeWeights.Add(Id, NewWeight);
		else
			StrokeWeights.Remove(Id);
		if (NewWeight >= 0.5f)
			StrokeSelection.Add(Id);
		else
			StrokeSelection.Remove(Id);
	}
}

TArray<FVector2D> UTWMeshAuthoringTool::GetScreenPolygon() const
{
	if (BrushProperties && BrushProperties->Interaction == ETWSelectionInteraction::Box && ScreenPolygon.Num() >= 2)
	{
		const FVector2D First = ScreenPolygon[0];
		const FVector2D Last = ScreenPolygon.Last();
		return {First, FVector2D(Last.X, First.Y), Last, FVector2D(First.X, Last.Y)};
	}
	return ScreenPolygon;
}

void UTWMeshAuthoringTool::DrawHUD(FCanvas* Canvas, IToolsContextRenderAPI*)
{
	if (bShuttingDown || !bScreenPolygonActive || !Canvas)
		return;
	const TArray<FVector2D> Points = GetScreenPolygon();
	const FTWHullDef* Active = GetActiveHull();
	const FLinearColor Color = Active ? Active->Color : FStyleColors::Primary.GetSpecifiedColor();
	const double Scale = FMath::Max(double(Canvas->GetDPIScale()), 0.0001);
	for (int32 Index = 0; Index < Points.Num(); ++Index)
	{
		FCanvasLineItem Line(Points[Index] / Scale, Points[(Index + 1) % Points.Num()] / Scale);
		Line.SetColor(Color);
		Canvas->DrawItem(Line);
	}
}

void UTWMeshAuthoringTool::SetLastView(const FMatrix& ViewProjection, const FIntRect& ViewRect, const FVector& ViewOrigin)
{
	LastViewProjection = ViewProjection;
	LastViewRect = ViewRect;
	LastViewOrigin = ViewOrigin;
}

void UTWMeshAuthoringTool::ApplyScreenPolygon()
{
	const TArray<FVector2D> Polygon = GetScreenPolygon();
	if (Polygon.Num() <= 2 || !IsValid(Component))
		return;
	const FTransform Transform = Component->GetComponentTransform();
	FVector Eye, Unused;
	RayToMeshSpace(FRay(LastViewOrigin, FVector::ForwardVector), Eye, Unused);
	const FTWScreenPolygonIndex Outline(Polygon);
	const FTWMesh& Mesh = *AuthoringMesh;
	const bool bErase = bEraseModifier || BrushProperties->bErase;
	for (int32 Triangle = 0; Triangle < Mesh.Triangles.Num(); ++Triangle)
	{
		const FVector Centroid = MakeModeToolCentroid(Mesh, Triangle);
		FVector2D Screen;
		if (!FSceneView::ProjectWorldToScreen(Transform.TransformPosition(Centroid), LastViewRect, LastViewProjection, Screen) ||
			!Outline.IsInside(Screen))
			continue;
		if (BrushProperties->bFrontFacesOnly && ((Centroid - Eye) | MakeModeToolTriangleNormal(Mesh, Triangle)) >= 0.0)
			continue;
		const int32 Id = Mesh.GetSourceTriangleId(Triangle);
		if (bErase)
		{
			StrokeWeights.Remove(Id);
			StrokeSelection.Remove(Id);
		}
		else
		{
			StrokeWeights.Add(Id, 1.0f);
			StrokeSelection.Add(Id);
		}
	}
}

void UTWMeshAuthoringTool::StepBrushRadius(bool bGrow)
{
	BrushProperties->Radius = TW::ScaleBrushRadius(BrushProperties->Radius, bGrow);
	NotifyOfPropertyChangeByTool(BrushProperties);
	FNumberFormattingOptions Digits;
	Digits.SetMinimumFractionalDigits(2).SetMaximumFractionalDigits(2);
	SetStatus(FText::Format(LOCTEXT("BrushRadius", "Brush radius: {0} cm"), FText::AsNumber(BrushProperties->Radius, &Digits)));
}

FInputRayHit UTWMeshAuthoringTool::ShouldRespondToMouseWheel(const FInputDeviceRay&)
{
	const bool bPaintTool = Operation == ETWModeOperation::Paint || Operation == ETWModeOperation::Select;
	return !bShuttingDown && bSourceReady && bPaintTool ? FInputRayHit(0.0) : FInputRayHit();
}

void UTWMeshAuthoringTool::OnMouseWheelScrollUp(const FInputDeviceRay&)
{
	StepBrushRadius(true);
}

void UTWMeshAuthoringTool::OnMouseWheelScrollDown(const FInputDeviceRay&)
{
	StepBrushRadius(false);
}

void UTWMeshAuthoringTool::ApplySelectionEdit(ETWModeToolAction Action)
{
	FTWHullDef* Hull = GetActiveHull();
	if (!Hull)
		return;
	if (Hull->bStale && (Action == ETWModeToolAction::Grow || Action == ETWModeToolAction::Shrink))
	{
		SetStatus(LOCTEXT("StaleGrow", "Resolve the stale paint on this hull before growing or shrinking it."));
		return;
	}
	const TArray<FTWHullDef> Before = WorkingHulls;
	const TSet<int32> Selected(Hull->Triangles);
	const FTWMesh& Mesh = *AuthoringMesh;
	TArray<int32> Ids;
	for (int32 Triangle = 0; Triangle < Mesh.Triangles.Num(); ++Triangle)
	{
		const int32 Id = Mesh.GetSourceTriangleId(Triangle);
		const bool bIn = Selected.Contains(Id);
		bool bKeep = false;
		switch (Action)
		{
			case ETWModeToolAction::SelectAll:
				bKeep = true;
				break;
			case ETWModeToolAction::Invert:
				bKeep = !bIn;
				break;
			case ETWModeToolAction::Grow:
				bKeep = bIn;
				for (const int32 Neighbor : TriangleNeighbors[Triangle])
					bKeep = bKeep || Selected.Contains(Mesh.GetSourceTriangleId(Neighbor));
				break;
			case ETWModeToolAction::Shrink:
				bKeep = bIn && TriangleNeighbors[Triangle].Num() >= 3;
				for (const int32 Neighbor : TriangleNeighbors[Triangle])
					bKeep = bKeep && Selected.Contains(Mesh.GetSourceTriangleId(Neighbor));
				break;
			default:
				break;
		}
		if (bKeep)
			Ids.Add(Id);
	}
	Hull->AssignPaint(TriangleSamples, Ids);
	TW::ClearImportedShapesIfPainted(*Hull);
	CommitHullEdit(Before, ActiveHullId, LOCTEXT("ModeSelection", "Edit Collision Selection"));
}

#undef LOCTEXT_NAMESPACE
