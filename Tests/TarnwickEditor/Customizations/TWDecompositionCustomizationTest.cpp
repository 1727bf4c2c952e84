// The decomposition settings customization in a real details panel over one and two collection generation settings
// objects (each holds one FTWDecompositionSettings), and the plug-in settings' backend row.
#include "Customizations/TWDecompositionCustomization.h"
#include "Customizations/TWDetailCustomizations.h"
#include "Customizations/TWSettingsCustomization.h"

#include "Core/Decomposition/TWDecompositionPresets.h"
#include "DetailWidgetRow.h"
#include "Editor.h"
#include "Editor/TWContextSettings.h"
#include "Editor/TransBuffer.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Application/SlateInputScript.h"
#include "IDetailsView.h"
#include "ImageUtils.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "PropertyEditorModule.h"
#include "Settings/TWSettings.h"
#include "SlateCairoRenderer.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "Widgets/SWindow.h"

#include <gtest/gtest.h>

namespace
{
// Stands in for the utilities a details panel would pass to CustomizeHeader, so the header can be
// built outside a panel. It has no property utilities to offer and returns null.
class FTWCustomizationTestUtils : public IPropertyTypeCustomizationUtils
{
public:
	TSharedPtr<IPropertyUtilities> GetPropertyUtilities() const override { return nullptr; }
};

// Gives each test a Slate application, registered customizations, an empty undo buffer and two
// settings objects. Show puts the objects in a panel and returns a customization whose methods the
// tests call directly.
class FTWDecompositionCustomizationTest : public testing::Test
{
protected:
	void SetUp() override
	{
		FSlateApplication::Create();
		FSlateApplication::Get().InitializeRenderer(MakeShared<FSlateCairoRenderer>());
		TW::RegisterDetailCustomizations();
		// Clears the undo buffer, so the queue length and undo title read later come from this
		// test's own transactions.
		GEditor->ResetTransaction(FText::FromString(TEXT("Test")));
		for (UTWCollectionGenerationSettings*& Object : Objects)
		{
			// RF_Transactional lets changes to the object be recorded for undo. The fixture's
			// plain pointers do not keep it from garbage collection, so it is added to the root
			// set until TearDown.
			Object = NewObject<UTWCollectionGenerationSettings>(GetTransientPackage(), NAME_None, RF_Transactional);
			Object->AddToRoot();
		}
	}
	void TearDown() override
	{
		for (UTWCollectionGenerationSettings* Object : Objects)
			Object->RemoveFromRoot();
		View.Reset();
		// Loops over a copy, since destroying windows changes the application's own list. The
		// request is deferred, and the Tick below carries it out before Shutdown.
		for (const TSharedRef<SWindow>& Window : TArray<TSharedRef<SWindow>>(FSlateApplication::Get().GetTopLevelWindows()))
			Window->RequestDestroyWindow();
		FSlateApplication::Get().Tick(0.0f);
		TW::UnregisterDetailCustomizations();
		FSlateApplication::Shutdown();
		// Drops the recorded transactions, which may still refer to the objects just released.
		GEditor->ResetTransaction(FText::FromString(TEXT("Test")));
	}

