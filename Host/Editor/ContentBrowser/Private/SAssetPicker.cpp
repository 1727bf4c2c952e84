/*
 * Lists registry assets as rows of a searchable picker and turns mouse and key input into a
 * selection reported through the callbacks of Config. Assets and Rows run in parallel, and
 * SelectedRows and AnchorRow are indices into them, so every rebuild has to translate the
 * selection from rows to assets and back. RefreshAssetView does that rebuild: CollectAssets
 * filters and sorts, then one row widget is made per entry. Rows hold no selection state; they
 * pass clicks to the picker by index and ask it for their highlight. RefreshAssetView needs
 * RowBox, so Construct builds the widget tree first.
 */
#include "SAssetPicker.h"

#include "Framework/Application/SlateApplication.h"

#include "AssetRegistry/IAssetRegistry.h"
#include "Brushes/SlateColorBrush.h"
#include "Styling/AppStyle.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "ContentBrowser"

namespace
{
// The brushes are static because the border receives a bare pointer, which must stay valid after
// this call returns.
const FSlateBrush* GetRowBrush(bool bSelected)
{
	static const FSlateColorBrush Selected(FLinearColor(0.728f, 0.364f, 0.003f, 1.0f));
	static const FSlateColorBrush Normal(FLinearColor::Transparent);
	return bSelected ? &Selected : &Normal;
}

// One row of the picker: it reports clicks to the picker by index.
class SAssetPickerRow : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SAssetPickerRow) {}
	SLATE_END_ARGS()

	void Construct(const FArguments&, SAssetPicker* InPicker, int32 InRowIndex, const FAssetData& Asset)
	{
		Picker = InPicker;
		RowIndex = InRowIndex;
		// A class named StaticMesh looks up "ClassIcon.StaticMesh", which is also the fallback for
		// a class without an icon. The "None" row gets a brush too, but its image is Hidden rather
		// than Collapsed, so it keeps its width and the labels stay aligned.
		const FName IconName(*(FString(TEXT("ClassIcon.")) + Asset.AssetClassPath.GetAssetName().ToString()));
		const FText Label = Asset.IsValid() ? FText::FromName(Asset.AssetName) : LOCTEXT("NoneAsset", "None");
		// clang-format off
		ChildSlot
		[
			SNew(SBorder)
			.BorderImage_Lambda([this]() { return GetRowBrush(Picker->IsRowSelected(RowIndex)); })
			.Padding(FMargin(4.0f, 2.0f))
			[
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0.0f, 0.0f, 4.0f, 0.0f)
				[
					SNew(SImage)
					.Image(FAppStyle::GetOptionalBrush(IconName, nullptr, FAppStyle::GetBrush("ClassIcon.StaticMesh")))
					.Visibility(Asset.IsValid() ? EVisibility::Visible : EVisibility::Hidden)
				]
				+ SHorizontalBox::Slot().FillWidth(1.0f).VAlign(VAlign_Center)
				[
					SNew(STextBlock).Text(Label)
				]
			]
		];
		// clang-format on
	}

	virtual FReply OnMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent) override
	{
		// A left press applies the modifier keys. A right press selects the row only if it is not
		// selected yet, so a selection of several rows survives until the menu opens on release.
		// Other buttons stay unhandled for the widgets around the row.
		if (MouseEvent.GetEffectingButton() == EKeys::LeftMouseButton)
			Picker->ClickRow(RowIndex, MouseEvent.IsControlDown(), MouseEvent.IsShiftDown());
		else if (MouseEvent.GetEffectingButton() != EKeys::RightMouseButton)
			return FReply::Unhandled();
		else if (!Picker->IsRowSelected(RowIndex))
			Picker->SelectRow(RowIndex);
		return FReply::Handled();
	}
	virtual FReply OnMouseButtonUp(const FGeometry&, const FPointerEvent& MouseEvent) override
	{
		if (MouseEvent.GetEffectingButton() != EKeys::RightMouseButton)
			return FReply::Unhandled();
		Picker->OpenContextMenu(RowIndex, MouseEvent.GetScreenSpacePosition());
		return FReply::Handled();
	}
	virtual FReply OnMouseButtonDoubleClick(const FGeometry&, const FPointerEvent& MouseEvent) override
	{
		if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
			return FReply::Unhandled();
		Picker->DoubleClickRow(RowIndex);
		return FReply::Handled();
	}

