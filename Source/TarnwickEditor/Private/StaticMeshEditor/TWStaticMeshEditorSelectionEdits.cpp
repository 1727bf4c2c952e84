// Whole-selection edits of the Static Mesh collision editor's active hull: Select All, Invert, Grow, Shrink and Clear.
// Each is one undo step that rewrites the hull's paint at weight 1.0 and lets its mirrors and live fit follow.
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Authoring/TWAuthoringData.h"
#include "Authoring/TWHullPaintChange.h"
#include "Editing/TWSelectionEditChange.h"
#include "Misc/ITransaction.h"

// Rewrites the active hull's whole triangle selection in one undoable step. A command first asks
// GetEditableActiveHull, which closes an open stroke and turns down hulls that may not be edited,
// and then hands ApplySelectionEdit a change to build and apply. Undo takes either a snapshot of
// all authoring data or just the change itself, depending on whether other hulls follow the edit.
// Afterwards the hull's dependants are notified with a short delay before the live fit.
#define LOCTEXT_NAMESPACE "TarnwickEditor"

namespace
{
constexpr double SelectionEditLiveFitDelay = 0.15; // [s]
} // namespace

FTWHullDef* FTWStaticMeshEditorToolkit::GetEditableActiveHull(bool bAskCanPaint)
{
	// An open stroke would write its working copy over the edit when it ends.
	EndPaintStroke();
	// Looked up after the stroke has ended, so the checks below see the paint that stroke left
	// behind.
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
	// The conditional operator binds last: the hull is returned if the paint check was not asked
	// for or if it passes.
	return !bAskCanPaint || CanPaintHull(*Hull) ? Hull : nullptr;
}

// Needs authoring data and an active hull, which the commands secure through
// GetEditableActiveHull. MakeChange must return a change, as the result is dereferenced at once.
void FTWStaticMeshEditorToolkit::ApplySelectionEdit(const FText& TransactionText,
													TFunctionRef<TUniquePtr<FTWHullPaintChange>(const FTWHullDef&)> MakeChange,
													const FText& DoneText)
{
	FScopedTransaction Transaction(TransactionText);
	UTWAuthoringData* Data = GetAuthoringData();
	FTWHullDef* Hull = GetActiveHull();
	// Linked mirrors follow the edit and are recorded with the whole data; otherwise the record holds what changed.
	const bool bRecordsWholeData =
		!GUndo || !Data->HasAnyFlags(RF_Transactional) || !TW::CollectMirrorDescendants(Data->Hulls, Hull->Id).IsEmpty();
	if (bRecordsWholeData)
	{
		// Has to run before ApplyTo. A later snapshot would hold the edited paint, and undo would
		// have nothing to go back to.
		Data->Modify();
	}
	TUniquePtr<FTWHullPaintChange> Change = MakeChange(*Hull);
	Change->ApplyTo(*Hull, true);
	if (!bRecordsWholeData)
	{
		// Must come before StoreUndo, because MoveTemp hands the change to the undo buffer and
		// leaves Change empty.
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

void FTWStaticMeshEditorToolkit::ApplySelectionEdit(const FText& TransactionText, ETWTriangleSelectionEdit Edit)
{
	// The empty done text leaves the status line as it is.
	ApplySelectionEdit(
		TransactionText, [this, Edit](const FTWHullDef& Hull) { return TW::MakeSelectionEditChange(Hull, *this, Edit); },
		FText::GetEmpty());
}

void FTWStaticMeshEditorToolkit::SelectAllTriangles()
{
	if (!GetEditableActiveHull(true))
	{
		return;
	}
	ApplySelectionEdit(LOCTEXT("SelectAllTransaction", "Select All Collision Triangles"), ETWTriangleSelectionEdit::SelectAll);
}

void FTWStaticMeshEditorToolkit::InvertTriangleSelection()
{
	if (!GetEditableActiveHull(true))
	{
		return;
	}
	ApplySelectionEdit(LOCTEXT("InvertSelectionTransaction", "Invert Collision Triangle Selection"),
					   ETWTriangleSelectionEdit::Invert);
}

void FTWStaticMeshEditorToolkit::GrowOrShrinkSelection(bool bShrink)
{
	EndPaintStroke();
	const FTWHullDef* Active = GetActiveHull();
	// A stale hull ends the command without a message. One that is also locked goes on, so that
	// GetEditableActiveHull can show the lock notice.
	if (Active && Active->bStale && !Active->bLocked)
	{
		return;
	}
	if (!GetEditableActiveHull(true))
	{
		return;
	}
	ApplySelectionEdit(bShrink ? LOCTEXT("ShrinkSelectionTransaction", "Shrink Collision Triangle Selection")
							   : LOCTEXT("GrowSelectionTransaction", "Grow Collision Triangle Selection"),
					   bShrink ? ETWTriangleSelectionEdit::Shrink : ETWTriangleSelectionEdit::Grow);
}

void FTWStaticMeshEditorToolkit::ClearPaintedTriangles()
{
	// Passing false skips CanPaintHull, so a hull that it would refuse can still be cleared.
	const FTWHullDef* Hull = GetEditableActiveHull(false);
	if (!Hull)
	{
		return;
	}
	const FText Name = FText::FromName(Hull->Name);
	// Both lists must be empty, so leftover weights without triangles still get cleared. Returning
	// here opens no transaction and adds no undo step.
	if (Hull->Triangles.IsEmpty() && Hull->PaintWeights.IsEmpty())
	{
		StatusText = FText::Format(LOCTEXT("ClearNothing", "{0} has no painted triangles to clear."), Name);
		return;
	}
	ApplySelectionEdit(
		LOCTEXT("ClearSelectionTransaction", "Clear Painted Collision Triangles"),
		[this](const FTWHullDef& Edited) { return FTWHullPaintChange::MakeAssignment(Edited, TriangleSampleTable, {}); },
		FText::Format(LOCTEXT("ClearedHull", "Cleared the painted triangles of {0}. It has no collision "
											 "until you paint or select triangles again."),
					  Name));
}

#undef LOCTEXT_NAMESPACE
