// IDetailsView: a details panel. It shows the editable reflected properties of the objects it is given, grouped by
// category in declaration order, with the customizations registered with the PropertyEditor module applied, and
// edits them through property handles (undoable, with the engine's change notifications). Made by
// FPropertyEditorModule::CreateDetailView. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "PropertyHandle.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Widgets/SCompoundWidget.h"

struct FDetailsViewArgs
{
	enum ENameAreaSettings : int32
	{
		HideNameArea,
		ObjectsUseNameArea,
		ActorsUseNameArea,
		ComponentsAndActorsUseNameArea,
	};

	// A search box above the rows that keeps only the rows whose name (or a custom row's filter text) matches.
	bool bAllowSearch = true;
	// Without objects the panel shows "Select an object to view details." unless this is set.
	bool bHideSelectionTip = false;
	// Only ObjectsUseNameArea shows a name here: the host has no actors.
	ENameAreaSettings NameAreaSettings = ActorsUseNameArea;
	// The share of the row width that the value column takes at first; the user resizes it by dragging the line
	// between the name and value columns. [Limit: 0.05 .. 0.95]
	float ColumnWidth = 0.65f;
	// Objects of different classes each get their own top-level section (the categories of their class, in object
	// order) instead of one set of rows for their closest common class.
	bool bAllowMultipleTopLevelObjects = false;
};

// The property that a visibility or read-only rule is asked about, the properties above it (the closest first: a
// struct member's struct property, an element's array) and the objects of the panel.
struct FPropertyAndParent
{
	FPropertyAndParent(const FProperty& InProperty, const TArray<const FProperty*>& InParentProperties,
					   const TArray<TWeakObjectPtr<UObject>>& InObjects)
		: Property(InProperty), ParentProperties(InParentProperties), Objects(InObjects)
	{
	}
	const FProperty& Property;
	TArray<const FProperty*> ParentProperties;
	const TArray<TWeakObjectPtr<UObject>>& Objects;
};

DECLARE_DELEGATE_RetVal_OneParam(bool, FIsPropertyVisible, const FPropertyAndParent&);
DECLARE_DELEGATE_RetVal_OneParam(bool, FIsPropertyReadOnly, const FPropertyAndParent&);
// (row name: the custom row's tag, else its filter text; parent name: its category)
DECLARE_DELEGATE_RetVal_TwoParams(bool, FIsCustomRowVisible, FName, FName);
DECLARE_MULTICAST_DELEGATE_OneParam(FOnFinishedChangingProperties, const FPropertyChangedEvent&);

// One row the panel shows (host inspection for scripts and tests). Path: "Member", "Member.Field", "Member[2]" for
// property rows, the filter text for custom rows, "Function()" for the button of a CallInEditor function.
struct FDetailsViewRowInfo
{
	FString Path;
	FName Category;
	FText DisplayName;
	// The object section the row is in (0 unless bAllowMultipleTopLevelObjects).
	int32 RootIndex = 0;
	int32 Depth = 0;
	TSharedPtr<IPropertyHandle> Handle;
	TSharedPtr<SWidget> RowWidget;
	TSharedPtr<SWidget> ValueWidget;
};

class PROPERTYEDITOR_API IDetailsView : public SCompoundWidget
{
public:
	// Shows the object (null shows nothing). The rows are rebuilt when the object differs or bForceRefresh is set.
	virtual void SetObject(UObject* InObject, bool bForceRefresh = false) = 0;
	// Shows several objects of one class (their closest common class): rows show a value when all objects agree.
	virtual void SetObjects(const TArray<UObject*>& InObjects, bool bForceRefresh = false) = 0;
	virtual void SetObjects(const TArray<TWeakObjectPtr<UObject>>& InObjects, bool bForceRefresh = false) = 0;
	virtual const TArray<TWeakObjectPtr<UObject>>& GetSelectedObjects() const = 0;
	// Rebuilds every row from the current objects, delegates and customizations.
	virtual void ForceRefresh() = 0;

	// The rules run each time the rows are built; ForceRefresh applies a changed rule.
	virtual void SetIsPropertyVisibleDelegate(FIsPropertyVisible InIsPropertyVisible) = 0;
	virtual void SetIsPropertyReadOnlyDelegate(FIsPropertyReadOnly InIsPropertyReadOnly) = 0;
	virtual void SetIsCustomRowVisibleDelegate(FIsCustomRowVisible InIsCustomRowVisible) = 0;
	virtual FOnFinishedChangingProperties& OnFinishedChangingProperties() = 0;

	// Host inspection: the rows shown now, in order (rows of collapsed categories and structs included).
	virtual TArray<FDetailsViewRowInfo> GetDisplayedRows() const = 0;
	// Host: what the search box commits; rows are filtered on the next tick.
	virtual void SetSearchText(const FText& InSearchText) = 0;
};