private:
	// The picker owns its rows, so it outlives them.
	SAssetPicker* Picker = nullptr;
	int32 RowIndex = INDEX_NONE;
};

// An empty path list passes everything; otherwise one matching folder is enough.
bool PassesPath(const FARFilter& Filter, const FAssetData& Asset)
{
	if (Filter.PackagePaths.Num() == 0)
		return true;
	const FString Parent = Asset.PackagePath.ToString();
	for (const FName& Path : Filter.PackagePaths)
	{
		const FString Folder = Path.ToString();
		// The slash keeps sibling folders apart: with recursion, "/Game/Props" accepts
		// "/Game/Props/Wood" but not "/Game/PropsOld". Without recursion only assets directly in
		// the folder pass.
		if (Parent.Equals(Folder, ESearchCase::IgnoreCase) || (Filter.bRecursivePaths && Parent.StartsWith(Folder + TEXT("/"))))
			return true;
	}
	return false;
}
} // namespace

void SAssetPicker::Construct(const FArguments& InArgs)
{
	Config = InArgs._AssetPickerConfig;
	const TSharedRef<SHorizontalBox> SearchRow = SNew(SHorizontalBox);
	if (InArgs._SearchRowLeading.IsValid())
	{
		SearchRow->AddSlot().AutoWidth().Padding(0.0f, 0.0f, 4.0f, 0.0f)[InArgs._SearchRowLeading.ToSharedRef()];
	}
	SearchRow->AddSlot().FillWidth(1.0f)
		[SAssignNew(SearchBox, SEditableTextBox)
			 .HintText(LOCTEXT("SearchAssetsHint", "Search Assets"))
			 .OnTextChanged_Lambda([this](const FText& Text) { SetSearchText(Text); })];
	// clang-format off
	ChildSlot
	[
		SNew(SBorder).Padding(FMargin(2.0f))
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot().AutoHeight().Padding(0.0f, 0.0f, 0.0f, 2.0f)
			[
				SearchRow
			]
			+ SVerticalBox::Slot().AutoHeight().Padding(4.0f)
			[
				SNew(STextBlock)
				.Text_Lambda([this]()
				{
					// Read through the attribute each time, so a bound warning text may change
					// while the picker is open.
					const FText Warning = Config.AssetShowWarningText.Get();
					return Warning.IsEmpty() ? LOCTEXT("NoAssetsFound", "No assets found.") : Warning;
				})
				.AutoWrapText(true)
				.Visibility_Lambda([this]() { return IsShowingWarning() ? EVisibility::Visible : EVisibility::Collapsed; })
			]
			+ SVerticalBox::Slot().FillHeight(1.0f)
			[
				SAssignNew(RowScroll, SScrollBox)
				+ SScrollBox::Slot()
				[
					SAssignNew(RowBox, SVerticalBox)
				]
			]
		]
	];
	// clang-format on
	RefreshAssetView();
	// The initial selection is written directly, without SelectRow, so opening the picker does not
	// fire OnAssetSelected. An asset the filter leaves out gives INDEX_NONE: nothing is selected
	// and there is no anchor.
	const int32 Initial = Config.InitialAssetSelection.IsValid() ? Assets.IndexOfByKey(Config.InitialAssetSelection) : INDEX_NONE;
	SelectedRows.Reset();
	if (Initial != INDEX_NONE)
		SelectedRows.Add(Initial);
	AnchorRow = Initial;
}

