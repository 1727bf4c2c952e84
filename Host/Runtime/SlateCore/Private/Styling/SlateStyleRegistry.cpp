/*
 * Keeps the program-wide map from style set names to style sets, through which icons and child
 * sets find them. It holds plain pointers and owns nothing, so a set has to be unregistered before
 * it is destroyed.
 */
#include "Styling/SlateStyleRegistry.h"

namespace
{
TMap<FName, const ISlateStyle*>& GetStyles()
{
	static TMap<FName, const ISlateStyle*> Styles;
	return Styles;
}
} // namespace

void FSlateStyleRegistry::RegisterSlateStyle(const ISlateStyle& InSlateStyle)
{
	const FName Name = InSlateStyle.GetStyleSetName();
	// The first set under a name stays; a duplicate or unnamed one is reported and left out.
	if (ensureMsgf(!Name.IsNone() && GetStyles().Find(Name) == nullptr, "Style set '%s' is already registered", *Name.ToString()))
	{
		GetStyles().Add(Name, &InSlateStyle);
	}
}

bool FSlateStyleRegistry::UnRegisterSlateStyle(const ISlateStyle& InSlateStyle)
{
	const ISlateStyle* const* Found = GetStyles().Find(InSlateStyle.GetStyleSetName());
	// Compares addresses as well as names, so destroying a set that was refused as a duplicate
	// does not remove the one registered under its name.
	if (Found == nullptr || *Found != &InSlateStyle)
	{
		return false;
	}
	GetStyles().Remove(InSlateStyle.GetStyleSetName());
	return true;
}

bool FSlateStyleRegistry::UnRegisterSlateStyle(const FName StyleSetName)
{
	return GetStyles().Remove(StyleSetName) > 0;
}

const ISlateStyle* FSlateStyleRegistry::FindSlateStyle(const FName& InSlateStyleName)
{
	return GetStyles().FindRef(InSlateStyleName, nullptr);
}
