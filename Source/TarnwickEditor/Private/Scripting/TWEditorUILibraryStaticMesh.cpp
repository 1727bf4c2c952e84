// The editor UI library's functions of the Static Mesh collision editor: its state, the commands of its toolbar,
// its setters, waiting, scripted strokes, overlays, framing and the camera.
#include "Commands/TWCommands.h"
#include "Editor/TWHullDetails.h"
#include "Engine/StaticMesh.h"
#include "Framework/Commands/UICommandList.h"
#include "Scripting/TWEditorUILibrary.h"
#include "Scripting/TWScripting.h"
#include "StaticMeshEditor/STWStaticMeshViewport.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"
#include "Core/Bake/TWBakeService.h"
#include "Engine/StaticMesh.h"
#include "TWLog.h"
#include "UObject/Class.h"

namespace
{
// Scripts read and drive an open Static Mesh collision editor through its toolkit, its command
// list, its details object and its viewport. Queries find the editor with FindOpenEditor on the
// game thread and return defaults without a warning, while functions that act use
// FindStaticMeshEditor and return false on failure. A toolbar action is mapped to a command, run,
// and judged by comparing the editor before and after it. Jobs and viewport strokes can outlast
// the call that starts them, so callers follow them with IsStaticMeshEditorBusy;
// WaitForStaticMeshEditor serves for jobs but not for an open stroke.
TSharedPtr<FUICommandInfo> GetStaticEditorActionCommand(ETWStaticEditorAction Action)
{
	const FTWCommands& Commands = FTWCommands::Get();
	switch (Action)
	{
		case ETWStaticEditorAction::AddHull:
			return Commands.AddHull;
		case ETWStaticEditorAction::DeleteHull:
			return Commands.DeleteHull;
		case ETWStaticEditorAction::DuplicateHull:
			return Commands.DuplicateHull;
		case ETWStaticEditorAction::SelectAll:
			return Commands.SelectAll;
		case ETWStaticEditorAction::ClearPaintedTriangles:
			return Commands.ClearSelection;
		case ETWStaticEditorAction::Invert:
			return Commands.Invert;
		case ETWStaticEditorAction::Grow:
			return Commands.Grow;
		case ETWStaticEditorAction::Shrink:
			return Commands.Shrink;
		case ETWStaticEditorAction::Fit:
			return Commands.Fit;
		case ETWStaticEditorAction::FitAll:
			return Commands.FitAll;
		case ETWStaticEditorAction::Auto:
			return Commands.Auto;
		case ETWStaticEditorAction::Bake:
			return Commands.Bake;
		case ETWStaticEditorAction::QA:
			return Commands.QA;
		case ETWStaticEditorAction::Accept:
			return Commands.Accept;
		case ETWStaticEditorAction::Cancel:
			return Commands.Cancel;
	}
	return nullptr;
}

// Whether an executed action did what it is for, from the editor's state before and after it.
bool HasStaticEditorActionEffect(ETWStaticEditorAction Action, const FTWStaticMeshEditorToolkit& Editor, int32 HullsBefore,
								 bool bActiveWasEditable, bool bBaked)
{
	// This is the hull active after the action. The state from before comes in as HullsBefore and
	// bActiveWasEditable, because the command may have removed or replaced the hull that was
	// active then.
	const FTWHullDef* Active = Editor.GetActiveHull();
	switch (Action)
	{
		case ETWStaticEditorAction::AddHull:
		case ETWStaticEditorAction::DuplicateHull:
			// Exactly one hull more is expected: with 3 before, only 4 counts as success.
			return Editor.GetHullCount() == HullsBefore + 1;
		case ETWStaticEditorAction::DeleteHull:
			return Editor.GetHullCount() == HullsBefore - 1 && bActiveWasEditable;
		case ETWStaticEditorAction::SelectAll:
			// Judged by the result and not by a change: a hull that already had triangles passes
			// as well, provided that the hull active before was not locked.
			return Active && !Active->Triangles.IsEmpty() && bActiveWasEditable;
		case ETWStaticEditorAction::ClearPaintedTriangles:
			return Active && Active->Triangles.IsEmpty() && bActiveWasEditable;
		case ETWStaticEditorAction::Invert:
		case ETWStaticEditorAction::Grow:
		case ETWStaticEditorAction::Shrink:
			// These may rightly leave the same number of triangles, so no count is compared; an
			// active hull and an unlocked start are enough.
			return Active && bActiveWasEditable;
		case ETWStaticEditorAction::Fit:
		case ETWStaticEditorAction::FitAll:
		case ETWStaticEditorAction::Auto:
		case ETWStaticEditorAction::QA:
			// These actions start a job, so success means that the job is running when the command
			// returns. Its outcome is not known yet and is not judged here.
			return Editor.IsJobRunning();
		case ETWStaticEditorAction::Bake:
			// Set by the listener in RunStaticMeshEditorAction, as the hulls themselves do not
			// show whether a bake took place.
			return bBaked;
		case ETWStaticEditorAction::Accept:
		case ETWStaticEditorAction::Cancel:
			// Nothing is tested for these two; that the command was executed is enough.
			return true;
	}
	return false;
}

// Brings a toggle command to the wanted state instead of flipping it. The command runs only if its
// checked state differs, and the state is read again afterwards because the command may be unable
// to run.
bool ToggleStaticEditorCommand(const FTWStaticMeshEditorToolkit& Editor, const TSharedPtr<FUICommandInfo>& Command, bool bVisible)
{
	const FUICommandList& Commands = *Editor.GetToolkitCommands();
	if (!Command.IsValid())
	{
		return false;
	}
	if (TW::Scripting::IsCommandChecked(Commands, Command) != bVisible)
	{
		Commands.TryExecuteAction(Command.ToSharedRef());
	}
	return TW::Scripting::IsCommandChecked(Commands, Command) == bVisible;
}

int32 CountStaticEditorPreviewHulls(const FTWStaticMeshEditorToolkit& Editor)
{
	int32 Count = 0;
	for (const TPair<FGuid, FKAggregateGeom>& Entry : Editor.GetHullPreviewGeometry())
	{
		// Entries without elements do not count: three hulls with 2, 0 and 5 preview elements give
		// 2.
		Count += Entry.Value.GetElementCount() > 0 ? 1 : 0;
	}
	return Count;
}
} // namespace

