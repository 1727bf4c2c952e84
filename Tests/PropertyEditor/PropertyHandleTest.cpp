/*
 * Exercises property handles taken from the rows of a live details view. An edit goes in through a
 * handle, and the tests then look at what it leaves behind: the value in the object, the recorded
 * Pre and Post notifications, the delegates that fired and the length of the undo queue. Refused
 * edits must leave none of these traces. Handles are kept across undo, redo and array changes to
 * show that they read the current state of the object and not a stored copy.
 */
#include "DetailsTestFixture.h"

class FPropertyHandleTest : public FDetailsTestFixture
{
protected:
	// Looks the row up by its path, so a property without a displayed row stops the test at the
	// check. Row points into the local array and dies with it; the shared reference returned keeps
	// the handle alive for the caller.
	TSharedRef<IPropertyHandle> HandleOf(const IDetailsView& View, const FString& Path)
	{
		const TArray<FDetailsViewRowInfo> Rows = View.GetDisplayedRows();
		const FDetailsViewRowInfo* Row = FindRow(Rows, Path);
		check(Row && Row->Handle);
		return Row->Handle.ToSharedRef();
	}
	int32 QueueLength() const { return GEditor->Trans->GetQueueLength(); }
};

TEST_F(FPropertyHandleTest, SettingANestedFieldIsOneUndoableEditWithTheChangedChain)
{
	const TSharedRef<IDetailsView> View = MakeView(Object);
	const TSharedRef<IPropertyHandle> Radius = HandleOf(*View, TEXT("Inner.Radius"));
	int32 ValueChanged = 0;
	int32 ChildChanged = 0;
	Radius->SetOnPropertyValueChanged(FSimpleDelegate::CreateLambda([&] { ++ValueChanged; }));
	// This handle is a temporary, yet the callback must still fire once when Radius changes, so it
	// cannot depend on the caller holding on to the handle of the parent struct.
	HandleOf(*View, TEXT("Inner"))->SetOnChildPropertyValueChanged(FSimpleDelegate::CreateLambda([&] { ++ChildChanged; }));
	TArray<FName> Finished;
	View->OnFinishedChangingProperties().AddLambda([&](const FPropertyChangedEvent& Event)
												   { Finished.Add(Event.GetPropertyName()); });

	ASSERT_EQ(Radius->SetValue(5.0f), FPropertyAccess::Success);
	EXPECT_FLOAT_EQ(Object->Inner.Radius, 5.0f);
	// The Pre notice names the outer member Inner, while the Post notice also carries the changed
	// field and the full chain from member to field.
	const TArray<FString> Expected = {
		TEXT("Pre:Inner"), FString::Printf(TEXT("Post:Inner/Radius:Inner.Radius:%u"), uint32(EPropertyChangeType::ValueSet))};
	EXPECT_EQ(Object->Notifications, Expected);
	EXPECT_EQ(ValueChanged, 1);
	EXPECT_EQ(ChildChanged, 1);
	EXPECT_EQ(Finished, TArray<FName>({TEXT("Radius")}));
	// The whole edit, notifications included, must make a single entry, so that one undo takes it
	// back.
	ASSERT_EQ(QueueLength(), 1);
	EXPECT_EQ(GEditor->Trans->GetUndoContext().Title.ToString(), TEXT("Edit Radius"));

	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_FLOAT_EQ(Object->Inner.Radius, 1.0f);
	// The handle was made before the undo, so reading 1.0 through it shows that it follows the
	// object.
	float Read = 0.0f;
	EXPECT_EQ(Radius->GetValue(Read), FPropertyAccess::Success);
	EXPECT_FLOAT_EQ(Read, 1.0f);
	ASSERT_TRUE(GEditor->RedoTransaction());
	EXPECT_FLOAT_EQ(Object->Inner.Radius, 5.0f);

	// An edit that is not transactable leaves the undo buffer alone.
	ASSERT_EQ(Radius->SetValue(6.0f, EPropertyValueSetFlags::NotTransactable), FPropertyAccess::Success);
	// The one entry is the first edit, which undo and redo moved through without removing.
	EXPECT_EQ(QueueLength(), 1);
}

