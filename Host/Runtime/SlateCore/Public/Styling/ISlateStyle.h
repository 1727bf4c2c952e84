// Read access to a named style set: brushes, margins, floats, colours and fonts by name. A name the set does not hold
// is looked up in its parent style (and so on up the chain); when no set in the chain holds it, the lookups return
// the documented default. Returned brush and font references belong to the set that holds them.
#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Layout/Margin.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateColor.h"
#include "Styling/StyleDefaults.h"

class SLATECORE_API ISlateStyle
{
public:
	virtual ~ISlateStyle() = default;

	virtual const FName& GetStyleSetName() const = 0;

	// Never null: a name that no set of the chain holds gives the default brush (and a warning in the log).
	virtual const FSlateBrush* GetBrush(const FName PropertyName, const ANSICHAR* Specifier = nullptr) const = 0;
	// Like GetBrush, but a missing name gives DefaultBrush (which may be null) and no warning.
	virtual const FSlateBrush* GetOptionalBrush(const FName PropertyName, const ANSICHAR* Specifier = nullptr,
												const FSlateBrush* const DefaultBrush = FStyleDefaults::GetNoBrush()) const = 0;
	virtual const FSlateBrush* GetDefaultBrush() const = 0;

	virtual float GetFloat(const FName PropertyName, const ANSICHAR* Specifier = nullptr,
						   float DefaultValue = FStyleDefaults::GetFloat()) const = 0;
	virtual const FMargin& GetMargin(const FName PropertyName, const ANSICHAR* Specifier = nullptr,
									 const FMargin& DefaultValue = FStyleDefaults::GetMargin()) const = 0;
	virtual const FLinearColor& GetColor(const FName PropertyName, const ANSICHAR* Specifier = nullptr,
										 const FLinearColor& DefaultValue = FStyleDefaults::GetColor()) const = 0;
	virtual const FSlateColor GetSlateColor(const FName PropertyName, const ANSICHAR* Specifier = nullptr,
											const FSlateColor& DefaultValue = FSlateColor::UseForeground()) const = 0;
	virtual const FSlateFontInfo GetFontStyle(const FName PropertyName, const ANSICHAR* Specifier = nullptr) const = 0;

	// Every brush the set itself holds (not its parents'), in no particular order.
	virtual void GetResources(TArray<const FSlateBrush*>& OutResources) const = 0;
	// The registered style named as this set's parent; null when there is none or it is not registered.
	virtual const ISlateStyle* GetParentStyle() const = 0;

	// "Name" followed by the specifier ("Icons.Lock" + ".Small"); the name itself for a null specifier.
	static FName Join(FName First, const ANSICHAR* Second)
	{
		if (Second == nullptr)
		{
			return First;
		}
		return FName(First.ToString() + Second);
	}
};
