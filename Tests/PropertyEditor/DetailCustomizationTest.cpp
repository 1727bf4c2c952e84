/*
 * Checks how registered customizations change the rows of a details panel. Register hands the
 * module two factories, one for the test object's class layout and one for a struct type, and then
 * announces the change so that open panels rebuild. The first test customizes a panel that is
 * already open and then takes the customizations away again; the second registers first and
 * filters the custom rows through a delegate. The registrations sit in the module, not in the
 * fixture, so TearDown has to remove them.
 */
#include "DetailLayoutBuilder.h"
#include "DetailsTestFixture.h"
#include "IDetailChildrenBuilder.h"
#include "IPropertyTypeCustomization.h"
#include "IPropertyUtilities.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
// Moves MaxCount into a new first category, hides Note, gives Length its own widgets and adds a whole-row text.
class FTestObjectCustomization : public IDetailCustomization
{
public:
	void CustomizeDetails(IDetailLayoutBuilder& Builder) override
	{
		TArray<TWeakObjectPtr<UObject>> Objects;
		Builder.GetObjectsBeingCustomized(Objects);
		// Stored in a static because the module creates this instance through the factory and the
		// test holds no pointer to it.
		ObjectCount = Objects.Num();
		Builder.EditCategory(TEXT("Custom"), FText::FromString(TEXT("My Custom")))
			.AddProperty(TEXT("MaxCount"))
			.DisplayName(FText::FromString(TEXT("Budget")));
		Builder.HideProperty(TEXT("Note"));
		IDetailCategoryBuilder& General = Builder.EditCategory(TEXT("General"));
		// The row keeps the path Length; the two custom widgets replace what it shows for name and
		// value.
		General.AddProperty(Builder.GetProperty(TEXT("Length")))
			.CustomWidget()
			.NameContent()[SNew(STextBlock).Text(FText::FromString(TEXT("Custom Length")))]
			.ValueContent()[SNew(STextBlock).Text(FText::FromString(TEXT("custom value")))];
		Builder.EditCategory(TEXT("Shape"))
			.AddCustomRow(FText::FromString(TEXT("Shape Summary")))
			.WholeRowContent()[SNew(STextBlock).Text(FText::FromString(TEXT("Summary")))];
		// An unknown name must leave no trace: neither the property nor the Missing category turns
		// up in the rows the test expects.
		Builder.EditCategory(TEXT("Missing")).AddProperty(TEXT("NoSuchProperty"));
		// GetProperty returns a handle even for an unknown name, so validity is asked of the
		// handle and not by a null check.
		EXPECT_FALSE(Builder.GetProperty(TEXT("NoSuchProperty"))->IsValidHandle());
		// A dotted path reaches a field inside a struct property.
		EXPECT_TRUE(Builder.GetProperty(TEXT("Inner.Count"))->IsValidHandle());
		Builder.HideCategory(TEXT("Assets"));
	}
	static int32 ObjectCount;
};
int32 FTestObjectCustomization::ObjectCount = 0;

// A header that names the struct and one child row of its own choosing plus a note.
class FTestPairCustomization : public IPropertyTypeCustomization
{
public:
	void CustomizeHeader(TSharedRef<IPropertyHandle> Handle, FDetailWidgetRow& HeaderRow,
						 IPropertyTypeCustomizationUtils& Utils) override
	{
		EXPECT_TRUE(Utils.GetPropertyUtilities().IsValid());
		HeaderRow.NameContent()[Handle->CreatePropertyNameWidget()]
			.ValueContent()[SNew(STextBlock).Text(FText::FromString(TEXT("pair header")))];
	}
	void CustomizeChildren(TSharedRef<IPropertyHandle> Handle, IDetailChildrenBuilder& Children,
						   IPropertyTypeCustomizationUtils&) override
	{
		// ToSharedRef needs a handle that is not null, so the struct must have a field called
		// Second. First is not added and therefore gets no row.
		Children.AddProperty(Handle->GetChildHandle(TEXT("Second")).ToSharedRef());
		Children.AddCustomRow(FText::FromString(TEXT("Pair Note")))
			.RowTag(TEXT("PairNote"))
			.WholeRowContent()[SNew(STextBlock).Text(FText::FromString(TEXT("note")))];
	}
};
} // namespace

