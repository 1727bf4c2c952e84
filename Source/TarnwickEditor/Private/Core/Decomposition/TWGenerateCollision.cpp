/*
 * Turns selected triangles of a mesh, or the whole mesh, into convex collision elements, returned
 * with errors, warnings, notes and timing. GenerateCollision keeps an FTWGenerationState on its
 * stack; the helpers read the prepared mesh from it and write State.Result in place. The order is:
 * prepare the mesh, sample clearance from it, choose and run a backend, retry on a closed surface,
 * fall back to Native, check the elements, enforce budgets, cover thin parts. The steps after the
 * backend runs need a usable result, and a stopped token replaces whatever was built.
 */
#include "Core/Decomposition/TWGenerateCollision.h"

#include "Authoring/TWDecompositionSettings.h"
#include "Core/Decomposition/TWCollisionBudgets.h"
#include "Core/Decomposition/TWDecompositionBackendRegistry.h"
#include "Core/Decomposition/TWDecompositionCleanupSettings.h"
#include "Core/Decomposition/TWGenerationState.h"
#include "Core/Decomposition/TWPaintedSurfaceClosing.h"
#include "Core/Decomposition/TWThinPaintCover.h"
#include "Core/Generation/TWBackendNames.h"
#include "Core/Mesh/TWMeshAdapter.h"
#include "Core/Queries/TWPreparedShape.h"
#include "Core/Queries/TWWalkableClearance.h"
#include "HAL/PlatformTime.h"
#include "TWCancellationToken.h"

#include <cmath>

