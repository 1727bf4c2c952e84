// The authoring tool's viewport input: brush, flood and attribute strokes, box and lasso picks, the wheel's brush
// radius, and the selection edits of the buttons.
#include "Mode/TWMeshAuthoringTool.h"

#include "Authoring/TWHullPaintChange.h"
#include "CanvasItem.h"
#include "CanvasTypes.h"
#include "Components/StaticMeshComponent.h"
#include "Core/Geometry/TWMesh.h"
#include "Core/Queries/TWTriangleTree.h"
#include "Editing/TWBrushStamp.h"
#include "Editing/TWMeshSpaceRay.h"
#include "Editing/TWScreenPolygonPick.h"
#include "Editing/TWSelectionEditChange.h"
#include "Editing/TWStrokeEndChange.h"
#include "Editing/TWTriangleSelection.h"
#include "InteractiveToolManager.h"
#include "Editing/TWModeHullOperations.h"
#include "Styling/StyleColors.h"

// Turns viewport input into edits of the active hull's paint. A press opens a stroke on a working
// copy, drags add brush stamps or extend a box or lasso outline, and the release writes the
// outcome to the hull and commits one undoable change; a terminated drag drops the copy instead.
// The stroke flags are shared with the generation cycle, which previews the working copy while a
// stroke is active and refits from the hull afterwards. Wheel steps and whole-selection edits act
// at once, without a stroke.
#define LOCTEXT_NAMESPACE "TarnwickMode"

// Both flags are read when a stamp is applied, so a key pressed or let go in mid-stroke counts
// from the next stamp on. For a box or lasso, the erase flag counts as it stands at the release.
void UTWMeshAuthoringTool::OnUpdateModifierState(int ModifierID, bool bIsOn)
{
	if (ModifierID == 1)
	{
		bEraseModifier = bIsOn;
	}
	else if (ModifierID == 2)
	{
		bFloodModifier = bIsOn;
	}
}

// An empty hit refuses the drag. The answer depends on the tool's state first, then on the
// interaction, and on the mesh under the cursor only for strokes that need a surface.
FInputRayHit UTWMeshAuthoringTool::CanBeginClickDragSequence(const FInputDeviceRay& PressPos)
{
	const bool bPaintTool = Operation == ETWModeOperation::Paint || Operation == ETWModeOperation::Select;
	const FTWHullDef* Active = GetActiveHull();
	if (bShuttingDown || !bSourceReady || !bPaintTool || !IsValid(Component) || !Active)
	{
		return FInputRayHit();
	}
	if (Active->bLocked)
	{
		ShowLockedHullNotice(*Active);
		return FInputRayHit();
	}
	if (Active->bStale)
	{
		return FInputRayHit();
	}
	const ETWSelectionInteraction Interaction = BrushProperties->Interaction;
	// A box or lasso may start beside the mesh, so it takes the press at depth 0 without a
	// raycast.
	if (PressPos.bHas2D && (Interaction == ETWSelectionInteraction::Box || Interaction == ETWSelectionInteraction::Lasso))
	{
		return FInputRayHit(0.0);
	}
	FVector Origin, Direction, Hit;
	int32 Triangle = INDEX_NONE;
	TW::TransformRayToMeshSpace(Component->GetComponentTransform(), PressPos.WorldRay, Origin, Direction);
	if (!SourceMesh.GetTriangleTree()->Raycast(Origin, Direction, Hit, Triangle, TNumericLimits<double>::Max()))
	{
		return FInputRayHit();
	}
	// The raycast runs in mesh space, but the depth is returned in world units, so the hit point
	// is transformed back first. With a component scale of 2, a hit 50 units along in mesh space
	// is 100 units away in the world.
	return FInputRayHit(FVector::Dist(PressPos.WorldRay.Origin, Component->GetComponentTransform().TransformPosition(Hit)));
}

