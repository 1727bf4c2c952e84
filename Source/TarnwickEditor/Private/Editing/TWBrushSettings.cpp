#include "Editing/TWBrushSettings.h"

#include "UObject/Class.h"
#include "UObject/UnrealType.h"

namespace
{
// Holder's property for Field: the one of the field's own name, else the one its HolderName metadata names; null
// unless the property holds the same C++ type.
const FProperty* FindBrushSettingHolderProperty(const UClass& HolderClass, const FProperty& Field)
{
	const FProperty* Property = HolderClass.FindPropertyByName(Field.GetFName());
	if (!Property)
	{
		if (const FString* HolderName = Field.FindMetaData(TEXT("HolderName")))
		{
			Property = HolderClass.FindPropertyByName(FName(**HolderName));
		}
	}
	return Property && Property->GetCPPType() == Field.GetCPPType() ? Property : nullptr;
}
} // namespace

namespace TW
{
FTWBrushSettings ReadBrushSettings(const UObject* Holder)
{
	FTWBrushSettings Settings;
	if (!Holder)
	{
		return Settings;
	}
	const UClass& HolderClass = *Holder->GetClass();
	for (TFieldIterator<FProperty> It(FTWBrushSettings::StaticStruct()); It; ++It)
	{
		if (const FProperty* Property = FindBrushSettingHolderProperty(HolderClass, **It))
		{
			It->CopyCompleteValue(It->ContainerPtrToValuePtr(&Settings), Property->ContainerPtrToValuePtr(Holder));
		}
	}
	return Settings;
}

FTWBrushSettings ReadRegionBrushSettings(const UObject* Holder)
{
	FTWBrushSettings Settings = ReadBrushSettings(Holder);
	Settings.Interaction = ETWSelectionInteraction::Brush;
	Settings.Falloff = 0.0;
	Settings.bConnectedOnly = false;
	Settings.bMirrorX = false;
	Settings.bMirrorY = false;
	Settings.bMirrorZ = false;
	return Settings;
}
} // namespace TW
