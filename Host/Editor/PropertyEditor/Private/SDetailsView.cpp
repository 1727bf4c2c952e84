/*
 * Turns a set of weakly held objects into a panel of searchable rows, and throws the whole panel
 * away and builds it again when something structural changes. Rebuild prunes dead objects, splits
 * the rest into sections and hands each to AddRootSections, which lays out default properties,
 * lets customizations alter them and then adds rows recursively. During that pass BuildingLayout
 * and BuildingRoot name the current section, and DisplayedRows records what was shown. Change
 * requests only set a flag that Tick picks up, while enabled state, visibility, expansion and
 * column width sit in attributes read live from shared values, so they need no rebuild.
 */
#include "SDetailsView.h"

#include "DetailLayoutBuilderImpl.h"
#include "DetailsContext.h"
#include "EditConditionExpression.h"
#include "Editor.h"
#include "IPropertyUtilities.h"
#include "Modules/ModuleManager.h"
#include "PropertyEditorModule.h"
#include "PropertyHandleImpl.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SExpandableArea.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Layout/SWrapBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "PropertyEditor"

DEFINE_LOG_CATEGORY_STATIC(LogPropertyEditor, Log, All);

namespace
{
// Added to a base padding of 4 for each level of depth, so a row at depth 3 starts at 4 + 3 * 12 =
// 40.
const float IndentPerLevel = 12.0f;

// The panel as customizations see it; it only asks for rebuilds and never keeps the panel alive.
class FDetailsPropertyUtilities : public IPropertyUtilities
{
public:
	explicit FDetailsPropertyUtilities(const TWeakPtr<SDetailsView>& InView) : View(InView) {}
	void ForceRefresh() override
	{
		// Pinning keeps the view alive for the length of the call; once the view is gone the
		// request does nothing.
		if (const TSharedPtr<SDetailsView> Pinned = View.Pin())
			Pinned->ForceRefresh();
	}
	void RequestRefresh() override
	{
		if (const TSharedPtr<SDetailsView> Pinned = View.Pin())
			Pinned->RequestRefresh();
	}
	const TArray<TWeakObjectPtr<UObject>>& GetSelectedObjects() const override
	{
		// The function returns a reference, so it needs an empty list that outlives the call for
		// when the panel is gone. Otherwise the reference is to the view's own array and changes
		// with it.
		static const TArray<TWeakObjectPtr<UObject>> None;
		const TSharedPtr<SDetailsView> Pinned = View.Pin();
		return Pinned ? Pinned->GetSelectedObjects() : None;
	}

private:
	TWeakPtr<SDetailsView> View;
};

// Passes the panel's utilities to a type customization. AddPropertyRow makes one on the stack for
// each customized struct row, so a customization that needs the utilities later must keep the
// shared pointer and not this object.
class FTypeCustomizationUtils : public IPropertyTypeCustomizationUtils
{
public:
	explicit FTypeCustomizationUtils(const TSharedPtr<IPropertyUtilities>& InUtilities) : Utilities(InUtilities) {}
	TSharedPtr<IPropertyUtilities> GetPropertyUtilities() const override { return Utilities; }

private:
	TSharedPtr<IPropertyUtilities> Utilities;
};

// The EditConditions of a handle and of every handle above it, each with the handle whose container it reads.
struct FRowConditions
{
	struct FEntry
	{
		// Weak, because the row's attributes hold the conditions and should not prolong the life
		// of the handles they read.
		TWeakPtr<FPropertyHandleImpl> Handle;
		TSharedRef<TW::FEditConditionExpression> Expression;
		bool bHides = false;
	};
	// Innermost first: the row's own condition, then those of the handles above it.
	TArray<FEntry> Entries;

