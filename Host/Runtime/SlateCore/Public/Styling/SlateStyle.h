// A named, editable style set. It owns the brushes given to Set; lookups of names it does not hold go to the parent
// style named by SetParentStyleName, found through the style registry at lookup time. A name that no set of the chain
// holds gives the documented default and a warning, logged once per name by the last set of the chain (optional
// brushes never warn). A set still registered when it is destroyed unregisters itself.
#pragma once

#include "HAL/CriticalSection.h"
#include "Styling/ISlateStyle.h"

class SLATECORE_API FSlateStyleSet : public ISlateStyle
{
public:
	explicit FSlateStyleSet(const FName& InStyleSetName);
	virtual ~FSlateStyleSet() override;

	FSlateStyleSet(const FSlateStyleSet&) = delete;
	FSlateStyleSet& operator=(const FSlateStyleSet&) = delete;

	virtual const FName& GetStyleSetName() const override { return StyleSetName; }

	void SetParentStyleName(const FName& InParentStyleName) { ParentStyleName = InParentStyleName; }
	const FName& GetParentStyleName() const { return ParentStyleName; }

	// Takes ownership of the brush (not null), replacing and freeing any brush already under the name.
	void Set(const FName PropertyName, FSlateBrush* InBrush);
	void Set(const FName PropertyName, float InFloat) { FloatValues.Add(PropertyName, InFloat); }
	void Set(const FName PropertyName, const FMargin& InMargin) { MarginValues.Add(PropertyName, InMargin); }
	void Set(const FName PropertyName, const FLinearColor& InColor) { ColorValues.Add(PropertyName, InColor); }
	void Set(const FName PropertyName, const FSlateColor& InColor) { SlateColorValues.Add(PropertyName, InColor); }
	void Set(const FName PropertyName, const FSlateFontInfo& InFont) { FontInfoResources.Add(PropertyName, InFont); }
	// Keeps a copy of the widget style.
	template <typename WidgetStyleType>
	requires std::is_base_of_v<FSlateWidgetStyle, WidgetStyleType>
	void Set(const FName PropertyName, const WidgetStyleType& InStyle)
	{
		WidgetStyleValues.Add(PropertyName, MakeShared<WidgetStyleType>(InStyle));
	}

	virtual const FSlateBrush* GetBrush(const FName PropertyName, const ANSICHAR* Specifier = nullptr) const override;
	virtual const FSlateBrush*
	GetOptionalBrush(const FName PropertyName, const ANSICHAR* Specifier = nullptr,
					 const FSlateBrush* const DefaultBrush = FStyleDefaults::GetNoBrush()) const override;
	virtual const FSlateBrush* GetDefaultBrush() const override { return DefaultBrush; }
	virtual float GetFloat(const FName PropertyName, const ANSICHAR* Specifier = nullptr,
						   float DefaultValue = FStyleDefaults::GetFloat()) const override;
	virtual const FMargin& GetMargin(const FName PropertyName, const ANSICHAR* Specifier = nullptr,
									 const FMargin& DefaultValue = FStyleDefaults::GetMargin()) const override;
	virtual const FLinearColor& GetColor(const FName PropertyName, const ANSICHAR* Specifier = nullptr,
										 const FLinearColor& DefaultValue = FStyleDefaults::GetColor()) const override;
	virtual const FSlateColor GetSlateColor(const FName PropertyName, const ANSICHAR* Specifier = nullptr,
											const FSlateColor& DefaultValue = FSlateColor::UseForeground()) const override;
	virtual const FSlateFontInfo GetFontStyle(const FName PropertyName, const ANSICHAR* Specifier = nullptr) const override;
	virtual const FSlateWidgetStyle* GetWidgetStyleInternal(const FName DesiredTypeName, const FName StyleName,
															bool bWarnIfNotFound) const override;
	virtual void GetResources(TArray<const FSlateBrush*>& OutResources) const override;
	virtual const ISlateStyle* GetParentStyle() const override;

private:
	// This set's own brush or the nearest parent's; null when no set of the chain holds the name.
	const FSlateBrush* FindBrushInChain(const FName Name) const;
	// Warns that no set of the chain holds Name as a Kind ("brush", "margin", ...), the first time only.
	void LogMissingResource(const TCHAR* Kind, const FName Name) const;

	FName StyleSetName;
	FName ParentStyleName;
	TMap<FName, FSlateBrush*> BrushResources;
	TMap<FName, float> FloatValues;
	TMap<FName, FMargin> MarginValues;
	TMap<FName, FLinearColor> ColorValues;
	TMap<FName, FSlateColor> SlateColorValues;
	TMap<FName, FSlateFontInfo> FontInfoResources;
	TMap<FName, TSharedRef<FSlateWidgetStyle>> WidgetStyleValues;
	FSlateBrush* DefaultBrush;
	mutable FCriticalSection MissingResourcesLock;
	mutable TSet<FName> MissingResources;
};
