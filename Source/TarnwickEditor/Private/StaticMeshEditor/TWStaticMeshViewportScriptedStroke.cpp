// Scripted strokes of the Static Mesh editor's viewport client: a polyline of normalized viewport points played at once
// or in real time through the client's own stroke path, and the tw.PaintReplay command that plays one.
#include "StaticMeshEditor/TWStaticMeshViewportClient.h"

#include "Editor/TWHullDetails.h"
#include "HAL/PlatformTime.h"
#include "ProfilingDebugging/CsvProfiler.h"
#include "ProfilingDebugging/MiscTrace.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"
#include "TWLog.h"

namespace
{
// These two limits are also spelled out in the text of the duration error below, so a change here
// needs the same change there.
constexpr double ScriptedStrokeMaxSeconds = 600.0;
constexpr int32 ScriptedStrokeMaxTicks = 100000;
// [px] per captured move of an instant stroke: the client samples every 4 px, at most 64 times per move.
constexpr double ScriptedStrokePixelsPerMove = 256.0;

// Halves round up on both sides of zero, because it is a floor after adding 0.5: 2.5 becomes 3 and
// -2.5 becomes -2.
int32 RoundScriptedPixel(double Value)
{
	return int32(FMath::FloorToDouble(Value + 0.5));
}

} // namespace