// A snapshot that is safe to poll in the sense that it logs nothing itself; bOpen tells a real
// state from the defaults returned without an editor.
FTWStaticEditorState UTWEditorUILibrary::GetStaticMeshEditorState(UObject* Mesh)
{
	FTWStaticEditorState State;
	const TSharedPtr<FTWStaticMeshEditorToolkit> Editor =
		IsInGameThread() ? FTWStaticMeshEditorToolkit::FindOpenEditor(Mesh) : nullptr;
	if (!Editor)
	{
		return State;
	}
	State.bOpen = true;
	State.bBusy = Editor->IsBusy();
	State.bJobRunning = Editor->IsJobRunning();
	State.bStrokeActive = Editor->IsStrokeOpen();
	State.HullCount = Editor->GetHullCount();
	State.ActiveHullIndex = Editor->GetActiveHullIndex();
	// Without an active hull, the name, type, triangle count and lock keep their defaults, so
	// ActiveHullIndex should be read together with them.
	if (const FTWHullDef* Active = Editor->GetActiveHull())
	{
		State.ActiveHullName = Active->Name;
		State.ActiveHullType = Active->Type;
		State.ActiveHullTriangles = Active->Triangles.Num();
		State.bActiveHullLocked = Active->bLocked;
	}
	State.PreviewHullCount = CountStaticEditorPreviewHulls(*Editor);
	State.PreviewElementCount = Editor->GetPreviewElementCount();
	State.bQualityValid = Editor->IsQualityCurrent();
	// The details object holds the brush settings and overlay flags that the setters further down
	// change, so a script can confirm its calls here.
	if (const UTWHullDetails* Details = Editor->GetHullDetails())
	{
		State.bPaintEnabled = Details->bPaintEnabled;
		State.Interaction = Details->Interaction;
		State.BrushRadius = Details->BrushRadius;
		State.bShowCollision = Details->bShowCollision;
		State.bShowSolidCollision = Details->bShowSolidCollision;
		State.bShowHiddenCollision = Details->bSeeThroughCollision;
		State.bShowPaint = Details->bShowPaint;
		State.bShowDistanceHeatmap = Details->bShowDistanceHeatmap;
		State.bShowWalkableFaces = Details->bShowWalkableFaces;
		State.bShowOverlapPairs = Details->bShowOverlapPairs;
	}
	// The viewport may be absent while the editor is open, in which case ViewportSize keeps its
	// default.
	if (const TSharedPtr<STWStaticMeshViewport> Viewport = Editor->GetViewport())
	{
		State.ViewportSize = Viewport->GetViewportSize();
	}
	State.Status = Editor->GetStatusText().ToString();
	return State;
}