// Opens the stroke and chooses how the release will write it. The stroke must be active before the
// first stamp, because ApplyBrushAtRay ignores rays outside a stroke.
void UTWMeshAuthoringTool::OnClickPress(const FInputDeviceRay& PressPos)
{
	const FTWHullDef* Active = GetActiveHull();
	if (bShuttingDown || !Active)
	{
		return;
	}
	// Pending settings are committed before the stroke starts, and the hull is looked up again so
	// that nothing below uses a pointer from before the flush.
	FlushPendingSettingsEdit();
	Active = GetActiveHull();
	bStrokeActive = true;
	if (!Stroke)
	{
		Stroke = MakeUnique<FTWPaintStrokeState>();
	}
	Stroke->ResetStroke();
	// The stroke paints a working copy; the hull changes at the release. A hull in the form the release writes is
	// recorded and written by the triangles the stroke changed.
	bStrokeWritesChangesOnly =
		Active->ImportedShapes.IsEmpty() && FTWHullPaintChange::IsInStrokeForm(*Active, *SourceMesh.GetTriangleSampleTable());
	// A job from before the press would show the hull without the stroke. It is cancelled, and the
	// dirty flag lets TickJobs launch one for the stroke once the old one has ended.
	if (bJobRunning)
	{
		JobCancel.Cancel();
		bPreviewsDirty = true;
	}
	const ETWSelectionInteraction Interaction = BrushProperties->Interaction;
	ScreenDrag.End();
	if (PressPos.bHas2D && (Interaction == ETWSelectionInteraction::Box || Interaction == ETWSelectionInteraction::Lasso))
	{
		// A box or lasso changes nothing before its release: its working copy is the hull's paint until then, and is
		// copied only when the release edits it.
		ScreenDrag.Begin(PressPos.ScreenPosition);
	}
	else
	{
		CopyHullPaintToStroke(*Active);
		ApplyBrushAtRay(PressPos.WorldRay);
	}
}

// Fills the working copy, which must have been reset beforehand because the triangles are
// appended.
void UTWMeshAuthoringTool::CopyHullPaintToStroke(const FTWHullDef& Hull)
{
	Stroke->Weights = Hull.PaintWeights;
	Stroke->Triangles.Append(Hull.Triangles);
	// The full write at the release reads a missing weight as 0 and drops the triangle. A listed
	// triangle without a weight therefore gets 1 here: with triangles 4 and 7 and a weight of 0.6
	// for 7 only, 4 gets 1.0 and both survive an empty stroke.
	if (!bStrokeWritesChangesOnly)
	{
		for (const int32 Id : Hull.Triangles)
		{
			if (!Stroke->Weights.Contains(Id))
			{
				Stroke->Weights.Add(Id, 1.0f);
			}
		}
	}
}

// A drag either stamps at once or only extends the outline; an outline's triangles are picked at
// the release.
void UTWMeshAuthoringTool::OnClickDrag(const FInputDeviceRay& DragPos)
{
	if (!bStrokeActive)
	{
		return;
	}
	if (!ScreenDrag.bScreenPolygonActive)
	{
		ApplyBrushAtRay(DragPos.WorldRay);
		return;
	}
	ScreenDrag.Extend(DragPos.ScreenPosition, BrushProperties->Interaction == ETWSelectionInteraction::Box);
	RequestRedraw();
}

