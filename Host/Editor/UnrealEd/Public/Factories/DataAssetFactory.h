// UDataAssetFactory: creates new data assets of DataAssetClass (a UDataAsset subclass) for IAssetTools::CreateAsset.
#pragma once

#include "Engine/DataAsset.h"
#include "Factories/Factory.h"
#include "Templates/SubclassOf.h"
#include "DataAssetFactory.generated.h"

UCLASS()
class UNREALED_API UDataAssetFactory : public UFactory
{
	GENERATED_BODY()

public:
	UDataAssetFactory();

	// An object of DataAssetClass, or of InClass when DataAssetClass is unset; null when that class is not a data
	// asset class.
	UObject* FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context,
							  FFeedbackContext* Warn) override;

	// The class the factory creates; may be null.
	UPROPERTY(EditAnywhere, Category = "DataAsset")
	TSubclassOf<UDataAsset> DataAssetClass;
};