// Runs in a fixed order: record the state, listen for bakes, execute, stop listening, judge the
// effect. True for a job action means that it started, not that it finished.
bool UTWEditorUILibrary::RunStaticMeshEditorAction(UObject* Mesh, ETWStaticEditorAction Action)
{
	const TSharedPtr<FTWStaticMeshEditorToolkit> Editor =
		TW::Scripting::FindStaticMeshEditor(Mesh, TEXT("RunStaticMeshEditorAction"));
	if (!Editor)
	{
		return false;
	}
	const TSharedPtr<FUICommandInfo> Command = GetStaticEditorActionCommand(Action);
	if (!Command.IsValid())
	{
		return false;
	}
	const FString ActionName = StaticEnum<ETWStaticEditorAction>()->GetNameStringByValue(int64(Action));
	const int32 HullsBefore = Editor->GetHullCount();
	const FTWHullDef* ActiveBefore = Editor->GetActiveHull();
	// Read now as a plain bool, since the command may delete the hull or move it in memory and
	// leave ActiveBefore dangling. No active hull counts as editable, so that adding the first
	// hull is not judged as blocked.
	const bool bActiveWasEditable = !ActiveBefore || !ActiveBefore->bLocked;

	bool bBaked = false;
	// The lambda holds a reference to the local bBaked, so the listener must be removed before
	// this function returns. Do not add a return between here and the Remove call.
	const FDelegateHandle BakeListener = FTWBakeService::OnCollisionBaked.AddLambda(
		[&bBaked, Mesh](UStaticMesh* Baked)
		{
			// The delegate is shared by all bakes, so a bake of another mesh must not count as
			// success for this one.
			if (Baked == Mesh)
			{
				bBaked = true;
			}
		});
	const FUICommandList& Commands = *Editor->GetToolkitCommands();
	bool bExecuted = false;
	if (!Commands.CanExecuteAction(Command.ToSharedRef()))
	{
		UE_LOG(LogTarnwickScripting, Warning,
			   TEXT("%s: %s is not available now (a job or stroke is running, or the editor state does not allow it). "
					"Status: %s"),
			   TEXT("RunStaticMeshEditorAction"), *Command->GetLabel().ToString(), *Editor->GetStatusText().ToString());
	}
	else
	{
		bExecuted = Commands.TryExecuteAction(Command.ToSharedRef());
	}
	// Reached whether or not the command ran. Only a bake announced before this line counts, so
	// the bake has to complete within the command.
	FTWBakeService::OnCollisionBaked.Remove(BakeListener);
	if (!bExecuted)
	{
		return false;
	}
	// An executed command can still have done nothing, for example on a locked hull, so the effect
	// decides the result.
	if (!HasStaticEditorActionEffect(Action, *Editor, HullsBefore, bActiveWasEditable, bBaked))
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("RunStaticMeshEditorAction: %s had no effect. Status: %s"), *ActionName,
			   *Editor->GetStatusText().ToString());
		return false;
	}
	return true;
}

// Two steps: the preset is applied to the active hull, then the ordinary Auto action starts the
// job. If the second step fails, the preset is not reverted here.
bool UTWEditorUILibrary::AutoDecomposeActiveHull(UObject* Mesh, ETWQualityPreset Preset)
{
	const TSharedPtr<FTWStaticMeshEditorToolkit> Editor =
		TW::Scripting::FindStaticMeshEditor(Mesh, TEXT("AutoDecomposeActiveHull"));
	if (!Editor)
	{
		return false;
	}
	if (!Editor->ApplyDecompositionPreset(Preset))
	{
		UE_LOG(LogTarnwickScripting, Warning,
			   TEXT("AutoDecomposeActiveHull: needs an active, unlocked hull and an idle editor."));
		return false;
	}
	return RunStaticMeshEditorAction(Mesh, ETWStaticEditorAction::Auto);
}