	// True when every condition holds for every object; with bOnlyHiding only the EditConditionHides ones count.
	bool Holds(bool bOnlyHiding) const
	{
		for (const FEntry& Entry : Entries)
		{
			const TSharedPtr<FPropertyHandleImpl> Handle = Entry.Handle.Pin();
			// A handle that is gone has no container to read, so its condition counts as met.
			if (!Handle || (bOnlyHiding && !Entry.bHides))
				continue;
			const int32 Count = Handle->GetNumOuterObjects();
			for (int32 Index = 0; Index < Count; ++Index)
			{
				// One failing object settles it: with two objects selected and the condition true
				// for only one of them, the row is disabled, or hidden if the condition hides.
				if (!Entry.Expression->Evaluate(Handle->GetContainerAddress(Index)))
					return false;
			}
		}
		// Also the result for a row with no conditions, which leaves the decision to the other
		// attributes.
		return true;
	}
};

// A row's name and value columns. The name column takes the panel's shared share of the width; a press on the gap
// between the columns drags that share for every row of the panel.
class SDetailRowColumns : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SDetailRowColumns) {}
	SLATE_END_ARGS()

	void Construct(const FArguments&, const TSharedRef<float>& InShare, const TSharedRef<SWidget>& Name,
				   const TSharedRef<SWidget>& Value, float NameIndent)
	{
		Share = InShare;
		const TSharedRef<float> ShareRef = InShare;
		// Both widths are lambdas over the same shared float, so a drag in one row moves the
		// divider in every row at the next layout pass. The indent is inside the name slot, which
		// keeps the value columns lined up at every depth.
		ChildSlot[SNew(SHorizontalBox) +
				  SHorizontalBox::Slot()
					  .FillWidth(TAttribute<float>::CreateLambda([ShareRef] { return *ShareRef; }))
					  .VAlign(VAlign_Center)
					  .Padding(NameIndent, 2.0f, GapHalfWidth, 2.0f)[SNew(SBox).Clipping(EWidgetClipping::ClipToBounds)[Name]] +
				  SHorizontalBox::Slot()
					  .FillWidth(TAttribute<float>::CreateLambda([ShareRef] { return 1.0f - *ShareRef; }))
					  .VAlign(VAlign_Center)
					  .Padding(GapHalfWidth, 2.0f, 4.0f, 2.0f)[Value]];
	}

	// Slate offers a press to the innermost widget first, so this sees the presses that the name
	// and value widgets left unhandled.
	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override
	{
		if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
		{
			return FReply::Unhandled();
		}
		const FVector2D Local = MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition());
		// In a row 400 wide with a share of 0.35 the boundary is at 140, and a press from 136 to
		// 144 starts a drag.
		const double Boundary = MyGeometry.GetLocalSize().X * *Share;
		if (FMath::Abs(Local.X - Boundary) > GapHalfWidth)
		{
			return FReply::Unhandled();
		}
		bDragging = true;
		// With the mouse captured, moves and the release still arrive here after the cursor has
		// left the row.
		return FReply::Handled().CaptureMouse(AsShared());
	}
	FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override
	{
		if (!bDragging)
		{
			return FReply::Unhandled();
		}
		const double Width = MyGeometry.GetLocalSize().X;
		// A row that has no width yet would make the division below meaningless; the move is still
		// handled, but the share stays as it was.
		if (Width > 0.0)
		{
			const FVector2D Local = MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition());
			*Share = FMath::Clamp(float(Local.X / Width), MinShare, MaxShare);
		}
		return FReply::Handled();
	}
	FReply OnMouseButtonUp(const FGeometry&, const FPointerEvent& MouseEvent) override
	{
		if (!bDragging || MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
		{
			return FReply::Unhandled();
		}
		bDragging = false;
		return FReply::Handled().ReleaseMouseCapture();
	}
	// Capture can be taken away without a button release. Without this reset, later moves over the
	// row would go on resizing the columns.
	void OnMouseCaptureLost() override { bDragging = false; }

	// [slate units] half the gap between the columns, the band a press must hit to drag.
	static constexpr float GapHalfWidth = 4.0f;
	// These limits keep either column from shrinking to nothing, which would leave no divider to
	// drag back.
	static constexpr float MinShare = 0.05f;
	static constexpr float MaxShare = 0.95f;

private:
	// The same float for every row and owned jointly with the view, so the chosen width survives a
	// rebuild.
	TSharedPtr<float> Share;
	bool bDragging = false;
};

// The tooltip of a property's name: the full name (the column may cut it), then the property's own tooltip.
FText MakeNameToolTip(const FText& DisplayName, const FText& ToolTip)
{
	// A tooltip that is empty or only repeats the name would add a blank or duplicate second line.
	if (ToolTip.IsEmpty() || ToolTip.ToString() == DisplayName.ToString())
	{
		return DisplayName;
	}
	return FText::Format(LOCTEXT("NameToolTip", "{0}\n{1}"), DisplayName, ToolTip);
}

// Walks from the handle to the root and parses each EditCondition on the way, so a nested field
// also obeys the conditions of the structs that contain it. Parsing happens once per build; Holds
// evaluates the result whenever an attribute is read.
TSharedRef<FRowConditions> GatherConditions(const TSharedRef<FPropertyHandleImpl>& Handle)
{
	TSharedRef<FRowConditions> Conditions = MakeShared<FRowConditions>();
	for (TSharedPtr<FPropertyHandleImpl> Node = Handle; Node;
		 Node = StaticCastSharedPtr<FPropertyHandleImpl>(Node->GetParentHandle()))
	{
		// An array element is skipped because the walk reaches the array's own handle next, and
		// the condition is taken from there.
		if (Node->GetIndexInArray() != INDEX_NONE || !Node->GetProperty() ||
			!Node->GetProperty()->HasMetaData(TEXT("EditCondition")))
			continue;
		const TSharedRef<TW::FEditConditionExpression> Expression = MakeShared<TW::FEditConditionExpression>();
		FString Error;
		if (!Expression->Parse(Node->GetProperty()->GetMetaData(TEXT("EditCondition")), Node->GetOwnerStructForConditions(),
							   Error))
		{
			// A condition that does not parse leaves the row editable.
			UE_LOG(LogPropertyEditor, Warning, TEXT("EditCondition of %s ignored: %s"), *Node->GetPath(), *Error);
			// The loop still steps to the parent, so a bad condition on one handle does not drop
			// those above it.
			continue;
		}
		Conditions->Entries.Add({Node, Expression, Node->GetProperty()->HasMetaData(TEXT("EditConditionHides"))});
	}
	return Conditions;
}
} // namespace

void SDetailsView::Construct(const FArguments&, const FDetailsViewArgs& InViewArgs)
{
	ViewArgs = InViewArgs;
	// ColumnWidth is the value column's share, so the name column gets the remainder: 0.65 gives
	// 0.35. The bounds equal MinShare and MaxShare, so the starting width is one a drag could also
	// reach.
	ViewArgs.ColumnWidth = FMath::Clamp(ViewArgs.ColumnWidth, 0.05f, 0.95f);
	*NameColumnShare = 1.0f - ViewArgs.ColumnWidth;
	if (GEditor)
	{
		// The flag records that registration took place, since GEditor may be null here, and the
		// destructor undoes only what was done.
		GEditor->RegisterForUndo(this);
		bRegisteredForUndo = true;
	}
	FPropertyEditorModule& Module = FModuleManager::LoadModuleChecked<FPropertyEditorModule>(TEXT("PropertyEditor"));
	// AddRaw keeps a bare pointer to this view, so the destructor has to remove the binding
	// through the stored handle.
	CustomizationChangedHandle = Module.OnCustomizationModuleChanged().AddRaw(this, &SDetailsView::RequestRefresh);
	Rebuild();
}

