/*
 * Gives factories their default behaviour: construct the class that is passed in, or return null
 * without one, and show the supported class's name, else the factory's own.
 */
#include "Factories/Factory.h"

#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

UObject* UFactory::FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject*,
									FFeedbackContext*)
{
	return InClass ? StaticConstructObject_Internal(InClass, InParent, InName, Flags, nullptr) : nullptr;
}

FText UFactory::GetDisplayName() const
{
	return SupportedClass ? SupportedClass->GetDisplayNameText() : FText::FromString(GetClass()->GetName());
}
