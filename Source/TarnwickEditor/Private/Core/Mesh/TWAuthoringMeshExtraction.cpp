// The choice of the mesh the editors paint on: source collision LOD, render fallback LOD or bounded proxy.
#include "Core/Mesh/TWMeshAdapter.h"

#include "CoreGlobals.h"
#include "Engine/StaticMesh.h"
#include "HAL/PlatformProcess.h"
#include "Misc/SlowTask.h"
#include "TWCancellationToken.h"
#include "Tasks/Task.h"

namespace
{
// Also bounds the id offset in ExtractRenderPath, which is at most (31 + 64) times the per-LOD id
// capacity.
constexpr int32 MaxFallbackLOD = 31;
constexpr float ProxyDialogDelaySeconds = 0.25f;
constexpr float ProxyPollSeconds = 0.01f;

void Describe(FString* OutDescription, FString&& Description)
{
	if (OutDescription)
	{
		*OutDescription = MoveTemp(Description);
	}
}

bool ExtractSourcePath(UStaticMesh* Mesh, FTWMesh& OutMesh, FString& OutError, FString* OutDescription)
{
	FTWMesh Result;
	// INDEX_NONE lets ExtractStaticMesh resolve the collision LOD by the same clamped lookup that
	// the description below repeats.
	if (!FTWMeshAdapter::ExtractStaticMesh(Mesh, Result, OutError, INDEX_NONE))
	{
		return false;
	}
	Describe(OutDescription, FString::Printf(TEXT("Source collision LOD %d (%d triangles)"),
											 FMath::Max(Mesh->GetLODForCollision(), 0), Result.Triangles.Num()));
	// The mesh is built in a local and moved out last, so a failed extraction leaves the caller's
	// mesh as it was.
	OutMesh = MoveTemp(Result);
	return true;
}

// Render LOD ids move into a range of their own per LOD, above every source id and below every proxy id.
bool ExtractRenderPath(UStaticMesh* Mesh, int32 LOD, FTWMesh& OutMesh, FString& OutError, FString* OutDescription)
{
	FTWMesh Result;
	if (!FTWMeshAdapter::ExtractRenderLOD(Mesh, Result, OutError, LOD))
	{
		OutError = TEXT("Authoring fallback: ") + OutError;
		return false;
	}
	// ExtractRenderLOD numbers its triangles from 0, so a count below the capacity keeps each id
	// inside the range of its own LOD. A larger mesh would spill into the range of the next LOD.
	if (Result.Triangles.Num() >= FTWMeshAdapter::RenderLODTriangleIdCapacity)
	{
		OutError = TEXT("Fallback LOD exceeds the stable authoring ID capacity.");
		return false;
	}
	// Triangle 5 of LOD 0 becomes 64 * capacity + 5 and triangle 5 of LOD 1 becomes 65 * capacity
	// + 5, so the same index in two LODs stays distinct.
	const int32 IdOffset = (LOD + 64) * FTWMeshAdapter::RenderLODTriangleIdCapacity;
	for (int32& Id : Result.SourceTriangleIds)
	{
		Id += IdOffset;
	}
	Describe(OutDescription,
			 FString::Printf(TEXT("Render / Nanite fallback LOD %d (%d triangles)"), LOD, Result.Triangles.Num()));
	OutMesh = MoveTemp(Result);
	return true;
}

// What the worker hands back. It carries its own error text so that the task never writes to the
// caller's OutError or OutMesh.
struct FProxyResult
{
	FTWMesh Mesh;
	FString Error;
	bool bSucceeded = false;
};

// Builds the proxy on a worker task while the game thread keeps a cancellable progress dialog alive. The task owns
// copies of everything it reads; it is always waited for before the call returns.
bool ExtractProxyPath(UStaticMesh* Mesh, int32 LOD, int32 Budget, FTWMesh& OutMesh, FString& OutError, FString* OutDescription)
{
	FTWMesh Source;
	// The UObject is read here, before the launch, because the extraction refuses to run off the
	// game thread. The worker gets the plain FTWMesh.
	if (!FTWMeshAdapter::ExtractStaticMesh(Mesh, Source, OutError, LOD))
	{
		return false;
	}
	const FTWCancellationToken Token;
	UE::Tasks::TTask<FProxyResult> Task = UE::Tasks::Launch(
		TEXT("TWBoundedAuthoringProxy"),
		[Source = MoveTemp(Source), Budget, Token]()
		{
			FProxyResult Result;
			Result.bSucceeded = FTWMeshAdapter::BuildBoundedProxy(Source, Budget, Result.Mesh, Result.Error,
																  [Token]() { return Token.ShouldStop(); });
			return Result;
		},
		UE::Tasks::ETaskPriority::Normal);

	FProxyResult Result;
	{
		FSlowTask SlowTask(1.0f, NSLOCTEXT("Tarnwick", "AuthoringProxyProgress", "Creating a bounded authoring proxy"));
		SlowTask.Initialize();
		SlowTask.MakeDialogDelayed(ProxyDialogDelaySeconds, /*bShowCancelButton*/ true, /*bAllowInPIE*/ false);
		// A cancel does not leave this loop: it stops the token, which the worker polls through
		// its callback, and the loop goes on until the task has ended. Leaving earlier would make
		// GetResult block without a live dialog.
		while (!Task.IsCompleted())
		{
			if (SlowTask.ShouldCancel())
			{
				Token.Cancel();
			}
			// A frame of zero work adds no progress but gives the dialog a chance to update and to
			// take a press of the cancel button.
			SlowTask.EnterProgressFrame(0.0f, FText());
			FPlatformProcess::Sleep(ProxyPollSeconds);
		}
		// A cancel pressed while the worker was finishing still counts: the user asked for no proxy.
		if (SlowTask.ShouldCancel())
		{
			Token.Cancel();
		}
		Result = MoveTemp(Task.GetResult());
	}
	// Tested before bSucceeded, so a cancelled run reports the cancellation instead of the
	// worker's own message, and a proxy finished just before the cancel is dropped.
	if (Token.ShouldStop())
	{
		OutError = TEXT("Authoring proxy generation cancelled.");
		return false;
	}
	if (!Result.bSucceeded)
	{
		OutError = Result.Error;
		return false;
	}
	Describe(OutDescription,
			 FString::Printf(TEXT("Simplified source LOD %d proxy (%d triangles)"), LOD, Result.Mesh.Triangles.Num()));
	OutMesh = MoveTemp(Result.Mesh);
	return true;
}

// The first render LOD from FallbackLOD on whose triangle count is within the budget, or INDEX_NONE.
int32 FindFallbackLODWithinBudget(const UStaticMesh& Mesh, const FTWAuthoringMeshOptions& Options)
{
	const FStaticMeshRenderData* RenderData = Mesh.GetRenderData();
	if (!RenderData)
	{
		return INDEX_NONE;
	}
	for (int32 LOD = Options.FallbackLOD; LOD < RenderData->LODResources.Num() && LOD <= MaxFallbackLOD; ++LOD)
	{
		// With a threshold of 50000 and LODs of 120000, 0 and 40000 triangles, a search from LOD 0
		// returns 2: the first is over budget and the empty one is skipped.
		const int32 NumTriangles = RenderData->LODResources[LOD].IndexBuffer.GetNumIndices() / 3;
		if (NumTriangles != 0 && NumTriangles <= Options.ProxyTriangleThreshold)
		{
			return LOD;
		}
	}
	return INDEX_NONE;
}
} // namespace