SDetailsView::~SDetailsView()
{
	if (bRegisteredForUndo && GEditor)
	{
		GEditor->UnregisterForUndo(this);
	}
	// At shutdown the module may be unloaded before the last panel is destroyed, and
	// GetModuleChecked would then assert.
	if (FModuleManager::Get().IsModuleLoaded(TEXT("PropertyEditor")))
	{
		FModuleManager::GetModuleChecked<FPropertyEditorModule>(TEXT("PropertyEditor"))
			.OnCustomizationModuleChanged()
			.Remove(CustomizationChangedHandle);
	}
}

// Null clears the panel, because it becomes an empty list.
void SDetailsView::SetObject(UObject* InObject, bool bForceRefresh)
{
	TArray<UObject*> List;
	if (InObject)
	{
		List.Add(InObject);
	}
	SetObjects(List, bForceRefresh);
}

void SDetailsView::SetObjects(const TArray<UObject*>& InObjects, bool bForceRefresh)
{
	TArray<TWeakObjectPtr<UObject>> List;
	for (UObject* Object : InObjects)
	{
		if (Object)
		{
			List.Add(Object);
		}
	}
	SetObjects(List, bForceRefresh);
}

void SDetailsView::SetObjects(const TArray<TWeakObjectPtr<UObject>>& InObjects, bool bForceRefresh)
{
	// The comparison is by order as well as content, so the same objects in another order cause a
	// rebuild. An unchanged selection keeps its widgets, along with their focus and scroll
	// position.
	if (!bForceRefresh && InObjects == Objects)
	{
		return;
	}
	Objects = InObjects;
	Rebuild();
}

void SDetailsView::ForceRefresh()
{
	Rebuild();
}

void SDetailsView::SetSearchText(const FText& InSearchText)
{
	if (SearchText != InSearchText.ToString())
	{
		SearchText = InSearchText.ToString();
		RequestRefresh();
	}
}

void SDetailsView::Tick(const FGeometry&, const double, const float)
{
	// Objects that were destroyed leave the panel.
	const int32 Before = Objects.Num();
	// Rebuild prunes too, but the count has to be compared here to learn that a rebuild is needed
	// at all.
	Objects.RemoveAll([](const TWeakObjectPtr<UObject>& Object) { return !Object.IsValid(); });
	// Several requests made between two ticks end in a single rebuild.
	if (bRefreshPending || Objects.Num() != Before)
	{
		Rebuild();
	}
}

void SDetailsView::PostUndo(bool)
{
	// Undo can change array sizes and replace values beneath the rows, so they are rebuilt whether
	// or not it succeeded. Waiting for the tick lets the undo finish first.
	RequestRefresh();
}

void SDetailsView::PostRedo(bool)
{
	RequestRefresh();
}

TArray<TArray<TWeakObjectPtr<UObject>>> SDetailsView::GetRootObjects() const
{
	TArray<TArray<TWeakObjectPtr<UObject>>> Roots;
	// Three objects give one section of three here, or three sections of one below. An empty
	// selection gives no sections in either mode, which Rebuild relies on to show the selection
	// tip.
	if (!ViewArgs.bAllowMultipleTopLevelObjects)
	{
		if (Objects.Num() > 0)
		{
			Roots.Add(Objects);
		}
		return Roots;
	}
	for (const TWeakObjectPtr<UObject>& Object : Objects)
	{
		Roots.Add({Object});
	}
	return Roots;
}

// Finds the nearest class that every object derives from. It dereferences the weak pointers
// unchecked, so dead objects must be removed first, as Rebuild does; an empty list gives null.
const UClass* SDetailsView::GetCommonClass(const TArray<TWeakObjectPtr<UObject>>& InObjects)
{
	const UClass* Common = nullptr;
	for (const TWeakObjectPtr<UObject>& Object : InObjects)
	{
		const UClass* Class = Object->GetClass();
		if (!Common)
		{
			Common = Class;
			continue;
		}
		// With B and C both derived from A, the search starts at B, finds that C is not a child of
		// it and climbs to A. Later objects can only move the result further up.
		while (Common && !Class->IsChildOf(Common))
		{
			Common = Common->GetSuperClass();
		}
	}
	return Common;
}

bool SDetailsView::MatchesSearch(const FText& Text) const
{
	// An empty search matches everything, so callers that need a real hit also test that
	// SearchText is not empty.
	return SearchText.IsEmpty() || Text.ToString().Contains(SearchText, ESearchCase::IgnoreCase);
}

