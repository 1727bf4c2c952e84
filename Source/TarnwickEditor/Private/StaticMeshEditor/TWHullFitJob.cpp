/*
 * Fits a list of hulls one after another into a single job record, with helpers that translate
 * source triangle ids to mesh indices before a fit and word a hull's problem for the user. Unless
 * the job is cancelled, a visited hull ends as shapes appended to the result, a recorded problem
 * or a skipped-empty count. An early stop keeps what earlier hulls appended, so the cancel flag
 * and the statuses must be read along with the shapes.
 */
#include "StaticMeshEditor/TWHullFitJob.h"

#include "Containers/BitArray.h"
#include "Editing/TWHullFit.h"
#include "HAL/PlatformTime.h"

#define LOCTEXT_NAMESPACE "TarnwickEditor"

namespace
{
void AddHullFitJobStatus(FTWEditorJobResult& Out, const FTWHullDef& Hull, ETWHullFitStatus Status, FString Message = FString())
{
	Out.HullStatuses.Add({Hull.Id, Hull.Name, Status, MoveTemp(Message)});
}

// One generation for a painted hull: a decomposition, or one fitted shape of the hull's type.
FTWCollisionResult FitPaintedHullForJob(const FTWMesh& Mesh, const TArray<int32>& Triangles, const FTWHullDef& Hull, bool bAuto,
										bool bLiveFit, const FTWCancellationToken& Cancel,
										const TFunction<void(double)>& Progress)
{
	FTWHullFitOptions Options;
	// bAuto decomposes whatever type the hull has; without it only AutoDecompose hulls are
	// decomposed.
	Options.bDecompose = bAuto || Hull.Type == ETWHullType::AutoDecompose;
	Options.bContained = bLiveFit;
	const FTWGenerationProgress GenerationProgress = [&Progress](double Fraction, const FString&)
	{
		if (Progress)
		{
			Progress(Fraction);
		}
	};
	return TW::FitHullTriangles(Mesh, Triangles, Hull, Options, Cancel, GenerationProgress);
}
} // namespace

namespace TW
{
void RunHullFitJob(FTWEditorJobResult& Out, const FTWMesh& Mesh, const TMap<int32, int32>& SourceTriangleMap,
				   TConstArrayView<FTWHullDef> Hulls, bool bAuto, bool bContinueOnFailure, const FTWCancellationToken& Cancel,
				   const TFunction<void(double)>& Progress, bool bLiveFit)
{
	// Clears whatever the caller's record held, since everything below appends or increments.
	Out = FTWEditorJobResult();
	const double Start = FPlatformTime::Seconds();
	const int32 Count = Hulls.Num();
	const auto Report = [&Progress, Count](double Fraction)
	{
		if (Progress && Count > 0)
		{
			Progress(FMath::Clamp(Fraction, 0.0, 1.0));
		}
	};
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const FTWHullDef& Hull = Hulls[Index];
		if (Cancel.ShouldStop())
		{
			Out.Result.bCancelled = true;
			return;
		}
		// Staleness is tested before the content kind, so a stale hull is reported even if it
		// holds imported shapes.
		if (Hull.bStale)
		{
			AddHullFitJobStatus(Out, Hull, ETWHullFitStatus::Stale);
			if (!bContinueOnFailure)
			{
				return;
			}
			continue;
		}
		const ETWHullContent Content = Hull.GetContentKind();
		if (Content == ETWHullContent::Imported)
		{
			// Works on a copy because the hull is const and must keep its imported shapes as they
			// are.
			TArray<FTWShape> Shapes = Hull.ImportedShapes;
			Hull.ApplyIdentityToShapes(Shapes);
			Out.Result.Shapes.Append(MoveTemp(Shapes));
			Report(double(Index + 1) / Count);
			continue;
		}
		if (Content == ETWHullContent::Empty)
		{
			// An empty hull is a problem only when the job stops at the first one; otherwise it is
			// just counted and gets no status.
			if (!bContinueOnFailure)
			{
				AddHullFitJobStatus(Out, Hull, ETWHullFitStatus::Empty);
				return;
			}
			++Out.SkippedEmptyHulls;
			continue;
		}
		const TArray<int32> Triangles = MapSourceTrianglesToMesh(Mesh, SourceTriangleMap, Hull.Triangles);
		if (Triangles.IsEmpty())
		{
			AddHullFitJobStatus(Out, Hull, ETWHullFitStatus::Unmapped);
			if (!bContinueOnFailure)
			{
				return;
			}
			continue;
		}
		// Maps the hull's own fraction into its slice of the whole job: with 4 hulls, Index 1 at
		// 0.5 reports (0.5 + 1) / 4 = 0.375.
		const TFunction<void(double)> HullProgress = [&Report, Index, Count](double Fraction)
		{ Report((FMath::Clamp(Fraction, 0.0, 1.0) + Index) / Count); };
		FTWCollisionResult Generated = FitPaintedHullForJob(Mesh, Triangles, Hull, bAuto, bLiveFit, Cancel, HullProgress);
		// Cancel is polled again because it may have been signalled during a fit that still
		// finished; that hull's shapes are then dropped.
		if (Generated.bCancelled || Cancel.ShouldStop())
		{
			Out.Result.bCancelled = true;
			return;
		}
		// A result without an error but also without shapes falls through to Failed with an empty
		// message, which MakeHullFitStatusText words differently from a real error.
		if (Generated.Error.IsEmpty() && !Generated.Shapes.IsEmpty())
		{
			Out.Result.Shapes.Append(MoveTemp(Generated.Shapes));
			Out.Result.Warnings.Append(MoveTemp(Generated.Warnings));
			Out.Result.Notes.Append(MoveTemp(Generated.Notes));
			// The last successfully fitted hull decides the backend name for the whole job.
			Out.Result.BackendUsed = Generated.BackendUsed;
			Report(double(Index + 1) / Count);
			continue;
		}
		AddHullFitJobStatus(Out, Hull, ETWHullFitStatus::Failed, MoveTemp(Generated.Error));
		if (!bContinueOnFailure)
		{
			return;
		}
	}
	// Reached only when the loop runs to its end; the early returns leave SolveSeconds unset.
	Out.Result.SolveSeconds = FPlatformTime::Seconds() - Start;
}