// Writes the stroke to the hull in one of three ways: a record of the changed triangles, a full
// rewrite recorded by the old paint, or a full rewrite recorded by the whole hull list. The choice
// is made before the hull is touched and used again at the commit, since the write itself can
// clear the imported shapes it depends on.
void UTWMeshAuthoringTool::OnClickRelease(const FInputDeviceRay&)
{
	if (!bStrokeActive)
	{
		return;
	}
	const bool bPolygon = ScreenDrag.bScreenPolygonActive;
	const TArray<int32> Picked = bPolygon ? PickScreenPolygon() : TArray<int32>();
	ScreenDrag.bScreenPolygonActive = false;
	const bool bErasePick = bEraseModifier || BrushProperties->bErase;
	// A hull without imported shapes is recorded by what the stroke changed in its paint; otherwise with the list.
	FTWHullDef* Hull = GetActiveHull();
	const bool bPaintRecord = Hull && Hull->ImportedShapes.IsEmpty();
	// A pick recorded by the stroke's changes goes into the record alone, made from the hull; otherwise it edits the
	// stroke, copied from the hull, first.
	const bool bChangeRecord = Hull && bStrokeWritesChangesOnly && bPaintRecord;
	if (!bChangeRecord && bPolygon && Hull)
	{
		CopyHullPaintToStroke(*Hull);
	}
	if (!bChangeRecord && !Picked.IsEmpty())
	{
		TW::ApplyPickedTrianglesToStroke(SourceMesh.GetAuthoringMesh(), Picked, bErasePick, *Stroke);
	}
	// The copy of all hulls is made only for a hull with imported shapes, and before the write, as
	// it is the old state handed to the commit.
	const TArray<FTWHullDef> Before = bPaintRecord ? TArray<FTWHullDef>() : WorkingHulls;
	FTWHullDef OldPaint;
	TUniquePtr<FTWHullPaintChange> StrokeChange;
	if (Hull)
	{
		const bool bReportUnchanged = !bPolygon && BrushProperties->Interaction == ETWSelectionInteraction::Brush;
		bool bUnchanged = true;
		if (bChangeRecord)
		{
			StrokeChange =
				Picked.IsEmpty()
					? TW::MakeStrokeEndChange(*Hull, SourceMesh.GetTriangleSampleTable(), *Stroke)
					: TW::MakePickStrokeEndChange(*Hull, SourceMesh.GetTriangleSampleTable(), SourceMesh.GetAuthoringMesh(),
												  Picked, bErasePick, SourceMesh.GetTriangleCentroidGrid().DenseIdCount, *Stroke);
			// A stroke counts as unchanged when no triangle went in or out of the selection, even
			// if weights moved. The loop stops at the first triangle that did.
			for (int32 Index = 0; bUnchanged && Index < StrokeChange->GetChangedTriangleCount(); ++Index)
			{
				bUnchanged =
					StrokeChange->IsChangedTriangleSelectedBefore(Index) == StrokeChange->IsChangedTriangleSelectedAfter(Index);
			}
		}
		else if (bReportUnchanged)
		{
			// Equal counts alone don't prove equal sets, so each hull triangle is looked up too:
			// {1, 2, 3} against {1, 2, 4} has the same count, but 3 is missing. This has to run
			// before the hull is rewritten below.
			bUnchanged = Hull->Triangles.Num() == Stroke->Triangles.Num();
			for (int32 Index = 0; bUnchanged && Index < Hull->Triangles.Num(); ++Index)
			{
				bUnchanged = Stroke->Triangles.Contains(Hull->Triangles[Index]);
			}
		}
		if (bReportUnchanged)
		{
			const FText Why = bUnchanged ? TW::DescribeUnchangedStroke(Stroke->Summary, Stroke->Stamps,
																	   bEraseModifier || BrushProperties->bErase)
										 : FText();
			if (!Why.IsEmpty())
			{
				SetStatus(Why);
			}
		}
		if (StrokeChange)
		{
			// The hull was in the form the release writes: the record writes the triangles the stroke changed.
			StrokeChange->ApplyTo(*Hull, true);
		}
		else
		{
			if (bPaintRecord)
			{
				OldPaint = FTWHullPaintChange::TakePaint(*Hull);
			}
			const TMap<int32, float>& Weights = Stroke->Weights;
			TArray<int32> Weighted;
			Weights.GetKeys(Weighted);
			// All weighted triangles are assigned first, then those below 0.5 leave the triangle
			// list. A triangle at 0.5 stays selected; one at 0.3 is dropped from the list, yet its
			// weight is kept in PaintWeights.
			Hull->AssignPaint(SourceMesh.GetTriangleSampleMap(), Weighted);
			Hull->Triangles.RemoveAll([&Weights](int32 Id) { return Weights.FindRef(Id) < 0.5f; });
			Hull->PaintWeights = Weights;
			for (FTWTriangleSample& Sample : Hull->PaintSamples)
			{
				Sample.PaintWeight = Weights.FindRef(Sample.SourceTriangleId);
			}
			TW::ClearImportedShapesIfPainted(*Hull);
		}
	}
	// The stroke ends before the hull is marked dirty, so that the next job takes its paint from
	// the hull and not from the working copy.
	bStrokeActive = false;
	// A preview applied during the stroke, or a job still running, was made from the working copy
	// and has to be replaced by a fit of the written hull.
	if (bRefitAfterStroke || bJobRunning)
	{
		MarkHullDirty(ActiveHullId);
	}
	bRefitAfterStroke = false;
	bPreviewsDirty = true;
	const FText Text = LOCTEXT("ModePaintStroke", "Paint Collision Triangles");
	if (StrokeChange)
	{
		CommitHullPaintChange(MoveTemp(StrokeChange), Text);
	}
	else if (bPaintRecord)
	{
		CommitHullPaintEdit(OldPaint, Text);
	}
	else
	{
		CommitHullEdit(Before, ActiveHullId, Text);
	}
}

void UTWMeshAuthoringTool::OnTerminateDragSequence()
{
	EndPaintStroke();
}

