// UTWCollisionRecipeFactory: creates new collision recipe assets from the content browser and from IAssetTools.
#pragma once

#include "CoreMinimal.h"
#include "Factories/Factory.h"
#include "TWCollisionRecipeFactory.generated.h"

UCLASS()
class TARNWICKEDITOR_API UTWCollisionRecipeFactory : public UFactory
{
	GENERATED_BODY()

public:
	UTWCollisionRecipeFactory();

	// A transactional recipe with one default step (an Auto Decompose step with default settings).
	UObject* FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context,
							  FFeedbackContext* Warn) override;
};
