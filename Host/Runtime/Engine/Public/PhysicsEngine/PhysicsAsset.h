// UPhysicsAsset: the bodies and constraints of a skeletal mesh. The host declares the asset so it can be referenced, saved and
// carry asset user data; its data model comes with the skeletal work.
#pragma once

#include "Engine/AssetUserData.h"
#include "Interfaces/Interface_AssetUserData.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "PhysicsAsset.generated.h"

UCLASS()
class ENGINE_API UPhysicsAsset : public UObject, public IInterface_AssetUserData
{
	GENERATED_BODY()

public:
	void AddAssetUserData(UAssetUserData* InUserData) override;
	UAssetUserData* GetAssetUserDataOfClass(TSubclassOf<UAssetUserData> InUserDataClass) override;
	void RemoveUserDataOfClass(TSubclassOf<UAssetUserData> InUserDataClass) override;
	const TArray<UAssetUserData*>* GetAssetUserDataArray() const override;

	UPROPERTY(EditAnywhere, Instanced, Category = "Asset")
	TArray<TObjectPtr<UAssetUserData>> AssetUserData;
};