// Abandons the stroke without a commit. Does nothing when no stroke is active, so it can follow a
// normal release.
void UTWMeshAuthoringTool::EndPaintStroke()
{
	if (!bStrokeActive)
	{
		return;
	}
	// The stroke painted its working copy only: the hull is as it was at the press.
	bStrokeActive = false;
	ScreenDrag.End();
	// Previews made during the stroke show paint that is now discarded, so the hull is fitted
	// again from its own paint.
	if (bRefitAfterStroke || bJobRunning)
	{
		MarkHullDirty(ActiveHullId);
	}
	bPreviewsDirty = true;
	bRefitAfterStroke = false;
	SyncActiveHullProperties();
	RequestRedraw();
}

// Stamps the working copy where the ray meets the mesh; a miss changes nothing and asks for no new
// preview.
void UTWMeshAuthoringTool::ApplyBrushAtRay(const FRay& WorldRay)
{
	if (!bStrokeActive || !Stroke || !GetActiveHull() || !IsValid(Component))
	{
		return;
	}
	FVector Origin, Direction;
	TW::TransformRayToMeshSpace(Component->GetComponentTransform(), WorldRay, Origin, Direction);
	const FTWStampResult Stamp =
		TW::ApplyStrokeStamp(*Stroke, SourceMesh.GetAuthoringMesh(), *SourceMesh.GetTriangleTree(),
							 SourceMesh.GetTriangleNeighbors(), GetBrushSettings(), Origin, Direction,
							 bEraseModifier || BrushProperties->bErase, bFloodModifier, &SourceMesh.GetTriangleCentroidGrid());
	if (!Stamp.bHit)
	{
		return;
	}
	// The raised generation doesn't stop a running stroke job: TickJobs still accepts its result
	// while the stroke lasts, so the preview follows the brush with some delay instead of
	// starving.
	++PreviewGeneration;
	bPreviewsDirty = true;
	bOverlayRefreshPending = true;
	RequestRedraw();
}

FTWBrushSettings UTWMeshAuthoringTool::GetBrushSettings() const
{
	return TW::ReadBrushSettings(BrushProperties);
}

TArray<FVector2D> UTWMeshAuthoringTool::GetScreenPolygon() const
{
	return ScreenDrag.GetOutline(BrushProperties && BrushProperties->Interaction == ETWSelectionInteraction::Box);
}

void UTWMeshAuthoringTool::DrawHUD(FCanvas* Canvas, IToolsContextRenderAPI* RenderAPI)
{
	// With several viewports, the outline is drawn only in those that take part in the
	// interaction. Without a render API it is drawn regardless.
	if (bShuttingDown || !ScreenDrag.bScreenPolygonActive || !Canvas ||
		(RenderAPI && RenderAPI->GetViewInteractionState() == EViewInteractionState::None))
	{
		return;
	}
	const TArray<FVector2D> Points = GetScreenPolygon();
	const FTWHullDef* Active = GetActiveHull();
	const FLinearColor Color = Active ? Active->Color : FStyleColors::Primary.GetSpecifiedColor();
	// Screen points are in pixels while the canvas applies its own DPI scale, so they are divided
	// by it: 300 px at a scale of 1.5 is drawn at 200. The lower bound prevents a division by
	// zero.
	const double Scale = FMath::Max(double(Canvas->GetDPIScale()), 0.0001);
	for (int32 Index = 0; Index < Points.Num(); ++Index)
	{
		// The modulo closes the outline: with four points, the line from index 3 ends at index 0.
		FCanvasLineItem Line(Points[Index] / Scale, Points[(Index + 1) % Points.Num()] / Scale);
		Line.SetColor(Color);
		Canvas->DrawItem(Line);
	}
}

void UTWMeshAuthoringTool::SetLastView(const FMatrix& ViewProjection, const FIntRect& ViewRect, const FVector& ViewOrigin,
									   bool bPerspective, const FVector& ViewDirection)
{
	ScreenDrag.SetView(ViewProjection, ViewRect, ViewOrigin, bPerspective, ViewDirection);
}

