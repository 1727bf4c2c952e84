/*
 * Creates data assets of the class chosen in DataAssetClass, or of the class the caller passes
 * when none is chosen.
 */
#include "Factories/DataAssetFactory.h"

#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

UDataAssetFactory::UDataAssetFactory()
{
	SupportedClass = UDataAsset::StaticClass();
	bCreateNew = true;
	bEditAfterNew = true;
}

UObject* UDataAssetFactory::FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject*,
											 FFeedbackContext*)
{
	UClass* Class = DataAssetClass ? DataAssetClass.Get() : InClass;
	// No class, or one outside UDataAsset, yields null instead of an object.
	if (!Class || !Class->IsChildOf(UDataAsset::StaticClass()))
		return nullptr;
	return NewObject<UDataAsset>(InParent, Class, InName, Flags | RF_Transactional);
}