	// A panel over the objects in a window, and a customization of its decomposition value.
	TSharedRef<FTWDecompositionCustomization> Show(const TArray<UObject*>& Shown)
	{
		FPropertyEditorModule& Module = FModuleManager::LoadModuleChecked<FPropertyEditorModule>(TEXT("PropertyEditor"));
		View = Module.CreateDetailView(FDetailsViewArgs());
		View->SetObjects(Shown);
		Window = SNew(SWindow).ClientSize(FVector2D(480.0, 720.0));
		Window->SetContent(View.ToSharedRef());
		FSlateApplication::Get().AddWindow(Window.ToSharedRef());
		FSlateApplication::Get().Tick(0.0f);
		TSharedPtr<IPropertyHandle> Handle;
		// The handle is taken from the displayed rows, so the panel must have laid them out first;
		// hence the Tick above.
		for (const FDetailsViewRowInfo& Row : View->GetDisplayedRows())
			if (Row.Path == TEXT("Decomposition"))
				Handle = Row.Handle;
		// An ASSERT cannot be used in a function that returns a value, so a missing row is
		// reported here and the null handle is skipped below.
		EXPECT_TRUE(Handle.IsValid());
		// This instance is separate from any the panel makes for itself, but works on the panel's
		// property handle, so it reads and writes the same objects.
		const TSharedRef<FTWDecompositionCustomization> Customization =
			StaticCastSharedRef<FTWDecompositionCustomization>(FTWDecompositionCustomization::MakeInstance());
		FDetailWidgetRow Header;
		FTWCustomizationTestUtils Utils;
		if (Handle)
			Customization->CustomizeHeader(Handle.ToSharedRef(), Header, Utils);
		return Customization;
	}

	TArray<FString> ShownNames() const
	{
		TArray<FString> Names;
		bool bInside = false;
		for (const FDetailsViewRowInfo& Row : View->GetDisplayedRows())
		{
			// Once the Decomposition row is met the flag stays set, so the result holds the names
			// of the rows after it, in display order, and leaves out those before.
			bInside |= Row.Path == TEXT("Decomposition");
			if (bInside && Row.Path != TEXT("Decomposition"))
				Names.Add(Row.DisplayName.ToString());
		}
		return Names;
	}

	UTWCollectionGenerationSettings* Objects[2] = {};
	TSharedPtr<IDetailsView> View;
	TSharedPtr<SWindow> Window;
};
} // namespace

TEST_F(FTWDecompositionCustomizationTest, DefaultsShowBalancedCoACDTheRowsAndTheGroupsAndAPresetIsOneUndoStep)
{
	const TSharedRef<FTWDecompositionCustomization> Customization = Show({Objects[0]});
	EXPECT_EQ(Customization->GetSummaryText().ToString(), TEXT("Balanced, CoACD"));
	EXPECT_TRUE(Customization->IsPresetChecked(ETWQualityPreset::Balanced));
	EXPECT_FALSE(Customization->IsCustomChecked());
	EXPECT_EQ(Customization->GetWarningVisibility(), EVisibility::Collapsed);
	const TArray<FString> Names = ShownNames();
	// Stops the test before Names[0] and Names[2] are read from a list that is too short.
	ASSERT_GE(Names.Num(), 6);
	EXPECT_EQ(Names[0], TEXT("Preset Quality"));
	EXPECT_EQ(Names[2], TEXT("Backend Warning"));
	EXPECT_TRUE(Names.Contains(TEXT("Post Process")));
	EXPECT_TRUE(Names.Contains(TEXT("Navigation")));
	// IndexOfByKey gives -1 for a missing name, which would pass as smaller; the two Contains
	// checks above rule that out.
	EXPECT_LT(Names.IndexOfByKey(TEXT("Post Process")), Names.IndexOfByKey(TEXT("Navigation")));

	// A click on the struct's expander, as a user opens it, before the picture.
	FSlateInputScript Click;
	FString Error;
	ASSERT_TRUE(Click.Parse(TEXT("click 8 132"), Error)) << *Error;
	Click.Play(Window.ToSharedRef());
	FSlateApplication::Get().Tick(0.0f);
	const FString Picture = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("DecompositionDetails.png"));
	TArray<FColor> Pixels;
	FIntVector Size;
	// The picture is not compared with anything; the test asks that it can be taken, compressed
	// and saved.
	ASSERT_TRUE(FSlateApplication::Get().TakeScreenshot(Window.ToSharedRef(), Pixels, Size));
	TArray64<uint8> Png;
	FImageUtils::PNGCompressImageArray(Size.X, Size.Y, Pixels, Png);
	EXPECT_TRUE(FFileHelper::SaveArrayToFile(Png, *Picture));

	// Written straight to the object, outside any transaction. Seed does not belong to a preset,
	// so applying Draft must leave the 7 in place.
	Objects[0]->Decomposition.Seed = 7;
	Customization->OnPresetSelected(ETWQualityPreset::Draft);
	EXPECT_EQ(Customization->GetPresetText().ToString(),
			  TW::DecompositionPresets::GetPresetDisplayName(ETWQualityPreset::Draft).ToString());
	EXPECT_EQ(Objects[0]->Decomposition.Seed, 7);
	// The first selection is already in the queue at this point, so an equal length afterwards
	// means the repeated selection opened no transaction.
	const int32 Steps = GEditor->Trans->GetQueueLength();
	Customization->OnPresetSelected(ETWQualityPreset::Draft);
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), Steps) << "the preset in effect writes nothing";
	EXPECT_EQ(GEditor->Trans->GetUndoContext().Title.ToString(), TEXT("Apply Decomposition Preset"));
	// A single undo must bring back the whole preset. Had the fields been written in separate
	// steps, some would still hold Draft values and the text would not read Balanced.
	GEditor->UndoTransaction();
	EXPECT_EQ(Customization->GetPresetText().ToString(), TEXT("Balanced"));
}