namespace
{
using FBackendPtr = TSharedPtr<ITWDecompositionBackend, ESPMode::ThreadSafe>;

bool IsFiniteAtLeastZero(double Value)
{
	return std::isfinite(Value) && Value >= 0.0;
}

// The solver refuses non-manifold input, and more separate shells than the hull budget; the Native backend takes
// both (it merges separate parts down to the budget), so a mesh of many loose pieces still gets collision.
bool ShouldFallBackToNative(const FTWCollisionResult& Result)
{
	return Result.bSolverInputNotManifold || Result.bSolverComponentsExceedHullBudget;
}

// The request holds addresses, so State, Settings and Clearance must outlive the call. Clearance
// is null when walkable clearance is not protected, and Settings may differ from State.Settings,
// as in the reduced-budget run.
FTWCollisionResult RunBackend(const ITWDecompositionBackend& Backend, const FTWGenerationState& State,
							  const FTWDecompositionSettings& Settings, const FTWWalkableClearance* Clearance)
{
	FTWDecompositionRequest Request;
	Request.Mesh = &State.PreparedMesh;
	Request.Settings = &Settings;
	Request.Cancel = &State.Cancel;
	Request.Progress = &State.Progress;
	Request.WalkableClearance = Clearance;
	return Backend.Decompose(Request);
}

// Step 8: when the run failed on paint with open edges, close the selection once and run the backend again. False
// when the generation must end with State.Result as it stands.
bool RetryAfterClosing(FTWGenerationState& State, const ITWDecompositionBackend& Backend, FTWWalkableClearance& Clearance)
{
	const FTWDecompositionSettings& Settings = State.Settings;
	// True here means there is nothing to retry, and the caller goes on with State.Result, good or
	// failed. bClosed prevents a second closing when the preparation has already closed the
	// surface.
	if (!Settings.bPreprocess || State.bClosed || State.Result.IsUsable() || State.Cancel.ShouldStop())
	{
		return true;
	}
	FTWMesh Extracted, Cleaned;
	FString Error;
	FTWMeshCleanupReport Report;
	// The selection is extracted again from the source mesh only to count its open edges; neither
	// local mesh is kept. When there are none, or either step fails, the first result stands.
	if (!State.SourceMesh.ExtractTriangles(State.TriangleIds, Extracted, Error) ||
		!FTWMeshAdapter::CleanupMesh(Extracted, Cleaned, Report, TW::MakeDecompositionCleanupSettings(false, true),
									 &State.Cancel) ||
		Report.OpenBoundaryEdges == 0)
	{
		return true;
	}
	if (!TW::ClosePaintedSurface(State) || !TW::SampleGenerationClearance(State, Clearance))
	{
		return false;
	}
	// Overwrites the whole result, including the first run's error; the clean-up and closing notes
	// wait in State and are appended later.
	State.Result = RunBackend(Backend, State, Settings, Settings.bProtectWalkableClearance ? &Clearance : nullptr);
	return true;
}

// Step 11: under walkable protection every element must prepare and keep out of the sampled clearance.
void CheckElementsAgainstClearance(FTWCollisionResult& Result, const FTWWalkableClearance& Clearance,
								   const FTWCancellationToken& Cancel, FName ChosenName)
{
	int32 Degenerate = 0, Intruding = 0;
	FString FirstDegenerate, FirstIntrusion;
	for (const FTWShape& Shape : Result.Shapes)
	{
		if (Cancel.ShouldStop())
		{
			break;
		}
		FTWPreparedShape Prepared;
		FString Message;
		if (!Prepared.Prepare(Shape, Message))
		{
			// The post-increment makes the test true for the first bad element only, so the error
			// quotes the first message while the count goes on.
			FirstDegenerate = Degenerate++ == 0 ? Message : FirstDegenerate;
			continue;
		}
		if (!Clearance.CheckShape(Shape, Cancel, Message))
		{
			FirstIntrusion = Intruding++ == 0 ? Message : FirstIntrusion;
		}
	}
	const int32 Count = Result.Shapes.Num();
	// One bad element is enough to discard all shapes, and degenerate elements are reported ahead
	// of intruding ones.
	if (Degenerate > 0)
	{
		Result.Error = FString::Printf(TEXT("%d of %d convex elements from %s are degenerate (flat, collinear or non-finite) and "
											"cannot be used as collision. "),
									   Degenerate, Count, *ChosenName.ToString()) +
					   FirstDegenerate;
		Result.Shapes.Empty();
	}
	else if (Intruding > 0)
	{
		Result.Error = FString::Printf(TEXT("%d of %d convex elements from %s intrude into sampled walkable clearance. "),
									   Intruding, Count, *ChosenName.ToString()) +
					   FirstIntrusion;
		Result.Shapes.Empty();
	}
}

// Step 13: covers thin paint, with one more backend run on a reduced budget when patches went without elements.
void CoverThinPaintOfSelection(FTWGenerationState& State, const ITWDecompositionBackend& Backend,
							   const FTWWalkableClearance* Clearance)
{
	const FTWDecompositionSettings& Settings = State.Settings;
	FTWCollisionResult& Result = State.Result;
	State.ReportProgress(0.95, TEXT("Covering thin paint"));
	TArray<FTWShape> Shapes = Result.Shapes;
	FTWThinPaintStats Stats = TW::CoverThinPaint(State.SourceMesh, State.TriangleIds, Settings, State.Cancel, Clearance, Shapes);

	// Missing counts the thin elements placed plus those refused for lack of budget. With MaxHulls
	// 32, 3 added and 5 skipped, it is 8, within the limit of 16, so the backend reruns with 24
	// and leaves 8 slots. The half limit also keeps the reduced budget at 1 or more: with MaxHulls
	// 1 the limit is 0 and no rerun happens.
	const int32 Missing = Stats.Added + Stats.SkippedForBudget;
	if (Stats.SkippedForBudget > 0 && !State.bProtection && Missing <= Settings.MaxHulls / 2 && !State.Cancel.ShouldStop())
	{
		FTWDecompositionSettings Reduced = Settings;
		Reduced.MaxHulls -= Missing;
		FTWCollisionResult Second = RunBackend(Backend, State, Reduced, nullptr);
		if (Second.IsUsable())
		{
			// Enforced against the reduced budget so that the slots for thin elements stay free;
			// the cover below gets the full Settings and can fill them.
			TW::EnforceCollisionBudgets(Second, Reduced, State.Cancel, nullptr);
		}
		if (Second.IsUsable())
		{
			const FTWThinPaintStats SecondStats =
				TW::CoverThinPaint(State.SourceMesh, State.TriangleIds, Settings, State.Cancel, nullptr, Second.Shapes);
			// The rerun wins only with strictly fewer uncovered triangles; on a tie the first
			// shapes stay. The hash moves together with the shapes it came with.
			if (SecondStats.Uncovered < Stats.Uncovered)
			{
				Shapes = MoveTemp(Second.Shapes);
				Result.SolverOutputHash = Second.SolverOutputHash;
				Stats = SecondStats;
			}
		}
	}

	Result.Shapes = MoveTemp(Shapes);
	TW::NameCollisionElements(Result.Shapes);
	// A whole mesh closed by the winding field has no paint: its texts speak of the mesh's own triangles.
	const bool bPainted = State.bSelectionMode;
	if (Stats.Added > 0)
	{
		Result.Notes.Add(
			FString::Printf(bPainted ? TEXT("Added %d thin collision elements for paint too thin to be solid.")
									 : TEXT("Added %d thin collision elements for parts of the mesh too thin to be solid."),
							Stats.Added));
	}
	if (Stats.Uncovered > 0)
	{
		const TCHAR* const OverBudget =
			bPainted ? TEXT("Raise Max Hulls, or paint fewer separate thin spots.") : TEXT("Raise Max Hulls.");
		Result.Warnings.Add(FString::Printf(bPainted ? TEXT("%d painted triangles have no collision. ")
													 : TEXT("%d triangles of the mesh have no collision. "),
											Stats.Uncovered) +
							(Stats.SkippedForBudget > 0
								 ? OverBudget
								 : TEXT("They are too small to fit, or collision there would block protected walkable space.")));
	}
}

// Cleans a mesh in the solver's winding in place with bPreprocess (welding, tiny triangles, topology, planar holes
// capped); OutNotes receives the clean-up's notes.
bool CleanDecompositionMesh(const FTWDecompositionSettings& Settings, FTWMesh& OutMesh, TArray<FString>& OutNotes,
							FString& OutError, const FTWCancellationToken* Cancel)
{
	// Without bPreprocess the mesh is used as extracted and OutNotes is not touched, so the caller
	// must pass it in empty.
	if (!Settings.bPreprocess)
	{
		return true;
	}
	FTWMesh Cleaned;
	FTWMeshCleanupReport Report;
	if (!FTWMeshAdapter::CleanupMesh(OutMesh, Cleaned, Report, TW::MakeDecompositionCleanupSettings(true, true), Cancel))
	{
		OutError = Report.Error;
		return false;
	}
	OutMesh = MoveTemp(Cleaned);
	OutNotes = MoveTemp(Report.Notes);
	return true;
}
} // namespace

