// Stroke profiling of the Static Mesh collision editor (viewport tick cadence while a stroke is open, the PaintProfile
// log lines) and the scripted stroke along world rays that the scripting library paints with.
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Editor/TWHullDetails.h"
#include "Engine/StaticMesh.h"
#include "StaticMeshEditor/STWStaticMeshViewport.h"
#include "TWLog.h"

namespace
{
// Measures paint strokes and can run one from code. PaintStrokeAlongRays checks its input, opens a
// stroke, stamps the brush along the path between the ray origins and closes the stroke again,
// using the same begin and end calls as the editor's other strokes. The two log methods write a
// line with the state before a stroke and one with its timings and counts. The constant below caps
// the stamps between two neighbouring origins.
constexpr int32 StrokeProfilingMaxStepsPerSegment = 64;

FString GetStrokeProfilingMeshName(const UStaticMesh* Mesh)
{
	return Mesh ? Mesh->GetPathName() : FString(TEXT("None"));
}
} // namespace

void FTWStaticMeshEditorToolkit::LogStrokeProfileBegin() const
{
	const FTWHullDef* Active = GetActiveHull();
	UE_LOG(LogTarnwickPaint, Display, TEXT("PaintProfile Begin Mesh=%s SourceTriangles=%d SelectedBefore=%d LiveFit=%d"),
		   *GetStrokeProfilingMeshName(Mesh), AuthoringMesh.Triangles.Num(), Active ? Active->Triangles.Num() : 0,
		   HullDetails && HullDetails->bLiveFit ? 1 : 0);
}

void FTWStaticMeshEditorToolkit::LogStrokeProfileEnd(int32 Added, int32 Removed)
{
	// The hull still has to hold its old paint when this runs: SelectedBefore is read from the
	// hull, and SelectedAfter from the stroke's working copy.
	const FTWHullDef* Active = GetActiveHull();
	FTWStrokeProfile Profile = TW::MakeStrokeProfile(FrameSampleMs);
	Profile.SourceTriangles = AuthoringMesh.Triangles.Num();
	Profile.SelectedBefore = Active ? Active->Triangles.Num() : 0;
	Profile.SelectedAfter = Stroke.Triangles.Num();
	Profile.bTruncated = bFrameSamplesTruncated;
	Profile.Stamps = Stroke.Stamps;
	Profile.BrushQueryMs = Stroke.BrushQuerySeconds * 1000.0;
	Profile.SelectionUpdateMs = Stroke.SelectionUpdateSeconds * 1000.0;
	// Kept as a member so that the figures remain available after the log line is written.
	LastStrokeProfile = Profile;
	UE_LOG(LogTarnwickPaint, Display,
		   TEXT("PaintProfile End Mesh=%s SourceTriangles=%d SelectedBefore=%d SelectedAfter=%d Added=%d Removed=%d "
				"Changed=%d ViewportTickSamples=%d MinMs=%.3f MeanMs=%.3f P50Ms=%.3f P95Ms=%.3f MaxMs=%.3f "
				"SampleSeconds=%.3f Truncated=%d Stamps=%d BrushQueryMs=%.3f SelectionUpdateMs=%.3f"),
		   *GetStrokeProfilingMeshName(Mesh), Profile.SourceTriangles, Profile.SelectedBefore, Profile.SelectedAfter, Added,
		   Removed, Added + Removed, Profile.FrameSamples, Profile.MinMs, Profile.MeanMs, Profile.P50Ms, Profile.P95Ms,
		   Profile.MaxMs, Profile.SampleSeconds, Profile.bTruncated ? 1 : 0, Profile.Stamps, Profile.BrushQueryMs,
		   Profile.SelectionUpdateMs);
}

