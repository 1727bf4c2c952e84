/*
 * Tries to turn painted triangles into a closed solid and, where they enclose no volume, ends the
 * generation with a single fitted convex or an error. The region is extracted from the source mesh
 * and handed to CloseOpenSurface; success stores the solid in the shared state for the steps that
 * follow. Otherwise a stop, a reported error and a lack of volume are told apart in that order.
 * The fallback fits the region's own vertices first and a thin slab around them second.
 */
#include "Core/Decomposition/TWPaintedSurfaceClosing.h"

#include "Authoring/TWDecompositionSettings.h"
#include "Core/Decomposition/TWCollisionBudgets.h"
#include "Core/Decomposition/TWDecompositionFitSettings.h"
#include "Core/Decomposition/TWGenerationState.h"
#include "Core/Decomposition/TWSurfaceClosing.h"
#include "Core/Fitting/TWShapeFitting.h"
#include "Core/Generation/TWBackendNames.h"
#include "HAL/PlatformTime.h"
#include "TWCancellationToken.h"

namespace
{
// Points of a slab around flat paint: every vertex moved both ways along the paint's summed normal, by 0.5 % of the
// paint's largest side (0.01 to 0.5 cm). False when the normals cancel or vanish.
bool MakeSlabPoints(const FTWMesh& Region, TArray<FVector3d>& OutPoints)
{
	FVector3d Sum = FVector3d::ZeroVector;
	for (const FIntVector3& T : Region.Triangles)
	{
		const FVector3d& A = Region.Vertices[T.X];
		const FVector3d Normal = FVector3d::CrossProduct(Region.Vertices[T.Y] - A, Region.Vertices[T.Z] - A);
		// Each normal is flipped to agree with the running sum, so triangles wound against each
		// other do not cancel: (0, 0, 2) and (0, 0, -2) add up to (0, 0, 4). The first is taken as
		// it is, since its dot product with the zero sum is 0.
		Sum += FVector3d::DotProduct(Normal, Sum) >= 0.0 ? Normal : -Normal;
	}
	const double SquaredLength = Sum.SquaredLength();
	// A sum shorter than 1e-4 becomes the zero vector instead of being divided by a tiny length;
	// the test below then rejects it.
	const FVector3d Direction =
		SquaredLength == 1.0 ? Sum : (SquaredLength < 1e-8 ? FVector3d::ZeroVector : Sum / FMath::Sqrt(SquaredLength));
	if (FMath::Abs(Direction.X) <= 1e-4 && FMath::Abs(Direction.Y) <= 1e-4 && FMath::Abs(Direction.Z) <= 1e-4)
	{
		return false;
	}
	const FBox Bounds(Region.Vertices);
	const FVector3d Extent = Bounds.Max - Bounds.Min;
	// A largest side of 40 moves vertices 0.2 each way, so the slab is 0.4 thick; a side of 1 is
	// raised from 0.005 to 0.01 and a side of 200 capped from 1 to 0.5.
	const double Thickness = FMath::Max(FMath::Min(FMath::Max3(Extent.X, Extent.Y, Extent.Z) * 0.005, 0.5), 0.01);
	OutPoints.Reset();
	for (const FVector3d& Vertex : Region.Vertices)
	{
		OutPoints.Add(Vertex - Thickness * Direction);
		OutPoints.Add(Vertex + Thickness * Direction);
	}
	return true;
}
} // namespace

namespace TW
{
bool ClosePaintedSurface(FTWGenerationState& State)
{
	if (State.Cancel.ShouldStop())
	{
		State.Result = MakeCancelledCollisionResult();
		return false;
	}
	FTWMesh Region;
	if (!State.SourceMesh.ExtractTriangles(State.TriangleIds, Region, State.Result.Error))
	{
		return false;
	}
	State.ReportProgress(0.0, TEXT("Closing the painted surface"));
	FTWMesh Closed;
	double Uncovered = 1.0;
	FString Message;
	if (CloseOpenSurface(State.SourceMesh, Region, State.Cancel, Closed, Uncovered, Message))
	{
		State.bClosed = true;
		State.PreparedMesh = MoveTemp(Closed);
		State.Result.Error.Empty();
		State.PreparationNotes.Empty();
		State.ClosingNotes.Add(State.bSelectionMode ? TEXT("Closed the open edges of the painted selection.")
													: TEXT("Closed the mesh's open edges before decomposing it."));
		return true;
	}
	// Tested before the message, so that a stop during the closing is reported as cancelled and
	// not as paint without volume.
	if (State.Cancel.ShouldStop())
	{
		State.Result = MakeCancelledCollisionResult();
		return false;
	}
	// A message means the closing itself failed; only an empty one leads on to the fallback.
	if (!Message.IsEmpty())
	{
		State.Result.Error = Message;
		return false;
	}

	// Nothing encloses volume: whatever an earlier backend run left goes, and one convex stands for the paint.
	State.Result = FTWCollisionResult();
	const TCHAR* const NoVolume = State.bSelectionMode
									  ? TEXT("The painted triangles are flat or enclose no volume, so Auto has nothing to "
											 "split. Paint around the part, or use Grow to select all of it.")
									  : TEXT("The mesh is flat or encloses no volume, so Auto has nothing to split.");
	// With protection on no convex is fitted, and the generation ends with the error.
	if (State.bProtection)
	{
		State.Result.Error = NoVolume;
		return false;
	}
	const FTWFitSettings FitSettings = TW::MakeDecompositionFitSettings(State.Settings);
	const FTWCancellationToken& Cancel = State.Cancel;
	const TFunction<bool()> ShouldCancel = [&Cancel]() { return Cancel.ShouldStop(); };
	FTWShape Shape;
	FString FitError;
	bool bFitted = FitShape(Region.Vertices, ETWHullType::Convex, FitSettings, Shape, FitError, ShouldCancel);
	TArray<FVector3d> SlabPoints;
	// The slab gives flat paint some thickness, so a fit that failed on the bare vertices gets a
	// second try.
	if (!bFitted && MakeSlabPoints(Region, SlabPoints))
	{
		bFitted = FitShape(SlabPoints, ETWHullType::Convex, FitSettings, Shape, FitError, ShouldCancel);
	}
	if (!bFitted)
	{
		State.Result.Error = NoVolume;
		return false;
	}
	State.Result.Shapes.Add(MoveTemp(Shape));
	State.Result.BackendUsed = FName(TW::FitBackendName);
	State.Result.Warnings.Add(State.bSelectionMode
								  ? TEXT("The painted patch encloses no volume to split, so Auto fitted one convex. Paint "
										 "around the part, or use Grow, to follow its shape.")
								  : TEXT("The mesh encloses no volume to split, so Auto fitted one convex."));
	EnforceCollisionBudgets(State.Result, State.Settings, State.Cancel, nullptr);
	// Taken after the budgets are enforced, so the time includes that work.
	State.Result.SolveSeconds = FPlatformTime::Seconds() - State.StartSeconds;
	// False here means the result is complete, not that it failed.
	return false;
}
} // namespace TW
