// An icon named by style set and brush key. It holds names only; the brush is looked up in the registered set each
// time it is asked for, so an icon may be made before its style set is registered.
#pragma once

#include "Styling/ISlateStyle.h"

class SLATECORE_API FSlateIcon
{
public:
	// An unset icon.
	FSlateIcon() = default;
	// The small icon defaults to the style name followed by ".Small".
	FSlateIcon(const FName InStyleSetName, const FName InStyleName);
	FSlateIcon(const FName InStyleSetName, const FName InStyleName, const FName InSmallStyleName,
			   const FName InStatusOverlayStyleName = NAME_None);

	bool IsSet() const { return bIsSet; }
	const FName& GetStyleSetName() const { return StyleSetName; }
	const FName& GetStyleName() const { return StyleName; }
	const FName& GetSmallStyleName() const { return SmallStyleName; }
	const FName& GetOverlayStyleName() const { return StatusOverlayStyleName; }

	// The registered style set; null when it is not registered.
	const ISlateStyle* GetStyleSet() const;
	// The icon's brush; the no-brush default when the icon is unset, its set is not registered or lacks the key.
	const FSlateBrush* GetIcon() const;
	// The small brush, or the normal one when the set has no small variant.
	const FSlateBrush* GetSmallIcon() const;
	// Null when the icon has no overlay.
	const FSlateBrush* GetOverlayIcon() const;

	bool operator==(const FSlateIcon& Other) const
	{
		return bIsSet == Other.bIsSet && StyleSetName == Other.StyleSetName && StyleName == Other.StyleName &&
			   SmallStyleName == Other.SmallStyleName && StatusOverlayStyleName == Other.StatusOverlayStyleName;
	}

private:
	FName StyleSetName;
	FName StyleName;
	FName SmallStyleName;
	FName StatusOverlayStyleName;
	bool bIsSet = false;
};
