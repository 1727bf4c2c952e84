// Reflected types written for the details-panel tests: one of each kind of row, nested structs, arrays, edit
// conditions, and an object that records the edit notifications it gets.
#pragma once

#include "CoreMinimal.h"
#include "Math/Color.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "UObject/SoftObjectPtr.h"
#include "PropertyEditorTestTypes.generated.h"

UENUM()
enum class ETWTestShape : uint8
{
	Box,
	// DisplayName changes the text shown to the user; edit conditions still name the value
	// ETWTestShape::Sphere.
	Sphere UMETA(DisplayName = "Round Sphere"),
	// Hidden keeps this value out of the choices the editor offers, though code can still assign
	// it.
	Internal UMETA(Hidden),
};

USTRUCT()
struct FTWTestInner
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Inner", meta = (ClampMin = "0", ClampMax = "100"))
	float Radius = 1.0f;

	// With no clamp metadata, the limits are those of int32: a typed 1e12 is stored as 2147483647.
	UPROPERTY(EditAnywhere, Category = "Inner")
	int32 Count = 2;

	// Without an edit or visible specifier the field is reflected but gets no row.
	UPROPERTY()
	int32 NotShown = 0;
};

USTRUCT()
struct FTWTestCustomized
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Customized")
	int32 First = 1;

	UPROPERTY(EditAnywhere, Category = "Customized")
	int32 Second = 2;
};

UCLASS()
class UTWDetailsTestAsset : public UObject
{
	GENERATED_BODY()
};

UCLASS()
class UTWDetailsTestObject : public UObject
{
	GENERATED_BODY()

public:
	/** Turns the feature on. */
	UPROPERTY(EditAnywhere, Category = "General")
	bool bEnabled = true;

	// Dragging covers the UI range of 1 to 5, while typing reaches the clamps: 8 is kept as it is
	// and 99 becomes 10.
	UPROPERTY(EditAnywhere, Category = "General", meta = (ClampMin = "0", ClampMax = "10", UIMin = "1", UIMax = "5"))
	int32 MaxCount = 4;

	UPROPERTY(EditAnywhere, Category = "General",
			  meta = (DisplayName = "Edge Length", Units = "cm", ToolTip = "Length of one edge."))
	double Length = 2.5;

	UPROPERTY(EditAnywhere, Category = "Shape")
	ETWTestShape Shape = ETWTestShape::Box;

	// False for a new object, whose Shape is Box, so the row starts locked.
	UPROPERTY(EditAnywhere, Category = "Shape", meta = (EditCondition = "Shape == ETWTestShape::Sphere"))
	float SphereRadius = 1.0f;

	// True for a new object. When it turns false, EditConditionHides removes the row instead of
	// locking it.
	UPROPERTY(EditAnywhere, Category = "Shape",
			  meta = (EditCondition = "bEnabled && Shape != ETWTestShape::Sphere", EditConditionHides))
	float BoxExtent = 1.0f;

	UPROPERTY(EditAnywhere, Category = "General")
	FName Label = TEXT("First");

	UPROPERTY(EditAnywhere, Category = "General")
	FString Note;

	// Shown but read-only: setting it through a handle fails and the 7 stays.
	UPROPERTY(VisibleAnywhere, Category = "General")
	int32 Computed = 7;

	UPROPERTY(EditAnywhere, Category = "Lists")
	TArray<int32> Values;

	UPROPERTY(EditAnywhere, Category = "Lists")
	FTWTestInner Inner;

	UPROPERTY(EditAnywhere, Category = "Lists")
	TArray<FTWTestInner> Inners;

	UPROPERTY(EditAnywhere, Category = "Lists")
	FTWTestCustomized Pair;

	UPROPERTY(EditAnywhere, Category = "Assets")
	TObjectPtr<UTWDetailsTestAsset> Asset;

	UPROPERTY(EditAnywhere, Category = "Assets")
	FLinearColor Tint = FLinearColor(1.0f, 0.5f, 0.0f, 1.0f);

	UPROPERTY()
	int32 Hidden = 0;

	// The notifications this object got, in order: "Pre:<member>" and "Post:<member>/<property>:<chain>:<type>".
	TArray<FString> Notifications;

	// Both overrides must go on calling the UObject versions, or the engine's own handling of the
	// edit is lost.
	void PreEditChange(FProperty* PropertyAboutToChange) override;
	void PostEditChangeChainProperty(FPropertyChangedChainEvent& PropertyChangedEvent) override;
};
