/*
 * Covers the settings object from its reflected metadata to the config file and the hull-count
 * threshold it hands to the pipeline. Plain tests read the class and its default object; the
 * fixture tests load, save or edit separate instances against a temporary project folder. Loading
 * takes file values as they are, KeepValidConfigValues replaces those outside their limits, and
 * ApplyHullCountWarningThreshold copies the threshold into a global. Because that global outlives
 * a test, the fixture pushes the default object's value again at the end.
 */
#include "Settings/TWSettings.h"

#include "Core/Decomposition/TWDecompositionPresets.h"
#include "Core/Generation/TWHullCountWarning.h"
#include "Misc/OutputDeviceCapture.h"
#include "Misc/Paths.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
// Points the project at an empty folder for one test, so configuration files are read from and written to it, and
// leaves the pipeline's threshold as the class default object has it.
class FTWSettingsConfigTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// Kept because the project directory is global to the process and TearDown has to put it
		// back.
		PreviousProjectDir = FPaths::ProjectDir();
		Dir = std::filesystem::temp_directory_path() / ("TWSettingsTest-" + std::to_string(::getpid()) + "-" +
														testing::UnitTest::GetInstance()->current_test_info()->name());
		// A folder left by an earlier process with the same id could hold a config file, and the
		// project would no longer start out empty.
		std::filesystem::remove_all(Dir);
		std::filesystem::create_directories(Dir);
		// Engine code appends relative paths straight to the project directory, so it needs the
		// closing slash.
		FPaths::SetProjectDir(FString(Dir.string().c_str()) + TEXT("/"));
	}
	void TearDown() override
	{
		// Restored before the folder is deleted, so the project never points at a directory that
		// is gone.
		FPaths::SetProjectDir(PreviousProjectDir);
		std::filesystem::remove_all(Dir);
		// Cases set the pipeline's threshold to values such as 7 or 0, which would otherwise stay
		// in force for later tests.
		GetDefault<UTWSettings>()->ApplyHullCountWarningThreshold();
	}

	// The platform folder is spelled out, so the path holds for a Linux editor build.
	std::filesystem::path ConfigFile() const { return Dir / "Saved/Config/LinuxEditor/EditorPerProjectUserSettings.ini"; }
	// Replaces the whole file with the class's section header and the given lines. The stream is a
	// temporary that closes at the end of its statement, so the text is on disk before a caller
	// loads it.
	void WriteConfig(const std::string& Lines) const
	{
		std::filesystem::create_directories(ConfigFile().parent_path());
		std::ofstream(ConfigFile()) << "[/Script/TarnwickEditor.TWSettings]\n" << Lines;
	}
	// Gives an empty string if there is no file, which makes the text searches of the caller fail
	// and not crash.
	std::string ReadConfig() const
	{
		std::stringstream Text;
		Text << std::ifstream(ConfigFile()).rdbuf();
		return Text.str();
	}

	FString PreviousProjectDir;
	std::filesystem::path Dir;
};

// Looks a property up by its reflected name. A missing one is recorded as a failure and comes back
// as null, because ASSERT cannot be used in a function that returns a value.
FProperty* SettingsProperty(const TCHAR* Name)
{
	FProperty* Property = FindFProperty<FProperty>(UTWSettings::StaticClass(), FName(Name));
	EXPECT_NE(Property, nullptr) << Name;
	return Property;
}
} // namespace

