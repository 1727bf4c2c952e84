/*
 * Runs the details panel on the plugin's settings objects in real Slate windows. A test makes a
 * view for the object, shows it where input or drawing is needed, types or drags in a row found by
 * its path, and then reads the result from the object, the row's handle or the undo queue.
 * Visibility, read-only state and custom rows are set up through delegates and registered layouts
 * before the view receives its object. The last test compares the drawn panel with a stored
 * picture, or writes that picture when asked to.
 */
#include "DetailLayoutBuilder.h"
#include "DetailsTestFixture.h"
#include "Editor/TWContextSettings.h"
#include "ImageUtils.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Settings/TWSettings.h"
#include "Widgets/Text/STextBlock.h"

#include <cstdlib>

namespace
{
// Gives the vertex budget row widgets of its own.
class FBudgetRowCustomization : public IDetailCustomization
{
public:
	// Replaces both halves of the row with plain text, so the test can recognise the custom row by
	// its value widget alone.
	void CustomizeDetails(IDetailLayoutBuilder& Builder) override
	{
		Builder.EditCategory(TEXT("Collision"))
			.AddProperty(TEXT("MaxHullVertices"))
			.CustomWidget()
			.NameContent()[SNew(STextBlock).Text(FText::FromString(TEXT("Hull vertex budget")))]
			.ValueContent()[SNew(STextBlock).Text(FText::FromString(TEXT("set per project")))];
	}
};
} // namespace

class FSettingsDetailsTest : public FDetailsTestFixture
{
protected:
	void SetUp() override
	{
		FDetailsTestFixture::SetUp();
		// Transactional so that edits can be undone, and rooted because a raw pointer in a test
		// fixture does not keep the object from being garbage collected.
		Settings = NewObject<UTWSettings>(GetTransientPackage(), NAME_None, RF_Transactional);
		Settings->AddToRoot();
	}
	void TearDown() override
	{
		// Runs after each test, including those that registered nothing, so that a custom layout
		// cannot leak into the next one. The steps here undo SetUp in reverse, with the base class
		// last.
		Module->UnregisterCustomClassLayout(TEXT("TWSettings"));
		Settings->RemoveFromRoot();
		FDetailsTestFixture::TearDown();
	}
	// Lists the categories in row order, merging neighbours only: rows in A, A, B, A give A, B, A.
	// A category split into two groups therefore shows up as a repeated name.
	static TArray<FName> Categories(const IDetailsView& View)
	{
		TArray<FName> Result;
		for (const FDetailsViewRowInfo& Row : View.GetDisplayedRows())
			if (Result.IsEmpty() || Result.Last() != Row.Category)
				Result.Add(Row.Category);
		return Result;
	}
	UTWSettings* Settings = nullptr;
};

TEST_F(FSettingsDetailsTest, ThePluginSettingsShowTheirCategoriesAndRows)
{
	const TSharedRef<IDetailsView> View = MakeView(Settings);
	Show(View);
	EXPECT_EQ(Categories(*View), TArray<FName>({TEXT("Decomposition"), TEXT("Collision"), TEXT("Reimport"), TEXT("Characters"),
												TEXT("Authoring Source"), TEXT("QA"), TEXT("Preview")}));
	const TArray<FDetailsViewRowInfo> Rows = View->GetDisplayedRows();
	for (const TCHAR* Path :
		 {TEXT("DefaultBackend"), TEXT("MaxHullVertices"), TEXT("HullCountWarningThreshold"), TEXT("CostWarningThreshold"),
		  TEXT("RemapDistanceTolerance"), TEXT("DefaultSkeletonProfile"), TEXT("AuthoringMeshSource"),
		  TEXT("ProxyTriangleThreshold"), TEXT("FallbackLOD"), TEXT("DefaultWalkableSlopeDegrees"), TEXT("WalkableColor")})
	{
		EXPECT_TRUE(FindRow(Rows, Path)) << Path;
	}
	EXPECT_EQ(FindRow(Rows, TEXT("DefaultWalkableSlopeDegrees"))->DisplayName.ToString(), TEXT("Default Walkable Slope"));
	EXPECT_EQ(FindRow(Rows, TEXT("MaxHullVertices"))->Handle->GetToolTipText().ToString(),
			  TEXT("Authoring budget, not a Chaos hard limit."));
	// The widget type tells which editor was chosen for a row: one combo box works on strings, the
	// other on int64 values.
	EXPECT_EQ(FindRow(Rows, TEXT("DefaultBackend"))->ValueWidget->GetType(), FName(TEXT("SComboBox<TSharedPtr<FString>>")))
		<< "GetOptions lists the backends";
	EXPECT_EQ(FindRow(Rows, TEXT("AuthoringMeshSource"))->ValueWidget->GetType(), FName(TEXT("SComboBox<TSharedPtr<int64>>")));
}

