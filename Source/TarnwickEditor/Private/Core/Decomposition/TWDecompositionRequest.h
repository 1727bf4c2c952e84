// FTWDecompositionRequest: what one call of a backend's Decompose receives. A plain record built on the caller's
// stack; every field borrows and must stay valid until Decompose returns.
#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"

struct FTWMesh;
struct FTWDecompositionSettings;
struct FTWWalkableClearance;
class FTWCancellationToken;

// Progress of a generation: a fraction in [0, 1] and a stage text. May be unbound; called on the generating thread.
using FTWGenerationProgress = TFunction<void(double Fraction, const FString& Text)>;

struct FTWDecompositionRequest
{
	// The prepared (extracted, cleaned or closed) mesh to decompose, in the solver's winding (see
	// TW::ReverseTriangleWinding). Never null.
	const FTWMesh* Mesh = nullptr;
	// The request's settings, already checked against the generation limits. Never null.
	const FTWDecompositionSettings* Settings = nullptr;
	// Polled through ShouldStop. Never null.
	const FTWCancellationToken* Cancel = nullptr;
	// The caller's progress function; may be null or unbound.
	const FTWGenerationProgress* Progress = nullptr;
	// Sampled walkable clearance to keep free; null unless the settings protect walkable clearance.
	const FTWWalkableClearance* WalkableClearance = nullptr;

	// Calls the progress function when there is a bound one.
	void ReportProgress(double Fraction, const FString& Text) const
	{
		if (Progress && *Progress)
		{
			(*Progress)(Fraction, Text);
		}
	}
};
