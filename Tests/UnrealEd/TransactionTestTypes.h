// A transactional object with one property of every kind the undo snapshot writes, for the transaction tests.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPtr.h"
#include "TransactionTestTypes.generated.h"

UENUM()
enum class EHostTestShade : uint8
{
	Dark,
	Light,
};

USTRUCT()
struct FHostTestSample
{
	GENERATED_BODY()

	UPROPERTY()
	int32 Id = -1;

	UPROPERTY()
	FVector Position = FVector(0.0, 0.0, 0.0);

	UPROPERTY()
	TArray<FString> Tags;
};

// Property order matters here: the tests compare changed-property lists in declaration order.
UCLASS()
class UHostTestTransacted : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY()
	TArray<float> Weights;

	UPROPERTY()
	TArray<FVector> Points;

	UPROPERTY()
	TArray<FHostTestSample> Samples;

	UPROPERTY()
	TMap<int32, float> WeightById;

	UPROPERTY()
	TSet<FName> Names;

	UPROPERTY()
	FString Label;

	UPROPERTY()
	FText Title;

	UPROPERTY()
	EHostTestShade Shade = EHostTestShade::Dark;

	UPROPERTY()
	bool bFlag = false;

	// A strong reference that the garbage collector sees through UPROPERTY, unlike SoftLinked,
	// which holds a path and keeps nothing alive.
	UPROPERTY()
	TObjectPtr<UObject> Linked;

	UPROPERTY()
	TSoftObjectPtr<UObject> SoftLinked;

	// Excluded from undo: its value survives an undo, and changing it alone reports no changed
	// property.
	UPROPERTY(NonTransactional)
	int32 NotUndone = 0;
};
