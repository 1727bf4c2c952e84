#include "Core/Decomposition/TWCoACDBackend.h"

#include "Authoring/TWDecompositionSettings.h"
#include "Core/Decomposition/TWCoACDBinding.h"
#include "Core/Decomposition/TWCoACDThreadBudget.h"
#include "Core/Decomposition/TWParallelWork.h"
#include "Core/Decomposition/TWShapeHash.h"
#include "Core/Decomposition/TWSolverMessages.h"
#include "Core/Decomposition/TWSolverProxy.h"
#include "Core/Generation/TWBackendNames.h"
#include "Core/Geometry/TWMesh.h"
#include "TWCancellationToken.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace TW
{
namespace
{
// The callbacks' user pointer: the request being run and the result being filled. Progress and Message run only on
// the solving thread, so the result is filled without a lock.
struct FTWCoACDCallbackContext
{
	const FTWDecompositionRequest* Request = nullptr;
	FTWCollisionResult* Result = nullptr;
};

// The parallel options' user pointer. HelperCount helpers are the solve's own from its start to its end; each
// parallel-for call tops them up to MaxHelpers with helpers that are free at that moment (given back by solves that
// ended or are between batches) and returns those when the call ends.
struct FTWCoACDThreadContext
{
	int32 HelperCount = 0;
	int32 MaxHelpers = 0;
	UE::Tasks::ETaskPriority Priority = UE::Tasks::ETaskPriority::Normal;
	std::atomic<int32> MaxThreadsUsed{1};
};

int32 CoACDShouldCancel(void* User)
{
	return static_cast<const FTWCoACDCallbackContext*>(User)->Request->Cancel->ShouldStop() ? 1 : 0;
}

void CoACDReportProgress(void* User, double Fraction, const char* Stage)
{
	const FTWDecompositionRequest& Request = *static_cast<const FTWCoACDCallbackContext*>(User)->Request;
	if (Request.Progress && *Request.Progress)
	{
		// The solver's stages cover the first 0.9 of the caller's range; the orchestrator reports the rest.
		(*Request.Progress)(0.9 * Fraction, Stage ? FString(UTF8_TO_TCHAR(Stage)) : FString());
	}
}

void CoACDReportMessage(void* User, const char* Text)
{
	AddSolverNote(*static_cast<FTWCoACDCallbackContext*>(User)->Result, Text);
}

int32 CoACDParallelFor(void* User, uint32 Count, tw_coacd::WorkFunction Work, void* Job)
{
	FTWCoACDThreadContext& Context = *static_cast<FTWCoACDThreadContext*>(User);
	const int32 Wanted = std::min(Context.MaxHelpers, static_cast<int32>(std::min<uint32>(Count, 65)) - 1) - Context.HelperCount;
	const FTWCoACDHelperLease Extra(std::max(Wanted, 0));
	const int32 Used =
		RunParallelWork(static_cast<int32>(Count), Work, Job, Context.HelperCount + Extra.GetCount(), Context.Priority);
	int32 Seen = Context.MaxThreadsUsed.load();
	while (Seen < Used && !Context.MaxThreadsUsed.compare_exchange_weak(Seen, Used))
	{
	}
	return 0;
}

// The solver's result arrays go back to it on every path out of the call.
struct FTWSolverResultGuard
{
	tw_coacd::Result Result;
	FTWSolverResultGuard() { std::memset(&Result, 0, sizeof(Result)); }
	~FTWSolverResultGuard() { CoACDFreeResult(&Result); }
};

// The solver's flat copy of a mesh: three coordinates and three indices per entry, in mesh order.
struct FTWSolverInput
{
	TArray<double> Positions;
	TArray<int32> Indices;
	tw_coacd::InputMesh Mesh;

	explicit FTWSolverInput(const FTWMesh& Source)
	{
		Positions.Reserve(Source.Vertices.Num() * 3);
		for (const FVector3d& Vertex : Source.Vertices)
		{
			Positions.Append({Vertex.X, Vertex.Y, Vertex.Z});
		}
		Indices.Reserve(Source.Triangles.Num() * 3);
		for (const FIntVector3& Triangle : Source.Triangles)
		{
			Indices.Append({Triangle.X, Triangle.Y, Triangle.Z});
		}
		Mesh.Vertices = Positions.GetData();
		Mesh.VertexCount = static_cast<uint64>(Source.Vertices.Num());
		Mesh.Indices = Indices.GetData();
		Mesh.TriangleCount = static_cast<uint64>(Source.Triangles.Num());
	}
};

// The priority of a solve's helper tasks: background with tw.CoACD.BackgroundHelpers, else normal.
UE::Tasks::ETaskPriority GetCoACDHelperPriority()
{
	return UseCoACDBackgroundHelpers() ? UE::Tasks::ETaskPriority::BackgroundNormal : UE::Tasks::ETaskPriority::Normal;
}

// The mesh the solver sees: the request's own, or its bounded proxy when it is denser than the solver's budget.
// False with OutResult filled (an error, or the cancelled result) when the proxy cannot be built.
bool BoundSolverInput(const FTWDecompositionRequest& Request, FTWMesh& OutProxy, const FTWMesh*& OutMesh,
					  FTWCollisionResult& OutResult)
{
	OutMesh = Request.Mesh;
	const int32 SourceTriangles = Request.Mesh->Triangles.Num();
	if (SourceTriangles <= CoACDSolverTriangleBudget)
	{
		return true;
	}
	FString Error;
	bool bBuilt = false;
	{
		// The helpers go back before the solve borrows its own.
		const FTWCoACDHelperLease Helpers;
		bBuilt = BuildSolverProxy(*Request.Mesh, CoACDSolverTriangleBudget, *Request.Cancel, Helpers.GetCount(),
								  GetCoACDHelperPriority(), OutProxy, Error);
	}
	if (!bBuilt)
	{
		if (Request.Cancel->ShouldStop())
		{
			OutResult = MakeCancelledCollisionResult();
		}
		else
		{
			OutResult.Error = Error;
		}
		return false;
	}
	OutMesh = &OutProxy;
	OutResult.Notes.Add(FString::Printf(TEXT("CoACD decomposed a simplified copy of this mesh: %d of its %d triangles."),
										OutProxy.Triangles.Num(), SourceTriangles));
	return true;
}

tw_coacd::Settings MakeSolverSettings(const FTWDecompositionSettings& Settings)
{
	tw_coacd::Settings SolverSettings;
	SolverSettings.Threshold = Settings.Threshold;
	SolverSettings.MaxHulls = Settings.MaxHulls;
	SolverSettings.Resolution = Settings.SampleResolution;
	SolverSettings.MctsNodes = 20;
	SolverSettings.MctsIterations = Settings.SearchIterations;
	SolverSettings.MctsMaxDepth = Settings.SearchDepth;
	SolverSettings.Seed = static_cast<uint32>(Settings.Seed);
	return SolverSettings;
}

// The solver's hulls as Convex shapes in its order, and their hash.
void TakeSolverHulls(const tw_coacd::Result& Solved, FTWCollisionResult& Out)
{
	Out.Shapes.Reserve(static_cast<int32>(Solved.HullCount));
	for (uint64 HullIndex = 0; HullIndex < Solved.HullCount; ++HullIndex)
	{
		const tw_coacd::Hull& Hull = Solved.Hulls[HullIndex];
		FTWShape& Shape = Out.Shapes.AddDefaulted_GetRef();
		Shape.Vertices.Reserve(static_cast<int32>(Hull.VertexCount));
		for (uint64 VertexIndex = 0; VertexIndex < Hull.VertexCount; ++VertexIndex)
		{
			const double* P = Hull.Vertices + 3 * VertexIndex;
			Shape.Vertices.Add(FVector(P[0], P[1], P[2]));
		}
	}
	Out.SolverOutputHash = HashShapes(Out.Shapes);
}

// The solver's failure message as the error, with the statuses the orchestrator's fallback reads.
void TakeSolverFailure(const tw_coacd::Result& Solved, FTWCollisionResult& Out)
{
	char Message[sizeof(Solved.Message)];
	std::memcpy(Message, Solved.Message, sizeof(Message));
	Message[sizeof(Message) - 1] = '\0';
	Out.Error = UTF8_TO_TCHAR(Message);
	Out.bSolverInputNotManifold = Out.Error.Contains(TEXT("not a 2-manifold"), ESearchCase::IgnoreCase);
	Out.bSolverComponentsExceedHullBudget = FCStringAnsi::Strcmp(Message, tw_coacd::ComponentsExceedHullBudgetMessage) == 0;
}
// One solve of Mesh into Local with the request's settings, callbacks and a share of the helper budget; returns the
// solver's code.
int32 SolveCoACDMesh(const FTWDecompositionRequest& Request, const FTWMesh& Mesh, FTWCollisionResult& Local)
{
	const FTWSolverInput Input(Mesh);
	const tw_coacd::Settings SolverSettings = MakeSolverSettings(*Request.Settings);
	FTWCoACDCallbackContext CallbackContext{&Request, &Local};
	tw_coacd::Callbacks Callbacks{&CallbackContext, &CoACDShouldCancel, &CoACDReportProgress, &CoACDReportMessage};

	const FTWCoACDHelperLease Helpers;
	FTWCoACDThreadContext ThreadContext;
	ThreadContext.HelperCount = Helpers.GetCount();
	ThreadContext.MaxHelpers = GetCoACDMaxThreads() - 1;
	ThreadContext.Priority = GetCoACDHelperPriority();
	// The solver may fan out as wide as a solve may ever be, so that helpers freed later reach a solve that started
	// with few; its results do not depend on how many threads run its batches.
	const int32 Concurrency = ThreadContext.MaxHelpers + 1;
	const tw_coacd::ParallelOptions Parallel{static_cast<uint32>(sizeof(tw_coacd::ParallelOptions)), Concurrency, &ThreadContext,
											 &CoACDParallelFor};

	FTWSolverResultGuard Solver;
	const int32 Code = Concurrency > 1
						   ? CoACDDecomposeParallel(&Input.Mesh, &SolverSettings, &Callbacks, &Parallel, &Solver.Result)
						   : CoACDDecompose(&Input.Mesh, &SolverSettings, &Callbacks, &Solver.Result);
	if (Code == tw_coacd::DecomposeCancelled)
	{
		// Whatever the solver said before it stopped goes with the rest of the run.
		Local = MakeCancelledCollisionResult();
	}
	else if (Code == tw_coacd::DecomposeSucceeded)
	{
		TakeSolverHulls(Solver.Result, Local);
	}
	else
	{
		TakeSolverFailure(Solver.Result, Local);
	}
	Local.SolverThreads = ThreadContext.HelperCount + 1;
	Local.SolverThreadsUsed = ThreadContext.MaxThreadsUsed.load();
	return Code;
}
} // namespace
} // namespace TW

