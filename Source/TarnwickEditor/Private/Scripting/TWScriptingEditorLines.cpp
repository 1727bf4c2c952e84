// The viewport stroke shared by the two scripted viewport strokes, and the state and stroke lines the editor verbs
// print.
#include "ContextEditor/TWContextEditorToolkit.h"
#include "Editor/TWHullDetails.h"
#include "Scripting/TWEditorUILibrary.h"
#include "Scripting/TWScripting.h"
#include "StaticMeshEditor/STWStaticMeshViewport.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"
#include "TWLog.h"
#include "UObject/Class.h"

namespace TW::Scripting
{
namespace
{
// Gives a null asset a printable name, so the log functions below need no null check of their own
// for the path.
FString DescribeScriptedAsset(const UObject* Asset)
{
	return Asset ? Asset->GetPathName() : FString(TEXT("None"));
}
} // namespace

// The header's extern declaration gives this constant external linkage; a namespace-scope const
// would otherwise be local to this file. The limits are repeated as text and have to change
// together with IsStrokeTimingValid.
const TCHAR* const StrokeTimingRule = TEXT("Give a duration of 0..600 seconds or a tick count of 0..100000, not both.");

bool IsStrokeTimingValid(double Seconds, int32 Ticks)
{
	// Both limits are inclusive, and zero means not given: (2.5, 0), (0, 100) and (0, 0) pass,
	// while (2.5, 100) is refused for giving both.
	return FMath::IsFinite(Seconds) && Seconds >= 0.0 && Seconds <= 600.0 && Ticks >= 0 && Ticks <= 100000 &&
		   !(Seconds > 0.0 && Ticks > 0);
}

bool IsStrokeRadiusValid(double Radius)
{
	// Zero needs its own test because it lies below MinBrushRadius. So 0 and 0.01 pass, while
	// 0.005, a negative radius and NaN fail.
	return Radius == 0.0 || (FMath::IsFinite(Radius) && Radius >= MinBrushRadius && Radius <= MaxBrushRadius);
}

// Starts in lower case because the caller prints it after the function name and a colon. The
// bounds are written out here, so they must follow MinBrushRadius and MaxBrushRadius.
FString DescribeStrokeRadiusRule(double Radius)
{
	return FString::Printf(TEXT("the radius %g is out of range; give 0 (keep the brush's) or 0.01..1000000 cm."), Radius);
}

// Runs from lookup through validation to editor changes and then the stroke itself. Each refusal
// logs one warning and returns false; FindStaticMeshEditor has already logged its own.
bool StartViewportStroke(UObject* Mesh, const TArray<FVector2D>& Points, double Seconds, int32 Ticks, double Radius, bool bErase,
						 const TCHAR* FunctionName)
{
	const TSharedPtr<FTWStaticMeshEditorToolkit> Editor = FindStaticMeshEditor(Mesh, FunctionName);
	if (!Editor)
	{
		return false;
	}
	const TSharedPtr<STWStaticMeshViewport> Viewport = Editor->GetViewport();
	if (!Viewport)
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("%s: the viewport tab is not open."), FunctionName);
		return false;
	}
	// Checked before the brush or the paint switch change, so a refused stroke changes nothing.
	if (!IsStrokeTimingValid(Seconds, Ticks))
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("%s: %s"), FunctionName, StrokeTimingRule);
		return false;
	}
	if (!IsStrokeRadiusValid(Radius))
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("%s: %s"), FunctionName, *DescribeStrokeRadiusRule(Radius));
		return false;
	}
	// BeginScriptedStroke takes no radius, so a positive one is stored in the editor before the
	// stroke begins. Zero skips this and leaves the brush as it is.
	if (Radius > 0.0)
	{
		Editor->SetBrushRadius(Radius);
	}
	// Painting is switched on only when the details exist and report it off, and this function
	// does not switch it back.
	if (Editor->GetHullDetails() && !Editor->GetHullDetails()->bPaintEnabled)
	{
		Editor->SetPaintEnabled(true);
	}
	FString Error;
	if (!Viewport->BeginScriptedStroke(Points, Seconds, Ticks, bErase, Error))
	{
		UE_LOG(LogTarnwickScripting, Warning, TEXT("%s: %s"), FunctionName, *Error);
		return false;
	}
	return true;
}

