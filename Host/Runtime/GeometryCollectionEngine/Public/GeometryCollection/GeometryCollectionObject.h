// UGeometryCollection: the asset that holds a fractured mesh's FGeometryCollection, saved as bulk data, with
// attached asset user data.
#pragma once

#include "Engine/AssetUserData.h"
#include "GeometryCollection/GeometryCollection.h"
#include "Interfaces/Interface_AssetUserData.h"
#include "Templates/SharedPointer.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "GeometryCollectionObject.generated.h"

UCLASS()
class GEOMETRYCOLLECTIONENGINE_API UGeometryCollection : public UObject, public IInterface_AssetUserData
{
	GENERATED_BODY()

public:
	UGeometryCollection();

	// Never null.
	TSharedPtr<FGeometryCollection> GetGeometryCollection() const { return GeometryCollection; }

	// IInterface_AssetUserData
	void AddAssetUserData(UAssetUserData* InUserData) override;
	UAssetUserData* GetAssetUserDataOfClass(TSubclassOf<UAssetUserData> InUserDataClass) override;
	void RemoveUserDataOfClass(TSubclassOf<UAssetUserData> InUserDataClass) override;
	const TArray<UAssetUserData*>* GetAssetUserDataArray() const override;

	void Serialize(FArchive& Ar) override;

	UPROPERTY(EditAnywhere, Instanced, Category = "GeometryCollection")
	TArray<TObjectPtr<UAssetUserData>> AssetUserData;

	// The saved form of the collection; filled only while an archive runs.
	UPROPERTY()
	TArray<uint8> CollectionBulkData;

private:
	TSharedPtr<FGeometryCollection> GeometryCollection;
};
