#include "CoACDEntryPoints.h"

#include "ComponentDecomposition.h"
#include "HAL/UnrealMemory.h"
#include "RunContext.h"

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace tw_coacd
{
namespace
{
// Bounded formatting keeps the record's buffer NUL-terminated and cuts longer texts to 511 bytes.
void WriteMessage(Result& OutResult, const char* Text)
{
	std::snprintf(OutResult.Message, sizeof(OutResult.Message), "%s", Text);
}

// The parallel options are taken only when the solve may fan out; with concurrency 1 they are ignored.
void AcceptParallelOptions(const ParallelOptions* Parallel, RunContext& Context)
{
	if (!Parallel)
	{
		return;
	}
	if (Parallel->StructSize < sizeof(ParallelOptions))
	{
		throw std::runtime_error("Unsupported parallel options: the structure is smaller than this library's.");
	}
	if (Parallel->Concurrency < 1 || Parallel->Concurrency > 256)
	{
		throw std::runtime_error("The declared concurrency must be between 1 and 256.");
	}
	if (Parallel->Concurrency > 1 && !Parallel->ParallelFor)
	{
		throw std::runtime_error("A declared concurrency above 1 needs a parallel-for callback.");
	}
	if (Parallel->Concurrency > 1)
	{
		Context.Parallel = Parallel;
		Context.Concurrency = Parallel->Concurrency;
	}
}

// Everything that may throw. The run context is installed only after the reentrancy and option checks, so a refused
// nested call leaves the outer solve's context exactly as it was.
void RunDecompose(const InputMesh* Mesh, const Settings* InSettings, const Callbacks* InCallbacks,
				  const ParallelOptions* Parallel, Result& Internal)
{
	if (GetCurrentRunContext())
	{
		throw std::runtime_error("Reentrant CoACD callbacks are not supported.");
	}
	RunContext Context;
	Context.Callbacks = InCallbacks;
	AcceptParallelOptions(Parallel, Context);
	FScopedRunContext Scope(Context);

	ReportProgress(0.0, "Validating input");
	if (!Mesh || !InSettings)
	{
		throw std::runtime_error("Input and settings are required.");
	}
	DecomposeComponents(*Mesh, *InSettings, Internal);
	ReportProgress(1.0, "Complete");
}
} // namespace

int32 Decompose(const InputMesh* Mesh, const Settings* InSettings, const Callbacks* InCallbacks, Result* OutResult)
{
	return DecomposeParallel(Mesh, InSettings, InCallbacks, nullptr, OutResult);
}

int32 DecomposeParallel(const InputMesh* Mesh, const Settings* InSettings, const Callbacks* InCallbacks,
						const ParallelOptions* Parallel, Result* OutResult)
{
	if (!OutResult)
	{
		return DecomposeFailed;
	}
	if (OutResult->Hulls || OutResult->HullCount != 0)
	{
		WriteMessage(*OutResult, "Free the previous result before reuse.");
		return DecomposeFailed;
	}
	FMemory::Memzero(*OutResult);
	Result Internal;
	FMemory::Memzero(Internal);

	// Every failure frees what the internal result collected before the caller's message is written.
	try
	{
		RunDecompose(Mesh, InSettings, InCallbacks, Parallel, Internal);
		*OutResult = Internal;
		return DecomposeSucceeded;
	}
	catch (const Cancelled&)
	{
		FreeResult(&Internal);
		WriteMessage(*OutResult, "Collision generation was cancelled.");
		return DecomposeCancelled;
	}
	catch (const std::exception& Error)
	{
		FreeResult(&Internal);
		WriteMessage(*OutResult, Error.what());
		return DecomposeFailed;
	}
	catch (...)
	{
		FreeResult(&Internal);
		WriteMessage(*OutResult, "Unknown CoACD failure.");
		return DecomposeFailed;
	}
}

void FreeResult(Result* InOutResult)
{
	if (!InOutResult)
	{
		return;
	}
	if (InOutResult->Hulls)
	{
		for (uint64 Index = 0; Index < InOutResult->HullCount; ++Index)
		{
			FMemory::Free(InOutResult->Hulls[Index].Vertices);
			FMemory::Free(InOutResult->Hulls[Index].Indices);
		}
		FMemory::Free(InOutResult->Hulls);
	}
	FMemory::Memzero(*InOutResult);
}
} // namespace tw_coacd
