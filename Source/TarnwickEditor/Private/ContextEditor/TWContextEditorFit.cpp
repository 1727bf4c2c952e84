// Fit of the selected region: the painted triangles become collision shapes on a worker task, and the editor tick
// keeps a finished, still current result as the region's preview.
#include "ContextEditor/TWContextEditorToolkit.h"

#include "ContextEditor/STWContextViewport.h"
#include "Core/Bake/TWShapeConversion.h"
#include "Core/Generation/TWCollisionResult.h"
#include "Editing/TWHullFit.h"
#include "Editing/TWPaintedTriangles.h"
#include "Editor/TWContextAssetEditor.h"
#include "Editor/TWContextSettings.h"

// Fits the selected region without blocking the editor: FitSelected checks the hull, copies what
// the worker needs and launches a task, and Tick collects the result on a later frame. The two
// share bJobRunning, FitCancel, FitRegionId and LaunchSerial, which say whether a job is pending,
// whether it was cancelled, which region it is for and which edit state it started from. Tick also
// drives the generation job, and since both launches refuse to start while bJobRunning is set,
// only one job is pending at a time.
#define LOCTEXT_NAMESPACE "TarnwickContextEditor"

void FTWContextEditorToolkit::FitSelected()
{
	const FTWHullDef* Hull = GetSelectedHull();
	const FTWContextRegion* Region = GetSelectedRegion();
	if (!Hull || !Region || Hull->bLocked || bJobRunning)
	{
		return;
	}
	if (Hull->bStale)
	{
		StatusText = LOCTEXT("StaleBeforeFit", "Source changed. Clear Paint or Select All before fitting this region.");
		return;
	}
	if (Hull->Triangles.IsEmpty())
	{
		StatusText = LOCTEXT("PaintBeforeFit", "Paint triangles or choose Select All before fitting.");
		return;
	}
	TArray<int32> LocalTriangles;
	// One painted triangle that cannot be mapped stops the whole fit, so the shapes never come
	// from part of the paint.
	if (!TW::MapPaintToLocalTriangles(Region->Mesh, Hull->Triangles, LocalTriangles))
	{
		StatusText =
			LOCTEXT("PaintRemovedByReimport", "Paint contains a triangle removed by reimport. Clear and repaint this region.");
		return;
	}
	// A fresh token is needed because the old one may already be cancelled, and it must be set
	// before the launch, which copies it into the task.
	FitCancel = FTWCancellationToken();
	FitRegionId = SelectedRegionId;
	// If the fit starts at serial 7 and a hull edit raises EditSerial to 8, Tick sees the
	// difference and drops the result.
	LaunchSerial = EditSerial;
	bJobRunning = true;
	StatusText = LOCTEXT("Fitting", "Fitting collision\u2026 Cancel stops the pending result.");
	FitTask = UE::Tasks::Launch(
		TEXT("TWContextRegionFit"),
		[Mesh = Region->Mesh, LocalTriangles = MoveTemp(LocalTriangles), Copy = Hull->MakeWorkingCopy(), Cancel = FitCancel]()
		{
			FTWHullFitOptions Options;
			Options.bDecompose = Copy.Type == ETWHullType::AutoDecompose;
			return TW::FitHullTriangles(Mesh, LocalTriangles, Copy, Options, Cancel, FTWGenerationProgress());
		},
		UE::Tasks::ETaskPriority::Normal);
}

void FTWContextEditorToolkit::Tick(float)
{
	if (GenerationJob)
	{
		TickGeneration();
		return;
	}
	if (!bJobRunning || !FitTask.IsValid() || !FitTask.IsCompleted())
	{
		return;
	}
	FTWCollisionResult Result = FitTask.GetResult();
	// The task and the flag are cleared before the result is judged, so each early return below
	// leaves the editor ready for another fit.
	FitTask = UE::Tasks::TTask<FTWCollisionResult>();
	bJobRunning = false;
	// A Cancel that arrives after the worker finished still drops the result: the user asked for it not to apply.
	if (Result.bCancelled || FitCancel.ShouldStop() || EditSerial != LaunchSerial)
	{
		StatusText = LOCTEXT("FitCancelled", "Fit cancelled or source changed; no collision was applied.");
		return;
	}
	if (!Result.Error.IsEmpty() || Result.Shapes.IsEmpty())
	{
		StatusText = FText::FromString(Result.Error);
		return;
	}
	// Conversion goes into a local first, so a failure leaves the region's previous preview in
	// place.
	FKAggregateGeom Geometry;
	FString Error;
	if (!TW::ConvertShapesToAggregateGeom(Result.Shapes, Geometry, Error))
	{
		StatusText = FText::FromString(Error);
		return;
	}
	// The launch's region id is used because the selection may have moved on while the worker ran.
	// The shapes are moved only now, after the conversion has read them.
	PreviewShapes.Add(FitRegionId, MoveTemp(Result.Shapes));
	PreviewGeometry.Add(FitRegionId, MoveTemp(Geometry));
	const FText Ready = LOCTEXT("PreviewReady", "Preview ready. Bake writes native collision and keeps unrelated collision.");
	StatusText = Result.Warnings.IsEmpty()
					 ? Ready
					 : FText::Format(LOCTEXT("PreviewReadyWarnings", "Preview ready. Bake writes native collision and keeps "
																	 "unrelated collision. {0}"),
									 FText::FromString(FString::Join(Result.Warnings, TEXT(" "))));
	if (Viewport)
	{
		Viewport->Invalidate();
	}
}

#undef LOCTEXT_NAMESPACE