// Picks with the view last stored by SetLastView. The result is empty for an outline of two points
// or fewer, which encloses no area.
TArray<int32> UTWMeshAuthoringTool::PickScreenPolygon() const
{
	const TArray<FVector2D> Polygon = GetScreenPolygon();
	if (Polygon.Num() <= 2 || !Stroke || !IsValid(Component))
	{
		return TArray<int32>();
	}
	const FTransform Transform = Component->GetComponentTransform();
	FTWPickViewer Viewer;
	// In perspective the direction to the viewer differs per triangle, so an eye point is needed;
	// in an orthographic view one direction serves the whole mesh. The unused half of each
	// transformed ray is discarded.
	if (ScreenDrag.bLastViewPerspective)
	{
		FVector Eye, Unused;
		TW::TransformRayToMeshSpace(Transform, FRay(ScreenDrag.LastViewOrigin, FVector::ForwardVector), Eye, Unused);
		Viewer = FTWPickViewer::MakePerspective(Eye);
	}
	else
	{
		FVector Unused, Direction;
		TW::TransformRayToMeshSpace(Transform, FRay(ScreenDrag.LastViewOrigin, ScreenDrag.LastViewDirection), Unused, Direction);
		Viewer = FTWPickViewer::MakeOrthographic(Direction);
	}
	return ScreenDrag.PickTriangles(SourceMesh.GetAuthoringMesh(), Transform, Polygon, Viewer, BrushProperties->bFrontFacesOnly);
}

void UTWMeshAuthoringTool::StepBrushRadius(bool bGrow)
{
	BrushProperties->Radius = TW::ScaleBrushRadius(BrushProperties->Radius, bGrow);
	// A change made in code has to be announced, or the property panel would go on showing the old
	// radius.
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

// Edits the hull's whole selection in one undoable step. An action outside the four mapped ones
// leaves the edit unset, which empties the selection.
void UTWMeshAuthoringTool::ApplySelectionEdit(ETWModeToolAction Action)
{
	FTWHullDef* Hull = GetActiveHull();
	if (!Hull)
	{
		return;
	}
	// Growing and shrinking work outwards or inwards from the present triangles, so they are
	// refused on stale paint; select all, invert and clear are let through.
	if (Hull->bStale && (Action == ETWModeToolAction::Grow || Action == ETWModeToolAction::Shrink))
	{
		SetStatus(LOCTEXT("StaleGrow", "Resolve the stale paint on this hull before growing or shrinking it."));
		return;
	}
	const FTWMesh& Mesh = SourceMesh.GetAuthoringMesh();
	// Clear assigns nothing; the other actions are the whole-selection edits.
	TOptional<ETWTriangleSelectionEdit> Edit;
	switch (Action)
	{
		case ETWModeToolAction::SelectAll:
			Edit = ETWTriangleSelectionEdit::SelectAll;
			break;
		case ETWModeToolAction::Invert:
			Edit = ETWTriangleSelectionEdit::Invert;
			break;
		case ETWModeToolAction::Grow:
			Edit = ETWTriangleSelectionEdit::Grow;
			break;
		case ETWModeToolAction::Shrink:
			Edit = ETWTriangleSelectionEdit::Shrink;
			break;
		default:
			break;
	}
	const FText Text = LOCTEXT("ModeSelection", "Edit Collision Selection");
	// With imported shapes the edit may clear the shapes as well as change the paint, so the whole
	// hull list is kept for undo instead of a paint record.
	if (!Hull->ImportedShapes.IsEmpty())
	{
		const TArray<FTWHullDef> Before = WorkingHulls;
		const TArray<int32> Ids =
			Edit.IsSet() ? TW::ModifyTriangleSelection(Mesh, SourceMesh.GetTriangleNeighbors(), Hull->Triangles, Edit.GetValue())
						 : TArray<int32>();
		Hull->AssignPaint(SourceMesh.GetTriangleSampleMap(), Ids);
		TW::ClearImportedShapesIfPainted(*Hull);
		CommitHullEdit(Before, ActiveHullId, Text);
		return;
	}
	// The record holds what the edit changed in the hull's paint, and makes the edit.
	TUniquePtr<FTWHullPaintChange> Change =
		Edit.IsSet() ? TW::MakeSelectionEditChange(*Hull, SourceMesh, Edit.GetValue())
					 : FTWHullPaintChange::MakeAssignment(*Hull, SourceMesh.GetTriangleSampleTable(), {});
	// The record is built from the untouched hull and only then applied; the other way round it
	// would hold no old state.
	Change->ApplyTo(*Hull, true);
	CommitHullPaintChange(MoveTemp(Change), Text);
}

#undef LOCTEXT_NAMESPACE
