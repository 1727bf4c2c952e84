// FTWGenerationState: the working state of one TW::GenerateCollision call, shared by reference with the stages that
// act on it (the painted-surface closing step). Lives on the generating thread's stack for the length of the call.
#pragma once

#include "CoreMinimal.h"
#include "Core/Decomposition/TWDecompositionRequest.h"
#include "Core/Generation/TWCollisionResult.h"
#include "Core/Geometry/TWMesh.h"

struct FTWDecompositionSettings;
class FTWCancellationToken;

struct FTWGenerationState
{
	FTWGenerationState(const FTWMesh& InSourceMesh, TArrayView<const int32> InTriangleIds,
					   const FTWDecompositionSettings& InSettings, const FTWCancellationToken& InCancel,
					   const FTWGenerationProgress& InProgress)
		: SourceMesh(InSourceMesh), TriangleIds(InTriangleIds), Settings(InSettings), Cancel(InCancel), Progress(InProgress)
	{
	}

	const FTWMesh& SourceMesh;			 // the caller's mesh, never changed
	TArrayView<const int32> TriangleIds; // the triangles to cover; empty means the whole mesh
	const FTWDecompositionSettings& Settings;
	const FTWCancellationToken& Cancel;
	const FTWGenerationProgress& Progress; // may be unbound
	double StartSeconds = 0.0;			   // [s] platform time at the start of the call

	FTWCollisionResult Result;		  // the working result
	bool bProtection = false;		  // negative space or walkable clearance is protected
	bool bSelectionMode = false;	  // a non-empty selection with preprocessing on
	bool bClosed = false;			  // the closing step has replaced the prepared mesh
	FTWMesh PreparedMesh;			  // what the backends decompose
	TArray<FString> PreparationNotes; // the clean-up's notes, reported as warnings
	TArray<FString> ClosingNotes;	  // the closing step's notes

	void ReportProgress(double Fraction, const FString& Text) const
	{
		if (Progress)
		{
			Progress(Fraction, Text);
		}
	}
};