bool UTWEditorUILibrary::SetActiveHull(UObject* Mesh, int32 HullIndex)
{
	const TSharedPtr<FTWStaticMeshEditorToolkit> Editor = TW::Scripting::FindStaticMeshEditor(Mesh, TEXT("SetActiveHull"));
	if (!Editor)
	{
		return false;
	}
	// Valid indices run from 0 to the count minus one: with 3 hulls, 2 is accepted and 3 is
	// refused. A mesh without hulls refuses every index.
	if (HullIndex < 0 || HullIndex >= Editor->GetHullCount())
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("SetActiveHull: index %d is out of range; the mesh has %d hulls."), HullIndex,
			   Editor->GetHullCount());
		return false;
	}
	return Editor->SetActiveHullByIndex(HullIndex);
}

bool UTWEditorUILibrary::SetActiveHullType(UObject* Mesh, ETWHullType Type)
{
	const TSharedPtr<FTWStaticMeshEditorToolkit> Editor = TW::Scripting::FindStaticMeshEditor(Mesh, TEXT("SetActiveHullType"));
	if (!Editor)
	{
		return false;
	}
	if (!Editor->SetActiveHullType(Type))
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("SetActiveHullType: needs an active, unlocked hull and an idle editor."));
		return false;
	}
	return true;
}

bool UTWEditorUILibrary::SetSelectionInteraction(UObject* Mesh, ETWSelectionInteraction Interaction)
{
	const TSharedPtr<FTWStaticMeshEditorToolkit> Editor =
		TW::Scripting::FindStaticMeshEditor(Mesh, TEXT("SetSelectionInteraction"));
	return Editor && Editor->SetSelectionInteraction(Interaction);
}

bool UTWEditorUILibrary::SetPaintEnabled(UObject* Mesh, bool bEnabled)
{
	const TSharedPtr<FTWStaticMeshEditorToolkit> Editor = TW::Scripting::FindStaticMeshEditor(Mesh, TEXT("SetPaintEnabled"));
	if (!Editor)
	{
		return false;
	}
	Editor->SetPaintEnabled(bEnabled);
	const UTWHullDetails* Details = Editor->GetHullDetails();
	// The setter's outcome is confirmed on the details object, so without one the call reports
	// false.
	return Details && Details->bPaintEnabled == bEnabled;
}

bool UTWEditorUILibrary::SetBrushRadius(UObject* Mesh, double Radius)
{
	const TSharedPtr<FTWStaticMeshEditorToolkit> Editor = TW::Scripting::FindStaticMeshEditor(Mesh, TEXT("SetBrushRadius"));
	if (!Editor)
	{
		return false;
	}
	// The finite test is needed for NaN, which would pass both comparisons because each of them is
	// false for it. The limits are in centimetres and are repeated as text in the message, so
	// change both together.
	if (!FMath::IsFinite(Radius) || Radius < TW::Scripting::MinBrushRadius || Radius > TW::Scripting::MaxBrushRadius)
	{
		UE_LOG(LogTarnwickScripting, Warning,
			   TEXT("SetBrushRadius: the radius must be at least 0.01 cm and at most 1000000 cm; %g is not."), Radius);
		return false;
	}
	Editor->SetBrushRadius(Radius);
	return true;
}

bool UTWEditorUILibrary::IsStaticMeshEditorBusy(UObject* Mesh)
{
	const TSharedPtr<FTWStaticMeshEditorToolkit> Editor =
		IsInGameThread() ? FTWStaticMeshEditorToolkit::FindOpenEditor(Mesh) : nullptr;
	// No editor or a call off the game thread gives false, the same answer as an idle editor.
	return Editor && Editor->IsBusy();
}

bool UTWEditorUILibrary::WaitForStaticMeshEditor(UObject* Mesh, double TimeoutSeconds)
{
	const TSharedPtr<FTWStaticMeshEditorToolkit> Editor =
		TW::Scripting::FindStaticMeshEditor(Mesh, TEXT("WaitForStaticMeshEditor"));
	if (!Editor)
	{
		return false;
	}
	// The idle answer is taken first; the stroke test below only picks the message for a failed
	// wait, and both branches return false.
	if (Editor->WaitUntilIdle(TimeoutSeconds))
	{
		return true;
	}
	// The wait cannot tick the viewport that finishes a stroke, so with a stroke open it returns at once.
	const bool bStroke = Editor->IsStrokeOpen() || (Editor->GetViewport() && Editor->GetViewport()->IsStrokeInProgress());
	if (bStroke)
	{
		UE_LOG(LogTarnwickScripting, Warning,
			   TEXT("WaitForStaticMeshEditor: a stroke is open, so the wait returned at once; timed strokes finish on "
					"viewport ticks, so poll IsStaticMeshEditorBusy between frames instead. Status: %s"),
			   *Editor->GetStatusText().ToString());
		return false;
	}
	UE_LOG(LogTarnwickScripting, Warning, TEXT("WaitForStaticMeshEditor: still busy after %.1f s. Status: %s"), TimeoutSeconds,
		   *Editor->GetStatusText().ToString());
	return false;
}