// All arguments and the viewport state are checked before any member changes, so these refusals
// leave the client as it was. An instant stroke is opened, moved and committed inside this call. A
// timed one is only opened here; StepScriptedStroke moves and ends it on later ticks.
bool FTWStaticMeshViewportClient::BeginScriptedStroke(TArray<FVector2D> Points, double Seconds, int32 Ticks, bool bErase,
													  FString& OutError)
{
	const TSharedPtr<FTWStaticMeshEditorToolkit> Pinned = Toolkit.Pin();
	if (!Pinned || !Viewport)
	{
		OutError = TEXT("The viewport is not ready.");
		return false;
	}
	if (bStrokeActive || bScriptedStrokeActive)
	{
		OutError = TEXT("A stroke is already in progress in this viewport.");
		return false;
	}
	UTWHullDetails* Details = Pinned->GetHullDetails();
	if (!Details || !Details->bPaintEnabled)
	{
		OutError = TEXT("Paint is off. Enable Paint or a Select mode first.");
		return false;
	}
	if (Points.IsEmpty())
	{
		OutError = TEXT("A stroke needs at least one point.");
		return false;
	}
	for (const FVector2D& Point : Points)
	{
		if (!FMath::IsFinite(Point.X) || !FMath::IsFinite(Point.Y) || Point.X < 0.0 || Point.X > 1.0 || Point.Y < 0.0 ||
			Point.Y > 1.0)
		{
			OutError = TEXT("Stroke points are normalized viewport coordinates and must lie in 0..1.");
			return false;
		}
	}
	// Zero for both is valid and selects the instant stroke; only two positive values conflict.
	if (!FMath::IsFinite(Seconds) || Seconds < 0.0 || Seconds > ScriptedStrokeMaxSeconds || Ticks < 0 ||
		Ticks > ScriptedStrokeMaxTicks || (Seconds > 0.0 && Ticks > 0))
	{
		OutError = TEXT("Give a duration of 0..600 seconds or a tick count of 0..100000, not both.");
		return false;
	}
	const FIntPoint Size = Viewport->GetSizeXY();
	if (Size.X < 1 || Size.Y < 1)
	{
		OutError = TEXT("The viewport has no size yet (it has not been drawn). Show the editor first, or paint with "
						"world-space rays.");
		return false;
	}

	// The points, the size and the lengths must be stored before GetScriptedStrokePoint is called
	// for the start pixel, since it reads all three.
	ScriptedPoints = MoveTemp(Points);
	ScriptedViewportSize = Size;
	// A point of 1.0 is the last pixel of its axis, so the stroke spans size - 1 pixels.
	const FVector2D PixelScale(FMath::Max(Size.X - 1, 0), FMath::Max(Size.Y - 1, 0));
	ScriptedCumulativeLengths.Reset();
	// One entry per point, measured in pixels so that the pointer's speed is even in a viewport
	// that is not square. In a 1001x501 viewport the points (0,0), (1,0), (1,1) give 0, 1000,
	// 1500.
	ScriptedCumulativeLengths.Add(0.0);
	for (int32 Index = 1; Index < ScriptedPoints.Num(); ++Index)
	{
		const FVector2D Delta = (ScriptedPoints[Index] - ScriptedPoints[Index - 1]) * PixelScale;
		ScriptedCumulativeLengths.Add(ScriptedCumulativeLengths.Last() + Delta.Size());
	}
	// The script can switch erasing on but not off: with bErase false the user's own setting stays
	// in force. The old value is kept until RestoreScriptedErase, which has to run on every way
	// out of the stroke.
	SavedErase = Details->bErase;
	Details->bErase = Details->bErase || bErase;
	const FIntPoint Start = GetScriptedStrokePoint(0.0);
	if (!BeginStroke(Viewport, Start.X, Start.Y, true))
	{
		RestoreScriptedErase();
		OutError = TEXT("A stroke could not start. Add or select an unlocked, current hull that takes paint (not one "
						"generated from imported shapes).");
		return false;
	}
	if (Seconds > 0.0 || Ticks > 0)
	{
		ScriptedDuration = Seconds;
		ScriptedTicks = Ticks;
		ScriptedTickCount = 0;
		ScriptedSampleCount = 0;
		ScriptedStartSeconds = FPlatformTime::Seconds();
		bScriptedStrokeActive = true;
		CSV_EVENT_GLOBAL(TEXT("TWPaintReplayBegin"));
		TRACE_BOOKMARK(TEXT("TWPaintReplayBegin"));
		const FVector2D& First = ScriptedPoints[0];
		const FVector2D& Last = ScriptedPoints.Last();
		UE_LOG(LogTarnwickReplay, Display,
			   TEXT("PaintReplay Begin Synthetic=1 Points=%d Start=(%.3f,%.3f) End=(%.3f,%.3f) Seconds=%.3f Ticks=%d "
					"Viewport=%dx%d Radius=%.3f Erase=%d"),
			   ScriptedPoints.Num(), First.X, First.Y, Last.X, Last.Y, Seconds, Ticks, Size.X, Size.Y, Details->BrushRadius,
			   Details->bErase ? 1 : 0);
		return true;
	}
	// A longer move would run past the client's 64 samples and leave gaps, so each segment is
	// split. A 600 px segment gives ceil(600 / 256) = 3 moves of 200 px. The minimum of 1 keeps
	// the division below valid for two equal points. A single point skips the loop and goes
	// straight to EndStroke.
	for (int32 Index = 1; Index < ScriptedPoints.Num(); ++Index)
	{
		const FVector2D From = ScriptedPoints[Index - 1] * PixelScale;
		const FVector2D Delta = ScriptedPoints[Index] * PixelScale - From;
		const int32 Moves = FMath::Max(1, int32(FMath::CeilToDouble(Delta.Size() / ScriptedStrokePixelsPerMove)));
		for (int32 Move = 1; Move <= Moves; ++Move)
		{
			const double F = double(Move) / Moves;
			CapturedMouseMove(Viewport, RoundScriptedPixel(From.X + Delta.X * F), RoundScriptedPixel(From.Y + Delta.Y * F));
		}
	}
	const FIntPoint End = GetScriptedStrokePoint(1.0);
	EndStroke(Viewport, End.X, End.Y);
	RestoreScriptedErase();
	return true;
}

FIntPoint FTWStaticMeshViewportClient::GetScriptedStrokePoint(double T) const
{
	// With fewer than two points, or when all points coincide, every T yields the first point;
	// without any points it is the top left pixel.
	FVector2D Point = ScriptedPoints.IsEmpty() ? FVector2D::ZeroVector : ScriptedPoints[0];
	const double Total = ScriptedCumulativeLengths.IsEmpty() ? 0.0 : ScriptedCumulativeLengths.Last();
	if (ScriptedPoints.Num() >= 2 && Total > 0.0)
	{
		const double D = FMath::Clamp(T, 0.0, 1.0) * Total;
		int32 End = ScriptedPoints.Num() - 1;
		// Finds the first point at or beyond distance D and interpolates on the segment that ends
		// there. With lengths 0, 1000, 1500 and T = 0.8, D is 1200, End is 2 and F is 200 / 500 =
		// 0.4.
		for (int32 Index = 1; Index < ScriptedPoints.Num(); ++Index)
		{
			if (ScriptedCumulativeLengths[Index] >= D)
			{
				End = Index;
				break;
			}
		}
		const double Length = ScriptedCumulativeLengths[End] - ScriptedCumulativeLengths[End - 1];
		const double F = Length > 0.0 ? (D - ScriptedCumulativeLengths[End - 1]) / Length : 1.0;
		Point = FMath::Lerp(ScriptedPoints[End - 1], ScriptedPoints[End], F);
	}
	// Uses the size stored at the start, so resizing the viewport during a timed stroke does not
	// shift its path.
	const FVector2D PixelScale(FMath::Max(ScriptedViewportSize.X - 1, 0), FMath::Max(ScriptedViewportSize.Y - 1, 0));
	return FIntPoint(RoundScriptedPixel(Point.X * PixelScale.X), RoundScriptedPixel(Point.Y * PixelScale.Y));
}