TEST(UTWSettings, IsAPerUserSettingsPageUnderPluginsTarnwick)
{
	UClass* Class = UTWSettings::StaticClass();
	EXPECT_TRUE(Class->IsChildOf(UDeveloperSettings::StaticClass()));
	EXPECT_TRUE(Class->HasAnyClassFlags(CLASS_Config));
	// This name selects the ini file, and so decides that the values are stored per user and not
	// with the project's shared settings.
	EXPECT_EQ(Class->GetConfigName(), TEXT("EditorPerProjectUserSettings"));
	EXPECT_EQ(Class->GetMetaData(TEXT("ToolTip")),
			  TEXT("Per-user collision authoring defaults. Settings do not enable unimplemented backends."));

	const UTWSettings* Settings = GetDefault<UTWSettings>();
	EXPECT_EQ(Settings->GetCategoryName(), FName(TEXT("Plugins")));
	EXPECT_EQ(Settings->GetSectionName(), FName(TEXT("Tarnwick")));
	EXPECT_EQ(Settings->GetSectionText().ToString(), TEXT("Tarnwick"));
	// Namespace and key are what translations are looked up by. The displayed string can be right
	// while either has changed, so they are compared on their own.
	EXPECT_EQ(FTextInspector::GetNamespace(Settings->GetSectionText()).Get(TEXT("")), TEXT("TWSettings"));
	EXPECT_EQ(FTextInspector::GetKey(Settings->GetSectionText()).Get(TEXT("")), TEXT("Section"));
	EXPECT_EQ(Settings->GetSectionDescription().ToString(), TEXT("Defaults for collision authoring and generation."));
	EXPECT_EQ(FTextInspector::GetKey(Settings->GetSectionDescription()).Get(TEXT("")), TEXT("Description"));

	for (FProperty* Property : Class->GetAllProperties())
	{
		// The list also holds inherited properties, which need not be editable or stored, so the
		// check is limited to those this class declares.
		if (Property->GetOwnerStruct() == Class)
		{
			// Both flags are required: a property without Edit would be missing from the page, one
			// without Config would not be saved.
			EXPECT_TRUE(Property->HasAllPropertyFlags(CPF_Edit | CPF_Config)) << *Property->GetName();
		}
	}
}

TEST(UTWSettings, CarriesTheEditorLimitsAsMetadata)
{
	struct FCase
	{
		const TCHAR* Property;
		const TCHAR* Key;
		const TCHAR* Value;
	};
	// Metadata is stored as text, so limits are compared as strings and "0.000001" must match
	// digit for digit. UIMax can lie below ClampMax: the slider for MaxHullVertices ends at 64
	// while typed values go up to 255.
	const FCase Cases[] = {
		{TEXT("DefaultBackend"), TEXT("GetOptions"), TEXT("GetBackendOptions")},
		{TEXT("DefaultBackend"), TEXT("Category"), TEXT("Decomposition")},
		{TEXT("MaxHullVertices"), TEXT("ClampMin"), TEXT("4")},
		{TEXT("MaxHullVertices"), TEXT("ClampMax"), TEXT("255")},
		{TEXT("MaxHullVertices"), TEXT("UIMin"), TEXT("4")},
		{TEXT("MaxHullVertices"), TEXT("UIMax"), TEXT("64")},
		{TEXT("HullCountWarningThreshold"), TEXT("ClampMin"), TEXT("1")},
		{TEXT("HullCountWarningThreshold"), TEXT("UIMax"), TEXT("128")},
		{TEXT("HullCountWarningThreshold"), TEXT("Category"), TEXT("Collision")},
		{TEXT("CostWarningThreshold"), TEXT("ClampMin"), TEXT("1")},
		{TEXT("CostWarningThreshold"), TEXT("UIMax"), TEXT("1000")},
		{TEXT("RemapDistanceTolerance"), TEXT("ClampMin"), TEXT("0.000001")},
		{TEXT("RemapDistanceTolerance"), TEXT("Units"), TEXT("cm")},
		{TEXT("RemapDistanceTolerance"), TEXT("Category"), TEXT("Reimport")},
		{TEXT("DefaultSkeletonProfile"), TEXT("Category"), TEXT("Characters")},
		{TEXT("AuthoringMeshSource"), TEXT("Category"), TEXT("Authoring Source")},
		{TEXT("ProxyTriangleThreshold"), TEXT("ClampMin"), TEXT("1")},
		{TEXT("FallbackLOD"), TEXT("ClampMin"), TEXT("0")},
		{TEXT("FallbackLOD"), TEXT("ClampMax"), TEXT("31")},
		{TEXT("DefaultWalkableSlopeDegrees"), TEXT("ClampMin"), TEXT("0")},
		{TEXT("DefaultWalkableSlopeDegrees"), TEXT("ClampMax"), TEXT("90")},
		{TEXT("DefaultWalkableSlopeDegrees"), TEXT("DisplayName"), TEXT("Default Walkable Slope")},
		{TEXT("DefaultWalkableSlopeDegrees"), TEXT("Category"), TEXT("QA")},
		{TEXT("WalkableColor"), TEXT("Category"), TEXT("Preview")},
		{TEXT("CostWarningThreshold"), TEXT("ToolTip"),
		 TEXT("Warn when the estimated total cost of a body exceeds this. A primitive costs 1; a convex costs more with its "
			  "vertex count.")},
		{TEXT("DefaultSkeletonProfile"), TEXT("ToolTip"),
		 TEXT("Your rig's naming convention, used by every Generate Character you run in this project (saved per user): "
			  "which bones are joints, what kind, and which\nget a body. Bones it does not name are read from the usual names "
			  "(thigh, calf, upperarm, LeftForeArm and so on).")},
		{TEXT("OverlapColor"), TEXT("ToolTip"),
		 TEXT("Wireframes of overlapping shape pairs. Default violet, sRGB #A85CC2, apart from selection orange and the "
			  "heatmap ramp.")},
	};
	for (const FCase& Case : Cases)
	{
		// A missing property has already been reported by the lookup; skipping it lets the
		// remaining rows run.
		if (FProperty* Property = SettingsProperty(Case.Property))
		{
			EXPECT_EQ(Property->GetMetaData(Case.Key), Case.Value) << Case.Property << " " << Case.Key;
		}
	}

	// The DefaultBackend metadata names this function by string, so a rename would compile and
	// still break the dropdown.
	UFunction* Options = UTWSettings::StaticClass()->FindFunctionByName(TEXT("GetBackendOptions"));
	ASSERT_NE(Options, nullptr);
	EXPECT_TRUE(Options->HasAnyFunctionFlags(FUNC_Static));
	EXPECT_EQ(
		Options->GetMetaData(TEXT("ToolTip")),
		TEXT("Backends that can run now, for the Default Backend dropdown. A stored value that is not listed is shown as it "
			 "is."));
}