TEST_F(FTWDecompositionCustomizationTest, UnknownTurboAndMixedBackendsAreShownAndNeverRewritten)
{
	const TSharedRef<FTWDecompositionCustomization> Customization = Show({Objects[0]});
	// The value changes after the panel is built, so the getters have to read the current property
	// and not a copy from CustomizeHeader.
	Objects[0]->Decomposition.BackendName = TEXT("Retired");
	EXPECT_EQ(Customization->GetBackendText().ToString(), TEXT("Retired"));
	EXPECT_EQ(Customization->GetBackendIconVisibility(), EVisibility::Visible);
	EXPECT_EQ(Customization->GetBackendComboTooltip().ToString(),
			  TEXT("\"Retired\" is not a known backend. The value is kept as it is."));
	EXPECT_EQ(Customization->GetWarningText().ToString(),
			  TEXT("Unknown backend \"Retired\". Generation fails until a listed backend is chosen."));
	EXPECT_FALSE(Customization->IsBackendChecked(TEXT("CoACD")));
	// Showing the unknown name, its tooltip and its warning must not replace it with a listed
	// backend.
	EXPECT_EQ(Objects[0]->Decomposition.BackendName, FName(TEXT("Retired")));

	Objects[0]->Decomposition.BackendName = TW::DecompositionPresets::GetTurboBackendName();
	const TOptional<FTWBackendOption> Gpu =
		TW::DecompositionPresets::FindBackendOption(TW::DecompositionPresets::GetTurboBackendName());
	ASSERT_TRUE(Gpu.IsSet());
	EXPECT_EQ(Customization->GetPresetText().ToString(),
			  TW::DecompositionPresets::GetPresetDisplayName(ETWQualityPreset::Turbo).ToString());
	// Whether this backend is available depends on the machine, so the fallback text is checked
	// just where it applies. The icon marks unknown names, so it stays collapsed in both cases.
	if (!Gpu->bAvailable)
	{
		EXPECT_EQ(Customization->GetWarningText().ToString(),
				  FText::Format(FText::FromString(TEXT("{0} is unavailable. Generation falls back to CoACD.")), Gpu->DisplayName)
					  .ToString());
	}
	EXPECT_EQ(Customization->GetBackendIconVisibility(), EVisibility::Collapsed);
	// Choosing Draft from Turbo goes back to the preset's own backend.
	Customization->OnPresetSelected(ETWQualityPreset::Draft);
	EXPECT_EQ(Objects[0]->Decomposition.BackendName, FName(TEXT("CoACD")));
}

