// UFactory: creates new assets of SupportedClass for the content browser and IAssetTools::CreateAsset.
#pragma once

#include "UObject/Object.h"
#include "Templates/SubclassOf.h"
#include "Internationalization/Text.h"
#include "Factory.generated.h"

class FFeedbackContext;

UCLASS(Abstract)
class UNREALED_API UFactory : public UObject
{
	GENERATED_BODY()

public:
	// Creates the asset named InName inside InParent (its package). The default creates an object of InClass.
	virtual UObject* FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context,
									  FFeedbackContext* Warn);
	virtual bool ShouldShowInNewMenu() const { return bCreateNew; }
	virtual FText GetDisplayName() const;
	virtual bool CanCreateNew() const { return bCreateNew; }
	UClass* GetSupportedClass() const { return SupportedClass; }

	UPROPERTY()
	TSubclassOf<UObject> SupportedClass;

	UPROPERTY()
	uint32 bCreateNew : 1;

	UPROPERTY()
	uint32 bEditAfterNew : 1;

	UPROPERTY()
	uint32 bEditorImport : 1;
};