TEST_F(FPropertyHandleTest, NumbersAreClampedToTheirMetadataAndTheirType)
{
	const TSharedRef<IDetailsView> View = MakeView(Object);
	struct FCase
	{
		const TCHAR* Path;
		const TCHAR* Text;
		const TCHAR* Expected;
	};
	// Each value meets the limit that applies to it: 99 stops at ClampMax 10, 7.9 loses its
	// fraction, and 1e12 stops at the largest int32 because Count has no clamp metadata. Length
	// has no clamps either, and a double can hold 1e300, so it stays.
	const FCase Cases[] = {
		{TEXT("MaxCount"), TEXT("99"), TEXT("10")},
		{TEXT("MaxCount"), TEXT("-3"), TEXT("0")},
		{TEXT("MaxCount"), TEXT("7.9"), TEXT("7")},
		{TEXT("Inner.Radius"), TEXT("1000"), TEXT("100.0")},
		{TEXT("Inner.Count"), TEXT("1e12"), TEXT("2147483647")},
		{TEXT("Inner.Count"), TEXT("-1e12"), TEXT("-2147483648")},
		{TEXT("Length"), TEXT("1e300"), TEXT("1e+300")},
	};
	for (const FCase& Case : Cases)
	{
		const TSharedRef<IPropertyHandle> Handle = HandleOf(*View, Case.Path);
		EXPECT_EQ(Handle->SetValueFromFormattedString(Case.Text), FPropertyAccess::Success) << Case.Path << " " << Case.Text;
		FString Value;
		EXPECT_EQ(Handle->GetValueAsFormattedString(Value), FPropertyAccess::Success);
		EXPECT_EQ(Value, Case.Expected) << Case.Path << " " << Case.Text;
	}
	// Typed setters clamp the same way.
	EXPECT_EQ(HandleOf(*View, TEXT("MaxCount"))->SetValue(int64(1) << 40), FPropertyAccess::Success);
	// Clamping has to come before narrowing to int32: the low 32 bits of 1 << 40 are all zero, so
	// narrowing first would store 0 instead of 10.
	EXPECT_EQ(Object->MaxCount, 10);
}

TEST_F(FPropertyHandleTest, RefusedEditsChangeNothingAndOpenNoTransaction)
{
	const TSharedRef<IDetailsView> View = MakeView(Object);
	struct FCase
	{
		const TCHAR* Path;
		const TCHAR* Text;
	};
	// Empty text is refused and not read as zero, and nan and inf are refused although a double
	// could hold them. The 3 for Computed is a proper number; it fails because the property is
	// read-only.
	const FCase BadText[] = {
		{TEXT("MaxCount"), TEXT("abc")}, {TEXT("MaxCount"), TEXT("")},	  {TEXT("Length"), TEXT("nan")},
		{TEXT("Length"), TEXT("inf")},	 {TEXT("Shape"), TEXT("Cube")},	  {TEXT("bEnabled"), TEXT("maybe")},
		{TEXT("Computed"), TEXT("3")},	 {TEXT("Tint"), TEXT("(R=oops")},
	};
	for (const FCase& Case : BadText)
	{
		// The value is compared as text before and after, so one loop covers numbers, enums, bools
		// and structs alike.
		FString Before;
		HandleOf(*View, Case.Path)->GetValueAsFormattedString(Before);
		EXPECT_EQ(HandleOf(*View, Case.Path)->SetValueFromFormattedString(Case.Text), FPropertyAccess::Fail)
			<< Case.Path << " " << Case.Text;
		FString After;
		HandleOf(*View, Case.Path)->GetValueAsFormattedString(After);
		EXPECT_EQ(After, Before) << Case.Path;
	}
	// Wrong types and read-only properties.
	EXPECT_EQ(HandleOf(*View, TEXT("bEnabled"))->SetValue(FString(TEXT("x"))), FPropertyAccess::Fail);
	EXPECT_EQ(HandleOf(*View, TEXT("Computed"))->SetValue(3), FPropertyAccess::Fail);
	EXPECT_EQ(HandleOf(*View, TEXT("Length"))->SetValue(std::numeric_limits<double>::quiet_NaN()), FPropertyAccess::Fail);
	// The cast hands the object over as a plain UObject, so the mismatch with UTWDetailsTestAsset
	// can only be found at run time.
	EXPECT_EQ(HandleOf(*View, TEXT("Asset"))->SetValue(static_cast<UObject*>(Object)), FPropertyAccess::Fail)
		<< "not an asset of the class";
	int32 Number = 0;
	EXPECT_EQ(HandleOf(*View, TEXT("Values"))->GetValue(Number), FPropertyAccess::Fail);
	EXPECT_EQ(Object->Computed, 7);
	// No queue entry and no Pre notice: a refusal has to be decided before the edit begins, not
	// rolled back afterwards.
	EXPECT_EQ(QueueLength(), 0);
	EXPECT_TRUE(Object->Notifications.IsEmpty());
}

