/*
 * Exercises style sets, their registry, the application style and icons through lookups by name.
 * Most tests build sets on the stack, register them by address and look keys up again, so a set
 * must leave the registry before its storage goes away. FChildStyle ties that to scope and names
 * the application style as parent, which lets a lookup fall through to it. The registry is shared
 * by the tests, so a name left behind in it would still be taken in a later one.
 */
#include "Brushes/SlateImageBrush.h"
#include "Misc/Paths.h"
#include "Styling/AppStyle.h"
#include "Styling/SlateStyle.h"
#include "Styling/SlateStyleRegistry.h"
#include "Textures/SlateIcon.h"

#include <gtest/gtest.h>

namespace
{
// A registered child style of the application style, unregistered again when the test ends.
struct FChildStyle
{
	FSlateStyleSet Style{TEXT("TestChildStyle")};
	FChildStyle()
	{
		Style.SetParentStyleName(FAppStyle::GetAppStyleSetName());
		// Both icon brushes name the same file, so their sizes, 20 and 16, are what tells the
		// normal and the small variant apart in the tests.
		Style.Set(TEXT("Test.Icon"), new FSlateVectorImageBrush(TEXT("/icons/a.svg"), FVector2D(20.0, 20.0)));
		Style.Set(TEXT("Test.Icon.Small"), new FSlateVectorImageBrush(TEXT("/icons/a.svg"), FVector2D(16.0, 16.0)));
		Style.Set(TEXT("StandardDialog.SlotPadding"), FMargin(1.0f));
		FSlateStyleRegistry::RegisterSlateStyle(Style);
	}
	// The destructor body runs before the members are destroyed, so the set is still whole while
	// the registry lets go of its address.
	~FChildStyle() { FSlateStyleRegistry::UnRegisterSlateStyle(Style); }
};
} // namespace

TEST(FSlateStyleSet, OwnKeysWinAndMissingKeysResolveThroughTheParent)
{
	FChildStyle Child;
	const ISlateStyle* Found = FSlateStyleRegistry::FindSlateStyle(TEXT("TestChildStyle"));
	// The registry hands back the very object that was registered, not a copy. The assertion also
	// stops the test before a null result is dereferenced.
	ASSERT_EQ(Found, &Child.Style);

	const FSlateBrush* Own = Found->GetBrush(TEXT("Test.Icon"));
	EXPECT_EQ(Own->GetResourceName(), FName(TEXT("/icons/a.svg")));
	EXPECT_EQ(Own->GetImageType(), ESlateBrushImageType::Vector);
	EXPECT_EQ(Own->GetImageSize(), FVector2D(20.0, 20.0));
	// The specifier is appended to the key: "Test.Icon" plus ".Small" finds the 16 by 16 brush.
	EXPECT_EQ(Found->GetBrush(TEXT("Test.Icon"), ".Small")->GetImageSize(), FVector2D(16.0, 16.0));

	// Overridden here, inherited there.
	EXPECT_EQ(Found->GetMargin(TEXT("StandardDialog.SlotPadding")), FMargin(1.0f));
	// These are pointers, so equality means the parent's own brush comes back rather than one that
	// looks like it.
	EXPECT_EQ(Found->GetBrush(TEXT("Icons.Visible")), FAppStyle::GetBrush(TEXT("Icons.Visible")));
	EXPECT_EQ(Found->GetFontStyle(TEXT("SmallFont")).Size, 8.0f);
	EXPECT_EQ(Found->GetColor(TEXT("SelectionColor")), FAppStyle::GetColor(TEXT("SelectionColor")));
}

TEST(FSlateStyleSet, KeysNoSetHoldsGiveTheDocumentedDefaults)
{
	FChildStyle Child;
	const FName Missing(TEXT("No.Such.Key"));
	// Brush lookups have different fallbacks: GetBrush gives the set's default brush,
	// GetOptionalBrush the shared no-brush, or the caller's own default if one is passed, even
	// null.
	EXPECT_EQ(Child.Style.GetBrush(Missing), Child.Style.GetDefaultBrush());
	EXPECT_EQ(Child.Style.GetOptionalBrush(Missing), FStyleDefaults::GetNoBrush());
	EXPECT_EQ(Child.Style.GetOptionalBrush(Missing, nullptr, nullptr), nullptr);
	// The values 3 and 7 are passed in as defaults here, so getting them back shows that neither
	// the set nor its parent has the key.
	EXPECT_EQ(Child.Style.GetMargin(Missing, nullptr, FMargin(3.0f)), FMargin(3.0f));
	EXPECT_EQ(Child.Style.GetFloat(Missing, nullptr, 7.0f), 7.0f);
	EXPECT_EQ(Child.Style.GetFontStyle(Missing), FStyleDefaults::GetFontInfo());
}

TEST(FSlateStyleSet, ReplacingABrushKeepsOneBrushPerKey)
{
	FSlateStyleSet Style(TEXT("TestReplace"));
	Style.Set(TEXT("K"), new FSlateImageBrush(TEXT("a.png"), FVector2D(1.0, 1.0)));
	Style.Set(TEXT("K"), new FSlateImageBrush(TEXT("b.png"), FVector2D(2.0, 2.0)));
	TArray<const FSlateBrush*> Brushes;
	Style.GetResources(Brushes);
	// Two brushes under one key would make this 2. The assertion also guards the index below.
	ASSERT_EQ(Brushes.Num(), 1);
	EXPECT_EQ(Brushes[0]->GetResourceName(), FName(TEXT("b.png")));
}

