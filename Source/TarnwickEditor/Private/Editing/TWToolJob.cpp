/*
 * Works through a job's hulls in order and merges their shapes into one result. Each entry yields
 * either shapes, which get their hull's identity before they are appended, or an error stored
 * under the hull's id, after which the loop goes on. A cancel seen in the loop returns at once
 * with the shapes gathered so far, so bCancelled has to be read before they are used. The optional
 * quality pass needs the finished shapes of all hulls and therefore comes last.
 */
#include "Editing/TWToolJob.h"

#include "Core/Geometry/TWMesh.h"
#include "Core/Queries/TWQualityMetrics.h"
#include "Core/Queries/TWWalkableFacesMesh.h"
#include "Editing/TWHullFit.h"
#include "Editing/TWPaintedTriangles.h"
#include "HAL/PlatformTime.h"

#define LOCTEXT_NAMESPACE "TarnwickMode"

namespace
{
void StoreModeToolProgress(const TSharedPtr<std::atomic<double>>& Progress, double Value)
{
	if (Progress)
	{
		Progress->exchange(Value);
	}
}
} // namespace

namespace TW
{
FTWToolJobResult RunToolJob(const TSharedPtr<const FTWMesh>& Mesh, const TArray<FTWModeHullJobEntry>& Entries,
							const TMap<FGuid, TArray<FTWShape>>& Reused, const FTWCancellationToken& Cancel,
							const TSharedPtr<std::atomic<double>>& Progress, bool bStroke, bool bQuality, double WalkableSlope)
{
	FTWToolJobResult Result;
	const double Start = FPlatformTime::Seconds();
	const int32 Count = Entries.Num();
	int32 Done = 0;
	for (const FTWModeHullJobEntry& Entry : Entries)
	{
		if (Cancel.ShouldStop())
		{
			Result.Collision.bCancelled = true;
			return Result;
		}
		const FTWHullDef& Hull = Entry.Hull;
		FTWCollisionResult Hulled;
		// Tested before staleness, so a stale hull that keeps its result still passes on its
		// shapes. An id absent from Reused gives an empty array and ends in the no-shapes error
		// below.
		if (Entry.bKeepResult)
		{
			Hulled.Shapes = Reused.FindRef(Hull.Id);
		}
		else if (Hull.bStale)
		{
			Hulled.Error =
				FText::Format(LOCTEXT("JobStale", "Resolve the stale paint on hull '{0}' before generating collision."),
							  FText::FromName(Hull.Name))
					.ToString();
		}
		else
		{
			const TArray<int32> Triangles = TW::FindHullTriangleIndices(*Mesh, Hull);
			if (!Triangles.IsEmpty())
			{
				// Done is captured by value as the count of hulls before this one: halfway through
				// the third of four, (0.5 + 2) / 4 stores 0.625.
				const FTWGenerationProgress OnProgress = [&Progress, Done, Count](double Fraction, const FString&)
				{ StoreModeToolProgress(Progress, (FMath::Clamp(Fraction, 0.0, 1.0) + Done) / Count); };
				FTWHullFitOptions Options;
				Options.bDecompose = Entry.bDecompose;
				Options.bContained = bStroke;
				Hulled = TW::FitHullTriangles(*Mesh, Triangles, Hull, Options, Cancel, OnProgress);
			}
			else if (!Hull.ImportedShapes.IsEmpty())
			{
				Hulled.Shapes = Hull.ImportedShapes;
			}
			else
			{
				Hulled.Error =
					FText::Format(LOCTEXT("JobEmpty", "Hull '{0}' has no selected triangles."), FText::FromName(Hull.Name))
						.ToString();
			}
		}
		// Polled again after the fit, so that an interrupted hull is neither appended nor recorded
		// as failed.
		if (Hulled.bCancelled || Cancel.ShouldStop())
		{
			Result.Collision.bCancelled = true;
			return Result;
		}
		++Done;
		if (Hulled.Error.IsEmpty() && !Hulled.Shapes.IsEmpty())
		{
			Hull.ApplyIdentityToShapes(Hulled.Shapes);
			Result.Collision.Shapes.Append(Hulled.Shapes);
			Result.Collision.Warnings.Append(Hulled.Warnings);
			Result.Collision.Notes.Append(Hulled.Notes);
			// A kept entry ran no backend in this job, so the value from an earlier hull stays.
			if (!Entry.bKeepResult)
			{
				Result.Collision.BackendUsed = Hulled.BackendUsed;
			}
			StoreModeToolProgress(Progress, double(Done) / Count);
			continue;
		}
		const FString Error = !Hulled.Error.IsEmpty()
								  ? Hulled.Error
								  : FText::Format(LOCTEXT("JobNoShapes", "No collision elements were generated for hull '{0}'."),
												  FText::FromName(Hull.Name))
										.ToString();
		Result.HullErrors.Add(Hull.Id, Error);
		if (Result.Collision.Error.IsEmpty())
		{
			Result.Collision.Error = Error;
		}
	}
	Result.Collision.SolveSeconds = FPlatformTime::Seconds() - Start;
	// One failed hull is enough to skip the measurement for all.
	if (bQuality && Result.Collision.Error.IsEmpty() && !Result.Collision.Shapes.IsEmpty())
	{
		FTWQualitySettings Settings;
		Settings.SamplesPerShape = 128;
		Settings.WalkableSlopeDegrees = WalkableSlope;
		Settings.OverlapMargin = 1e-5;
		Settings.bFindOverlapPairs = true;
		Settings.bMeasureCollisionToMesh = true;
		Settings.ShouldCancel = [&Cancel]() { return Cancel.ShouldStop(); };
		const TSharedRef<FTWQualityMetrics> Quality =
			MakeShared<FTWQualityMetrics>(TW::ComputeQualityMetrics(*Mesh, Result.Collision.Shapes, Settings));
		if (Quality->Error.IsEmpty() && !Quality->bCancelled)
		{
			Result.WalkableFaces =
				MakeShared<const FTWMesh>(TW::BuildWalkableFacesMesh(Result.Collision.Shapes, WalkableSlope, Cancel));
		}
		// Handed back even when the pass failed or was cancelled, so its Error and bCancelled tell
		// whether the numbers count; WalkableFaces stays null then.
		Result.Quality = Quality;
	}
	return Result;
}
} // namespace TW

#undef LOCTEXT_NAMESPACE