TEST(UTWSettings, PreviewColoursConvertToTheNamedSRGBValues)
{
	const UTWSettings* Settings = GetDefault<UTWSettings>();
	struct FCase
	{
		FLinearColor Linear;
		FColor SRGB;
	};
	// The fields hold linear colours while the expected values are sRGB bytes: a linear red of
	// 0.068 has to come out as 0x4A.
	const FCase Cases[] = {
		{Settings->HeatmapInsideColor, FColor(0x4A, 0x84, 0xC4)},
		{Settings->HeatmapOutsideColor, FColor(0xC2, 0x46, 0x4F)},
		{Settings->OverlapColor, FColor(0xA8, 0x5C, 0xC2)},
		{Settings->WalkableColor, FColor(0xC6, 0xC9, 0x5B)},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Linear.ToFColorSRGB(), Case.SRGB)
			<< int(Case.SRGB.R) << "," << int(Case.SRGB.G) << "," << int(Case.SRGB.B);
		EXPECT_EQ(Case.Linear.A, 1.0f);
	}
	// Neighbouring linear values round to the same byte, so the stored float is pinned once as
	// well.
	EXPECT_EQ(Settings->HeatmapInsideColor.R, 0.068f);
}

TEST(UTWSettings, BackendOptionsAreTheAvailableBackends)
{
	// Comparing with the preset list, and not with fixed names, keeps the test valid whichever
	// backends can run in this build.
	EXPECT_EQ(UTWSettings::GetBackendOptions(), TW::DecompositionPresets::GetAvailableBackendNames());
}

TEST_F(FTWSettingsConfigTest, AFreshProjectHasTheDefaultsAndThePipelineThreshold32)
{
	UTWSettings* Settings = NewObject<UTWSettings>(GetTransientPackage());
	// The project folder is empty, so loading finds nothing to apply and the expected values are
	// the built-in defaults.
	Settings->LoadConfig();
	EXPECT_EQ(Settings->DefaultBackend, FName(TEXT("CoACD")));
	EXPECT_EQ(Settings->MaxHullVertices, 64);
	EXPECT_EQ(Settings->HullCountWarningThreshold, 32);
	EXPECT_EQ(Settings->CostWarningThreshold, 150.0);
	EXPECT_EQ(Settings->RemapDistanceTolerance, 0.1f);
	// IsNull asks whether a path is set at all, not whether the asset is loaded.
	EXPECT_TRUE(Settings->DefaultSkeletonProfile.IsNull());
	EXPECT_EQ(Settings->AuthoringMeshSource, ETWAuthoringMeshSource::Automatic);
	EXPECT_EQ(Settings->ProxyTriangleThreshold, 200000);
	EXPECT_EQ(Settings->FallbackLOD, 0);
	EXPECT_EQ(Settings->DefaultWalkableSlopeDegrees, 45.0);
	// Loading an instance does not reach the pipeline; the default object's value has to be pushed
	// before the global is read.
	GetDefault<UTWSettings>()->ApplyHullCountWarningThreshold();
	EXPECT_EQ(TW::GetHullCountWarningThreshold(), 32);
}