void LogStaticMeshEditorState(UObject* Mesh)
{
	// Leaves before the state is gathered when the Display line would not be printed anyway.
	if (!UE_LOG_ACTIVE(LogTarnwickScripting, Display))
	{
		return;
	}
	const FTWStaticEditorState State = UTWEditorUILibrary::GetStaticMeshEditorState(Mesh);
	// The arguments are matched to the format by position, so a new field has to be added at the
	// same place in both. Flags print as 0 or 1, and the bracket after Active describes the active
	// hull, ending for example in "12 triangles, locked".
	UE_LOG(LogTarnwickScripting, Display,
		   TEXT("Editor %s: Open=%d Busy=%d Job=%d Stroke=%d Hulls=%d Active=%d (%s, %s, %d triangles%s) Previews=%d "
				"Elements=%d QA=%d Paint=%d Interaction=%s Radius=%.3f Viewport=%dx%d Status=\"%s\""),
		   *DescribeScriptedAsset(Mesh), State.bOpen, State.bBusy, State.bJobRunning, State.bStrokeActive, State.HullCount,
		   State.ActiveHullIndex, *State.ActiveHullName.ToString(),
		   *StaticEnum<ETWHullType>()->GetNameStringByValue(int64(State.ActiveHullType)), State.ActiveHullTriangles,
		   State.bActiveHullLocked ? TEXT(", locked") : TEXT(""), State.PreviewHullCount, State.PreviewElementCount,
		   State.bQualityValid, State.bPaintEnabled,
		   *StaticEnum<ETWSelectionInteraction>()->GetNameStringByValue(int64(State.Interaction)), State.BrushRadius,
		   State.ViewportSize.X, State.ViewportSize.Y, *State.Status);
}

void LogContextEditorState(UObject* Asset)
{
	if (!UE_LOG_ACTIVE(LogTarnwickScripting, Display))
	{
		return;
	}
	const FTWContextEditorState State = UTWEditorUILibrary::GetContextEditorState(Asset);
	// The bracket belongs to the selected region, whose index precedes it; format and arguments
	// must stay in step here too.
	UE_LOG(LogTarnwickScripting, Display,
		   TEXT("Editor %s: Open=%d Busy=%d Skeletal=%d Regions=%d Selected=%d (%s, %d triangles) Previews=%d Status=\"%s\""),
		   *DescribeScriptedAsset(Asset), State.bOpen, State.bBusy, State.bSkeletal, State.RegionCount, State.SelectedIndex,
		   *State.SelectedName.ToString(), State.SelectedTriangles, State.PreviewRegionCount, *State.Status);
}

void LogPaintStrokeStats(UObject* Mesh)
{
	if (!UE_LOG_ACTIVE(LogTarnwickScripting, Display))
	{
		return;
	}
	const FTWPaintStrokeStats Stats = UTWEditorUILibrary::GetLastPaintStrokeStats(Mesh);
	// Frame times are in milliseconds with three decimals. Selected shows the count before and
	// after the stroke, so 120->150 means 30 more at the end.
	UE_LOG(LogTarnwickScripting, Display,
		   TEXT("Stroke %s: Valid=%d Samples=%d MinMs=%.3f MeanMs=%.3f P95Ms=%.3f MaxMs=%.3f MeanFPS=%.1f MinFPS=%.1f "
				"SampledSeconds=%.3f SourceTriangles=%d Selected=%d->%d Truncated=%d"),
		   *DescribeScriptedAsset(Mesh), Stats.bValid, Stats.FrameSamples, Stats.MinFrameMs, Stats.MeanFrameMs, Stats.P95FrameMs,
		   Stats.MaxFrameMs, Stats.MeanFPS, Stats.MinFPS, Stats.SampledSeconds, Stats.SourceTriangles, Stats.SelectedBefore,
		   Stats.SelectedAfter, Stats.bTruncated);
}
} // namespace TW::Scripting
