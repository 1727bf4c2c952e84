// A Slate application, the PropertyEditor module, a clean undo buffer and a transactional test object for one
// details-panel test, with helpers that find a panel's rows and type into them as a user does.
#pragma once

#include "Editor.h"
#include "IDetailsView.h"
#include "Modules/ModuleManager.h"
#include "PropertyEditorModule.h"
#include "PropertyEditorTestTypes.h"
#include "SlateTestFixture.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "Widgets/Input/SEditableTextBox.h"

class FDetailsTestFixture : public FSlateTestFixture
{
protected:
	void SetUp() override
	{
		FSlateTestFixture::SetUp();
		Module = &FModuleManager::LoadModuleChecked<FPropertyEditorModule>(TEXT("PropertyEditor"));
		GEditor->ResetTransaction(FText::FromString(TEXT("Details test")));
		Object = NewObject<UTWDetailsTestObject>(GetTransientPackage(), NAME_None, RF_Transactional);
		Object->AddToRoot();
	}
	void TearDown() override
	{
		Object->RemoveFromRoot();
		GEditor->ResetTransaction(FText::FromString(TEXT("Details test")));
		FSlateTestFixture::TearDown();
	}

	TSharedRef<IDetailsView> MakeView(UObject* Shown, FDetailsViewArgs Args = FDetailsViewArgs())
	{
		TSharedRef<IDetailsView> View = Module->CreateDetailView(Args);
		View->SetObject(Shown);
		return View;
	}

	// The view in a window, laid out.
	TSharedRef<SWindow> Show(const TSharedRef<IDetailsView>& View, const FVector2D& Size = FVector2D(420.0, 900.0))
	{
		return OpenWindow(View, Size);
	}

	static const FDetailsViewRowInfo* FindRow(const TArray<FDetailsViewRowInfo>& Rows, const FString& Path)
	{
		return Rows.FindByPredicate([&Path](const FDetailsViewRowInfo& Row) { return Row.Path == Path; });
	}
	static TArray<FString> RowPaths(const IDetailsView& View)
	{
		TArray<FString> Paths;
		for (const FDetailsViewRowInfo& Row : View.GetDisplayedRows())
		{
			Paths.Add(Row.Path);
		}
		return Paths;
	}

	// The first shown widget at or under Widget whose type name starts with TypePrefix.
	static TSharedPtr<SWidget> FindShown(const TSharedRef<SWidget>& Widget, const FString& TypePrefix)
	{
		if (!Widget->GetVisibility().IsVisible())
		{
			return nullptr;
		}
		if (Widget->GetType().ToString().StartsWith(TypePrefix))
		{
			return Widget;
		}
		FChildren* Children = Widget->GetChildren();
		for (int32 Index = 0; Children && Index < Children->Num(); ++Index)
		{
			if (TSharedPtr<SWidget> Found = FindShown(Children->GetChildAt(Index), TypePrefix))
			{
				return Found;
			}
		}
		return nullptr;
	}
	static TSharedPtr<SEditableTextBox> FindTextBox(const TSharedRef<SWidget>& Widget)
	{
		return StaticCastSharedPtr<SEditableTextBox>(FindShown(Widget, TEXT("SEditableTextBox")));
	}
	// The row's value widget; fails the test when the row is not shown.
	static TSharedPtr<SWidget> FindValueWidget(const IDetailsView& View, const FString& Path)
	{
		const TArray<FDetailsViewRowInfo> Rows = View.GetDisplayedRows();
		const FDetailsViewRowInfo* Row = FindRow(Rows, Path);
		EXPECT_TRUE(Row) << *Path;
		return Row ? Row->ValueWidget : nullptr;
	}

	// Clicks into the row's text box (a number row's spin box opens one on a click), replaces its text and presses
	// Enter, then ticks once. A locked number row opens no text box, so nothing is typed there.
	void TypeIntoRow(const IDetailsView& View, const FString& Path, const FString& Text)
	{
		const TSharedPtr<SWidget> Value = FindValueWidget(View, Path);
		ASSERT_TRUE(Value) << *Path;
		if (const TSharedPtr<SWidget> Spin = FindShown(Value.ToSharedRef(), TEXT("SSpinBox")))
		{
			Click(CenterOf(Spin.ToSharedRef()));
			App().Tick(0.0f);
		}
		const TSharedPtr<SEditableTextBox> Box = FindTextBox(Value.ToSharedRef());
		if (!Box)
		{
			return;
		}
		Click(CenterOf(Box.ToSharedRef()));
		PressKey(EKeys::End);
		for (int32 Index = Box->GetText().ToString().Len(); Index > 0; --Index)
		{
			PressKey(EKeys::BackSpace);
		}
		Type(Text);
		PressKey(EKeys::Enter);
		App().Tick(0.0f);
	}

	// Presses on the row's spin box, drags to Fraction (0 to 1) of its width past the drag distance, and releases.
	void DragRow(const IDetailsView& View, const FString& Path, double Fraction)
	{
		const TSharedPtr<SWidget> Value = FindValueWidget(View, Path);
		ASSERT_TRUE(Value) << *Path;
		const TSharedPtr<SWidget> Spin = FindShown(Value.ToSharedRef(), TEXT("SSpinBox"));
		ASSERT_TRUE(Spin) << *Path << " has no spin box";
		const FSlateRect Rect = RectOf(Spin.ToSharedRef());
		const double Y = Rect.GetCenter().Y;
		Press(FVector2D(Rect.Left + 1.0, Y));
		MoveTo(FVector2D(Rect.Left + 20.0, Y));
		const FVector2D Target(Rect.Left + (Rect.Right - Rect.Left) * Fraction, Y);
		MoveTo(Target);
		Release(Target);
		App().Tick(0.0f);
	}

	FPropertyEditorModule* Module = nullptr;
	UTWDetailsTestObject* Object = nullptr;
};
