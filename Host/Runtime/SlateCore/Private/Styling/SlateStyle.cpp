/*
 * Stores named style values and answers lookups for them, passing names it lacks to a parent set.
 * The parent is kept by name and found through the registry on each lookup, so it can be
 * registered or replaced later. Each getter joins the property name and specifier, tries its own
 * table, then asks the parent, and at the end of the chain warns or gives a default. The set owns
 * its brushes and takes itself out of the registry before freeing them.
 */
#include "Styling/SlateStyle.h"

#include "Brushes/SlateImageBrush.h"
#include "Misc/Paths.h"
#include "Misc/ScopeLock.h"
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

// Takes ownership of InBrush. Replacing a name deletes the old brush, so pointers handed out for
// it earlier become invalid, while setting the same pointer again keeps it. One brush must not be
// stored under two names, since the destructor deletes the brush of each entry.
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

// Null both when no parent is named and when the named parent is not registered; lookups then
// treat this set as the end of the chain.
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
	// The set that ends the chain warns, so a name is reported once however many child sets ask for it.
	if (const ISlateStyle* Parent = GetParentStyle())
	{
		// Called just for its warning; the returned brush is dropped in favour of this set's own
		// default.
		Parent->GetBrush(Name);
	}
	else
	{
		LogMissingResource(TEXT("brush"), Name);
	}
	return DefaultBrush;
}

// Unlike GetBrush, a miss is not logged and gives the caller's default, which may be null.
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
	if (Parent)
	{
		// Name already contains the specifier, so none is passed on; passing it again would join
		// it twice.
		return Parent->GetFloat(Name, nullptr, DefaultValue);
	}
	LogMissingResource(TEXT("float"), Name);
	return DefaultValue;
}

// The result refers either to a table entry or to DefaultValue itself, so a caller that passes a
// temporary must not keep the reference beyond that expression.
const FMargin& FSlateStyleSet::GetMargin(const FName PropertyName, const ANSICHAR* Specifier, const FMargin& DefaultValue) const
{
	const FName Name = Join(PropertyName, Specifier);
	if (const FMargin* Found = MarginValues.Find(Name))
	{
		return *Found;
	}
	const ISlateStyle* Parent = GetParentStyle();
	if (Parent)
	{
		return Parent->GetMargin(Name, nullptr, DefaultValue);
	}
	LogMissingResource(TEXT("margin"), Name);
	return DefaultValue;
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
	if (Parent)
	{
		return Parent->GetColor(Name, nullptr, DefaultValue);
	}
	LogMissingResource(TEXT("color"), Name);
	return DefaultValue;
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
	if (Parent)
	{
		return Parent->GetSlateColor(Name, nullptr, DefaultValue);
	}
	LogMissingResource(TEXT("slate color"), Name);
	return DefaultValue;
}

const FSlateFontInfo FSlateStyleSet::GetFontStyle(const FName PropertyName, const ANSICHAR* Specifier) const
{
	const FName Name = Join(PropertyName, Specifier);
	if (const FSlateFontInfo* Found = FontInfoResources.Find(Name))
	{
		return *Found;
	}
	const ISlateStyle* Parent = GetParentStyle();
	if (Parent)
	{
		return Parent->GetFontStyle(Name);
	}
	LogMissingResource(TEXT("font"), Name);
	return FStyleDefaults::GetFontInfo();
}

// Warns once per name in this set. Lookups are const, yet they record misses here, hence the lock
// around the shared record.
void FSlateStyleSet::LogMissingResource(const TCHAR* Kind, const FName Name) const
{
	bool bAlreadyLogged = false;
	{
		FScopeLock Lock(&MissingResourcesLock);
		// The name alone is the key, so one missing both as a float and as a margin is reported
		// for whichever was asked first.
		MissingResources.Add(Name, &bAlreadyLogged);
	}
	// Logging happens after the lock is released, so other threads are not held up by it.
	if (!bAlreadyLogged)
	{
		UE_LOG(LogSlateStyle, Warning, TEXT("Unable to find %s '%s' in style '%s'."), Kind, *Name.ToString(),
			   *StyleSetName.ToString());
	}
}

// Appends this set's own brushes and not the parent's; the pointers remain owned by the set.
void FSlateStyleSet::GetResources(TArray<const FSlateBrush*>& OutResources) const
{
	for (const auto& Pair : BrushResources)
	{
		OutResources.Add(Pair.Value);
	}
}

const FSlateWidgetStyle* FSlateStyleSet::GetWidgetStyleInternal(const FName DesiredTypeName, const FName StyleName,
																bool bWarnIfNotFound) const
{
	if (const TSharedRef<FSlateWidgetStyle>* Found = WidgetStyleValues.Find(StyleName))
	{
		// The caller will treat the result as the desired struct, so the stored type must match
		// exactly. On a mismatch the search stops with null and does not go on to a parent that
		// may have the right type.
		if ((*Found)->GetTypeName() == DesiredTypeName)
		{
			return &Found->Get();
		}
		UE_LOG(LogSlateStyle, Warning, TEXT("Style %s of %s is a %s, not a %s."), *StyleName.ToString(), *StyleSetName.ToString(),
			   *(*Found)->GetTypeName().ToString(), *DesiredTypeName.ToString());
		return nullptr;
	}
	if (const ISlateStyle* Parent = GetParentStyle())
	{
		// The parent is asked quietly, so a name missing from the whole chain is reported by the
		// set first asked and not by each ancestor.
		if (const FSlateWidgetStyle* FromParent = Parent->GetWidgetStyleInternal(DesiredTypeName, StyleName, false))
		{
			return FromParent;
		}
	}
	if (bWarnIfNotFound)
	{
		UE_LOG(LogSlateStyle, Warning, TEXT("No %s named %s in style %s."), *DesiredTypeName.ToString(), *StyleName.ToString(),
			   *StyleSetName.ToString());
	}
	return nullptr;
}