TEST_F(FTWDecompositionCustomizationTest, SeveralObjectsShowMultipleValuesAndAPresetKeepsEachObjectsOwnFields)
{
	// Object 1 becomes Precise while object 0 keeps the default Balanced, so the presets differ
	// although both use CoACD. That is why the preset reads Multiple Values below and the backend
	// does not.
	Objects[1]->Decomposition = TW::DecompositionPresets::ApplyPreset(Objects[1]->Decomposition, ETWQualityPreset::Precise);
	Objects[0]->Decomposition.Seed = 1;
	Objects[1]->Decomposition.Seed = 2;
	Objects[1]->Decomposition.MaxVertices = 32;
	const TSharedRef<FTWDecompositionCustomization> Customization = Show({Objects[0], Objects[1]});
	EXPECT_EQ(Customization->GetSummaryText().ToString(), TEXT("Multiple Values"));
	EXPECT_EQ(Customization->GetPresetText().ToString(), TEXT("Multiple Values"));
	for (const ETWQualityPreset Preset : TW::DecompositionPresets::GetPresets())
		EXPECT_FALSE(Customization->IsPresetChecked(Preset));
	EXPECT_FALSE(Customization->IsCustomChecked());
	EXPECT_EQ(Customization->GetBackendText().ToString(), TEXT("CoACD"));

	Customization->OnPresetSelected(ETWQualityPreset::Draft);
	EXPECT_EQ(Customization->GetPresetText().ToString(),
			  TW::DecompositionPresets::GetPresetDisplayName(ETWQualityPreset::Draft).ToString());
	// Had the preset been applied to one object and the result copied to both, the seeds would now
	// be equal and the 32 might be lost.
	EXPECT_EQ(Objects[0]->Decomposition.Seed, 1);
	EXPECT_EQ(Objects[1]->Decomposition.Seed, 2);
	EXPECT_EQ(Objects[1]->Decomposition.MaxVertices, 32);

	// Object 0 still has CoACD, so the backends now differ. With no single name to judge, the
	// tooltip is the general one and neither warning nor icon shows.
	Objects[1]->Decomposition.BackendName = TEXT("Native");
	EXPECT_EQ(Customization->GetBackendText().ToString(), TEXT("Multiple Values"));
	EXPECT_EQ(Customization->GetBackendComboTooltip().ToString(), TEXT("Algorithm used to split the mesh into convex hulls."));
	EXPECT_EQ(Customization->GetWarningVisibility(), EVisibility::Collapsed);
	EXPECT_EQ(Customization->GetBackendIconVisibility(), EVisibility::Collapsed);
}

TEST_F(FTWDecompositionCustomizationTest, ThePluginSettingsShowTheBackendPicker)
{
	// This is the class default object, shared by the whole process, so the backend is remembered
	// and put back at the end.
	UTWSettings* Settings = GetMutableDefault<UTWSettings>();
	const FName Before = Settings->DefaultBackend;
	FPropertyEditorModule& Module = FModuleManager::LoadModuleChecked<FPropertyEditorModule>(TEXT("PropertyEditor"));
	// Layouts are looked up by reflected names, which leave out the U and F prefixes of the C++
	// types.
	EXPECT_TRUE(Module.FindCustomClassLayout(TEXT("TWSettings")).IsBound());
	EXPECT_TRUE(Module.FindCustomPropertyTypeLayout(TEXT("TWDecompositionSettings")).IsBound());
	View = Module.CreateDetailView(FDetailsViewArgs());
	View->SetObject(Settings);
	FSlateApplication::Get().Tick(0.0f);
	// The checks on the widget sit inside the loop and would not run if the row were missing, so
	// the flag makes that case fail too.
	bool bFound = false;
	for (const FDetailsViewRowInfo& Row : View->GetDisplayedRows())
		if (Row.Path == TEXT("DefaultBackend"))
		{
			bFound = true;
			ASSERT_TRUE(Row.ValueWidget.IsValid());
			EXPECT_EQ(Row.ValueWidget->GetType(), FName(TEXT("SComboButton")));
		}
	EXPECT_TRUE(bFound);
	Settings->DefaultBackend = Before;
}
