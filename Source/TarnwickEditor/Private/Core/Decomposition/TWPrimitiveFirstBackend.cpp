/*
 * Makes two passes over the mesh's connected solids. The first tries to replace each solid by a
 * primitive, because the hulls left for the others are known only once all primitives are counted.
 * The second walks the solids in order, copies accepted primitives and sends each remaining solid
 * to the CoACD backend with its own settings and hull share. Results gather in one accumulator;
 * failures go through FailPrimitiveFirst, which drops the shapes, so a caller gets the complete
 * set or none.
 */
#include "Core/Decomposition/TWPrimitiveFirstBackend.h"

#include "Authoring/TWDecompositionSettings.h"
#include "Authoring/TWWalkableSlope.h"
#include "Core/Decomposition/TWDecompositionBackendRegistry.h"
#include "Core/Decomposition/TWDecompositionFitSettings.h"
#include "Core/Fitting/TWShapeFitting.h"
#include "Core/Generation/TWBackendNames.h"
#include "Core/Geometry/TWUnionFind.h"
#include "Core/Queries/TWPreparedShape.h"
#include "Core/Queries/TWQualityMetrics.h"
#include "TWCancellationToken.h"

#include <algorithm>
#include <limits>

namespace TW
{
namespace
{
constexpr int32 CancelPollStride = 1024;

double LargestExtent(const TArray<FVector3d>& Points)
{
	// An empty list and a single point both give 0, which the residual pass refuses before
	// dividing by the extent.
	if (Points.IsEmpty())
	{
		return 0.0;
	}
	FVector3d Min = Points[0];
	FVector3d Max = Points[0];
	for (const FVector3d& P : Points)
	{
		Min = FVector3d(std::min(Min.X, P.X), std::min(Min.Y, P.Y), std::min(Min.Z, P.Z));
		Max = FVector3d(std::max(Max.X, P.X), std::max(Max.Y, P.Y), std::max(Max.Z, P.Z));
	}
	const FVector3d Size = Max - Min;
	return std::max({Size.X, Size.Y, Size.Z});
}

// Every vertex within 1e-4 of the shape's surface or inside it; false also when the token stopped (then bStopped).
bool ContainsEveryVertex(const FTWDecompositionRequest& Request, const FTWPreparedShape& Prepared,
						 const TArray<FVector3d>& Vertices, bool& bStopped)
{
	for (int32 Index = 0; Index < Vertices.Num(); ++Index)
	{
		if (Index % 256 == 0 && Request.Cancel->ShouldStop())
		{
			bStopped = true;
			return false;
		}
		if (Prepared.SignedDistance(Vertices[Index]) > 1e-4)
		{
			return false;
		}
	}
	return true;
}
} // namespace

// Solids are joined through shared vertex indices, not positions, so surfaces that merely touch
// stay apart. Triangles (0,1,2), (3,4,5), (2,6,7) give two solids, {0, 2} and {1}. OutSolids is
// empty after a failure.
bool SplitIntoSourceSolids(const FTWDecompositionRequest& Request, TArray<FTWSourceSolid>& OutSolids, FString& OutError)
{
	OutSolids.Reset();
	const FTWMesh& Mesh = *Request.Mesh;
	const FTWCancellationToken& Cancel = *Request.Cancel;
	if (!Mesh.Validate(OutError))
	{
		return false;
	}

	TArray<int32> Parents;
	Parents.SetNumUninitialized(Mesh.Vertices.Num());
	for (int32 Vertex = 0; Vertex < Parents.Num(); ++Vertex)
	{
		if (Vertex % CancelPollStride == 0 && Cancel.ShouldStop())
		{
			OutError.Empty();
			return false;
		}
		Parents[Vertex] = Vertex;
	}
	for (int32 Triangle = 0; Triangle < Mesh.Triangles.Num(); ++Triangle)
	{
		if (Triangle % CancelPollStride == 0 && Cancel.ShouldStop())
		{
			OutError.Empty();
			return false;
		}
		const FIntVector3& Corners = Mesh.Triangles[Triangle];
		const int32 Root = TW::FindUnionRoot(Parents, Corners.X);
		const int32 RootB = TW::FindUnionRoot(Parents, Corners.Y);
		// Root stays a root throughout, so the sets of both other corners end up under it; for
		// corners already joined this just assigns a root to itself.
		Parents[RootB] = Root;
		const int32 RootC = TW::FindUnionRoot(Parents, Corners.Z);
		Parents[RootC] = Root;
	}

	// A root seen for the first time opens a solid, so solids are ordered by their lowest triangle index.
	TMap<int32, int32> SolidOfRoot;
	TArray<TArray<int32>> SolidTriangles;
	for (int32 Triangle = 0; Triangle < Mesh.Triangles.Num(); ++Triangle)
	{
		if (Triangle % CancelPollStride == 0 && Cancel.ShouldStop())
		{
			OutError.Empty();
			return false;
		}
		// One corner is enough, since the pass above put all three under the same root.
		const int32 Root = TW::FindUnionRoot(Parents, Mesh.Triangles[Triangle].X);
		if (const int32* Solid = SolidOfRoot.Find(Root))
		{
			SolidTriangles[*Solid].Add(Triangle);
		}
		else
		{
			// The index is read before the new list is added, so it names that list.
			SolidOfRoot.Add(Root, SolidTriangles.Num());
			SolidTriangles.AddDefaulted_GetRef().Add(Triangle);
		}
	}
	if (SolidTriangles.Num() > Request.Settings->MaxHulls)
	{
		OutError = TEXT("PrimitiveFirst requires at least one hull per connected source solid; the total hull budget is too "
						"small.");
		return false;
	}

	OutSolids.Reserve(SolidTriangles.Num());
	for (const TArray<int32>& Triangles : SolidTriangles)
	{
		if (Cancel.ShouldStop())
		{
			OutSolids.Reset();
			OutError.Empty();
			return false;
		}
		FTWSourceSolid& Solid = OutSolids.AddDefaulted_GetRef();
		if (!Mesh.ExtractTriangles(Triangles, Solid.Mesh, OutError))
		{
			OutSolids.Reset();
			return false;
		}
	}
	return true;
}

// The tests run from cheap to costly: volume, containment, then the sampled two-way distance.
// Containment keeps the primitive from cutting into the solid, and the distance limits how far it
// bulges beyond it. A return on a stopped token may leave an earlier primitive accepted, so the
// caller polls the token before using the solid.
void ClassifySourceSolid(const FTWDecompositionRequest& Request, FTWSourceSolid& Solid)
{
	const FTWFitSettings FitSettings = MakeDecompositionFitSettings(*Request.Settings);
	FTWQualitySettings Quality;
	Quality.SamplesPerShape = 256;
	Quality.WalkableSlopeDegrees = TW::DefaultWalkableSlopeDegrees;
	Quality.OverlapMargin = 1e-5;
	Quality.bFindOverlapPairs = false;
	Quality.bMeasureCollisionToMesh = true;
	const FTWCancellationToken* Cancel = Request.Cancel;
	Quality.ShouldCancel = [Cancel]() { return Cancel->ShouldStop(); };

	double BestVolume = std::numeric_limits<double>::max();
	for (const ETWHullType Type : {ETWHullType::Box, ETWHullType::Sphere, ETWHullType::Capsule})
	{
		if (Cancel->ShouldStop())
		{
			return;
		}
		FTWShape Candidate;
		FString Error;
		if (!FitShape(Solid.Mesh.Vertices, Type, FitSettings, Candidate, Error, Quality.ShouldCancel))
		{
			continue;
		}
		FTWPreparedShape Prepared;
		if (!Prepared.Prepare(Candidate, Error))
		{
			continue;
		}
		const double Volume = Prepared.GetVolume();
		// With a box of 100 accepted, a sphere of 90 goes on to the next tests, and a capsule of
		// 95 is dropped here if the sphere passed. Zero, negative and NaN volumes fail here too.
		if (!(Volume > 0.0 && Volume < BestVolume))
		{
			continue;
		}
		bool bStopped = false;
		if (!ContainsEveryVertex(Request, Prepared, Solid.Mesh.Vertices, bStopped))
		{
			if (bStopped)
			{
				return;
			}
			continue;
		}
		const FTWQualityMetrics Metrics = ComputeQualityMetrics(Solid.Mesh, {Candidate}, Quality);
		if (Metrics.bCancelled)
		{
			return;
		}
		if (!Metrics.Error.IsEmpty() || Metrics.Hausdorff > Request.Settings->PrimitiveTolerance)
		{
			continue;
		}
		Solid.Shape = Candidate;
		Solid.bIsPrimitive = true;
		BestVolume = Volume;
	}
}

// The stopped token outranks Message, so a step that fails because of the stop reports the
// cancellation text. Accumulator is moved from, so callers must return right after.
void FailPrimitiveFirst(FTWCollisionResult& Accumulator, FTWCollisionResult& OutResult, const FTWDecompositionRequest& Request,
						const FString& Message)
{
	Accumulator.Shapes.Empty();
	Accumulator.bCancelled = Request.Cancel->ShouldStop();
	Accumulator.Error =
		Accumulator.bCancelled ? FString(TEXT("PrimitiveFirst generation was cancelled or exceeded its time budget.")) : Message;
	OutResult = MoveTemp(Accumulator);
}

FTWCollisionResult DecomposePrimitivesFirst(const FTWDecompositionRequest& Request)
{
	FTWCollisionResult Accumulator;
	Accumulator.BackendUsed = FName(TW::PrimitiveFirstBackendName);
	FTWCollisionResult Result;
	const FTWCancellationToken& Cancel = *Request.Cancel;
	if (Cancel.ShouldStop())
	{
		FailPrimitiveFirst(Accumulator, Result, Request, FString());
		return Result;
	}

	TArray<FTWSourceSolid> Solids;
	FString Error;
	if (!SplitIntoSourceSolids(Request, Solids, Error))
	{
		FailPrimitiveFirst(Accumulator, Result, Request, Error);
		return Result;
	}

	int32 PrimitiveCount = 0;
	for (int32 Index = 0; Index < Solids.Num(); ++Index)
	{
		ClassifySourceSolid(Request, Solids[Index]);
		if (Cancel.ShouldStop())
		{
			FailPrimitiveFirst(Accumulator, Result, Request, FString());
			return Result;
		}
		PrimitiveCount += Solids[Index].bIsPrimitive ? 1 : 0;
		Request.ReportProgress((Index + 1) * 0.2 / Solids.Num(), TEXT("Classifying primitive source solids"));
	}
	const int32 ResidualCount = Solids.Num() - PrimitiveCount;

	const TSharedPtr<ITWDecompositionBackend, ESPMode::ThreadSafe> CoACD =
		FTWDecompositionBackendRegistry::Get().Find(FName(TW::CoACDBackendName));
	// A mesh made wholly of primitives runs without CoACD, so its absence matters only when a
	// residual exists.
	if (ResidualCount >= 1 && (!CoACD || !CoACD->IsAvailable()))
	{
		FailPrimitiveFirst(Accumulator, Result, Request,
						   TEXT("PrimitiveFirst requires CPU CoACD to refine non-primitive source solids."));
		return Result;
	}

	// Stays at least RemainingResiduals while residuals are left, because a run may use no more
	// than its rounded-down share; the division below therefore never yields 0.
	int32 RemainingBudget = Request.Settings->MaxHulls - PrimitiveCount;
	int32 RemainingResiduals = ResidualCount;
	int32 RefinedCount = 0;
	const double MeshExtent = LargestExtent(Request.Mesh->Vertices);
	for (const FTWSourceSolid& Solid : Solids)
	{
		if (Cancel.ShouldStop())
		{
			FailPrimitiveFirst(Accumulator, Result, Request, FString());
			return Result;
		}
		if (Solid.bIsPrimitive)
		{
			Accumulator.Shapes.Add(Solid.Shape);
			continue;
		}
		// The split refuses more solids than hulls, so every allocation is at least 1; unused hulls flow on.
		const int32 Allocation = RemainingBudget / RemainingResiduals;
		const double SolidExtent = LargestExtent(Solid.Mesh.Vertices);
		// Guards the division below; the negated comparison also catches NaN.
		if (!(SolidExtent > 1e-8))
		{
			FailPrimitiveFirst(Accumulator, Result, Request, TEXT("A residual source solid has zero extent."));
			return Result;
		}
		FTWDecompositionSettings ResidualSettings = *Request.Settings;
		ResidualSettings.BackendName = FName(TW::CoACDBackendName);
		ResidualSettings.MaxHulls = Allocation;
		// Threshold times extent stays constant: 0.05 on a 200 cm mesh becomes 0.2 for a 50 cm
		// solid, 10 cm either way. A 5 cm solid would need 2 and is capped at 1.
		ResidualSettings.Threshold = std::min(Request.Settings->Threshold * MeshExtent / SolidExtent, 1.0);

		// RefinedCount is captured by value, so each run reports in its own slice: halfway through
		// the second of two runs gives 0.2 + 0.7 * 1.5 / 2 = 0.725.
		const FTWGenerationProgress ResidualProgress =
			[&Request, RefinedCount, ResidualCount](double Fraction, const FString& Text)
		{
			// Residual runs share 0.2 .. 0.9 of the range, one equal slice each.
			const double Clamped = std::clamp(Fraction, 0.0, 1.0);
			Request.ReportProgress(0.2 + 0.7 * (RefinedCount + Clamped) / ResidualCount, Text);
		};
		// The mesh, settings and progress pointers refer to locals of this call, the last two of
		// this iteration, so the run must not keep them.
		FTWDecompositionRequest Residual;
		Residual.Mesh = &Solid.Mesh;
		Residual.Settings = &ResidualSettings;
		Residual.Cancel = Request.Cancel;
		Residual.Progress = &ResidualProgress;
		Residual.WalkableClearance = nullptr;
		FTWCollisionResult Run = CoACD->Decompose(Residual);

		// Collected before the checks, so a failed result still carries this run's warnings and
		// notes.
		Accumulator.Warnings.Append(Run.Warnings);
		Accumulator.Notes.Append(Run.Notes);
		// The runs follow one another, so the thread count is the peak, not the sum.
		Accumulator.SolverThreads = std::max(Accumulator.SolverThreads, Run.SolverThreads);
		Accumulator.SolverThreadsUsed = std::max(Accumulator.SolverThreadsUsed, Run.SolverThreadsUsed);
		if (!Run.Error.IsEmpty())
		{
			FailPrimitiveFirst(Accumulator, Result, Request, Run.Error);
			return Result;
		}
		if (Run.bCancelled || Run.Shapes.IsEmpty())
		{
			FailPrimitiveFirst(Accumulator, Result, Request, TEXT("CoACD did not produce a residual collision result."));
			return Result;
		}
		// An excess would eat into the hulls that later solids count on.
		if (Run.Shapes.Num() > Allocation)
		{
			FailPrimitiveFirst(Accumulator, Result, Request,
							   TEXT("CoACD exceeded the residual hull allocation; no partial collision was returned."));
			return Result;
		}
		// Shares adapt: 7 hulls for 3 residuals allow 7 / 3 = 2; if that run returns 1, the next
		// may use 6 / 2 = 3.
		RemainingBudget -= Run.Shapes.Num();
		--RemainingResiduals;
		++RefinedCount;
		Accumulator.Shapes.Append(Run.Shapes);
	}

	if (ResidualCount == 0)
	{
		Accumulator.Notes.Add(FString::Printf(
			TEXT("PrimitiveFirst fitted all %d source solids as primitives; CoACD refinement was not needed."), Solids.Num()));
	}
	else
	{
		Accumulator.Notes.Add(FString::Printf(
			TEXT("PrimitiveFirst kept %d primitive solids and refined %d original residual solids using CPU CoACD."),
			PrimitiveCount, ResidualCount));
	}
	// Without residuals the progress jumps here from 0.2.
	Request.ReportProgress(0.9, TEXT("Primitive and residual collision ready"));
	return Accumulator;
}
} // namespace TW

FName FTWPrimitiveFirstBackend::GetName() const
{
	return FName(TW::PrimitiveFirstBackendName);
}

FText FTWPrimitiveFirstBackend::GetDisplayName() const
{
	return NSLOCTEXT("Tarnwick", "PrimitiveFirst", "Primitives First, CoACD Residuals");
}

// Does not depend on CoACD, whose availability is checked once a run knows whether it has
// residuals.
bool FTWPrimitiveFirstBackend::IsAvailable() const
{
	return true;
}

bool FTWPrimitiveFirstBackend::PassesListFilter() const
{
	return true;
}

FTWCollisionResult FTWPrimitiveFirstBackend::Decompose(const FTWDecompositionRequest& Request) const
{
	return TW::DecomposePrimitivesFirst(Request);
}