class FDetailCustomizationTest : public FDetailsTestFixture
{
protected:
	// Runs before the base class tears down its part. The first test has already removed both
	// registrations by then, so removing them again must do no harm.
	void TearDown() override
	{
		Module->UnregisterCustomClassLayout(TEXT("TWDetailsTestObject"));
		Module->UnregisterCustomPropertyTypeLayout(TEXT("TWTestCustomized"));
		FDetailsTestFixture::TearDown();
	}
	void Register()
	{
		Module->RegisterCustomClassLayout(
			TEXT("TWDetailsTestObject"),
			FOnGetDetailCustomizationInstance::CreateLambda(
				[] { return TSharedRef<IDetailCustomization>(MakeShared<FTestObjectCustomization>()); }));
		Module->RegisterCustomPropertyTypeLayout(
			TEXT("TWTestCustomized"),
			FOnGetPropertyTypeCustomizationInstance::CreateLambda(
				[] { return TSharedRef<IPropertyTypeCustomization>(MakeShared<FTestPairCustomization>()); }));
		Module->NotifyCustomizationModuleChanged();
	}
	// Joins the texts of the text blocks at or under Widget, parents before children and siblings
	// in order, with a bar between them: a row labelled Custom Length with the value custom value
	// gives "Custom Length|custom value". A null widget gives an empty string.
	static FString TextsOf(const TSharedPtr<SWidget>& Widget)
	{
		FString Result;
		// A named TFunction, since the lambda has to call itself through the captured reference.
		TFunction<void(const TSharedRef<SWidget>&)> Visit = [&](const TSharedRef<SWidget>& Each)
		{
			if (Each->GetType() == TEXT("STextBlock"))
				Result += (Result.IsEmpty() ? TEXT("") : TEXT("|")) + StaticCastSharedRef<STextBlock>(Each)->GetText().ToString();
			FChildren* Children = Each->GetChildren();
			for (int32 Index = 0; Children && Index < Children->Num(); ++Index)
				Visit(Children->GetChildAt(Index));
		};
		if (Widget)
			Visit(Widget.ToSharedRef());
		return Result;
	}
};

TEST_F(FDetailCustomizationTest, RegisteredCustomizationsReplaceMoveAndHideRows)
{
	const TSharedRef<IDetailsView> View = MakeView(Object);
	Show(View);
	EXPECT_TRUE(FindRow(View->GetDisplayedRows(), TEXT("Note")));
	Register();
	App().Tick(0.0f);
	EXPECT_EQ(FTestObjectCustomization::ObjectCount, 1) << "open panels rebuild when customizations change";
	// Rows added by the customization come before the remaining ones of their category: Length
	// leads General and Shape Summary leads Shape. Note, Pair.First and the rows of the hidden
	// Assets category are gone, and MaxCount follows at the end in Custom.
	const TArray<FString> Expected = {
		TEXT("Length"),		  TEXT("bEnabled"),		TEXT("Label"),	   TEXT("Computed"), TEXT("Shape Summary"),
		TEXT("Shape"),		  TEXT("SphereRadius"), TEXT("BoxExtent"), TEXT("Values"),	 TEXT("Inner"),
		TEXT("Inner.Radius"), TEXT("Inner.Count"),	TEXT("Inners"),	   TEXT("Pair"),	 TEXT("Pair.Second"),
		TEXT("Pair Note"),	  TEXT("MaxCount"),
	};
	EXPECT_EQ(RowPaths(*View), Expected);
	// FindRow returns pointers into this array, so it is kept for the lookups below.
	const TArray<FDetailsViewRowInfo> Rows = View->GetDisplayedRows();
	EXPECT_EQ(FindRow(Rows, TEXT("MaxCount"))->Category, FName(TEXT("Custom")));
	EXPECT_EQ(FindRow(Rows, TEXT("MaxCount"))->DisplayName.ToString(), TEXT("Budget"));
	EXPECT_EQ(TextsOf(FindRow(Rows, TEXT("Length"))->RowWidget), TEXT("Custom Length|custom value"));
	EXPECT_EQ(TextsOf(FindRow(Rows, TEXT("Pair"))->ValueWidget), TEXT("pair header"));
	EXPECT_EQ(TextsOf(FindRow(Rows, TEXT("Shape Summary"))->RowWidget), TEXT("Summary"));
	EXPECT_EQ(FindRow(Rows, TEXT("Pair Note"))->Depth, 1);

	// The way back: without the registrations the same open panel must return to its default rows
	// after a tick.
	Module->UnregisterCustomClassLayout(TEXT("TWDetailsTestObject"));
	Module->UnregisterCustomPropertyTypeLayout(TEXT("TWTestCustomized"));
	Module->NotifyCustomizationModuleChanged();
	App().Tick(0.0f);
	EXPECT_TRUE(FindRow(View->GetDisplayedRows(), TEXT("Note")));
	EXPECT_TRUE(FindRow(View->GetDisplayedRows(), TEXT("Pair.First")));
}

TEST_F(FDetailCustomizationTest, CustomRowsFollowTheCustomRowVisibleDelegate)
{
	Register();
	const TSharedRef<IDetailsView> View = MakeView(Object);
	TArray<FString> Asked;
	View->SetIsCustomRowVisibleDelegate(FIsCustomRowVisible::CreateLambda(
		[&Asked](FName Row, FName Parent)
		{
			Asked.Add(Row.ToString() + TEXT("@") + Parent.ToString());
			return Row != TEXT("Shape Summary");
		}));
	// MakeView built the rows before the delegate was set, so a refresh is needed for it to be
	// asked.
	View->ForceRefresh();
	EXPECT_FALSE(FindRow(View->GetDisplayedRows(), TEXT("Shape Summary")));
	EXPECT_TRUE(FindRow(View->GetDisplayedRows(), TEXT("Pair Note")));
	// A row without a tag is asked about by its search text, Shape Summary, and a tagged one by
	// its tag, PairNote. The parent is the category for the first and the struct property for the
	// second.
	EXPECT_EQ(Asked, TArray<FString>({TEXT("Shape Summary@Shape"), TEXT("PairNote@Pair")}));
}
