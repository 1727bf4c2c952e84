// UGeometryCollection: the asset that holds a fractured mesh's FGeometryCollection, saved as bulk data, with
// attached asset user data.
#pragma once

#include "Engine/AssetUserData.h"
#include "GeometryCollection/GeometryCollection.h"
#include "Interfaces/Interface_AssetUserData.h"
#include "Templates/SharedPointer.h"
#include "Misc/Guid.h"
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
	// Hands the asset a collection (a null one is refused) and invalidates it.
	void SetGeometryCollection(TSharedPtr<FGeometryCollection> InGeometryCollection);

	// A new state GUID: the collection's data changed.
	void InvalidateCollection();
	const FGuid& GetStateGuid() const { return StateGuid; }

	// IInterface_AssetUserData
	void AddAssetUserData(UAssetUserData* InUserData) override;
	UAssetUserData* GetAssetUserDataOfClass(TSubclassOf<UAssetUserData> InUserDataClass) override;
	void RemoveUserDataOfClass(TSubclassOf<UAssetUserData> InUserDataClass) override;
	const TArray<UAssetUserData*>* GetAssetUserDataArray() const override;

	void Serialize(FArchive& Ar) override;

	UPROPERTY(EditAnywhere, Instanced, Category = "GeometryCollection")
	TArray<TObjectPtr<UAssetUserData>> AssetUserData;

	UPROPERTY(EditAnywhere, Category = "Clustering")
	bool EnableClustering = true;

	// Strain needed to break the clusters of each level.
	UPROPERTY(EditAnywhere, Category = "Damage")
	TArray<float> DamageThreshold;

	// Changes whenever the collection's data changes.
	UPROPERTY()
	FGuid StateGuid;

	// The saved form of the collection; filled only while an archive runs.
	UPROPERTY()
	TArray<uint8> CollectionBulkData;

private:
	TSharedPtr<FGeometryCollection> GeometryCollection;
};