namespace TW
{
// Must run after each change of State.PreparedMesh, since the samples belong to that mesh: once
// after preparation and again after a closing in RetryAfterClosing. The sampler writes its message
// straight into State.Result.Error.
bool SampleGenerationClearance(FTWGenerationState& State, FTWWalkableClearance& Clearance)
{
	if (Clearance.Sample(State.PreparedMesh, State.Settings, State.Cancel, State.Result.Error))
	{
		return true;
	}
	// A stop inside the sampler reports cancellation in the one text every stage uses.
	if (State.Cancel.ShouldStop())
	{
		State.Result = MakeCancelledCollisionResult();
	}
	return false;
}

bool AreDecompositionSettingsValid(const FTWDecompositionSettings& Settings)
{
	return Settings.MaxHulls >= 1 && Settings.MaxHulls <= 1024 && Settings.MaxVertices >= 4 && Settings.MaxVertices <= 255 &&
		   std::isfinite(Settings.Threshold) && Settings.Threshold > 0.0 && Settings.Threshold <= 1.0 &&
		   Settings.SampleResolution >= 100 && Settings.SampleResolution <= 1000000 && Settings.SearchIterations >= 1 &&
		   Settings.SearchIterations <= 10000 && Settings.SearchDepth >= 1 && Settings.SearchDepth <= 10 &&
		   IsFiniteAtLeastZero(Settings.PrimitiveTolerance) && IsFiniteAtLeastZero(Settings.MergeTolerance) &&
		   IsFiniteAtLeastZero(Settings.MinVolume) && std::isfinite(Settings.NegativeSpaceRadius) &&
		   Settings.NegativeSpaceRadius > 0.0;
}

// Works on a copy. Corners (0, 1, 2) become (0, 2, 1), and a second call restores them. Vertex and
// triangle numbers stay the same, so TriangleIds chosen on Mesh still fit the result.
FTWMesh ReverseTriangleWinding(const FTWMesh& Mesh)
{
	FTWMesh Reversed = Mesh;
	for (FIntVector3& Triangle : Reversed.Triangles)
	{
		Swap(Triangle.Y, Triangle.Z);
	}
	return Reversed;
}

bool PrepareDecompositionMesh(const FTWMesh& Mesh, TArrayView<const int32> TriangleIds, const FTWDecompositionSettings& Settings,
							  FTWMesh& OutMesh, TArray<FString>& OutNotes, FString& OutError, const FTWCancellationToken* Cancel)
{
	OutNotes.Empty();
	// Turned before the extraction, which numbers the vertices in the order the triangles' corners first use them.
	return ReverseTriangleWinding(Mesh).ExtractTriangles(TriangleIds, OutMesh, OutError) &&
		   CleanDecompositionMesh(Settings, OutMesh, OutNotes, OutError, Cancel);
}


bool SampleWalkableClearanceForMesh(const FTWMesh& Mesh, const FTWDecompositionSettings& Settings,
									const FTWCancellationToken& Cancel, FTWWalkableClearance& Out, FString& OutError)
{
	FTWMesh Prepared;
	TArray<FString> Notes;
	return PrepareDecompositionMesh(Mesh, TArrayView<const int32>(), Settings, Prepared, Notes, OutError, &Cancel) &&
		   Out.Sample(Prepared, Settings, Cancel, OutError);
}

FTWCollisionResult GenerateCollision(const FTWMesh& Mesh, const TArray<int32>& TriangleIds,
									 const FTWDecompositionSettings& Settings, const FTWCancellationToken& Cancel,
									 const FTWGenerationProgress& Progress)
{
	// Every stage after this line sees the mesh in the solver's winding.
	const FTWMesh SolverMesh = ReverseTriangleWinding(Mesh);
	// State keeps references, so SolverMesh is a named local declared before it and outlives it.
	FTWGenerationState State(SolverMesh, TriangleIds, Settings, Cancel, Progress);
	State.StartSeconds = FPlatformTime::Seconds();
	if (Cancel.ShouldStop())
	{
		return MakeCancelledCollisionResult();
	}
	if (!AreDecompositionSettingsValid(Settings))
	{
		FTWCollisionResult Invalid;
		Invalid.Error = TEXT("Invalid decomposition settings.");
		return Invalid;
	}
	State.bProtection = Settings.bProtectNegativeSpace || Settings.bProtectWalkableClearance;
	// A selection with preprocessing off does not count as selection mode, and so gets no
	// thin-paint cover.
	State.bSelectionMode = !TriangleIds.IsEmpty() && Settings.bPreprocess;

	if (!SolverMesh.ExtractTriangles(TriangleIds, State.PreparedMesh, State.Result.Error) ||
		!CleanDecompositionMesh(Settings, State.PreparedMesh, State.PreparationNotes, State.Result.Error, &Cancel))
	{
		// A stop inside the clean-up also arrives as a failure, so it is told apart before closing
		// is tried.
		if (Cancel.ShouldStop())
		{
			return MakeCancelledCollisionResult();
		}
		// A failed preparation gets a second chance through closing, which supplies the prepared
		// mesh instead. A message still left in State.Result disappears when the backend's result
		// overwrites it.
		if (!Settings.bPreprocess || !ClosePaintedSurface(State))
		{
			return State.Result;
		}
	}
	FTWWalkableClearance Clearance;
	if (!TW::SampleGenerationClearance(State, Clearance))
	{
		return State.Result;
	}
	// Points at the local Clearance itself, so when RetryAfterClosing samples again, the same
	// pointer gives the new samples to the fallback, budget and cover steps.
	const FTWWalkableClearance* const RunClearance = Settings.bProtectWalkableClearance ? &Clearance : nullptr;

	FTWDecompositionBackendRegistry& Registry = FTWDecompositionBackendRegistry::Get();
	FName ChosenName = State.bProtection ? FName(TW::NativeBackendName) : Settings.BackendName;
	FString PendingNote;
	if (State.bProtection && Settings.BackendName != FName(TW::NativeBackendName))
	{
		PendingNote = TEXT("Native Unreal was used to protect sampled navigation space.");
	}
	FBackendPtr Backend = Registry.Find(ChosenName);
	// VantorBackendName is the one name with a substitute. Under protection ChosenName is already
	// Native, so this does not overwrite the note above.
	if ((!Backend || !Backend->IsAvailable()) && ChosenName == FName(TW::VantorBackendName))
	{
		ChosenName = FName(TW::CoACDBackendName);
		Backend = Registry.Find(ChosenName);
		PendingNote = TEXT("Vantor is unavailable. CoACD CPU was used for this request.");
	}
	if (!Backend || !Backend->IsAvailable())
	{
		State.Result.Error = FString::Printf(TEXT("Decomposition backend '%s' is unavailable."), *ChosenName.ToString());
		return State.Result;
	}

	State.ReportProgress(0.0, TEXT("Preparing collision"));
	State.Result = RunBackend(*Backend, State, Settings, RunClearance);
	// The retry may close the surface and so replace the prepared mesh and the clearance sampled from it.
	if (!RetryAfterClosing(State, *Backend, Clearance))
	{
		return State.Result;
	}

	FTWCollisionResult& Result = State.Result;
	// The solver's flags alone do not trigger the fallback: the run must also have an error or no
	// shapes. The name test avoids running Native a second time.
	if (ShouldFallBackToNative(Result) && !Result.bCancelled && (!Result.Error.IsEmpty() || Result.Shapes.IsEmpty()) &&
		!Cancel.ShouldStop() && ChosenName != FName(TW::NativeBackendName))
	{
		const FBackendPtr Native = Registry.Find(FName(TW::NativeBackendName));
		if (Native && Native->IsAvailable())
		{
			FTWCollisionResult Fallback = RunBackend(*Native, State, Settings, RunClearance);
			if (Fallback.bCancelled || Cancel.ShouldStop())
			{
				return MakeCancelledCollisionResult();
			}
			if (Fallback.IsUsable())
			{
				// Built before Result is overwritten below, because the text quotes Result.Error.
				// Index 0 puts it ahead of the fallback's own warnings.
				Fallback.Warnings.Insert(
					FString::Printf(TEXT("%s could not decompose this mesh (%s), so Native Unreal was used."),
									*ChosenName.ToString(), *Result.Error),
					0);
				Fallback.BackendUsed = FName(TW::NativeBackendName);
				Result = MoveTemp(Fallback);
			}
		}
	}

	if (Result.BackendUsed.IsNone())
	{
		Result.BackendUsed = ChosenName;
	}
	// Appended only now because each backend run replaces the whole result, lists included.
	Result.Warnings.Append(State.PreparationNotes);
	Result.Notes.Append(State.ClosingNotes);
	if (!PendingNote.IsEmpty())
	{
		(State.bProtection && ChosenName == FName(TW::NativeBackendName) ? Result.Notes : Result.Warnings).Add(PendingNote);
	}

	// The usable test is repeated before each step because the step before may have emptied the
	// shapes.
	if (Result.IsUsable() && Settings.bProtectWalkableClearance)
	{
		CheckElementsAgainstClearance(Result, Clearance, Cancel, ChosenName);
	}
	if (Result.IsUsable())
	{
		EnforceCollisionBudgets(Result, Settings, Cancel, RunClearance);
	}
	// A closed surface is the winding field's approximation of the mesh: thin parts and sharp edges it lost are
	// covered again from the mesh's own triangles, as they are for a painted selection.
	if ((State.bSelectionMode || State.bClosed) && Result.IsUsable())
	{
		CoverThinPaintOfSelection(State, *Backend, RunClearance);
	}

	// The element check breaks off when the token stops and can leave partial counts, so the
	// cancelled result has the last word here.
	if (Cancel.ShouldStop())
	{
		Result = MakeCancelledCollisionResult();
	}
	Result.SolveSeconds = FPlatformTime::Seconds() - State.StartSeconds;
	State.ReportProgress(1.0, Result.IsUsable() ? TEXT("Collision ready") : TEXT("Collision generation stopped"));
	// Result is a reference to State's member, so a plain return would copy it.
	return MoveTemp(Result);
}
} // namespace TW
