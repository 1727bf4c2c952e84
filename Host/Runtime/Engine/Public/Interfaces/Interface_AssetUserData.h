// IInterface_AssetUserData: an asset that holds asset user data. Implementations keep the objects in a reflected
// array (so they are saved and kept alive) and hold at most one object per class.
#pragma once

#include "UObject/Interface.h"
#include "Templates/SubclassOf.h"
#include "Engine/AssetUserData.h"
#include "Interface_AssetUserData.generated.h"

UINTERFACE(MinimalAPI)
class UInterface_AssetUserData : public UInterface
{
	GENERATED_BODY()
};

class ENGINE_API IInterface_AssetUserData
{
	GENERATED_BODY()

public:
	// Adds InUserData, replacing an existing object of the same class. Null is ignored.
	virtual void AddAssetUserData(UAssetUserData* InUserData) { (void)InUserData; }
	// The attached object of exactly InUserDataClass or a subclass; null when there is none.
	virtual UAssetUserData* GetAssetUserDataOfClass(TSubclassOf<UAssetUserData> InUserDataClass)
	{
		(void)InUserDataClass;
		return nullptr;
	}
	virtual void RemoveUserDataOfClass(TSubclassOf<UAssetUserData> InUserDataClass) { (void)InUserDataClass; }
	virtual const TArray<UAssetUserData*>* GetAssetUserDataArray() const { return nullptr; }
	template <typename T> T* GetAssetUserData() { return static_cast<T*>(GetAssetUserDataOfClass(T::StaticClass())); }
};