bool UTWEditorUILibrary::PaintStrokeAlongRays(UObject* Mesh, const TArray<FVector>& RayOrigins,
											  const TArray<FVector>& RayDirections, double Radius, bool bErase)
{
	const TSharedPtr<FTWStaticMeshEditorToolkit> Editor = TW::Scripting::FindStaticMeshEditor(Mesh, TEXT("PaintStrokeAlongRays"));
	if (!Editor)
	{
		return false;
	}
	if (!TW::Scripting::IsStrokeRadiusValid(Radius))
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("PaintStrokeAlongRays: %s"), *TW::Scripting::DescribeStrokeRadiusRule(Radius));
		return false;
	}
	// A radius of 0 keeps the brush radius the editor has. A positive one is set on the editor and
	// is not put back after the stroke.
	if (Radius > 0.0)
	{
		Editor->SetBrushRadius(Radius);
	}
	FString Error;
	// The toolkit receives both arrays as given and fills Error when it refuses them; the count of
	// origins and directions is not compared here.
	if (!Editor->PaintStrokeAlongRays(RayOrigins, RayDirections, bErase, Error))
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("PaintStrokeAlongRays: %s"), *Error);
		return false;
	}
	return true;
}

bool UTWEditorUILibrary::PaintStrokeInViewport(UObject* Mesh, const TArray<FVector2D>& NormalizedPoints, double Radius,
											   int32 Ticks, bool bErase)
{
	// Shares StartViewportStroke with the timed version. This one passes 0 seconds and a tick
	// count, so the stroke is paced by ticks.
	return TW::Scripting::StartViewportStroke(Mesh, NormalizedPoints, 0.0, Ticks, Radius, bErase, TEXT("PaintStrokeInViewport"));
}

bool UTWEditorUILibrary::PaintStrokeInViewportOverTime(UObject* Mesh, const TArray<FVector2D>& NormalizedPoints, double Seconds,
													   double Radius, bool bErase)
{
	// Written as a negated comparison so that NaN is refused along with zero and negative values.
	if (!(Seconds > 0.0))
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("PaintStrokeInViewportOverTime: Seconds must be greater than 0."));
		return false;
	}
	// The tick count is 0 here, which leaves Seconds as the only pacing of the stroke.
	return TW::Scripting::StartViewportStroke(Mesh, NormalizedPoints, Seconds, 0, Radius, bErase,
											  TEXT("PaintStrokeInViewportOverTime"));
}

// Reads the profile of the last stroke. Look at bValid before the numbers, since the struct is
// also returned when no editor is open.
FTWPaintStrokeStats UTWEditorUILibrary::GetLastPaintStrokeStats(UObject* Mesh)
{
	FTWPaintStrokeStats Stats;
	const TSharedPtr<FTWStaticMeshEditorToolkit> Editor =
		IsInGameThread() ? FTWStaticMeshEditorToolkit::FindOpenEditor(Mesh) : nullptr;
	if (!Editor)
	{
		return Stats;
	}
	const FTWStrokeProfile& Profile = Editor->GetLastStrokeProfile();
	Stats.bValid = Profile.bValid;
	Stats.FrameSamples = Profile.FrameSamples;
	Stats.MinFrameMs = Profile.MinMs;
	Stats.MeanFrameMs = Profile.MeanMs;
	Stats.P95FrameMs = Profile.P95Ms;
	Stats.MaxFrameMs = Profile.MaxMs;
	// Frame times in milliseconds become frames per second, and a time of 0 gives 0 instead of a
	// division by zero. A mean of 20 ms gives 50 FPS; it is the rate of the mean time, not the
	// mean of the rates.
	Stats.MeanFPS = Profile.MeanMs > 0.0 ? 1000.0 / Profile.MeanMs : 0.0;
	// The slowest frame sets the lowest rate: a longest frame of 40 ms gives 25 FPS.
	Stats.MinFPS = Profile.MaxMs > 0.0 ? 1000.0 / Profile.MaxMs : 0.0;
	Stats.SampledSeconds = Profile.SampleSeconds;
	Stats.SourceTriangles = Profile.SourceTriangles;
	Stats.SelectedBefore = Profile.SelectedBefore;
	Stats.SelectedAfter = Profile.SelectedAfter;
	Stats.bTruncated = Profile.bTruncated;
	return Stats;
}

