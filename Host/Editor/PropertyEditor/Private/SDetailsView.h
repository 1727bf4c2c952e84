// SDetailsView: the details panel that FPropertyEditorModule::CreateDetailView makes. Rows are rebuilt from the
// objects, the registered customizations and the visibility and read-only rules by ForceRefresh and on the tick after
// an array changed size, an undo or redo, or a customization asked for it; values, edit conditions and enabled states
// are read live while the rows stand.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "EditorUndoClient.h"
#include "DetailWidgetRow.h"
#include "IDetailsView.h"

class FDetailsContext;
class FDetailLayoutBuilderImpl;
class FDetailChildrenBuilderImpl;
class FDetailPropertyRowImpl;
class FDetailGroupImpl;
class FDetailCategoryImpl;
class IDetailCustomization;
class IPropertyTypeCustomization;
class IPropertyUtilities;
class SVerticalBox;
struct FDetailRowSpec;

class SDetailsView : public IDetailsView, public FEditorUndoClient
{
public:
	SLATE_BEGIN_ARGS(SDetailsView) {}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs, const FDetailsViewArgs& InViewArgs);
	~SDetailsView() override;

	void SetObject(UObject* InObject, bool bForceRefresh) override;
	void SetObjects(const TArray<UObject*>& InObjects, bool bForceRefresh) override;
	void SetObjects(const TArray<TWeakObjectPtr<UObject>>& InObjects, bool bForceRefresh) override;
	const TArray<TWeakObjectPtr<UObject>>& GetSelectedObjects() const override { return Objects; }
	void ForceRefresh() override;
	void SetIsPropertyVisibleDelegate(FIsPropertyVisible InIsPropertyVisible) override
	{
		IsPropertyVisible = InIsPropertyVisible;
	}
	void SetIsPropertyReadOnlyDelegate(FIsPropertyReadOnly InIsPropertyReadOnly) override
	{
		IsPropertyReadOnly = InIsPropertyReadOnly;
	}
	void SetIsCustomRowVisibleDelegate(FIsCustomRowVisible InIsCustomRowVisible) override
	{
		IsCustomRowVisible = InIsCustomRowVisible;
	}
	FOnFinishedChangingProperties& OnFinishedChangingProperties() override { return FinishedChangingProperties; }
	TArray<FDetailsViewRowInfo> GetDisplayedRows() const override { return DisplayedRows; }
	void SetSearchText(const FText& InSearchText) override;

	void RequestRefresh() { bRefreshPending = true; }

	void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) override;
	void PostUndo(bool bSuccess) override;
	void PostRedo(bool bSuccess) override;

private:
	// Builds the rows of Spec (and of its children) into Box; false when the row shows nothing.
	bool AddRow(const FDetailRowSpec& Spec, int32 Depth, FName Category, bool bParentMatches, SVerticalBox& Box);
	bool AddPropertyRow(FDetailPropertyRowImpl& Row, int32 Depth, FName Category, bool bParentMatches, SVerticalBox& Box);
	bool AddCustomRow(FDetailWidgetRow& Row, int32 Depth, FName Category, FName ParentName, bool bParentMatches,
					  SVerticalBox& Box);
	bool AddGroupRow(const FDetailGroupImpl& Group, int32 Depth, FName Category, bool bParentMatches, SVerticalBox& Box);
	// The row of a category's CallInEditor buttons; false when no button matches the search.
	bool AddFunctionRow(const FDetailCategoryImpl& Category, SVerticalBox& Box);
	// One section of the panel: the categories of Layout's class for the objects of Context.
	void AddRootSections(int32 RootIndex, const TSharedRef<FDetailsContext>& RootContext, const UClass* Class,
						 SVerticalBox& Sections);
	// The expander before a header with children: it flips the flag (and calls OnChanged with the new state).
	static TSharedRef<SWidget> MakeExpander(const TSharedRef<bool>& bExpanded, TFunction<void(bool)> OnChanged);
	TSharedRef<SWidget> MakeRowWidget(const FDetailWidgetRow& Row, int32 Depth) const;
	TSharedRef<SWidget> MakeRowWidget(const TSharedRef<SWidget>& Name, const TSharedRef<SWidget>& Value, int32 Depth) const;
	bool MatchesSearch(const FText& Text) const;
	void Rebuild();
	// The objects of each top-level section: one section per object with bAllowMultipleTopLevelObjects, else one
	// section of them all.
	TArray<TArray<TWeakObjectPtr<UObject>>> GetRootObjects() const;
	static const UClass* GetCommonClass(const TArray<TWeakObjectPtr<UObject>>& InObjects);

	FDetailsViewArgs ViewArgs;
	TArray<TWeakObjectPtr<UObject>> Objects;
	FIsPropertyVisible IsPropertyVisible;
	FIsPropertyReadOnly IsPropertyReadOnly;
	FIsCustomRowVisible IsCustomRowVisible;
	FOnFinishedChangingProperties FinishedChangingProperties;
	FString SearchText;
	// Struct and array rows the user expanded; they stay expanded across rebuilds.
	TSharedRef<TSet<FString>> ExpandedPaths = MakeShared<TSet<FString>>();
	bool bRefreshPending = false;
	bool bRegisteredForUndo = false;

	// The share of each row's width that the name column takes; the line between the columns drags it.
	TSharedRef<float> NameColumnShare = MakeShared<float>(0.35f);

	// What the rows of the current build use, one context and layout per section; replaced by every rebuild.
	TArray<TSharedRef<FDetailsContext>> Contexts;
	TArray<TSharedRef<FDetailLayoutBuilderImpl>> Layouts;
	// The section whose rows are being built.
	FDetailLayoutBuilderImpl* BuildingLayout = nullptr;
	int32 BuildingRoot = 0;
	TSharedPtr<IPropertyUtilities> Utilities;
	TArray<TSharedRef<IDetailCustomization>> ClassCustomizations;
	TArray<TSharedRef<IPropertyTypeCustomization>> TypeCustomizations;
	TArray<TSharedRef<FDetailWidgetRow>> TypeHeaderRows;
	TArray<TSharedRef<FDetailChildrenBuilderImpl>> TypeChildren;
	TArray<FDetailsViewRowInfo> DisplayedRows;
	FDelegateHandle CustomizationChangedHandle;
};