TEST_F(FSettingsDetailsTest, TypedSettingsAreClampedAndUndoAndRedo)
{
	const TSharedRef<IDetailsView> View = MakeView(Settings);
	Show(View);
	// Each typed value lies outside its property's limits and ends on the nearest one: 1000
	// becomes 255, -20 becomes 0, and a tolerance of 0 becomes 0.000001.
	TypeIntoRow(*View, TEXT("MaxHullVertices"), TEXT("1000"));
	EXPECT_EQ(Settings->MaxHullVertices, 255);
	TypeIntoRow(*View, TEXT("DefaultWalkableSlopeDegrees"), TEXT("-20"));
	EXPECT_EQ(Settings->DefaultWalkableSlopeDegrees, 0.0);
	TypeIntoRow(*View, TEXT("RemapDistanceTolerance"), TEXT("0"));
	EXPECT_FLOAT_EQ(Settings->RemapDistanceTolerance, 0.000001f);
	// One undo for each of the three typed edits, so all the starting values must be back.
	ASSERT_TRUE(GEditor->UndoTransaction());
	ASSERT_TRUE(GEditor->UndoTransaction());
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Settings->MaxHullVertices, 64);
	EXPECT_EQ(Settings->DefaultWalkableSlopeDegrees, 45.0);
	EXPECT_FLOAT_EQ(Settings->RemapDistanceTolerance, 0.1f);
	// Redo goes forward from the oldest undone edit, so the first one, the hull vertex limit,
	// returns first.
	ASSERT_TRUE(GEditor->RedoTransaction());
	EXPECT_EQ(Settings->MaxHullVertices, 255);
}

TEST_F(FSettingsDetailsTest, DelegatesHideAndLockSettingsRows)
{
	const TSharedRef<IDetailsView> View = Module->CreateDetailView(FDetailsViewArgs());
	// The delegates are in place before SetObject, so they already apply when the rows for the
	// object are built.
	View->SetIsPropertyVisibleDelegate(FIsPropertyVisible::CreateLambda(
		[](const FPropertyAndParent& Info) { return Info.Property.GetFName() != TEXT("DefaultSkeletonProfile"); }));
	View->SetIsPropertyReadOnlyDelegate(FIsPropertyReadOnly::CreateLambda(
		[](const FPropertyAndParent& Info) { return Info.Property.GetFName() == TEXT("FallbackLOD"); }));
	View->SetObject(Settings);
	Show(View);
	const TArray<FDetailsViewRowInfo> Rows = View->GetDisplayedRows();
	EXPECT_FALSE(FindRow(Rows, TEXT("DefaultSkeletonProfile")));
	EXPECT_FALSE(Categories(*View).Contains(FName(TEXT("Characters")))) << "a category with no row is not shown";
	EXPECT_FALSE(FindRow(Rows, TEXT("FallbackLOD"))->RowWidget->IsEnabled());
	// Typing goes through the same input path as in the other tests, but the locked row must
	// ignore it and leave the 0.
	TypeIntoRow(*View, TEXT("FallbackLOD"), TEXT("3"));
	EXPECT_EQ(Settings->FallbackLOD, 0);
}

