#include "Styling/SlateStyle.h"

#include "Brushes/SlateImageBrush.h"
#include "Misc/Paths.h"
#include "Styling/SlateStyleRegistry.h"

DEFINE_LOG_CATEGORY_STATIC(LogSlateStyle, Log, All);

FSlateStyleSet::FSlateStyleSet(const FName& InStyleSetName)
	: StyleSetName(InStyleSetName),
	  DefaultBrush(new FSlateImageBrush(FPaths::EngineContentDir() / TEXT("Slate/Checkerboard.png"), FVector2D(16.0, 16.0),
										FLinearColor::White, ESlateBrushTileType::Both))
{
}

FSlateStyleSet::~FSlateStyleSet()
{
	// A set destroyed while registered would leave the registry pointing at freed memory.
	FSlateStyleRegistry::UnRegisterSlateStyle(*this);
	for (auto& Pair : BrushResources)
	{
		delete Pair.Value;
	}
	delete DefaultBrush;
}

void FSlateStyleSet::Set(const FName PropertyName, FSlateBrush* InBrush)
{
	check(InBrush);
	if (FSlateBrush** Existing = BrushResources.Find(PropertyName))
	{
		if (*Existing != InBrush)
		{
			delete *Existing;
		}
		*Existing = InBrush;
		return;
	}
	BrushResources.Add(PropertyName, InBrush);
}

const ISlateStyle* FSlateStyleSet::GetParentStyle() const
{
	return ParentStyleName.IsNone() ? nullptr : FSlateStyleRegistry::FindSlateStyle(ParentStyleName);
}

// Names this set lacks are answered by the parent through its own public lookups, so a parent of any ISlateStyle
// kind works and the chain ends at the first set without a registered parent.
const FSlateBrush* FSlateStyleSet::FindBrushInChain(const FName Name) const
{
	if (FSlateBrush* const* Found = BrushResources.Find(Name))
	{
		return *Found;
	}
	const ISlateStyle* Parent = GetParentStyle();
	return Parent ? Parent->GetOptionalBrush(Name, nullptr, nullptr) : nullptr;
}

const FSlateBrush* FSlateStyleSet::GetBrush(const FName PropertyName, const ANSICHAR* Specifier) const
{
	const FName Name = Join(PropertyName, Specifier);
	if (const FSlateBrush* Found = FindBrushInChain(Name))
	{
		return Found;
	}
	UE_LOG(LogSlateStyle, Warning, TEXT("Unable to find Slate brush '%s' in style '%s'."), *Name.ToString(),
		   *StyleSetName.ToString());
	return DefaultBrush;
}

const FSlateBrush* FSlateStyleSet::GetOptionalBrush(const FName PropertyName, const ANSICHAR* Specifier,
													const FSlateBrush* const InDefaultBrush) const
{
	const FSlateBrush* Found = FindBrushInChain(Join(PropertyName, Specifier));
	return Found ? Found : InDefaultBrush;
}

float FSlateStyleSet::GetFloat(const FName PropertyName, const ANSICHAR* Specifier, float DefaultValue) const
{
	const FName Name = Join(PropertyName, Specifier);
	if (const float* Found = FloatValues.Find(Name))
	{
		return *Found;
	}
	const ISlateStyle* Parent = GetParentStyle();
	return Parent ? Parent->GetFloat(Name, nullptr, DefaultValue) : DefaultValue;
}

const FMargin& FSlateStyleSet::GetMargin(const FName PropertyName, const ANSICHAR* Specifier, const FMargin& DefaultValue) const
{
	const FName Name = Join(PropertyName, Specifier);
	if (const FMargin* Found = MarginValues.Find(Name))
	{
		return *Found;
	}
	const ISlateStyle* Parent = GetParentStyle();
	return Parent ? Parent->GetMargin(Name, nullptr, DefaultValue) : DefaultValue;
}

const FLinearColor& FSlateStyleSet::GetColor(const FName PropertyName, const ANSICHAR* Specifier,
											 const FLinearColor& DefaultValue) const
{
	const FName Name = Join(PropertyName, Specifier);
	if (const FLinearColor* Found = ColorValues.Find(Name))
	{
		return *Found;
	}
	const ISlateStyle* Parent = GetParentStyle();
	return Parent ? Parent->GetColor(Name, nullptr, DefaultValue) : DefaultValue;
}

const FSlateColor FSlateStyleSet::GetSlateColor(const FName PropertyName, const ANSICHAR* Specifier,
												const FSlateColor& DefaultValue) const
{
	const FName Name = Join(PropertyName, Specifier);
	if (const FSlateColor* Found = SlateColorValues.Find(Name))
	{
		return *Found;
	}
	// A plain colour of the same name serves as a slate colour, as in the engine.
	if (const FLinearColor* Color = ColorValues.Find(Name))
	{
		return FSlateColor(*Color);
	}
	const ISlateStyle* Parent = GetParentStyle();
	return Parent ? Parent->GetSlateColor(Name, nullptr, DefaultValue) : DefaultValue;
}

const FSlateFontInfo FSlateStyleSet::GetFontStyle(const FName PropertyName, const ANSICHAR* Specifier) const
{
	const FName Name = Join(PropertyName, Specifier);
	if (const FSlateFontInfo* Found = FontInfoResources.Find(Name))
	{
		return *Found;
	}
	const ISlateStyle* Parent = GetParentStyle();
	return Parent ? Parent->GetFontStyle(Name) : FStyleDefaults::GetFontInfo();
}

void FSlateStyleSet::GetResources(TArray<const FSlateBrush*>& OutResources) const
{
	for (const auto& Pair : BrushResources)
	{
		OutResources.Add(Pair.Value);
	}
}
