// Reflected types written for the object-model tests.
#pragma once

#include "CoreMinimal.h"
#include "Math/Color.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "Misc/Guid.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Serialization/Archive.h"
#include "Containers/Map.h"
#include "Engine/DeveloperSettings.h"
#include "Factories/Factory.h"
#include "Interfaces/Interface_AssetUserData.h"
#include "ReflectionTestTypes.generated.h"

UENUM(BlueprintType)
enum class ETestShape : uint8
{
	Convex = 0,
	AutoDecompose,
	// The display name is for the editor. In JSON the entry is written as "Box", as the converter
	// test expects, not as "Oriented Box".
	Box UMETA(DisplayName = "Oriented Box"),
};

USTRUCT(BlueprintType)
struct FTestFitSettings
{
	GENERATED_BODY()

	/** Vertex budget of a fitted convex. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Fit",
			  meta = (ClampMin = "4", ClampMax = "255", UIMin = "4", UIMax = "64"))
	int32 MaxVertices = 64;

	UPROPERTY(EditAnywhere, Category = "Fit",
			  meta = (Units = "cm", EditCondition = "Shape == ETestShape::Convex", EditConditionHides))
	double Tolerance = 0.1;

	UPROPERTY(EditAnywhere, AdvancedDisplay, Category = "Fit")
	bool bUseBox = false;

	UPROPERTY(EditAnywhere, Category = "Fit")
	FName BackendName = TEXT("CoACD");

	UPROPERTY(EditAnywhere, Category = "Fit")
	ETestShape Shape = ETestShape::Convex;
};

USTRUCT()
struct FTestHull
{
	GENERATED_BODY()

	UPROPERTY(VisibleAnywhere, AdvancedDisplay, Category = "Hull")
	FGuid Id;

	UPROPERTY(EditAnywhere, Category = "Hull")
	FName Name = TEXT("Hull");

	UPROPERTY(EditAnywhere, Category = "Hull")
	FLinearColor Color = FLinearColor(0.25f, 0.6f, 0.45f, 1.0f);

	UPROPERTY()
	TArray<int32> Triangles;

	UPROPERTY()
	TMap<int32, float> Weights;

	UPROPERTY(EditAnywhere, Category = "Fit")
	FTestFitSettings Fit;

	UPROPERTY(meta = (MultiLine = "true"))
	FString Note;

	// A long array goes to the bulk file: an FVector is three doubles, so 400 points take 400 * 24
	// = 9600 bytes there.
	UPROPERTY()
	TArray<FVector> Points;

	UPROPERTY()
	FTransform Transform;
};

UCLASS()
class UTestAsset : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = "Collision", meta = (TitleProperty = "Name"))
	TArray<FTestHull> Hulls;

	// The class default object keeps 2, while PostInitProperties gives other objects 3, so the two
	// can be told apart.
	UPROPERTY()
	int32 SchemaVersion = 2;

	UPROPERTY()
	TObjectPtr<UObject> Other;

	UPROPERTY()
	TWeakObjectPtr<UObject> Weak;

	UPROPERTY()
	TSoftObjectPtr<UObject> Soft;

	UPROPERTY(Transient)
	int32 TransientValue = 5;

	UPROPERTY()
	uint8 bPacked : 1;

	// Counts what the object system called, for the tests.
	int32 PostLoadCount = 0;
	int32 PostInitCount = 0;
	int32 PostEditUndoCount = 0;

	// SchemaVersion is part of the sum, so the result also depends on the object it is called on:
	// 1 and 2 give 6 on a new instance and 5 on the class default object.
	UFUNCTION(BlueprintCallable)
	int32 AddNumbers(int32 A, int32 B) const { return A + B + SchemaVersion; }

	UFUNCTION(Exec)
	void SetSchema(int32 Value, FName Backend)
	{
		SchemaVersion = Value;
		LastBackend = Backend;
	}

	UFUNCTION()
	static TArray<FName> GetOptions() { return {FName(TEXT("CoACD")), FName(TEXT("VHACD"))}; }

	FName LastBackend;

	// Written around the tagged properties by Serialize, to show custom data travels with them.
	int32 NativeValue = 0;
	bool bLastLoadWasPersistent = false;

	// Loading and saving run the same steps, so the order here is the stored format: first the
	// tagged properties through Super, then the four bytes of NativeValue. After a change of order
	// or type, native data saved earlier would be read wrongly.
	void Serialize(FArchive& Ar) override
	{
		// Undo and redo also load through Serialize, with a transacting archive, which sets the
		// flag back to false.
		if (Ar.IsLoading())
			bLastLoadWasPersistent = Ar.IsPersistent() && !Ar.IsTransacting();
		Super::Serialize(Ar);
		Ar << NativeValue;
	}

	void PostInitProperties() override
	{
		Super::PostInitProperties();
		++PostInitCount;
		// This runs at construction, before a load applies stored values, so a SchemaVersion read
		// from a package replaces the 3.
		if (!HasAnyFlags(RF_ClassDefaultObject))
			SchemaVersion = 3;
	}
	void PostEditUndo() override
	{
		Super::PostEditUndo();
		++PostEditUndoCount;
	}
	void PostLoad() override
	{
		Super::PostLoad();
		++PostLoadCount;
	}
};

UCLASS(config = TestUserSettings)
class UTestSettings : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Config, Category = "Decomposition")
	FName DefaultBackend = TEXT("CoACD");

	UPROPERTY(EditAnywhere, Config, Category = "Collision", meta = (ClampMin = "4", ClampMax = "255"))
	int32 MaxHullVertices = 64;

	UPROPERTY(EditAnywhere, Config, Category = "Preview")
	FLinearColor Color = FLinearColor(0.5f, 0.25f, 0.125f, 1.0f);

	UPROPERTY(EditAnywhere, Category = "Preview")
	int32 NotConfig = 7;
};

// One config property of each kind the strict config reading checks.
UCLASS(config = TestStrictSettings)
class UTestStrictSettings : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(Config)
	int32 Count = 5;

	UPROPERTY(Config)
	uint8 Small = 6;

	UPROPERTY(Config)
	float Scale = 1.5f;

	UPROPERTY(Config)
	double Distance = 2.25;

	// The default is entry 1, not 0, so a value left alone can be told from one that was zeroed.
	UPROPERTY(Config)
	ETestShape Shape = ETestShape::AutoDecompose;

	UPROPERTY(Config)
	FName Backend = TEXT("CoACD");

	UPROPERTY(Config)
	FLinearColor Color = FLinearColor(0.5f, 0.25f, 0.125f, 1.0f);
};

UCLASS()
class UTestUserData : public UAssetUserData
{
	GENERATED_BODY()

public:
	UPROPERTY()
	int32 Value = 1;
};

// A sibling of UTestUserData, not a subclass, so IsA between the two is false and a UTestMesh can
// hold one of each.
UCLASS()
class UTestOtherUserData : public UAssetUserData
{
	GENERATED_BODY()
};

// An asset that holds asset user data, the way meshes do.
UCLASS()
class UTestMesh : public UObject, public IInterface_AssetUserData
{
	GENERATED_BODY()

public:
	// Replaces what the mesh holds of the same class, so adding a second UTestUserData leaves one
	// entry, the new one, at the end. Null is ignored.
	void AddAssetUserData(UAssetUserData* InUserData) override
	{
		if (!InUserData)
			return;
		// The match uses IsA, so subclasses count: adding an object of a base class drops entries
		// of derived classes, while adding a derived one keeps a base-class entry.
		RemoveUserDataOfClass(InUserData->GetClass());
		AssetUserData.Add(InUserData);
	}
	UAssetUserData* GetAssetUserDataOfClass(TSubclassOf<UAssetUserData> InUserDataClass) override
	{
		for (UAssetUserData* Data : AssetUserData)
			if (Data && Data->IsA(InUserDataClass))
				return Data;
		return nullptr;
	}
	void RemoveUserDataOfClass(TSubclassOf<UAssetUserData> InUserDataClass) override
	{
		// Null entries fail the test and stay in the array.
		AssetUserData.RemoveAll([&](UAssetUserData* Data) { return Data && Data->IsA(InUserDataClass); });
	}

	UPROPERTY(EditAnywhere, Instanced, Category = "Asset")
	TArray<TObjectPtr<UAssetUserData>> AssetUserData;
};

UCLASS(config = TestUserSettings, meta = (DisplayName = "Test Plug-in"))
class UTestDeveloperSettings : public UDeveloperSettings
{
	GENERATED_BODY()

public:
	UTestDeveloperSettings()
	{
		CategoryName = TEXT("Plugins");
		SectionName = TEXT("Tarnwick");
	}

	UPROPERTY(EditAnywhere, Config, Category = "Collision")
	int32 Threshold = 32;
};

UCLASS()
class UTestAssetFactory : public UFactory
{
	GENERATED_BODY()

public:
	UTestAssetFactory()
	{
		SupportedClass = UTestAsset::StaticClass();
		bCreateNew = true;
	}
};