TEST_F(FSettingsDetailsTest, ARegisteredCustomizationReplacesASettingsRow)
{
	// The layout is registered under the reflected class name, which has no U prefix, and before
	// the view is made. The lambda names its return type because MakeShared gives a reference to
	// the derived class.
	Module->RegisterCustomClassLayout(
		TEXT("TWSettings"), FOnGetDetailCustomizationInstance::CreateLambda(
								[] { return TSharedRef<IDetailCustomization>(MakeShared<FBudgetRowCustomization>()); }));
	const TSharedRef<IDetailsView> View = MakeView(Settings);
	const TArray<FDetailsViewRowInfo> Rows = View->GetDisplayedRows();
	const FDetailsViewRowInfo* Row = FindRow(Rows, TEXT("MaxHullVertices"));
	ASSERT_TRUE(Row);
	// The static cast checks nothing at run time, so it relies on the value content above being an
	// STextBlock.
	EXPECT_EQ(StaticCastSharedRef<STextBlock>(Row->ValueWidget.ToSharedRef())->GetText().ToString(), TEXT("set per project"));
	// Exactly one row may have this path: the custom row takes the place of the default one and
	// does not join it.
	EXPECT_EQ(Rows.FilterByPredicate([](const FDetailsViewRowInfo& Each) { return Each.Path == TEXT("MaxHullVertices"); }).Num(),
			  1);
}

// A drag across a number row spans UIMin..UIMax (ClampMin where UIMin is absent) and sets the value once, on release;
// a typed value may leave that range as far as ClampMin/ClampMax.
TEST_F(FSettingsDetailsTest, DraggingANumberRowStaysInItsUIRangeWhileTypingReachesTheClamps)
{
	UTWCharacterGenerationSettings* Character =
		NewObject<UTWCharacterGenerationSettings>(GetTransientPackage(), NAME_None, RF_Transactional);
	Character->AddToRoot();
	struct FRangeCase
	{
		UObject* Shown;
		const TCHAR* Path;
		double DragLow;
		double DragHigh;
		const TCHAR* Typed;
		double TypedResult;
	};
	// Every typed value lies outside its drag range. Most are kept, such as 200 against a drag end
	// of 64; the -3 for AngularDamping is stopped at -1, still below the 0 where dragging ends.
	const FRangeCase Cases[] = {
		{Settings, TEXT("MaxHullVertices"), 4.0, 64.0, TEXT("200"), 200.0},
		{Settings, TEXT("HullCountWarningThreshold"), 1.0, 128.0, TEXT("500"), 500.0},
		{Settings, TEXT("CostWarningThreshold"), 1.0, 1000.0, TEXT("5000"), 5000.0},
		{Character, TEXT("AngularDamping"), 0.0, 5.0, TEXT("-3"), -1.0},
		{Object, TEXT("MaxCount"), 1.0, 5.0, TEXT("8"), 8.0},
	};
	for (const FRangeCase& Case : Cases)
	{
		// Empties the undo queue so that the count of three below belongs to this case alone.
		GEditor->ResetTransaction(FText::FromString(TEXT("Range case")));
		const TSharedRef<IDetailsView> View = MakeView(Case.Shown);
		const TSharedRef<SWindow> Window = Show(View);
		// Undo rebuilds the rows, so each read finds the row again.
		const auto Current = [&View, &Case]
		{
			FString Text;
			EXPECT_EQ(FindRow(View->GetDisplayedRows(), Case.Path)->Handle->GetValueAsFormattedString(Text),
					  FPropertyAccess::Success);
			return FCString::Atod(*Text);
		};
		// The last argument is the position along the row, from 0.0 at the low end to 1.0 at the
		// high end.
		DragRow(*View, Case.Path, 1.0);
		EXPECT_DOUBLE_EQ(Current(), Case.DragHigh) << Case.Path;
		DragRow(*View, Case.Path, 0.0);
		EXPECT_DOUBLE_EQ(Current(), Case.DragLow) << Case.Path;
		// The middle is checked with strict bounds and no exact value. This drag has to come last,
		// because the undo below is expected to return to the low end.
		DragRow(*View, Case.Path, 0.5);
		EXPECT_GT(Current(), Case.DragLow) << Case.Path;
		EXPECT_LT(Current(), Case.DragHigh) << Case.Path;
		EXPECT_EQ(GEditor->Trans->GetQueueLength(), 3) << Case.Path << ": one transaction a drag";
		ASSERT_TRUE(GEditor->UndoTransaction());
		// The tick lets the view rebuild its rows after the undo, before the next lookup and
		// before typing into the row.
		App().Tick(0.0f);
		EXPECT_DOUBLE_EQ(Current(), Case.DragLow) << Case.Path;
		TypeIntoRow(*View, Case.Path, Case.Typed);
		EXPECT_DOUBLE_EQ(Current(), Case.TypedResult) << Case.Path;
		// Closes this case's window before the next case opens its own.
		App().DestroyWindowImmediately(Window);
	}
	Character->RemoveFromRoot();
}

