// Whole-selection edits of the Static Mesh collision editor's active hull: Select All, Invert, Grow, Shrink and Clear.
// Each is one undo step that rewrites the hull's paint at weight 1.0 and lets its mirrors and live fit follow.
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Authoring/TWAuthoringData.h"
#include "Authoring/TWHullPaintChange.h"
#include "Editing/TWTriangleSelection.h"
#include "Misc/ITransaction.h"

#define LOCTEXT_NAMESPACE "TarnwickEditor"

namespace
{
constexpr double SelectionEditLiveFitDelay = 0.15; // [s]
} // namespace

FTWHullDef* FTWStaticMeshEditorToolkit::GetEditableActiveHull(bool bAskCanPaint)
{
	// An open stroke would write its working copy over the edit when it ends.
	EndPaintStroke();
	FTWHullDef* Hull = GetActiveHull();
	if (!Hull || bJobRunning)
	{
		return nullptr;
	}
	if (Hull->bLocked)
	{
		ShowLockedHullNotice(*Hull);
		return nullptr;
	}
	return !bAskCanPaint || CanPaintHull(*Hull) ? Hull : nullptr;
}

void FTWStaticMeshEditorToolkit::ApplySelectionEdit(const FText& TransactionText, TConstArrayView<int32> SourceTriangleIds,
													const FText& DoneText)
{
	FScopedTransaction Transaction(TransactionText);
	UTWAuthoringData* Data = GetAuthoringData();
	FTWHullDef* Hull = GetActiveHull();
	// Linked mirrors follow the edit and are recorded with the whole data; otherwise the record holds what changed.
	if (!GUndo || !Data->HasAnyFlags(RF_Transactional) || !TW::CollectMirrorDescendants(Data->Hulls, Hull->Id).IsEmpty())
	{
		Data->Modify();
		Hull->AssignPaint(TriangleSampleMap, SourceTriangleIds);
	}
	else
	{
		TUniquePtr<FTWHullPaintChange> Change = FTWHullPaintChange::MakeAssignment(*Hull, TriangleSampleTable, SourceTriangleIds);
		Change->ApplyTo(*Hull, true);
		MarkPaintOverlayChanged(*Change);
		GUndo->StoreUndo(Data, MoveTemp(Change));
	}
	NotifyHullPaintChanged(Hull->Id, SelectionEditLiveFitDelay);
	if (!DoneText.IsEmpty())
	{
		StatusText = DoneText;
	}
	RefreshHullDetails();
}

void FTWStaticMeshEditorToolkit::SelectAllTriangles()
{
	if (!GetEditableActiveHull(true))
	{
		return;
	}
	const TArray<int32> Ids =
		TW::ModifyTriangleSelection(AuthoringMesh, TriangleNeighbors, {}, ETWTriangleSelectionEdit::SelectAll);
	ApplySelectionEdit(LOCTEXT("SelectAllTransaction", "Select All Collision Triangles"), Ids, FText::GetEmpty());
}

void FTWStaticMeshEditorToolkit::InvertTriangleSelection()
{
	const FTWHullDef* Hull = GetEditableActiveHull(true);
	if (!Hull)
	{
		return;
	}
	const TArray<int32> Ids =
		TW::ModifyTriangleSelection(AuthoringMesh, TriangleNeighbors, Hull->Triangles, ETWTriangleSelectionEdit::Invert);
	ApplySelectionEdit(LOCTEXT("InvertSelectionTransaction", "Invert Collision Triangle Selection"), Ids, FText::GetEmpty());
}

void FTWStaticMeshEditorToolkit::GrowOrShrinkSelection(bool bShrink)
{
	EndPaintStroke();
	const FTWHullDef* Active = GetActiveHull();
	if (Active && Active->bStale && !Active->bLocked)
	{
		return;
	}
	const FTWHullDef* Hull = GetEditableActiveHull(true);
	if (!Hull)
	{
		return;
	}
	const TArray<int32> Ids =
		TW::ModifyTriangleSelection(AuthoringMesh, TriangleNeighbors, Hull->Triangles,
									bShrink ? ETWTriangleSelectionEdit::Shrink : ETWTriangleSelectionEdit::Grow);
	ApplySelectionEdit(bShrink ? LOCTEXT("ShrinkSelectionTransaction", "Shrink Collision Triangle Selection")
							   : LOCTEXT("GrowSelectionTransaction", "Grow Collision Triangle Selection"),
					   Ids, FText::GetEmpty());
}

void FTWStaticMeshEditorToolkit::ClearPaintedTriangles()
{
	const FTWHullDef* Hull = GetEditableActiveHull(false);
	if (!Hull)
	{
		return;
	}
	const FText Name = FText::FromName(Hull->Name);
	if (Hull->Triangles.IsEmpty() && Hull->PaintWeights.IsEmpty())
	{
		StatusText = FText::Format(LOCTEXT("ClearNothing", "{0} has no painted triangles to clear."), Name);
		return;
	}
	ApplySelectionEdit(LOCTEXT("ClearSelectionTransaction", "Clear Painted Collision Triangles"), {},
					   FText::Format(LOCTEXT("ClearedHull", "Cleared the painted triangles of {0}. It has no collision "
															"until you paint or select triangles again."),
									 Name));
}

#undef LOCTEXT_NAMESPACE