TEST_F(FTWSettingsConfigTest, SavedSettingsLoadBackFromTheUserConfigFile)
{
	UTWSettings* Saved = NewObject<UTWSettings>(GetTransientPackage());
	// The values set here differ from the defaults, so a load that silently does nothing cannot
	// pass.
	Saved->DefaultBackend = TEXT("Native");
	Saved->MaxHullVertices = 12;
	Saved->HullCountWarningThreshold = 10;
	Saved->CostWarningThreshold = 250.5;
	Saved->RemapDistanceTolerance = 0.25f;
	Saved->DefaultSkeletonProfile = FSoftObjectPath(TEXT("/Game/Rigs/SP_Biped.SP_Biped"));
	Saved->AuthoringMeshSource = ETWAuthoringMeshSource::RenderFallback;
	Saved->ProxyTriangleThreshold = 5000;
	Saved->FallbackLOD = 2;
	Saved->DefaultWalkableSlopeDegrees = 30.0;
	Saved->HeatmapInsideColor = FLinearColor(0.1f, 0.2f, 0.3f, 1.0f);
	Saved->WalkableColor = FLinearColor(0.5f, 0.25f, 0.125f, 0.5f);
	Saved->SaveConfig();

	const std::string Text = ReadConfig();
	EXPECT_NE(Text.find("[/Script/TarnwickEditor.TWSettings]"), std::string::npos) << Text;
	// The newline belongs to the search text; without it, 100 would match as well as 10.
	EXPECT_NE(Text.find("HullCountWarningThreshold=10\n"), std::string::npos) << Text;
	// The enum is written by name, so reordering its entries does not change the meaning of a
	// saved file.
	EXPECT_NE(Text.find("AuthoringMeshSource=RenderFallback\n"), std::string::npos) << Text;

	UTWSettings* Loaded = NewObject<UTWSettings>(GetTransientPackage());
	Loaded->LoadConfig();
	// Going through reflection brings a newly added config property into the round trip without a
	// change to this test. Saved serves as the reference, including for properties that were not
	// set above.
	for (FProperty* Property : UTWSettings::StaticClass()->GetAllProperties())
	{
		if (Property->HasAnyPropertyFlags(CPF_Config))
		{
			EXPECT_TRUE(Property->Identical_InContainer(Saved, Loaded)) << *Property->GetName();
		}
	}
	// Compared as a path, so no asset has to exist there.
	EXPECT_EQ(Loaded->DefaultSkeletonProfile.ToString(), TEXT("/Game/Rigs/SP_Biped.SP_Biped"));
}

TEST_F(FTWSettingsConfigTest, ANegativeConfiguredThresholdTurnsThePipelineWarningOff)
{
	WriteConfig("HullCountWarningThreshold=-5\nDefaultBackend=NoSuchBackend\n");
	UTWSettings* Settings = NewObject<UTWSettings>(GetTransientPackage());
	Settings->LoadConfig();
	// Loading keeps the negative number as written; it becomes 0 on the way to the pipeline, as
	// the last check shows.
	EXPECT_EQ(Settings->HullCountWarningThreshold, -5);
	// A backend that is not available stays selected as it is.
	EXPECT_EQ(Settings->DefaultBackend, FName(TEXT("NoSuchBackend")));
	Settings->ApplyHullCountWarningThreshold();
	EXPECT_EQ(TW::GetHullCountWarningThreshold(), 0);
}