// Appends to OutAssets rather than replacing it, which lets RefreshAssetView put the "None" entry
// in front beforehand.
void SAssetPicker::CollectAssets(TArray<FAssetData>& OutAssets) const
{
	const IAssetRegistry& Registry = IAssetRegistry::GetChecked();
	const FARFilter& Filter = Config.Filter;
	TArray<FAssetData> Candidates;
	if (Filter.ClassPaths.Num() > 0)
	{
		// The classes are queried one by one, so an asset may arrive twice, for example when a
		// class and its parent are both listed with recursion. The Contains test on Passed below
		// drops the repeat.
		for (const FTopLevelAssetPath& ClassPath : Filter.ClassPaths)
		{
			TArray<FAssetData> OfClass;
			Registry.GetAssetsByClass(ClassPath, OfClass, Filter.bRecursiveClasses);
			Candidates.Append(OfClass);
		}
	}
	else
	{
		Registry.GetAllAssets(Candidates);
	}
	// Outer spaces do not count: " rock " searches for "rock", and a text of spaces alone hides
	// nothing.
	const FString Search = SearchText.ToString().TrimStartAndEnd();
	TArray<FAssetData> Passed;
	for (const FAssetData& Asset : Candidates)
	{
		// An asset must pass every test, and an empty filter list means no restriction. The
		// exclusion set counts only with recursive classes and compares the asset's own class, not
		// its parents. The callback stands last, so it runs only for assets that passed the rest,
		// and true from it hides the asset.
		if (Passed.Contains(Asset) || !PassesPath(Filter, Asset) ||
			(!Search.IsEmpty() && !Asset.AssetName.ToString().Contains(Search, ESearchCase::IgnoreCase)) ||
			(Filter.PackageNames.Num() > 0 && !Filter.PackageNames.Contains(Asset.PackageName)) ||
			(Filter.SoftObjectPaths.Num() > 0 && !Filter.SoftObjectPaths.Contains(Asset.GetSoftObjectPath())) ||
			(Filter.bRecursiveClasses && Filter.RecursiveClassPathsExclusionSet.Contains(Asset.AssetClassPath)) ||
			(Config.OnShouldFilterAsset.IsBound() && Config.OnShouldFilterAsset.Execute(Asset)))
		{
			continue;
		}
		Passed.Add(Asset);
	}
	Passed.StableSort(
		[](const FAssetData& A, const FAssetData& B)
		{
			const int32 ByName = A.AssetName.ToString().Compare(B.AssetName.ToString(), ESearchCase::IgnoreCase);
			// Assets of the same name in different folders are ordered by object path, so the row
			// order does not depend on the order the registry returned.
			return ByName != 0 ? ByName < 0 : A.GetObjectPathString() < B.GetObjectPathString();
		});
	OutAssets.Append(Passed);
}

void SAssetPicker::RefreshAssetView()
{
	// The selection has to be read before Assets is emptied, because SelectedRows are only indices
	// into the old list.
	const TArray<FAssetData> Selected = GetSelectedAssets();
	// GetSelectedAssets leaves out the "None" row, so rows selected without a valid asset mean
	// that "None" was the selection. It is always row 0 when present, and is selected again there.
	const bool bNoneSelected = SelectedRows.Num() > 0 && Selected.Num() == 0;
	Assets.Reset();
	if (Config.bAllowNullSelection)
	{
		Assets.Add(FAssetData());
	}
	CollectAssets(Assets);
	Rows.Reset();
	RowBox->ClearChildren();
	for (int32 Index = 0; Index < Assets.Num(); ++Index)
	{
		const TSharedRef<SWidget> Row = SNew(SAssetPickerRow, this, Index, Assets[Index]);
		Rows.Add(Row);
		RowBox->AddSlot().AutoHeight()[Row];
	}
	SelectedRows.Reset();
	if (bNoneSelected && Config.bAllowNullSelection)
		SelectedRows.Add(0);
	for (const FAssetData& Asset : Selected)
	{
		// An asset may have moved: if it was row 5 and the new search leaves it as row 1, row 1
		// becomes selected. Assets no longer listed drop out of the selection, and no callback
		// reports it.
		const int32 Row = Assets.IndexOfByKey(Asset);
		if (Row != INDEX_NONE)
			SelectedRows.Add(Row);
	}
	SelectedRows.Sort();
	// The old anchor index has no meaning in the new list, so the first selected row takes over.
	AnchorRow = SelectedRows.Num() > 0 ? SelectedRows[0] : INDEX_NONE;
}