// Replaces the whole widget tree. The records of the last build are cleared first, then sections
// are built from the live objects, and the old widgets stay in ChildSlot until the new root is
// assigned at the end.
void SDetailsView::Rebuild()
{
	bRefreshPending = false;
	DisplayedRows.Reset();
	ClassCustomizations.Reset();
	TypeCustomizations.Reset();
	TypeHeaderRows.Reset();
	TypeChildren.Reset();
	Layouts.Reset();
	Contexts.Reset();
	BuildingLayout = nullptr;
	// Must come before GetRootObjects and GetCommonClass, which assume live objects.
	Objects.RemoveAll([](const TWeakObjectPtr<UObject>& Object) { return !Object.IsValid(); });

	// The widgets below belong to this view, so a strong reference in their handlers would form a
	// cycle and the view would never be freed.
	const TWeakPtr<SDetailsView> WeakView = StaticCastSharedRef<SDetailsView>(AsShared());
	Utilities = MakeShared<FDetailsPropertyUtilities>(WeakView);

	TSharedRef<SVerticalBox> Root = SNew(SVerticalBox);
	if (ViewArgs.bAllowSearch)
	{
		Root->AddSlot().AutoHeight().Padding(2.0f)[SNew(SEditableTextBox)
													   .Text(FText::FromString(SearchText))
													   .HintText(LOCTEXT("SearchHint", "Search"))
													   .OnTextCommitted_Lambda(
														   [WeakView](const FText& Text, ETextCommit::Type)
														   {
															   if (const TSharedPtr<SDetailsView> View = WeakView.Pin())
																   View->SetSearchText(Text);
														   })];
	}
	const TArray<TArray<TWeakObjectPtr<UObject>>> Roots = GetRootObjects();
	// The search box has already been added, so it stays in place even when nothing is selected.
	if (Roots.IsEmpty() || !GetCommonClass(Roots[0]))
	{
		if (!ViewArgs.bHideSelectionTip)
		{
			Root->AddSlot().AutoHeight().Padding(
				4.0f)[SNew(STextBlock).Text(LOCTEXT("SelectionTip", "Select an object to view details."))];
		}
		ChildSlot[Root];
		return;
	}
	if (ViewArgs.NameAreaSettings == FDetailsViewArgs::ObjectsUseNameArea)
	{
		const FText Name = Objects.Num() == 1
							   ? FText::FromString(Objects[0]->GetName())
							   : FText::Format(LOCTEXT("ObjectCount", "{0} objects"), FText::AsNumber(Objects.Num()));
		Root->AddSlot().AutoHeight().Padding(4.0f)[SNew(STextBlock).Text(Name)];
	}

	const TSharedRef<SVerticalBox> Sections = SNew(SVerticalBox);
	for (int32 RootIndex = 0; RootIndex < Roots.Num(); ++RootIndex)
	{
		const TSharedRef<FDetailsContext> RootContext = MakeShared<FDetailsContext>(Roots[RootIndex]);
		// Handed over at build time, so a delegate set afterwards reaches the rows at the next
		// rebuild.
		RootContext->IsPropertyReadOnly = IsPropertyReadOnly;
		RootContext->OnPropertyChanged = [WeakView](const FPropertyChangedEvent& Event, bool bStructural)
		{
			const TSharedPtr<SDetailsView> View = WeakView.Pin();
			if (!View)
				return;
			// Interactive changes are the intermediate steps of a drag, so listeners hear only of
			// the finished edit.
			if (Event.ChangeType != EPropertyChangeType::Interactive)
				View->FinishedChangingProperties.Broadcast(Event);
			// The change may come from a button inside a row that the rebuild will destroy, so the
			// rebuild waits for the tick.
			if (bStructural)
				View->RequestRefresh();
		};
		// The context is stored on the view so that it lives as long as the rows of this build.
		Contexts.Add(RootContext);
		AddRootSections(RootIndex, RootContext, GetCommonClass(Roots[RootIndex]), *Sections);
	}
	BuildingLayout = nullptr;
	Root->AddSlot().FillHeight(1.0f)[SNew(SScrollBox) + SScrollBox::Slot()[Sections]];
	ChildSlot[Root];
}

void SDetailsView::AddRootSections(int32 RootIndex, const TSharedRef<FDetailsContext>& RootContext, const UClass* Class,
								   SVerticalBox& Sections)
{
	const TSharedRef<FDetailLayoutBuilderImpl> Layout =
		Layouts.Add_GetRef(MakeShared<FDetailLayoutBuilderImpl>(RootContext, Class, Utilities.ToSharedRef()));
	// The raw pointer stays valid because Layouts owns the object until the next rebuild, even if
	// the array grows.
	BuildingLayout = &Layout.Get();
	BuildingRoot = RootIndex;
	// Default rows must exist before the customizations run, so that these can find, change or
	// hide them.
	Layout->AddDefaultProperties();
	// Customizations of base classes run first, so that the most derived class has the last word.
	TArray<const UClass*> Chain;
	for (const UClass* Each = Class; Each; Each = Each->GetSuperClass())
	{
		// Inserting at the front reverses the walk: for C deriving from B deriving from A, the
		// chain becomes A, B, C.
		Chain.Insert(Each, 0);
	}
	FPropertyEditorModule& Module = FModuleManager::LoadModuleChecked<FPropertyEditorModule>(TEXT("PropertyEditor"));
	for (const UClass* Each : Chain)
	{
		const FOnGetDetailCustomizationInstance Factory = Module.FindCustomClassLayout(Each->GetFName());
		if (Factory.IsBound())
		{
			const TSharedRef<IDetailCustomization> Customization = Factory.Execute();
			// Row callbacks may point back into the customization, so the view holds it until the
			// rows are replaced.
			ClassCustomizations.Add(Customization);
			Customization->CustomizeDetails(*Layout);
		}
	}

	for (const TSharedRef<FDetailCategoryImpl>& Category : Layout->GetCategories())
	{
		// Tested only after all customizations have run, because any of them may hide a category.
		if (!Category->bVisible || Layout->IsCategoryHidden(Category->Name))
		{
			continue;
		}
		// A hit on the category title lets all its rows through, even those whose own names do not
		// match.
		const bool bCategoryMatches = MatchesSearch(Category->DisplayName) && !SearchText.IsEmpty();
		TSharedRef<SVerticalBox> Body = SNew(SVerticalBox);
		bool bAny = false;
		for (const FDetailRowSpec& Spec : Category->GetRows())
		{
			// The compound assignment calls AddRow every time; a short-circuiting test would stop
			// building after the first visible row.
			bAny |= AddRow(Spec, 0, Category->Name, bCategoryMatches, *Body);
		}
		bAny |= AddFunctionRow(*Category, *Body);
		if (!bAny)
		{
			continue;
		}
		Sections.AddSlot().AutoHeight().Padding(
			0.0f, 0.0f, 0.0f, 2.0f)[SNew(SExpandableArea)
										.AreaTitle(Category->DisplayName)
										.InitiallyCollapsed(Category->bInitiallyCollapsed && SearchText.IsEmpty())
										.Padding(FMargin(0.0f, 2.0f))
										.BodyContent()[Body]];
	}
}