// The panel as drawn: compared with Tests/Slate/References/SettingsDetailsPanel.png (recorded with
// TW_RECORD_SLATE_REFERENCES=1 and reviewed by eye), every channel within 16.
TEST_F(FSettingsDetailsTest, ThePanelMatchesItsReferencePicture)
{
	FDetailsViewArgs Args;
	Args.bHideSelectionTip = true;
	const TSharedRef<IDetailsView> View = MakeView(Settings, Args);
	// The size is fixed because the picture must have exactly the dimensions of the reference.
	Show(View, FVector2D(420.0, 560.0));
	TArray<FColor> Pixels;
	FIntVector Size;
	ASSERT_TRUE(App().TakeScreenshot(View, Pixels, Size));
	// Makes the pixels opaque, so a recorded picture has no transparency; the comparison below
	// leaves alpha out.
	for (FColor& Pixel : Pixels)
		Pixel.A = 255;
	const FString File = FPaths::Combine(FPaths::ProjectDir(), TEXT("Tests/Slate/References/SettingsDetailsPanel.png"));
	// In recording mode the picture is written and the test ends here, with nothing compared.
	if (std::getenv("TW_RECORD_SLATE_REFERENCES") != nullptr)
	{
		TArray64<uint8> Png;
		FImageUtils::PNGCompressImageArray(Size.X, Size.Y, Pixels, Png);
		ASSERT_TRUE(FFileHelper::SaveArrayToFile(Png, *File));
		return;
	}
	TArray<uint8> Png;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Png, *File)) << "no reference " << *File;
	TArray<FColor> Reference;
	int32 Width = 0;
	int32 Height = 0;
	FString Error;
	ASSERT_TRUE(FImageUtils::PNGDecompressImage(Png, Reference, Width, Height, Error)) << *Error;
	// These must stop the test on a difference, since the loop below uses one index for both pixel
	// arrays.
	ASSERT_EQ(Width, Size.X);
	ASSERT_EQ(Height, Size.Y);
	int32 Worst = 0;
	for (int32 Index = 0; Index < Reference.Num(); ++Index)
	{
		const FColor& A = Reference[Index];
		const FColor& B = Pixels[Index];
		// Keeps the largest difference of any colour channel, not a sum or an average. Pixels
		// (200, 100, 50) and (190, 100, 70) differ by 10, 0 and 20, so that single pixel gives 20
		// and fails the limit of 16. The subtraction is done in int, so it can go below zero
		// before Abs.
		Worst = FMath::Max(Worst, FMath::Max(FMath::Max(FMath::Abs(A.R - B.R), FMath::Abs(A.G - B.G)), FMath::Abs(A.B - B.B)));
	}
	EXPECT_LE(Worst, 16);
}