bool FTWMeshAdapter::ExtractAuthoringMesh(UStaticMesh* Mesh, FTWMesh& OutMesh, FString& OutError,
										  const FTWAuthoringMeshOptions& Options, FString* OutDescription)
{
	OutError.Empty();
	if (OutDescription)
	{
		OutDescription->Empty();
	}
	if (!TW::CheckMeshExtractionCaller(Mesh, TEXT("Authoring extraction"), OutError))
	{
		return false;
	}
	// Checked for every mesh source, even one that does not use the value, so bad options fail the
	// same way whatever the mesh is.
	if (Options.ProxyTriangleThreshold < 1 || Options.FallbackLOD < 0 || Options.FallbackLOD > MaxFallbackLOD)
	{
		OutError = TEXT("Authoring proxy threshold must be positive and fallback LOD must be 0..31.");
		return false;
	}

	bool bSucceeded = false;
	// An explicit render fallback takes exactly the requested LOD. The triangle threshold does not
	// apply to it.
	if (Options.AuthoringMeshSource == ETWAuthoringMeshSource::RenderFallback)
	{
		bSucceeded = ExtractRenderPath(Mesh, Options.FallbackLOD, OutMesh, OutError, OutDescription);
	}
	else if (Options.AuthoringMeshSource == ETWAuthoringMeshSource::Automatic && Mesh->IsNaniteEnabled())
	{
		const int32 LOD = FMath::Max(Mesh->GetLODForCollision(), 0);
		const FMeshDescription* Description = LOD < Mesh->GetNumSourceModels() ? Mesh->GetMeshDescription(LOD) : nullptr;
		// The triangle count comes from the mesh description, so an oversized source is detected
		// without extracting it first. Without a description the source path runs, and
		// ExtractStaticMesh then reads the render data.
		if (Description && Description->GetNumTriangles() > Options.ProxyTriangleThreshold)
		{
			const int32 FallbackLOD = FindFallbackLODWithinBudget(*Mesh, Options);
			// An existing render LOD within the budget is preferred, and the proxy is simplified
			// when there is none. The proxy starts from the collision LOD, not from
			// Options.FallbackLOD.
			bSucceeded = FallbackLOD != INDEX_NONE
							 ? ExtractRenderPath(Mesh, FallbackLOD, OutMesh, OutError, OutDescription)
							 : ExtractProxyPath(Mesh, LOD, Options.ProxyTriangleThreshold, OutMesh, OutError, OutDescription);
		}
		else
		{
			bSucceeded = ExtractSourcePath(Mesh, OutMesh, OutError, OutDescription);
		}
	}
	else
	{
		bSucceeded = ExtractSourcePath(Mesh, OutMesh, OutError, OutDescription);
	}
	if (!bSucceeded && OutDescription)
	{
		OutDescription->Empty();
	}
	return bSucceeded;
}