// Puts the category's buttons into one wrapping row, yet records each as its own displayed row,
// with a path such as "Reset()" for a function named Reset.
bool SDetailsView::AddFunctionRow(const FDetailCategoryImpl& Category, SVerticalBox& Box)
{
	const TSharedRef<SWrapBox> Buttons = SNew(SWrapBox).UseAllottedSize(true).InnerSlotPadding(FVector2D(4.0, 4.0));
	FString FilterText;
	const TArray<TWeakObjectPtr<UObject>> RootObjects = BuildingLayout->GetContext()->GetObjects();
	for (const UFunction* Function : Category.CallInEditorFunctions)
	{
		const FText Label = Function->GetDisplayNameText();
		if (!SearchText.IsEmpty() && !MatchesSearch(Label) && !MatchesSearch(Category.DisplayName))
		{
			continue;
		}
		// The handler keeps the name and not the function pointer, because each object looks the
		// function up in its own class when clicked.
		const FName FunctionName = Function->GetFName();
		Buttons->AddSlot()[SNew(SButton)
							   .Text(Label)
							   .ToolTipText(Function->GetToolTipText())
							   .OnClicked_Lambda(
								   [RootObjects, FunctionName]
								   {
									   // Each object runs its own class's function; objects that are gone are skipped.
									   for (const TWeakObjectPtr<UObject>& Weak : RootObjects)
									   {
										   UObject* Object = Weak.Get();
										   const UFunction* Found =
											   Object ? Object->GetClass()->FindFunctionByName(FunctionName) : nullptr;
										   if (Found)
											   Found->Invoke(Object, nullptr);
									   }
									   return FReply::Handled();
								   })];
		FilterText += FilterText.IsEmpty() ? TEXT("") : TEXT(" ");
		FilterText += Label.ToString();
		FDetailsViewRowInfo& Info = DisplayedRows.AddDefaulted_GetRef();
		Info.Path = FunctionName.ToString() + TEXT("()");
		Info.Category = Category.Name;
		Info.DisplayName = Label;
		Info.RootIndex = BuildingRoot;
	}
	// FilterText gathers the labels of the buttons that were added, so it stays empty when none
	// passed the search, and the category may then be dropped.
	if (FilterText.IsEmpty())
	{
		return false;
	}
	const TSharedRef<SWidget> Row = SNew(SBox).Padding(FMargin(4.0f, 2.0f))[Buttons];
	Box.AddSlot().AutoHeight()[Row];
	for (int32 Index = DisplayedRows.Num() - 1; Index >= 0 && DisplayedRows[Index].Path.EndsWith(TEXT("()")); --Index)
	{
		DisplayedRows[Index].RowWidget = Row;
	}
	return true;
}

bool SDetailsView::AddRow(const FDetailRowSpec& Spec, int32 Depth, FName Category, bool bParentMatches, SVerticalBox& Box)
{
	if (Spec.PropertyRow)
	{
		return AddPropertyRow(*Spec.PropertyRow, Depth, Category, bParentMatches, Box);
	}
	// A row directly in a category has the category as its parent name; custom rows below a
	// property get that property's name instead.
	return Spec.CustomRow && AddCustomRow(*Spec.CustomRow, Depth, Category, Category, bParentMatches, Box);
}

bool SDetailsView::AddCustomRow(FDetailWidgetRow& Row, int32 Depth, FName Category, FName ParentName, bool bParentMatches,
								SVerticalBox& Box)
{
	// The name given to the visibility delegate is the row's tag, or its filter text when it has
	// no tag.
	const FName RowName = Row.RowTagName.IsNone() ? FName(*Row.FilterTextString.ToString()) : Row.RowTagName;
	if (IsCustomRowVisible.IsBound() && !IsCustomRowVisible.Execute(RowName, ParentName))
	{
		return false;
	}
	if (!bParentMatches && !MatchesSearch(Row.FilterTextString))
	{
		return false;
	}
	const TSharedRef<SWidget> Widget = MakeRowWidget(Row, Depth);
	// The attributes are copied into the lambda, which evaluates them on each read, so the row
	// follows them without a rebuild.
	const TAttribute<bool> Enabled = Row.IsEnabledAttr;
	const TAttribute<bool> Condition = Row.EditConditionValue;
	Widget->SetEnabled(TAttribute<bool>::CreateLambda([Enabled, Condition] { return Enabled.Get() && Condition.Get(); }));
	Widget->SetVisibility(Row.VisibilityAttr);
	Box.AddSlot().AutoHeight()[Widget];
	FDetailsViewRowInfo& Info = DisplayedRows.AddDefaulted_GetRef();
	Info.Path = Row.FilterTextString.ToString();
	Info.Category = Category;
	Info.DisplayName = Row.FilterTextString;
	Info.Depth = Depth;
	Info.RootIndex = BuildingRoot;
	Info.RowWidget = Widget;
	Info.ValueWidget = Row.WholeRowWidget.HasWidget() ? Row.WholeRowWidget.Widget : Row.ValueWidget.Widget;
	return true;
}