TArray<FAssetData> SAssetPicker::GetSelectedAssets() const
{
	TArray<FAssetData> Selected;
	for (const int32 Row : SelectedRows)
	{
		if (Assets.IsValidIndex(Row) && Assets[Row].IsValid())
			Selected.Add(Assets[Row]);
	}
	return Selected;
}

void SAssetPicker::SetSearchText(const FText& Text)
{
	SearchText = Text;
	// Text typed by the user is already in the box, so it is not written back. For a text set by
	// code, this comparison also ends the round trip if the box reports the change through
	// OnTextChanged.
	if (SearchBox && !SearchBox->GetText().EqualTo(Text))
	{
		SearchBox->SetText(Text);
	}
	RefreshAssetView();
}

bool SAssetPicker::IsShowingWarning() const
{
	// The "None" row does not count as an asset, so the warning can show together with it.
	return !Assets.ContainsByPredicate([](const FAssetData& Asset) { return Asset.IsValid(); });
}

void SAssetPicker::SetSelectedAssets(const TArray<FAssetData>& InAssets)
{
	SelectedRows.Reset();
	for (const FAssetData& Asset : InAssets)
	{
		const int32 Row = Assets.IndexOfByKey(Asset);
		// An empty entry is refused here even though it would match the "None" row.
		if (Row != INDEX_NONE && Asset.IsValid())
		{
			SelectedRows.AddUnique(Row);
		}
	}
	SelectedRows.Sort();
	AnchorRow = SelectedRows.Num() > 0 ? SelectedRows[0] : INDEX_NONE;
}

void SAssetPicker::ScrollSelectionIntoView()
{
	if (SelectedRows.IsEmpty() || !RowScroll)
	{
		return;
	}
	// The rows stack in one column: the first selected row starts below the heights of the rows above it.
	float Top = 0.0f;
	// SelectedRows is ascending, so its first entry is the topmost. Each row is measured with a
	// prepass because freshly built rows have no desired size yet.
	for (int32 Row = 0; Row < SelectedRows[0]; ++Row)
	{
		Rows[Row]->SlatePrepass();
		Top += float(Rows[Row]->GetDesiredSize().Y);
	}
	Rows[SelectedRows[0]]->SlatePrepass();
	const float Bottom = Top + float(Rows[SelectedRows[0]]->GetDesiredSize().Y);
	const float Visible = float(RowScroll->GetCachedGeometry().GetLocalSize().Y);
	const float Offset = RowScroll->GetScrollOffset();
	// Scrolls by the least distance needed. With rows 20 high, a view of 100 and offset 0, row 10
	// spans 200 to 220, so the offset becomes 220 - 100 = 120. A view height of 0 means there has
	// been no layout yet, and then only scrolling up is possible.
	if (Top < Offset)
	{
		RowScroll->SetScrollOffset(Top);
	}
	else if (Visible > 0.0f && Bottom > Offset + Visible)
	{
		RowScroll->SetScrollOffset(Bottom - Visible);
	}
}

// Sets the anchor as well, so a later Shift+click extends from this row.
void SAssetPicker::SelectRow(int32 RowIndex)
{
	if (!Assets.IsValidIndex(RowIndex))
	{
		return;
	}
	SelectedRows = {RowIndex};
	AnchorRow = RowIndex;
	Config.OnAssetSelected.ExecuteIfBound(Assets[RowIndex]);
}