void FTWStaticMeshViewportClient::RestoreScriptedErase()
{
	// Does nothing when no value is saved, so a second call cannot overwrite a later change by the
	// user. If the toolkit is gone, the saved value is just dropped.
	if (SavedErase.IsSet())
	{
		if (const TSharedPtr<FTWStaticMeshEditorToolkit> Pinned = Toolkit.Pin(); Pinned && Pinned->GetHullDetails())
		{
			Pinned->GetHullDetails()->bErase = SavedErase.GetValue();
		}
	}
	SavedErase.Reset();
}

void FTWStaticMeshViewportClient::StepScriptedStroke()
{
	if (!bScriptedStrokeActive)
	{
		return;
	}
	// The stroke was closed from elsewhere, for example by a cancel, so playback stops without
	// calling EndStroke and only the erase setting is put back.
	if (!Viewport || !bStrokeActive)
	{
		bScriptedStrokeActive = false;
		RestoreScriptedErase();
		return;
	}
	double T = 0.0;
	if (ScriptedTicks >= 1)
	{
		// Counted before use because BeginStroke already handled the start: 4 ticks give T = 0.25,
		// 0.5, 0.75 and 1.
		++ScriptedTickCount;
		T = double(ScriptedTickCount) / ScriptedTicks;
	}
	else
	{
		// The duration is above zero here, since a timed stroke without ticks needs positive
		// seconds. A slow frame makes a longer jump, and a late one is clamped to the end.
		T = (FPlatformTime::Seconds() - ScriptedStartSeconds) / ScriptedDuration;
	}
	T = FMath::Clamp(T, 0.0, 1.0);
	const FIntPoint Point = GetScriptedStrokePoint(T);
	CapturedMouseMove(Viewport, Point.X, Point.Y);
	++ScriptedSampleCount;
	if (T >= 1.0)
	{
		// EndStroke comes before the restore so that the last point is applied under the stroke's
		// own erase setting.
		EndStroke(Viewport, Point.X, Point.Y);
		bScriptedStrokeActive = false;
		RestoreScriptedErase();
		CSV_EVENT_GLOBAL(TEXT("TWPaintReplayEnd"));
		TRACE_BOOKMARK(TEXT("TWPaintReplayEnd"));
		UE_LOG(LogTarnwickReplay, Display, TEXT("PaintReplay End Synthetic=1 Samples=%d ElapsedSeconds=%.3f"),
			   ScriptedSampleCount, FPlatformTime::Seconds() - ScriptedStartSeconds);
	}
}

void FTWStaticMeshViewportClient::RunPaintReplayCommand(TConstArrayView<double> Values)
{
	FString Error;
	const bool bValid = Values.Num() == 5;
	const TSharedPtr<FTWStaticMeshEditorToolkit> Pinned = Toolkit.Pin();
	const UTWHullDetails* Details = Pinned ? Pinned->GetHullDetails() : nullptr;
	// Stricter than BeginScriptedStroke, which does not look at the interaction: the command plays
	// brush strokes only. The count is checked before Values is indexed. When this test fails,
	// Error is still empty and the log shows the usage without a reason.
	if (bValid && Details && Details->bPaintEnabled && Details->Interaction == ETWSelectionInteraction::Brush)
	{
		TArray<FVector2D> Points = {FVector2D(Values[0], Values[1]), FVector2D(Values[2], Values[3])};
		if (BeginScriptedStroke(MoveTemp(Points), Values[4], 0, false, Error))
		{
			return;
		}
	}
	UE_LOG(LogTarnwickReplay, Display,
		   TEXT("PaintReplay requires an idle visible static asset viewport with Paint enabled. Usage: tw.PaintReplay x0 "
				"y0 x1 y1 seconds (normalized coordinates 0..1, duration 1..30).%s%s"),
		   Error.IsEmpty() ? TEXT("") : TEXT(" "), *Error);
}
