// FTWDecompositionSettings: the settings of automatic decomposition of one hull. The clamps are editor metadata only;
// the generation pipeline applies its own validity limits to whatever values arrive.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWWalkableSlope.h"
#include "UObject/ObjectMacros.h"
#include "TWDecompositionSettings.generated.h"

USTRUCT(BlueprintType)
struct TARNWICKEDITOR_API FTWDecompositionSettings
{
	GENERATED_BODY()

	// Name of the decomposition backend to run.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Decomposition")
	FName BackendName = TEXT("CoACD");

	// Concavity threshold of the solver.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Decomposition", meta = (ClampMin = "0.001", ClampMax = "1.0"))
	double Threshold = 0.05;

	// Hull budget.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Decomposition", meta = (ClampMin = "1", ClampMax = "1024"))
	int32 MaxHulls = 32;

	// Vertex budget per hull.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Decomposition", meta = (ClampMin = "4", ClampMax = "255"))
	int32 MaxVertices = 64;

	// Sampling resolution of the solver.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Decomposition", meta = (ClampMin = "100", ClampMax = "1000000"))
	int32 SampleResolution = 2000;

	// Iterations of the solver's cutting-plane search.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Decomposition", meta = (ClampMin = "1", ClampMax = "10000"))
	int32 SearchIterations = 60;

	// Depth of the solver's cutting-plane search.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Decomposition", meta = (ClampMin = "1", ClampMax = "10"))
	int32 SearchDepth = 3;

	// Random seed of the solver.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Decomposition")
	int32 Seed = 42;

	// Clean the painted sub-mesh before generation.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Decomposition")
	bool bPreprocess = true;

	// Prefer primitive shapes where they fit within the primitive tolerance.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Post Process")
	bool bPreferPrimitives = false;

	// How far a primitive may deviate to be preferred.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Post Process", meta = (ClampMin = "0.0", Units = "cm"))
	double PrimitiveTolerance = 0.25;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Post Process", meta = (ClampMin = "0.0", ClampMax = "1.0"))
	double MergeTolerance = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Post Process", meta = (ClampMin = "0.0"))
	double MinVolume = 0.001;

	// Protect sampled empty space of the mesh from being filled by collision.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Navigation")
	bool bProtectNegativeSpace = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Navigation", meta = (ClampMin = "0.0", Units = "cm"))
	double NegativeSpaceRadius = 5.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Navigation",
			  meta = (ToolTip = "Protect sampled free space above upward-facing source surfaces through every post-pass."))
	bool bProtectWalkableClearance = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Navigation",
			  meta = (ClampMin = "0", ClampMax = "89", Units = "Degrees"))
	double WalkableSlopeDegrees = TW::DefaultWalkableSlopeDegrees;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Navigation", meta = (ClampMin = "0.001", Units = "cm"))
	double WalkableClearanceTolerance = 0.25;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Navigation", meta = (ClampMin = "0.01", Units = "cm"))
	double WalkableClearanceHeight = 180.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Navigation", meta = (ClampMin = "64", ClampMax = "262144"))
	int32 WalkableMaxSamples = 1024;
};
