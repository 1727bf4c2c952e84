// FTWBatchAssetResult: the outcome of one asset in a batch run, as the report window, the CSV and scripts read it.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "TWBatchAssetResult.generated.h"

USTRUCT(BlueprintType)
struct TARNWICKEDITOR_API FTWBatchAssetResult
{
	GENERATED_BODY()

	/** Path of the asset. */
	UPROPERTY(BlueprintReadOnly, Category = "Collision")
	FString Asset;

	/** The run produced collision. */
	UPROPERTY(BlueprintReadOnly, Category = "Collision")
	bool bSuccess = false;

	/** The run was cancelled. */
	UPROPERTY(BlueprintReadOnly, Category = "Collision")
	bool bCancelled = false;

	/** Collision elements produced. */
	UPROPERTY(BlueprintReadOnly, Category = "Collision")
	int32 HullCount = 0;

	/** Time taken. */
	UPROPERTY(BlueprintReadOnly, Category = "Collision", meta = (Units = "s"))
	double Seconds = 0.0;

	/** Result text, including the warnings and notes. */
	UPROPERTY(BlueprintReadOnly, Category = "Collision")
	FString Message;

	/** Vertices of the generated convex elements. Primitives contribute none. Not written to the CSV. */
	UPROPERTY(BlueprintReadOnly, Category = "Collision")
	int32 VertexCount = 0;

	/** The generation warnings alone, joined with "; " (Message also holds them). Not written to the CSV. */
	UPROPERTY(BlueprintReadOnly, Category = "Collision")
	FString Warnings;

	/** How the result was produced, joined with "; "; notes never make a row a warning (Message also holds them). */
	UPROPERTY(BlueprintReadOnly, Category = "Collision")
	FString Notes;
};