void SAssetPicker::ClickRow(int32 RowIndex, bool bControl, bool bShift)
{
	if (!Assets.IsValidIndex(RowIndex))
	{
		return;
	}
	const bool bMulti = Config.SelectionMode == ESelectionMode::Multi;
	// The range replaces the selection and leaves the anchor alone: with anchor 5, Shift+click on
	// row 2 selects 2 to 5, and a following Shift+click on row 7 selects 5 to 7. Without a valid
	// anchor the click falls through to the cases below.
	if (bMulti && bShift && Assets.IsValidIndex(AnchorRow))
	{
		SelectedRows.Reset();
		for (int32 Row = FMath::Min(AnchorRow, RowIndex); Row <= FMath::Max(AnchorRow, RowIndex); ++Row)
			SelectedRows.Add(Row);
		Config.OnAssetSelected.ExecuteIfBound(Assets[RowIndex]);
		return;
	}
	if (bMulti && bControl)
	{
		AnchorRow = RowIndex;
		// Remove returns how many entries went, so a selected row is toggled off and the method
		// ends without the callback. Only an added row is reported.
		if (SelectedRows.Remove(RowIndex) > 0)
			return;
		SelectedRows.Add(RowIndex);
		// Keeps SelectedRows ascending, which ScrollSelectionIntoView and the order of
		// GetSelectedAssets rely on.
		SelectedRows.Sort();
		Config.OnAssetSelected.ExecuteIfBound(Assets[RowIndex]);
		return;
	}
	SelectRow(RowIndex);
}

void SAssetPicker::DoubleClickRow(int32 RowIndex)
{
	if (!Assets.IsValidIndex(RowIndex))
	{
		return;
	}
	// Copies: the handler may close the window that holds this picker.
	const FAssetData Asset = Assets[RowIndex];
	const FOnAssetDoubleClicked Handler = Config.OnAssetDoubleClicked;
	Handler.ExecuteIfBound(Asset);
}

void SAssetPicker::OpenContextMenu(int32 RowIndex, const FVector2D& ScreenPosition)
{
	if (!Assets.IsValidIndex(RowIndex) || !Config.OnGetAssetContextMenu.IsBound() || !FSlateApplication::IsInitialized())
		return;
	if (!IsRowSelected(RowIndex))
		SelectRow(RowIndex);
	// The handler sees the whole selection, not just the clicked row; for "None" alone the array
	// is empty. A null result means no menu.
	const TSharedPtr<SWidget> Menu = Config.OnGetAssetContextMenu.Execute(GetSelectedAssets());
	if (!Menu)
		return;
	FWidgetPath Path;
	FSlateApplication::Get().FindPathToWidget(AsShared(), Path);
	FSlateApplication::Get().PushMenu(AsShared(), Path, Menu.ToSharedRef(), ScreenPosition,
									  FPopupTransitionEffect(FPopupTransitionEffect::ContextMenu));
}

FReply SAssetPicker::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	if (InKeyEvent.GetKey() == EKeys::A && InKeyEvent.IsControlDown() && Config.SelectionMode == ESelectionMode::Multi)
	{
		// Selects the assets without the "None" row. The anchor stays where it was and
		// OnAssetSelected is not called.
		SelectedRows.Reset();
		for (int32 Row = 0; Row < Assets.Num(); ++Row)
		{
			if (Assets[Row].IsValid())
				SelectedRows.Add(Row);
		}
		return FReply::Handled();
	}
	// Without a bound handler Enter stays unhandled, so a parent widget can use it. The delegate
	// is copied because its handler may destroy this picker and Config with it.
	if (InKeyEvent.GetKey() == EKeys::Enter && Config.OnAssetEnterPressed.IsBound())
	{
		const FOnAssetEnterPressed Handler = Config.OnAssetEnterPressed;
		Handler.Execute(GetSelectedAssets());
		return FReply::Handled();
	}
	return FReply::Unhandled();
}

#undef LOCTEXT_NAMESPACE
