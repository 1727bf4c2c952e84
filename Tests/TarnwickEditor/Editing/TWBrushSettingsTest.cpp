// The one reading of brush settings from the editors' property holders: every field from the Static Mesh editor's
// (and context editor's) details proxy and from the mode tool's brush property set, defaults for what a holder lacks,
// and the region stroke's fixed rule on top.
#include "Editing/TWBrushSettings.h"

#include "Editor/TWHullDetails.h"
#include "Mode/TWModeToolProperties.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
// Every field off its default, so a field the reading misses shows.
template <typename HolderType> void SetBrushSettingsOffDefault(HolderType& Holder, double& Radius)
{
	Holder.Interaction = ETWSelectionInteraction::UVIsland;
	Radius = 3.25;
	Holder.Falloff = 0.125;
	Holder.FloodAngle = 12.5;
	Holder.bConnectedOnly = false;
	Holder.bFrontFacesOnly = false;
	Holder.bMirrorX = true;
	Holder.bMirrorY = true;
	Holder.bMirrorZ = true;
}

void ExpectBrushSettingsOffDefault(const FTWBrushSettings& Settings, const TCHAR* Holder)
{
	EXPECT_EQ(Settings.Interaction, ETWSelectionInteraction::UVIsland) << Holder;
	EXPECT_EQ(Settings.Radius, 3.25) << Holder;
	EXPECT_EQ(Settings.Falloff, 0.125) << Holder;
	EXPECT_EQ(Settings.FloodAngle, 12.5) << Holder;
	EXPECT_FALSE(Settings.bConnectedOnly) << Holder;
	EXPECT_FALSE(Settings.bFrontFacesOnly) << Holder;
	EXPECT_TRUE(Settings.bMirrorX && Settings.bMirrorY && Settings.bMirrorZ) << Holder;
}

void ExpectDefaultBrushSettings(const FTWBrushSettings& Settings, const TCHAR* Holder)
{
	const FTWBrushSettings Defaults;
	EXPECT_EQ(Settings.Interaction, ETWSelectionInteraction::Brush) << Holder;
	EXPECT_EQ(Settings.Radius, 10.0) << Holder;
	EXPECT_EQ(Settings.Falloff, 0.5) << Holder;
	EXPECT_EQ(Settings.FloodAngle, 45.0) << Holder;
	EXPECT_TRUE(Settings.bConnectedOnly && Settings.bFrontFacesOnly) << Holder;
	EXPECT_FALSE(Settings.bMirrorX || Settings.bMirrorY || Settings.bMirrorZ) << Holder;
	EXPECT_TRUE(FTWBrushSettings::StaticStruct()->CompareScriptStruct(&Settings, &Defaults, 0)) << Holder;
}
} // namespace

TEST(TWBrushSettings, EveryFieldIsReadFromEachEditorsHolderAndAHolderWithoutThemGivesTheDefaults)
{
	UTWHullDetails* Details = NewObject<UTWHullDetails>(GetTransientPackage());
	UTWModeBrushProperties* Brush = NewObject<UTWModeBrushProperties>(GetTransientPackage());
	ExpectDefaultBrushSettings(TW::ReadBrushSettings(Details), TEXT("new details proxy"));
	ExpectDefaultBrushSettings(TW::ReadBrushSettings(Brush), TEXT("new brush properties"));
	ExpectDefaultBrushSettings(TW::ReadBrushSettings(nullptr), TEXT("no holder"));

	SetBrushSettingsOffDefault(*Details, Details->BrushRadius);
	SetBrushSettingsOffDefault(*Brush, Brush->Radius);
	ExpectBrushSettingsOffDefault(TW::ReadBrushSettings(Details), TEXT("details proxy"));
	ExpectBrushSettingsOffDefault(TW::ReadBrushSettings(Brush), TEXT("brush properties"));

	// A holder of other settings: the preview set has none of the brush's properties.
	UTWModePreviewProperties* Preview = NewObject<UTWModePreviewProperties>(GetTransientPackage());
	ExpectDefaultBrushSettings(TW::ReadBrushSettings(Preview), TEXT("preview properties"));
}

TEST(TWBrushSettings, ARegionStrokeKeepsTheRadiusFloodAngleAndFacingAndPaintsAFullStrengthBrush)
{
	UTWHullDetails* Details = NewObject<UTWHullDetails>(GetTransientPackage());
	SetBrushSettingsOffDefault(*Details, Details->BrushRadius);
	for (const bool bFrontFacesOnly : {false, true})
	{
		Details->bFrontFacesOnly = bFrontFacesOnly;
		const FTWBrushSettings Settings = TW::ReadRegionBrushSettings(Details);
		EXPECT_EQ(Settings.Radius, 3.25);
		EXPECT_EQ(Settings.FloodAngle, 12.5);
		EXPECT_EQ(Settings.bFrontFacesOnly, bFrontFacesOnly);
		EXPECT_EQ(Settings.Interaction, ETWSelectionInteraction::Brush) << "a region stroke is a brush whatever the interaction";
		EXPECT_EQ(Settings.Falloff, 0.0);
		EXPECT_FALSE(Settings.bConnectedOnly);
		EXPECT_FALSE(Settings.bMirrorX || Settings.bMirrorY || Settings.bMirrorZ);
	}
}
