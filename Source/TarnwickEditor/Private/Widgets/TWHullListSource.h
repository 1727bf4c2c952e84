// The hull list's model: ITWHullListSource, through which STWHullList reads and edits the hulls of whichever editor
// hosts it, the display record of one row, the ten column definitions and the helpers both hosts share. All texts
// are in the namespace TarnwickHullList. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullTypes.h"
#include "Editing/TWHullWarning.h"
#include "Fonts/SlateFontInfo.h"
#include "Layout/Margin.h"
#include "Types/SlateEnums.h"

class SWidget;
struct FTWHullDef;

// One row of the hull list, built by TW::MakeHullListRow.
struct FTWHullListRow
{
	FGuid Id;
	FText Name;
	FText ToolTip;
	FLinearColor Color = FLinearColor::White;
	ETWHullType Type = ETWHullType::Convex;
	int32 TriangleCount = 0;
	// Collision vertices of the fitted convex elements; unset while the hull has no fitted preview.
	TOptional<int32> VertexCount;
	// Relative cost of the fitted collision (a primitive counts 1); unset while not fitted.
	TOptional<double> Cost;
	// 0 none, 1 warning, 2 error.
	ETWHullWarningSeverity WarningLevel = ETWHullWarningSeverity::None;
	FText Warning;
	bool bHidden = false;
	bool bLocked = false;
	bool bStale = false;
	bool bSoloed = false;
};

// One column of the hull list.
struct FTWHullListColumn
{
	FName Id;
	// 0: fixed width sized for an icon; 1: fixed width measured from the label and the samples; 2: fill.
	uint8 WidthRule = 1;
	FText Label;
	FText ToolTip;
	// Application-style brush shown in the header instead of the label; none for a text header.
	FName HeaderIcon;
	EHorizontalAlignment CellHAlign = HAlign_Left;
	// Fill coefficient of a fill column.
	float FillWidth = 0.0f;
	bool bCanHide = true;
	// The widest texts the column shows; measured for its width.
	TArray<FText> SampleTexts;

	// The column's width in Slate units (icon size or measured texts, plus the slot padding).
	float MeasureWidth() const;
};

// What the hull list reads and edits. An implementation holds its host weakly and answers with an empty result (no
// ids, false, the zero id, a null widget) and has no effect once the host is gone.
class ITWHullListSource
{
public:
	virtual ~ITWHullListSource() = default;

	// Ids of all hulls in list order.
	virtual TArray<FGuid> GetHullIds() const = 0;
	// False when no hull has the id.
	virtual bool GetHullRow(const FGuid& HullId, FTWHullListRow& OutRow) const = 0;
	// The zero id when there is no active hull.
	virtual FGuid GetActiveHullId() const = 0;
	virtual void SetActiveHull(const FGuid& HullId) = 0;
	// Whether the host accepts edits now.
	virtual bool IsEditable() const = 0;
	virtual void SetHullHidden(const FGuid& HullId, bool bHidden) = 0;
	virtual void SetHullLocked(const FGuid& HullId, bool bLocked) = 0;
	virtual void ToggleHullSolo(const FGuid& HullId) = 0;
	virtual void SetHullType(TConstArrayView<FGuid> HullIds, ETWHullType Type) = 0;
	// The hull exists, is not locked and edits are accepted.
	virtual bool CanEditHull(const FGuid& HullId) const = 0;
	// NewName is trimmed at both ends; hosts ignore an empty name.
	virtual void RenameHull(const FGuid& HullId, const FString& NewName) = 0;
	// Moves Dragged to just before (bAfter false) or just after the target.
	virtual void MoveHull(const FGuid& DraggedId, const FGuid& TargetId, bool bAfter) = 0;
	virtual bool CanEditHullColor(const FGuid& HullId) const = 0;
	virtual void EditHullColor(const FGuid& HullId, const TSharedPtr<SWidget>& ParentWidget) = 0;
	virtual FText GetHullColorTooltip() const = 0;
	// SelectedIds in list order; null shows no menu.
	virtual TSharedPtr<SWidget> MakeHullContextMenu(TConstArrayView<FGuid> SelectedIds) = 0;
};

namespace TW
{
// The row of a hull: identity, counts and flags from the hull, the rest as given, and its tooltip. MirrorSource is
// the hull this one mirrors, or null.
FTWHullListRow MakeHullListRow(const FTWHullDef& Hull, const FLinearColor& Color, TOptional<int32> VertexCount,
							   TOptional<double> Cost, ETWHullWarningSeverity WarningLevel, const FText& Warning, bool bSoloed,
							   const FTWHullDef* MirrorSource, bool bEditable);
// "{0} is locked. Unlock it in the Hull List to edit, paint or refit it."
FText MakeLockedHullText(FName HullName);
// Shows Text as a three-second notification with the lock icon, unless the last one shown is still alive with the
// same text (letter case ignored).
void ShowLockedHullNotification(const FText& Text);
// The six hull types in enum order.
TConstArrayView<ETWHullType> GetAllHullTypes();
FText GetHullTypeDisplayName(ETWHullType Type);
// The ten columns in display order, built anew at each call.
TArray<FTWHullListColumn> GetHullListColumns();
// The ten column ids in display order.
TConstArrayView<FName> GetHullListColumnIds();
FText FormatHullTriangles(int32 Count);
// "-" when unset.
FText FormatHullVertices(TOptional<int32> Count);
// One fractional digit; "-" when unset.
FText FormatHullCost(TOptional<double> Cost);
// Width of Text in the hull list's font [slate units].
float MeasureHullListText(const FText& Text);
const FSlateFontInfo& GetHullListFont();
// The image width of "Icons.Visible".
float GetHullListIconSize();
// Left plus right of "StandardDialog.SlotPadding".
float GetHullListSlotPadding();
} // namespace TW
