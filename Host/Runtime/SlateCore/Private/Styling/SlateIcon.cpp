/*
 * Names an icon by style set and brush name and looks the brushes up on each request. Since no
 * pointer is kept, an icon may be created before its set is registered, and it finds nothing once
 * the set is gone.
 */
#include "Textures/SlateIcon.h"

#include "Styling/SlateStyleRegistry.h"

// Derives the small name from the main one, so "Icons.Save" pairs with "Icons.Save.Small".
FSlateIcon::FSlateIcon(const FName InStyleSetName, const FName InStyleName)
	: FSlateIcon(InStyleSetName, InStyleName, ISlateStyle::Join(InStyleName, ".Small"))
{
}

FSlateIcon::FSlateIcon(const FName InStyleSetName, const FName InStyleName, const FName InSmallStyleName,
					   const FName InStatusOverlayStyleName)
	: StyleSetName(InStyleSetName), StyleName(InStyleName), SmallStyleName(InSmallStyleName),
	  StatusOverlayStyleName(InStatusOverlayStyleName), bIsSet(true)
{
}

const ISlateStyle* FSlateIcon::GetStyleSet() const
{
	return bIsSet ? FSlateStyleRegistry::FindSlateStyle(StyleSetName) : nullptr;
}

const FSlateBrush* FSlateIcon::GetIcon() const
{
	const ISlateStyle* Style = GetStyleSet();
	return Style ? Style->GetOptionalBrush(StyleName) : FStyleDefaults::GetNoBrush();
}

const FSlateBrush* FSlateIcon::GetSmallIcon() const
{
	const ISlateStyle* Style = GetStyleSet();
	if (Style == nullptr)
	{
		return FStyleDefaults::GetNoBrush();
	}
	// Falls back to the full-size brush when the set has no small variant.
	return Style->GetOptionalBrush(SmallStyleName, nullptr, Style->GetOptionalBrush(StyleName));
}

const FSlateBrush* FSlateIcon::GetOverlayIcon() const
{
	const ISlateStyle* Style = GetStyleSet();
	// Null means there is no overlay to draw, unlike the other two getters, which give the no-draw
	// brush when the set is missing.
	return Style && !StatusOverlayStyleName.IsNone() ? Style->GetOptionalBrush(StatusOverlayStyleName, nullptr, nullptr)
													 : nullptr;
}