FName FTWCoACDBackend::GetName() const
{
	return FName(TW::CoACDBackendName);
}

FText FTWCoACDBackend::GetDisplayName() const
{
	return NSLOCTEXT("Tarnwick", "CoACD", "CoACD");
}

bool FTWCoACDBackend::IsAvailable() const
{
	return true;
}

bool FTWCoACDBackend::PassesListFilter() const
{
	return true;
}

FTWCollisionResult FTWCoACDBackend::Decompose(const FTWDecompositionRequest& Request) const
{
	using namespace TW;
	if (Request.Cancel->ShouldStop())
	{
		return MakeCancelledCollisionResult();
	}
	FTWCollisionResult Local;
	FTWMesh Proxy;
	const FTWMesh* SolverMesh = nullptr;
	if (!BoundSolverInput(Request, Proxy, SolverMesh, Local))
	{
		return Local;
	}
	const int32 Code = SolveCoACDMesh(Request, *SolverMesh, Local);
	if (SolverMesh != Request.Mesh && Code != tw_coacd::DecomposeSucceeded && Code != tw_coacd::DecomposeCancelled)
	{
		// A proxy the solver cannot take (a simplification that left it unfit to cut) costs the time it took; the
		// mesh itself is solved as it would have been without it.
		Local = FTWCollisionResult();
		SolveCoACDMesh(Request, *Request.Mesh, Local);
	}
	return Local;
}
