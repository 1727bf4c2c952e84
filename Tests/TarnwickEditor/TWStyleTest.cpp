/*
 * Checks the plug-in's Slate style from registration to removal: its keys lead to the engine's
 * vector icons, unknown keys fall through to the application style, and each brush has an image
 * that can be loaded. The style registry is shared by the whole process, so each test pairs
 * Initialize() with Shutdown() to leave nothing registered for the next one.
 */
#include "TWStyle.h"

#include "Misc/Paths.h"
#include "SlateCairoRenderer.h"
#include "Styling/AppStyle.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateStyle.h"
#include "Styling/SlateStyleRegistry.h"

#include <gtest/gtest.h>

TEST(FTWStyle, IconsResolveToTheEngineVectorIconsInBothSizes)
{
	FTWStyle::Initialize();
	FTWStyle::Initialize(); // a second call changes nothing
	const ISlateStyle* Style = FSlateStyleRegistry::FindSlateStyle(TEXT("TWStyle"));
	ASSERT_NE(Style, nullptr);
	EXPECT_EQ(&FTWStyle::Get(), Style);

	struct FCase
	{
		const TCHAR* Key;
		const TCHAR* File; // below the engine content folder
		double Size;
	};
	const FCase Cases[] = {
		{TEXT("Tarnwick.QA"), TEXT("Editor/Slate/Starship/Common/validate.svg"), 20.0},
		{TEXT("Tarnwick.QA.Small"), TEXT("Editor/Slate/Starship/Common/validate.svg"), 16.0},
		{TEXT("Tarnwick.AddHull"), TEXT("Slate/Starship/Common/plus.svg"), 20.0},
		{TEXT("Tarnwick.ApplyRecipe.Small"), TEXT("Editor/Slate/Starship/Common/Apply.svg"), 16.0},
	};
	for (const FCase& Case : Cases)
	{
		// The plain and ".Small" keys of Tarnwick.QA name the same file; only the brush size
		// differs, 20 against 16.
		const FSlateBrush* Brush = Style->GetBrush(Case.Key);
		ASSERT_NE(Brush, nullptr) << Case.Key;
		EXPECT_EQ(Brush->GetResourceName().ToString(), FPaths::Combine(FPaths::EngineContentDir(), Case.File)) << Case.Key;
		EXPECT_EQ(Brush->GetImageSize(), FVector2D(Case.Size, Case.Size)) << Case.Key;
	}
	// A key the set does not hold comes from the application style.
	EXPECT_EQ(Style->GetBrush(TEXT("Icons.Lock")), FAppStyle::Get().GetBrush(TEXT("Icons.Lock")));

	FTWStyle::Shutdown();
	FTWStyle::Shutdown();
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(TEXT("TWStyle")), nullptr);
	// Get() still answers after the shut-down, now with the application style, so a late caller
	// gets a usable reference.
	EXPECT_EQ(&FTWStyle::Get(), &FAppStyle::Get());
}

TEST(FTWStyle, EveryBrushOfTheStyleSetLoadsAnImage)
{
	FTWStyle::Initialize();
	TArray<const FSlateBrush*> Brushes;
	FTWStyle::Get().GetResources(Brushes);
	// Without this an empty set would pass, as the loop below would check nothing.
	ASSERT_FALSE(Brushes.IsEmpty());
	FSlateCairoRenderer Renderer;
	for (const FSlateBrush* Brush : Brushes)
	{
		EXPECT_TRUE(Renderer.GetResourceHandle(*Brush).IsValid()) << *Brush->GetResourceName().ToString();
	}
	FTWStyle::Shutdown();
}