TEST_F(FTWSettingsConfigTest, EditingAnyPropertyPushesTheThresholdButNewInstancesDoNot)
{
	GetDefault<UTWSettings>(); // the class default object pushes its value once, when it is created
	// Set after the default object exists. Were that object first created later, its push would
	// overwrite the 7 and the check below would mean nothing.
	TW::SetHullCountWarningThreshold(7);
	UTWSettings* Settings = NewObject<UTWSettings>(GetTransientPackage());
	// Only the class default object pushes its value when it is initialized.
	EXPECT_EQ(TW::GetHullCountWarningThreshold(), 7);

	Settings->HullCountWarningThreshold = 10;
	// The event names FallbackLOD although the threshold is what changed: the push must not depend
	// on which property was edited.
	FPropertyChangedEvent Event(SettingsProperty(TEXT("FallbackLOD")), EPropertyChangeType::ValueSet);
	Settings->PostEditChangeProperty(Event);
	EXPECT_EQ(TW::GetHullCountWarningThreshold(), 10);
}

TEST_F(FTWSettingsConfigTest, ConfiguredValuesOutsideTheirLimitsWarnAndKeepTheirDefaults)
{
	// Six numbers lie outside their limits, for example 40 where 31 is the highest LOD. The
	// negative threshold and the unknown backend name are different: they draw a warning but are
	// kept.
	WriteConfig("MaxHullVertices=-5\nCostWarningThreshold=-1\nRemapDistanceTolerance=-0.5\nProxyTriangleThreshold=0\n"
				"FallbackLOD=40\nDefaultWalkableSlopeDegrees=120\nHullCountWarningThreshold=-3\nDefaultBackend=NoSuchBackend\n");
	UTWSettings* Settings = NewObject<UTWSettings>(GetTransientPackage());
	Settings->LoadConfig();
	// Created after loading and before the check, so it captures what KeepValidConfigValues logs.
	FOutputDeviceCapture Log;
	Settings->KeepValidConfigValues();
	EXPECT_EQ(Settings->MaxHullVertices, 64);
	EXPECT_EQ(Settings->CostWarningThreshold, 150.0);
	EXPECT_EQ(Settings->RemapDistanceTolerance, 0.1f);
	EXPECT_EQ(Settings->ProxyTriangleThreshold, 200000);
	EXPECT_EQ(Settings->FallbackLOD, 0);
	EXPECT_EQ(Settings->DefaultWalkableSlopeDegrees, 45.0);
	// These two keep what the file says, with a word on what that does.
	EXPECT_EQ(Settings->HullCountWarningThreshold, -3);
	EXPECT_EQ(Settings->DefaultBackend, FName(TEXT("NoSuchBackend")));
	// Contains matches part of a line, so some rows give the full sentence and others just its
	// beginning.
	for (const TCHAR* Warning :
		 {TEXT("MaxHullVertices=-5 is outside 4..255; the default 64 is used."),
		  TEXT("CostWarningThreshold=-1 is below 1; the default 150 is used."), TEXT("RemapDistanceTolerance=-0.5 is below"),
		  TEXT("ProxyTriangleThreshold=0 is below 1"), TEXT("FallbackLOD=40 is outside 0..31; the default 0 is used."),
		  TEXT("DefaultWalkableSlopeDegrees=120 is outside 0..90"),
		  TEXT("HullCountWarningThreshold=-3 is negative, which turns the hull-count warning off."),
		  TEXT("DefaultBackend=NoSuchBackend names no decomposition backend")})
	{
		EXPECT_TRUE(Log.Contains(Warning)) << Warning << "\n" << *FString::Join(Log.GetFormattedLines(), TEXT("\n"));
	}

	// Values within their limits pass without a word.
	UTWSettings* Good = NewObject<UTWSettings>(GetTransientPackage());
	// Set explicitly, since a new instance takes its starting values from the default object,
	// which may have loaded others.
	Good->HullCountWarningThreshold = 32;
	Good->DefaultBackend = TEXT("CoACD");
	// A second capture starts empty, so the warnings above do not count against the valid
	// settings.
	FOutputDeviceCapture Quiet;
	Good->KeepValidConfigValues();
	EXPECT_TRUE(Quiet.GetLines().IsEmpty()) << *FString::Join(Quiet.GetFormattedLines(), TEXT("\n"));
}