TEST(FSlateStyleRegistry, RegistersANameOnceAndUnregistersOnlyThatSet)
{
	FSlateStyleSet First(TEXT("TestDup"));
	FSlateStyleSet Second(TEXT("TestDup"));
	FSlateStyleRegistry::RegisterSlateStyle(First);
	FSlateStyleRegistry::RegisterSlateStyle(Second); // refused: the name is taken
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(TEXT("TestDup")), &First);
	// Removal goes by the set, not by its name: Second shares the name with First but was never
	// entered, so First must stay.
	EXPECT_FALSE(FSlateStyleRegistry::UnRegisterSlateStyle(Second));
	EXPECT_TRUE(FSlateStyleRegistry::UnRegisterSlateStyle(First));
	EXPECT_FALSE(FSlateStyleRegistry::UnRegisterSlateStyle(First));
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(TEXT("TestDup")), nullptr);

	{
		// Nothing unregisters this set by hand. Its destructor has to do so, or the lookup after
		// the scope would return a dangling pointer.
		FSlateStyleSet Temporary(TEXT("TestTemporary"));
		FSlateStyleRegistry::RegisterSlateStyle(Temporary);
	}
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(TEXT("TestTemporary")), nullptr);
}

TEST(FAppStyle, IsTheRegisteredEditorStyleWithTheEngineEntries)
{
	EXPECT_EQ(FAppStyle::GetAppStyleSetName(), FName(TEXT("EditorStyle")));
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(TEXT("EditorStyle")), &FAppStyle::Get());

	struct FBrushCase
	{
		const TCHAR* Key;
		const TCHAR* RelativeFile;
		double Size;
	};
	const FBrushCase Cases[] = {
		{TEXT("Icons.Visible"), TEXT("Slate/Starship/Common/visible.svg"), 16.0},
		{TEXT("Icons.WarningWithColor"), TEXT("Slate/Starship/Common/alert-triangle.svg"), 16.0},
		{TEXT("Icons.SelectInViewport"), TEXT("Editor/Slate/Starship/Common/SelectInViewport.svg"), 16.0},
		{TEXT("ClassIcon.StaticMesh"), TEXT("Editor/Slate/Starship/AssetIcons/StaticMesh_16.svg"), 16.0},
	};
	for (const FBrushCase& Case : Cases)
	{
		// The null default makes a missing key show up as null; without it the no-brush would come
		// back and pass the null check.
		const FSlateBrush* Brush = FAppStyle::GetOptionalBrush(Case.Key, nullptr, nullptr);
		ASSERT_NE(Brush, nullptr) << Case.Key;
		EXPECT_EQ(Brush->GetResourceName(), FName(FPaths::EngineContentDir() / Case.RelativeFile)) << Case.Key;
		EXPECT_EQ(Brush->GetImageSize(), FVector2D(Case.Size, Case.Size)) << Case.Key;
	}
	// FMargin takes left, top, right, bottom, so only the left side is padded.
	EXPECT_EQ(FAppStyle::GetMargin(TEXT("StandardDialog.SlotPadding")), FMargin(6.0f, 0.0f, 0.0f, 0.0f));
	EXPECT_EQ(FAppStyle::GetFontStyle(TEXT("NormalFont")).Size, 10.0f);
	EXPECT_EQ(FAppStyle::GetFontStyle(TEXT("PropertyWindow.NormalFont")).Size, 8.0f);
	EXPECT_NE(FAppStyle::GetOptionalBrush(TEXT("FloatingBorder"), nullptr, nullptr), nullptr);
}

TEST(FSlateIcon, LooksUpItsBrushesInTheRegisteredSetAtEachCall)
{
	const FSlateIcon Icon(TEXT("TestChildStyle"), TEXT("Test.Icon"));
	EXPECT_TRUE(Icon.IsSet());
	// The small name is derived from the normal one by adding ".Small"; the constructor was given
	// only two names.
	EXPECT_EQ(Icon.GetSmallStyleName(), FName(TEXT("Test.Icon.Small")));
	EXPECT_EQ(Icon.GetIcon(), FStyleDefaults::GetNoBrush()); // the set is not registered yet
	{
		FChildStyle Child;
		// The same icon object that gave the no-brush above now finds its brush: it holds names
		// and no cached result.
		EXPECT_EQ(Icon.GetIcon()->GetImageSize(), FVector2D(20.0, 20.0));
		EXPECT_EQ(Icon.GetSmallIcon()->GetImageSize(), FVector2D(16.0, 16.0));
		// An icon without an overlay gives null here, unlike GetIcon, which falls back to the
		// no-brush.
		EXPECT_EQ(Icon.GetOverlayIcon(), nullptr);
		// Without a small variant the normal brush serves.
		const FSlateIcon Inherited(TEXT("TestChildStyle"), TEXT("Icons.Lock"));
		EXPECT_EQ(Inherited.GetSmallIcon(), FAppStyle::GetBrush(TEXT("Icons.Lock")));
	}
	EXPECT_FALSE(FSlateIcon().IsSet());
}