TArray<int32> MapSourceTrianglesToMesh(const FTWMesh& Mesh, const TMap<int32, int32>& SourceTriangleMap,
									   TConstArrayView<int32> SourceTriangleIds)
{
	const int32 TriangleCount = Mesh.Triangles.Num();
	TBitArray<> Seen(false, TriangleCount);
	TArray<int32> Result;
	Result.Reserve(SourceTriangleIds.Num());
	for (const int32 Id : SourceTriangleIds)
	{
		const int32* Index = SourceTriangleMap.Find(Id);
		if (!Index)
		{
			continue;
		}
		if (*Index >= 0 && *Index < TriangleCount)
		{
			// Several source ids may map to one mesh triangle: if ids 7 and 9 both give index 3,
			// the result holds 3 once.
			if (Seen[*Index])
			{
				continue;
			}
			Seen[*Index] = true;
			Result.Add(*Index);
		}
		else
		{
			// Seen has no bit for an index outside the mesh, so duplicates are found by searching
			// the result instead.
			Result.AddUnique(*Index);
		}
	}
	Result.Sort();
	return Result;
}

FText MakeHullFitStatusText(const FTWHullFitStatus& Status)
{
	const FText Name = FText::FromName(Status.HullName);
	switch (Status.Status)
	{
		case ETWHullFitStatus::Stale:
			return FText::Format(
				LOCTEXT("FitStaleHull", "Hull {0} has stale source paint. Remap it or keep its mapped triangles first."), Name);
		case ETWHullFitStatus::Empty:
			return FText::Format(LOCTEXT("FitEmptyHull", "Hull {0} has no painted triangles or imported shapes."), Name);
		case ETWHullFitStatus::Unmapped:
			return FText::Format(LOCTEXT("FitUnmappedHull", "Hull {0} has no painted triangles on the current source mesh."),
								 Name);
		case ETWHullFitStatus::Failed:
			break;
	}
	if (Status.Message.IsEmpty())
	{
		return FText::Format(LOCTEXT("FitNoElements", "Hull {0} produced no collision elements."), Name);
	}
	return FText::Format(LOCTEXT("FitBackendError", "Hull {0} could not be fitted: {1}"), Name,
						 FText::FromString(Status.Message));
}
} // namespace TW

#undef LOCTEXT_NAMESPACE