// Builds one property and everything below it. It picks the header and child specs from a custom
// row, a type customization or the defaults, adds the children, drops the row if the search leaves
// nothing, and only then attaches conditions and expander. It returns false without leaving an
// entry in DisplayedRows.
bool SDetailsView::AddPropertyRow(FDetailPropertyRowImpl& Row, int32 Depth, FName Category, bool bParentMatches,
								  SVerticalBox& Box)
{
	const TSharedPtr<FPropertyHandleImpl> Handle = Row.Handle;
	if (!Handle || !Handle->IsValidHandle())
	{
		return false;
	}
	if (IsPropertyVisible.IsBound() &&
		!IsPropertyVisible.Execute(FPropertyAndParent(*Handle->GetProperty(), Handle->GetParentProperties(),
													  BuildingLayout->GetContext()->GetObjects())))
	{
		return false;
	}
	const FText DisplayName = Row.DisplayNameOverride.IsEmpty() ? Handle->GetPropertyDisplayName() : Row.DisplayNameOverride;
	// True only for a real search hit here or above; it is passed down so that a matching struct
	// shows all its fields.
	const bool bMatches = bParentMatches || (!SearchText.IsEmpty() && MatchesSearch(DisplayName));

	// The header row's widgets and the specs of the rows below it.
	TSharedPtr<SWidget> RowWidget;
	TSharedPtr<SWidget> ValueWidget;
	TArray<FDetailRowSpec> Children;
	const FStructProperty* Struct = CastField<FStructProperty>(Handle->GetProperty());
	FPropertyEditorModule& Module = FModuleManager::GetModuleChecked<FPropertyEditorModule>(TEXT("PropertyEditor"));
	// Only structs are looked up, by struct name, and a row that already has custom widgets keeps
	// them in preference to the type customization.
	const FOnGetPropertyTypeCustomizationInstance TypeFactory =
		Struct && !Row.Custom ? Module.FindCustomPropertyTypeLayout(Struct->Struct->GetFName())
							  : FOnGetPropertyTypeCustomizationInstance();
	// Captures locals by reference, so it may only be called before this function returns.
	const auto DefaultChildren = [&Children, &Handle]
	{
		for (const TSharedRef<FPropertyHandleImpl>& Child : Handle->GetChildHandles())
			Children.AddDefaulted_GetRef().PropertyRow = MakeShared<FDetailPropertyRowImpl>(Child);
	};
	if (Row.Custom)
	{
		RowWidget = MakeRowWidget(*Row.Custom, Depth);
		ValueWidget = Row.Custom->WholeRowWidget.HasWidget() ? Row.Custom->WholeRowWidget.Widget : Row.Custom->ValueWidget.Widget;
		if (Row.bShowChildrenWithCustom)
			DefaultChildren();
	}
	else if (TypeFactory.IsBound())
	{
		const TSharedRef<IPropertyTypeCustomization> Customization = TypeFactory.Execute();
		TypeCustomizations.Add(Customization);
		FTypeCustomizationUtils Utils(Utilities);
		// Stored on the view, so the header row outlives this call together with the widgets built
		// from it.
		const TSharedRef<FDetailWidgetRow> Header = TypeHeaderRows.Add_GetRef(MakeShared<FDetailWidgetRow>());
		Customization->CustomizeHeader(Handle.ToSharedRef(), *Header, Utils);
		const TSharedRef<FDetailChildrenBuilderImpl> Builder = TypeChildren.Add_GetRef(MakeShared<FDetailChildrenBuilderImpl>(
			BuildingLayout->EditCategory(Category, FText::GetEmpty(), ECategoryPriority::Default)));
		Customization->CustomizeChildren(Handle.ToSharedRef(), *Builder, Utils);
		Children = Builder->Rows;
		// A customization may leave the header empty; RowWidget then stays null and the children
		// appear with no header or expander.
		if (Header->HasAnyContent())
		{
			RowWidget = MakeRowWidget(*Header, Depth);
			ValueWidget = Header->WholeRowWidget.HasWidget() ? Header->WholeRowWidget.Widget : Header->ValueWidget.Widget;
		}
	}
	else
	{
		ValueWidget = Handle->CreatePropertyValueWidget(true);
		TSharedRef<SWidget> Value = ValueWidget.ToSharedRef();
		const FArrayProperty* OwnerArray = Handle->GetIndexInArray() != INDEX_NONE
											   ? CastField<FArrayProperty>(Handle->GetParentHandle()->GetProperty())
											   : nullptr;
		// Elements of an array with a fixed size get no delete button.
		if (OwnerArray && !OwnerArray->HasAnyPropertyFlags(CPF_EditFixedSize))
		{
			const TWeakPtr<FPropertyHandleImpl> WeakArray = StaticCastSharedPtr<FPropertyHandleImpl>(Handle->GetParentHandle());
			// The index is fixed at build time. It stays right because a change of array size
			// leads to a rebuild, which numbers the rows afresh.
			const int32 Index = Handle->GetIndexInArray();
			// Only the local Value is wrapped; ValueWidget still refers to the bare editor, which
			// is what DisplayedRows reports.
			Value = SNew(SHorizontalBox) + SHorizontalBox::Slot().FillWidth(1.0f)[Value] +
					SHorizontalBox::Slot().AutoWidth().Padding(
						4.0f, 0.0f, 0.0f, 0.0f)[SNew(SButton)
													.Text(FText::FromString(TEXT("x")))
													.ToolTipText(LOCTEXT("DeleteElementTip", "Delete"))
													.OnClicked_Lambda(
														[WeakArray, Index]
														{
															if (const TSharedPtr<FPropertyHandleImpl> Array = WeakArray.Pin())
																Array->DeleteItem(Index);
															return FReply::Handled();
														})];
		}
		const TSharedRef<SWidget> NameWidget = Handle->CreatePropertyNameWidget(DisplayName, Row.ToolTipOverride);
		NameWidget->SetToolTipText(
			MakeNameToolTip(DisplayName, Row.ToolTipOverride.IsEmpty() ? Handle->GetToolTipText() : Row.ToolTipOverride));
		RowWidget = MakeRowWidget(NameWidget, Value, Depth);
		DefaultChildren();
	}

	// Children first into their own box: a row stays when it or anything below it matches the search.
	TSharedRef<SVerticalBox> ChildBox = SNew(SVerticalBox);
	// An empty entry is reserved so that the parent precedes its children in DisplayedRows. It is
	// kept as an index because adding children may reallocate the array.
	const int32 FirstInfo = DisplayedRows.Num();
	DisplayedRows.AddDefaulted();
	bool bAnyChild = false;
	for (const FDetailRowSpec& Child : Children)
	{
		if (Child.PropertyRow)
			bAnyChild |= AddPropertyRow(*Child.PropertyRow, Depth + 1, Category, bMatches, *ChildBox);
		else if (Child.Group)
			bAnyChild |= AddGroupRow(*Child.Group, Depth + 1, Category, bMatches, *ChildBox);
		else if (Child.CustomRow)
			bAnyChild |=
				AddCustomRow(*Child.CustomRow, Depth + 1, Category, Handle->GetProperty()->GetFName(), bMatches, *ChildBox);
	}
	// When searching for "loc", a struct named Transform stays because its child Location was
	// added, and goes if no child matched. Rejected children leave no entries, so only the
	// reserved one has to be removed.
	if (!bAnyChild && !(SearchText.IsEmpty() || bMatches))
	{
		DisplayedRows.RemoveAt(FirstInfo);
		return false;
	}

	const TSharedRef<FRowConditions> Conditions = GatherConditions(Handle.ToSharedRef());
	// Read once per build, unlike the attributes and conditions, which are evaluated live.
	const bool bReadOnly = Handle->IsReadOnlyInPanel();
	const TAttribute<bool> Enabled = Row.IsEnabledAttr;
	const TAttribute<bool> Condition = Row.EditConditionAttr;
	const TAttribute<EVisibility> Visibility = Row.VisibilityAttr;
	const TAttribute<bool> IsEnabledAttr =
		TAttribute<bool>::CreateLambda([bReadOnly, Conditions, Enabled, Condition]
									   { return !bReadOnly && Enabled.Get() && Condition.Get() && Conditions->Holds(false); });
	// A failed hiding condition collapses the row, so it takes no space; a failed ordinary
	// condition only disables it.
	const TAttribute<EVisibility> VisibilityAttr = TAttribute<EVisibility>::CreateLambda(
		[Conditions, Visibility] { return Conditions->Holds(true) ? Visibility.Get() : EVisibility::Collapsed; });

	TSharedRef<SVerticalBox> Whole = SNew(SVerticalBox);
	if (RowWidget)
	{
		const bool bHasChildren = bAnyChild;
		if (bHasChildren)
		{
			// An expander before the header; children show below it while expanded.
			const TSharedRef<bool> bExpanded =
				MakeShared<bool>(Row.bAutoExpand || !SearchText.IsEmpty() || ExpandedPaths->Contains(Handle->GetPath()));
			// The handler holds the shared set and the path instead of the view. The set survives
			// rebuilds, so a row the user opened is found by its path and opened again.
			const TSharedRef<TSet<FString>> Expanded = ExpandedPaths;
			const FString Path = Handle->GetPath();
			RowWidget = SNew(SHorizontalBox) +
						SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)[MakeExpander(bExpanded,
																							  [Expanded, Path](bool bNowExpanded)
																							  {
																								  if (bNowExpanded)
																									  Expanded->Add(Path);
																								  else
																									  Expanded->Remove(Path);
																							  })] +
						SHorizontalBox::Slot().FillWidth(1.0f)[RowWidget.ToSharedRef()];
			ChildBox->SetVisibility(TAttribute<EVisibility>::CreateLambda(
				[bExpanded] { return *bExpanded ? EVisibility::Visible : EVisibility::Collapsed; }));
		}
		Whole->AddSlot().AutoHeight()[RowWidget.ToSharedRef()];
	}
	Whole->AddSlot().AutoHeight()[ChildBox];
	if (RowWidget)
	{
		// RowWidget includes the expander by now, so that is disabled along with the header.
		RowWidget->SetEnabled(IsEnabledAttr);
	}
	// Children are disabled with their parent; a disabled parent in Slate disables its subtree.
	ChildBox->SetEnabled(IsEnabledAttr);
	// Set on the outer box, so that header and children vanish together, while ChildBox keeps its
	// own visibility for expansion.
	Whole->SetVisibility(VisibilityAttr);
	Box.AddSlot().AutoHeight()[Whole];

	// The reference is taken only now, since no more entries are added before it is filled in.
	FDetailsViewRowInfo& Info = DisplayedRows[FirstInfo];
	Info.Path = Handle->GetPath();
	Info.Category = Category;
	Info.DisplayName = DisplayName;
	Info.Depth = Depth;
	Info.RootIndex = BuildingRoot;
	Info.Handle = Handle;
	// Without a header the outer box stands in, so the entry still has a widget.
	Info.RowWidget = RowWidget ? RowWidget : TSharedPtr<SWidget>(Whole);
	Info.ValueWidget = ValueWidget;
	return true;
}