// Sets an overlay to the wanted state, so repeating a call is harmless. Five previews go through
// toggle commands; the other two are set directly.
bool UTWEditorUILibrary::SetStaticMeshEditorPreview(UObject* Mesh, ETWEditorPreview Preview, bool bVisible)
{
	const TSharedPtr<FTWStaticMeshEditorToolkit> Editor =
		TW::Scripting::FindStaticMeshEditor(Mesh, TEXT("SetStaticMeshEditorPreview"));
	if (!Editor)
	{
		return false;
	}
	const FTWCommands& Commands = FTWCommands::Get();
	switch (Preview)
	{
		case ETWEditorPreview::Collision:
			return ToggleStaticEditorCommand(*Editor, Commands.ToggleCollision, bVisible);
		case ETWEditorPreview::SolidCollision:
			// Solid collision has a setter that takes the wanted value, so no toggle comparison is
			// needed; the flag is then read back from the details object.
			Editor->SetShowSolidCollision(bVisible);
			return Editor->GetHullDetails() && Editor->GetHullDetails()->bShowSolidCollision == bVisible;
		case ETWEditorPreview::PaintOverlay:
			return ToggleStaticEditorCommand(*Editor, Commands.TogglePaintOverlay, bVisible);
		case ETWEditorPreview::DistanceHeatmap:
			return ToggleStaticEditorCommand(*Editor, Commands.ToggleHeatmap, bVisible);
		case ETWEditorPreview::WalkableFaces:
			return ToggleStaticEditorCommand(*Editor, Commands.ToggleWalkable, bVisible);
		case ETWEditorPreview::OverlapPairs:
			return ToggleStaticEditorCommand(*Editor, Commands.ToggleOverlaps, bVisible);
		case ETWEditorPreview::HiddenCollision:
			// Written straight to the details object, with no command and no read-back.
			if (UTWHullDetails* Details = Editor->GetHullDetails())
			{
				Details->bSeeThroughCollision = bVisible;
			}
			return true;
	}
	return false;
}

bool UTWEditorUILibrary::FrameStaticMeshEditorView(UObject* Mesh)
{
	const TSharedPtr<FTWStaticMeshEditorToolkit> Editor =
		TW::Scripting::FindStaticMeshEditor(Mesh, TEXT("FrameStaticMeshEditorView"));
	if (!Editor)
	{
		return false;
	}
	const TSharedPtr<STWStaticMeshViewport> Viewport = Editor->GetViewport();
	// The toolkit can be open without its viewport, so the pointer is tested before it is used.
	if (!Viewport)
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("FrameStaticMeshEditorView: the viewport tab is not open."));
		return false;
	}
	Viewport->FrameView();
	return true;
}

bool UTWEditorUILibrary::SetStaticMeshEditorCamera(UObject* Mesh, FVector Location, FRotator Rotation)
{
	const TSharedPtr<FTWStaticMeshEditorToolkit> Editor =
		TW::Scripting::FindStaticMeshEditor(Mesh, TEXT("SetStaticMeshEditorCamera"));
	if (!Editor)
	{
		return false;
	}
	const TSharedPtr<STWStaticMeshViewport> Viewport = Editor->GetViewport();
	if (!Viewport)
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("SetStaticMeshEditorCamera: the viewport tab is not open."));
		return false;
	}
	// A NaN or infinite value is stopped here, before the camera is moved.
	if (!TW::Scripting::IsFiniteCamera(Location, Rotation))
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("SetStaticMeshEditorCamera: the location or rotation is not finite."));
		return false;
	}
	Viewport->SetCamera(Location, Rotation);
	return true;
}
