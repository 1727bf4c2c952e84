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

	// The first editable text box at or under Widget.
	static TSharedPtr<SEditableTextBox> FindTextBox(const TSharedRef<SWidget>& Widget)
	{
		if (Widget->GetType() == TEXT("SEditableTextBox"))
		{
			return StaticCastSharedRef<SEditableTextBox>(Widget);
		}
		FChildren* Children = Widget->GetChildren();
		for (int32 Index = 0; Children && Index < Children->Num(); ++Index)
		{
			if (TSharedPtr<SEditableTextBox> Found = FindTextBox(Children->GetChildAt(Index)))
			{
				return Found;
			}
		}
		return nullptr;
	}

	// Clicks into the row's text box, replaces its text and presses Enter, then ticks once.
	void TypeIntoRow(const IDetailsView& View, const FString& Path, const FString& Text)
	{
		const TArray<FDetailsViewRowInfo> Rows = View.GetDisplayedRows();
		const FDetailsViewRowInfo* Row = FindRow(Rows, Path);
		ASSERT_TRUE(Row) << *Path;
		const TSharedPtr<SEditableTextBox> Box = FindTextBox(Row->ValueWidget.ToSharedRef());
		ASSERT_TRUE(Box) << *Path;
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

	FPropertyEditorModule* Module = nullptr;
	UTWDetailsTestObject* Object = nullptr;
};