bool FTWStaticMeshEditorToolkit::PaintStrokeAlongRays(TConstArrayView<FVector3d> Origins, TConstArrayView<FVector3d> Directions,
													  bool bErase, FString& OutError)
{
	// Three origins go with one direction or with three; two directions are refused.
	if (Origins.IsEmpty() || (Directions.Num() != 1 && Directions.Num() != Origins.Num()))
	{
		OutError = TEXT("Give at least one ray origin, and either one ray direction for all of them or one per origin.");
		return false;
	}
	const double MinComponent = double(1e-4f);
	// All rays are checked before the stroke opens, so one bad ray means that nothing is painted.
	for (int32 Index = 0; Index < Origins.Num(); ++Index)
	{
		const FVector3d& Origin = Origins[Index];
		const FVector3d& Direction = Directions.Num() == 1 ? Directions[0] : Directions[Index];
		// ContainsNaN also reports infinite components, so this covers both cases.
		const bool bFinite = !Origin.ContainsNaN() && !Direction.ContainsNaN();
		// One component above the threshold is enough: (0, 0, -1) passes, while (0, 0, 0.00005)
		// counts as having no direction.
		const bool bHasDirection = FMath::Abs(Direction.X) > MinComponent || FMath::Abs(Direction.Y) > MinComponent ||
								   FMath::Abs(Direction.Z) > MinComponent;
		if (!bFinite || !bHasDirection)
		{
			OutError = FString::Printf(TEXT("Ray %d is not finite or has no direction."), Index);
			return false;
		}
	}
	if (bJobRunning || StrokeTransaction.IsValid() || (Viewport.IsValid() && Viewport->IsStrokeInProgress()))
	{
		OutError = TEXT("The editor is busy: a job or another stroke is running.");
		return false;
	}
	if (!BeginPaintStroke(true))
	{
		OutError = TEXT("A stroke could not start. Add or select an unlocked, current hull that takes paint (not one "
						"generated from imported shapes).");
		return false;
	}
	// The erase setting is the user's own, so it is saved here and put back once the stamps are
	// done.
	const bool bSavedErase = HullDetails && HullDetails->bErase;
	if (HullDetails)
	{
		HullDetails->bErase = bSavedErase || bErase;
	}
	ApplyBrushAtRay(Origins[0], TW::GetStrokeRayDirection(Directions, 0), false, false);
	// Stamps lie a quarter of the radius apart so that they overlap. A radius of 20 gives a
	// spacing of 5.
	const double Spacing = FMath::Max((HullDetails ? HullDetails->BrushRadius : 10.0) * 0.25, 0.001);
	for (int32 Index = 1; Index < Origins.Num(); ++Index)
	{
		const FVector3d From = Origins[Index - 1], To = Origins[Index];
		const FVector3d FromDirection = TW::GetStrokeRayDirection(Directions, Index - 1);
		const FVector3d ToDirection = TW::GetStrokeRayDirection(Directions, Index);
		// At a spacing of 5, a segment of 32 needs 6.4 steps, rounded up to 7. A segment of 1000
		// would need 200 and is held at 64, which widens the gaps. Coinciding origins still get
		// one step.
		const int32 Steps = FMath::Clamp(int32(FMath::CeilToDouble(FVector3d::Distance(From, To) * (1.0 / Spacing))), 1,
										 StrokeProfilingMaxStepsPerSegment);
		// Starts at 1 because the segment's start was stamped already. The last step has F = 1 and
		// lands on To.
		for (int32 Step = 1; Step <= Steps; ++Step)
		{
			const double F = double(Step) / Steps;
			// Blending shortens unit vectors: halfway between (1, 0, 0) and (0, 1, 0) the length
			// is about 0.71, hence the normalising.
			const FVector3d Direction = TW::MakeUnitOrZero(FMath::Lerp(FromDirection, ToDirection, F));
			ApplyBrushAtRay(FMath::Lerp(From, To, F), Direction, false, false);
		}
	}
	if (HullDetails)
	{
		HullDetails->bErase = bSavedErase;
	}
	EndPaintStroke();
	// Success means that the stroke ran. Rays that hit nothing do not change the result.
	return true;
}