bool SDetailsView::AddGroupRow(const FDetailGroupImpl& Group, int32 Depth, FName Category, bool bParentMatches, SVerticalBox& Box)
{
	const bool bMatches = bParentMatches || (!SearchText.IsEmpty() && MatchesSearch(Group.DisplayName));
	const TSharedRef<SVerticalBox> ChildBox = SNew(SVerticalBox);
	const int32 FirstInfo = DisplayedRows.Num();
	DisplayedRows.AddDefaulted();
	bool bAnyChild = false;
	// A null row is skipped and does not count as a child.
	for (const TSharedPtr<FDetailPropertyRowImpl>& Row : Group.Rows)
		bAnyChild |= Row && AddPropertyRow(*Row, Depth + 1, Category, bMatches, *ChildBox);
	// Unlike a property, a group without a visible row is dropped even when its own name matches
	// the search.
	if (!bAnyChild)
	{
		DisplayedRows.RemoveAt(FirstInfo);
		return false;
	}
	// No change callback is passed for a group, so after a rebuild it returns to its own setting,
	// or opens if a search is active.
	const TSharedRef<bool> bExpanded = MakeShared<bool>(Group.bExpanded || !SearchText.IsEmpty());
	const TSharedRef<SWidget> Header =
		SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)[MakeExpander(bExpanded, nullptr)] +
		SHorizontalBox::Slot().FillWidth(
			1.0f)[MakeRowWidget(SNew(STextBlock).Text(Group.DisplayName), SNullWidget::NullWidget, Depth)];
	ChildBox->SetVisibility(TAttribute<EVisibility>::CreateLambda(
		[bExpanded] { return *bExpanded ? EVisibility::Visible : EVisibility::Collapsed; }));
	Box.AddSlot().AutoHeight()[SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[Header] +
							   SVerticalBox::Slot().AutoHeight()[ChildBox]];
	FDetailsViewRowInfo& Info = DisplayedRows[FirstInfo];
	Info.Path = Group.Name.ToString();
	Info.Category = Category;
	Info.DisplayName = Group.DisplayName;
	Info.Depth = Depth;
	Info.RootIndex = BuildingRoot;
	Info.RowWidget = Header;
	return true;
}