TEST_F(FPropertyHandleTest, ArrayEditsAreUndoableAndHandlesOfRemovedElementsFailSafely)
{
	const TSharedRef<IDetailsView> View = MakeView(Object);
	const TSharedPtr<IPropertyHandleArray> Values = HandleOf(*View, TEXT("Values"))->AsArray();
	ASSERT_TRUE(Values);
	// A property that is not an array gives a null array interface, so callers must test the
	// result.
	EXPECT_FALSE(HandleOf(*View, TEXT("MaxCount"))->AsArray());
	ASSERT_EQ(Values->AddItem(), FPropertyAccess::Success);
	ASSERT_EQ(Values->AddItem(), FPropertyAccess::Success);
	// Two adds give {0, 0}, this makes {0, 5}, and the insert at the front gives {0, 0, 5}.
	ASSERT_EQ(Values->GetElement(1)->SetValue(5), FPropertyAccess::Success);
	ASSERT_EQ(Values->Insert(0), FPropertyAccess::Success);
	EXPECT_EQ(Object->Values, TArray<int32>({0, 0, 5}));
	// With three elements, 4 lies beyond the end for an insert, and 3 is already one past the last
	// element to delete.
	EXPECT_EQ(Values->Insert(4), FPropertyAccess::Fail);
	EXPECT_EQ(Values->DeleteItem(3), FPropertyAccess::Fail);
	EXPECT_EQ(Values->DeleteItem(-1), FPropertyAccess::Fail);

	// The handle stands for index 2, not for the value 5. Once element 0 is deleted the 5 moves to
	// index 1, nothing is left at index 2, and the handle fails instead of following the value.
	const TSharedRef<IPropertyHandle> Last = Values->GetElement(2);
	int32 Read = 0;
	EXPECT_EQ(Last->GetValue(Read), FPropertyAccess::Success);
	EXPECT_EQ(Read, 5);
	EXPECT_EQ(Last->GetPropertyDisplayName().ToString(), TEXT("Index [2]"));
	ASSERT_EQ(Values->DeleteItem(0), FPropertyAccess::Success);
	EXPECT_EQ(Object->Values, TArray<int32>({0, 5}));
	EXPECT_FALSE(Last->IsValidHandle());
	EXPECT_EQ(Last->GetValue(Read), FPropertyAccess::Fail);
	EXPECT_EQ(Last->SetValue(1), FPropertyAccess::Fail);

	ASSERT_EQ(Values->EmptyArray(), FPropertyAccess::Success);
	EXPECT_TRUE(Object->Values.IsEmpty());
	// Setting an element also reports Values as member, property and chain, with no index. The
	// three refused calls above must add nothing here.
	const FString Post = TEXT("Post:Values/Values:Values:");
	const TArray<FString> Expected = {
		TEXT("Pre:Values"), Post + FString::FromInt(EPropertyChangeType::ArrayAdd),
		TEXT("Pre:Values"), Post + FString::FromInt(EPropertyChangeType::ArrayAdd),
		TEXT("Pre:Values"), Post + FString::FromInt(EPropertyChangeType::ValueSet),
		TEXT("Pre:Values"), Post + FString::FromInt(EPropertyChangeType::ArrayAdd),
		TEXT("Pre:Values"), Post + FString::FromInt(EPropertyChangeType::ArrayRemove),
		TEXT("Pre:Values"), Post + FString::FromInt(EPropertyChangeType::ArrayClear),
	};
	EXPECT_EQ(Object->Notifications, Expected);

	// Two adds, one set, one insert, one delete and one clear: six entries, none for the refused
	// calls.
	EXPECT_EQ(QueueLength(), 6);
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Object->Values, TArray<int32>({0, 5}));
	// This undo took back the clear, leaving two elements, so index 2 is still out of range. The
	// next undo takes back the delete and makes it valid again.
	EXPECT_TRUE(Last->IsValidHandle() == false);
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Object->Values, TArray<int32>({0, 0, 5}));
	EXPECT_TRUE(Last->IsValidHandle()) << "the element exists again";
}

TEST_F(FPropertyHandleTest, SeveralObjectsShowMultipleValuesAndTakeOneValueTogether)
{
	// RF_Transactional is needed for the undo below, since the transaction system does not record
	// objects without it.
	UTWDetailsTestObject* Second = NewObject<UTWDetailsTestObject>(GetTransientPackage(), NAME_None, RF_Transactional);
	Second->MaxCount = 9;
	const TSharedRef<IDetailsView> View = Module->CreateDetailView(FDetailsViewArgs());
	View->SetObjects(TArray<UObject*>({Object, Second}));
	const TSharedRef<IPropertyHandle> Count = HandleOf(*View, TEXT("MaxCount"));
	int32 Read = 0;
	// The objects hold 4 and 9, so there is no single value to return; bEnabled is true in both
	// and reads normally.
	EXPECT_EQ(Count->GetValue(Read), FPropertyAccess::MultipleValues);
	bool bEnabled = false;
	EXPECT_EQ(HandleOf(*View, TEXT("bEnabled"))->GetValue(bEnabled), FPropertyAccess::Success);
	ASSERT_EQ(Count->SetValue(3), FPropertyAccess::Success);
	EXPECT_EQ(Object->MaxCount, 3);
	EXPECT_EQ(Second->MaxCount, 3);
	EXPECT_EQ(Count->GetValue(Read), FPropertyAccess::Success);
	EXPECT_EQ(Count->GetNumOuterObjects(), 2);
	// One undo must restore both objects, each to its own earlier value and not to a shared one.
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Object->MaxCount, 4);
	EXPECT_EQ(Second->MaxCount, 9);
}