// The button, the arrow image and the caller's visibility lambda share one flag, so a click
// updates all three with no rebuild.
TSharedRef<SWidget> SDetailsView::MakeExpander(const TSharedRef<bool>& bExpanded, TFunction<void(bool)> OnChanged)
{
	return SNew(SButton)
		.ButtonStyle(FAppStyle::Get(), "SimpleButton")
		.ContentPadding(FMargin(0.0f))
		.OnClicked_Lambda(
			[bExpanded, OnChanged]
			{
				*bExpanded = !*bExpanded;
				// Groups pass no callback, and calling an empty TFunction would fail.
				if (OnChanged)
					OnChanged(*bExpanded);
				return FReply::Handled();
			})[SNew(SImage)
				   .Image_Lambda([bExpanded]
								 { return FAppStyle::GetBrush(*bExpanded ? "TreeArrow_Expanded" : "TreeArrow_Collapsed"); })];
}

TSharedRef<SWidget> SDetailsView::MakeRowWidget(const FDetailWidgetRow& Row, int32 Depth) const
{
	// A whole-row widget replaces both columns, so such a row has no divider to drag. At depth 2
	// its left padding is 4 + 2 * 12 = 28.
	if (Row.WholeRowWidget.HasWidget())
	{
		return SNew(SBox)
			.Padding(FMargin(4.0f + Depth * IndentPerLevel, 2.0f, 4.0f, 2.0f))
			.HAlign(Row.WholeRowWidget.HorizontalAlignment)[Row.WholeRowWidget.Widget];
	}
	const auto Part = [](const FDetailWidgetDecl& Decl) -> TSharedRef<SWidget>
	{
		// Left unset when the declaration gives no width, which puts no limit on the box.
		FOptionalSize MinWidth;
		FOptionalSize MaxWidth;
		if (Decl.MinWidth.IsSet())
			MinWidth = Decl.MinWidth.GetValue();
		if (Decl.MaxWidth.IsSet())
			MaxWidth = Decl.MaxWidth.GetValue();
		return SNew(SBox)
			.HAlign(Decl.HorizontalAlignment)
			.VAlign(Decl.VerticalAlignment)
			.MinDesiredWidth(MinWidth)
			.MaxDesiredWidth(MaxWidth)[Decl.Widget];
	};
	return MakeRowWidget(Part(Row.NameWidget), Part(Row.ValueWidget), Depth);
}

TSharedRef<SWidget> SDetailsView::MakeRowWidget(const TSharedRef<SWidget>& Name, const TSharedRef<SWidget>& Value,
												int32 Depth) const
{
	// Passing the shared float itself, not its value, is what ties this row to the others'
	// divider.
	return SNew(SDetailRowColumns, NameColumnShare, Name, Value, 4.0f + Depth * IndentPerLevel);
}

#undef LOCTEXT_NAMESPACE
