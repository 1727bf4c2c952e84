/*
 * Builds hull list rows from the editor's live state and words the warnings shown for hulls and
 * for the budget. Each source method pins the weak editor pointer for the length of its call, so
 * no hull pointer is kept between calls. For a row, the hull's shapes give the vertex and cost
 * totals, while its cached preview and fit error give warning flags, from which severity and text
 * follow. The flag and text functions take the same hull, preview and error, and they must be
 * given matching values for the text to fit the flags.
 */
#include "StaticMeshEditor/TWStaticMeshHullListSource.h"

#include "Authoring/TWAuthoringData.h"
#include "Core/Queries/TWQualityMetrics.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#define LOCTEXT_NAMESPACE "TarnwickEditor"

namespace
{
// The cap sits in different settings depending on the hull type, so the warning check and its text
// both ask here and cannot disagree.
int32 GetHullVertexCap(const FTWHullDef& Hull)
{
	return Hull.Type == ETWHullType::AutoDecompose ? Hull.Decomposition.MaxVertices : Hull.Fit.MaxVertices;
}
} // namespace

TArray<FGuid> FTWStaticMeshHullListSource::GetHullIds() const
{
	TArray<FGuid> Ids;
	const TSharedPtr<FTWStaticMeshEditorToolkit> Pinned = Toolkit.Pin();
	if (const UTWAuthoringData* Data = Pinned ? Pinned->GetAuthoringData() : nullptr)
	{
		// Ids follow the order of the authoring data's hull array.
		for (const FTWHullDef& Hull : Data->Hulls)
		{
			Ids.Add(Hull.Id);
		}
	}
	return Ids;
}

// Returns false and leaves OutRow untouched when the editor is gone or the id no longer names a
// hull.
bool FTWStaticMeshHullListSource::GetHullRow(const FGuid& HullId, FTWHullListRow& OutRow) const
{
	const TSharedPtr<FTWStaticMeshEditorToolkit> Pinned = Toolkit.Pin();
	const FTWHullDef* Hull = Pinned ? Pinned->FindHull(HullId) : nullptr;
	if (!Hull)
	{
		return false;
	}
	const TArray<FTWShape> Shapes = TW::GetHullShapes(*Hull, Pinned->GetHullPreviewShapes());
	// Both stay unset when the hull has no shapes to count, which keeps "nothing to measure" apart
	// from a total of zero.
	TOptional<int32> Vertices;
	TOptional<double> Cost;
	if (!Shapes.IsEmpty())
	{
		Vertices = TW::SumConvexVertices(Shapes);
		double Sum = 0.0;
		for (const FTWShape& Shape : Shapes)
		{
			Sum += TW::GetShapeCost(Shape);
		}
		Cost = Sum;
	}
	const FString* FitError = Pinned->GetHullFitErrors().Find(HullId);
	const FString Error = FitError ? *FitError : FString();
	// This is the raw cache entry, not Shapes: it can be null, and a stale hull's entry is still
	// checked against the cap if one is present. Imported shapes are not passed on here.
	const TArray<FTWShape>* Previewed = Pinned->GetHullPreviewShapes().Find(HullId);
	const ETWHullWarning Flags = TW::GetHullWarningFlags(*Hull, Previewed, Error);
	const ETWHullWarningSeverity Severity = TW::GetHullWarningSeverity(Flags);
	// Null both for a hull that mirrors nothing and for one whose source hull can't be found.
	const FTWHullDef* MirrorSource = Hull->MirrorOf.IsValid() ? Pinned->FindHull(Hull->MirrorOf) : nullptr;
	// A lock blocks this one row, while an open stroke blocks all rows until it ends.
	const bool bEditable = !Hull->bLocked && !Pinned->IsStrokeOpen();
	OutRow = TW::MakeHullListRow(*Hull, Pinned->GetHullDisplayColor(*Hull), Vertices, Cost, Severity,
								 TW::DescribeHullWarnings(Flags, *Hull, Previewed, Error),
								 Pinned->GetSoloHullIds().Contains(HullId), MirrorSource, bEditable);
	return true;
}

FGuid FTWStaticMeshHullListSource::GetActiveHullId() const
{
	const TSharedPtr<FTWStaticMeshEditorToolkit> Pinned = Toolkit.Pin();
	return Pinned ? Pinned->GetActiveHullId() : FGuid();
}

void FTWStaticMeshHullListSource::SetActiveHull(const FGuid& HullId)
{
	if (const TSharedPtr<FTWStaticMeshEditorToolkit> Pinned = Toolkit.Pin())
	{
		Pinned->SetActiveHullFromList(HullId);
	}
}

bool FTWStaticMeshHullListSource::IsHostEditable(const FTWStaticMeshEditorToolkit& Host) const
{
	return !Host.IsStrokeOpen();
}

void FTWStaticMeshHullListSource::SetHullType(TConstArrayView<FGuid> HullIds, ETWHullType Type)
{
	if (const TSharedPtr<FTWStaticMeshEditorToolkit> Pinned = Toolkit.Pin())
	{
		Pinned->SetHullsType(HullIds, Type);
	}
}

bool FTWStaticMeshHullListSource::CanEditHullColor(const FGuid& HullId) const
{
	const TSharedPtr<FTWStaticMeshEditorToolkit> Pinned = Toolkit.Pin();
	// Asks just whether the hull exists; a lock or an open stroke plays no part, unlike in the
	// row's editable state.
	return Pinned && Pinned->FindHull(HullId) != nullptr;
}

void FTWStaticMeshHullListSource::EditHullColor(const FGuid& HullId, const TSharedPtr<SWidget>&)
{
	if (const TSharedPtr<FTWStaticMeshEditorToolkit> Pinned = Toolkit.Pin())
	{
		Pinned->OpenHullColorPicker(HullId);
	}
}

FText FTWStaticMeshHullListSource::GetHullColorTooltip() const
{
	return LOCTEXT("HullColorSwatch", "Hull preview color. Click to change.");
}

TSharedPtr<SWidget> FTWStaticMeshHullListSource::MakeHullContextMenu(TConstArrayView<FGuid>)
{
	const TSharedPtr<FTWStaticMeshEditorToolkit> Pinned = Toolkit.Pin();
	// The menu does not depend on the ids passed in. The explicit TSharedPtr gives the conditional
	// a type that nullptr can convert to.
	return Pinned ? TSharedPtr<SWidget>(Pinned->BuildHullContextMenu()) : nullptr;
}

namespace TW
{
// Returns a copy, so the caller's array is unaffected by later changes to the preview cache. A
// stale painted hull yields nothing even if the cache still has an entry for it, whereas imported
// shapes are returned regardless of bStale.
TArray<FTWShape> GetHullShapes(const FTWHullDef& Hull, const TMap<FGuid, TArray<FTWShape>>& PreviewShapes)
{
	const ETWHullContent Kind = Hull.GetContentKind();
	if (Kind == ETWHullContent::Imported)
	{
		return Hull.ImportedShapes;
	}
	if (Kind == ETWHullContent::Painted && !Hull.bStale)
	{
		if (const TArray<FTWShape>* Found = PreviewShapes.Find(Hull.Id))
		{
			return *Found;
		}
	}
	return TArray<FTWShape>();
}

// The checks are independent and their bits add up, so a stale hull whose fit also failed carries
// both.
ETWHullWarning GetHullWarningFlags(const FTWHullDef& Hull, const TArray<FTWShape>* Previewed, const FString& FitError)
{
	ETWHullWarning Flags = ETWHullWarning::None;
	if (Hull.bStale)
	{
		Flags |= ETWHullWarning::Stale;
	}
	if (Hull.GetContentKind() == ETWHullContent::Empty)
	{
		Flags |= ETWHullWarning::Empty;
	}
	if (!FitError.IsEmpty())
	{
		Flags |= ETWHullWarning::FitFailed;
	}
	// The count matters just while the mirror link is set; a count left on an unlinked hull raises
	// nothing.
	if (Hull.MirrorOf.IsValid() && Hull.MirrorUnmatchedCount > 0)
	{
		Flags |= ETWHullWarning::MirrorUnmatched;
	}
	if (Previewed)
	{
		const int32 Cap = GetHullVertexCap(Hull);
		for (const FTWShape& Shape : *Previewed)
		{
			// The cap itself is allowed: with a cap of 32, a shape of 32 vertices passes and one
			// of 33 sets the bit. One such shape settles it, so the loop stops there.
			if (IsConvexLikeShape(Shape) && Shape.Vertices.Num() > Cap)
			{
				Flags |= ETWHullWarning::OverVertexCap;
				break;
			}
		}
	}
	return Flags;
}

// Flags decide which lines appear, and the other arguments just fill in their numbers. The order
// is fixed by the code: stale, empty, vertex cap, mirror, fit.
FText DescribeHullWarnings(ETWHullWarning Flags, const FTWHullDef& Hull, const TArray<FTWShape>* Previewed,
						   const FString& FitError)
{
	TArray<FString> Lines;
	if (EnumHasAnyFlags(Flags, ETWHullWarning::Stale))
	{
		Lines.Add(FText::Format(LOCTEXT("HullWarningStale", "Stale Paint: {0} painted {0}|plural(one=triangle,other=triangles) "
															"could not be remapped to the current source mesh."),
								Hull.UnmappedTriangleCount)
					  .ToString());
	}
	if (EnumHasAnyFlags(Flags, ETWHullWarning::Empty))
	{
		Lines.Add(LOCTEXT("HullWarningEmpty", "No Triangles: paint or select triangles, or delete this hull.").ToString());
	}
	if (EnumHasAnyFlags(Flags, ETWHullWarning::OverVertexCap))
	{
		// The bit does not say which shape was over, so the shapes are searched again for the
		// largest. With 20, 70 and 90 vertices and a cap of 64, the flag was set at 70 but the
		// text names 90.
		int32 Largest = 0;
		if (Previewed)
		{
			for (const FTWShape& Shape : *Previewed)
			{
				if (IsConvexLikeShape(Shape))
				{
					Largest = FMath::Max(Largest, Shape.Vertices.Num());
				}
			}
		}
		Lines.Add(FText::Format(
					  LOCTEXT("HullWarningVertexCap",
							  "Over Vertex Cap: a convex element has {0} {0}|plural(one=vertex,other=vertices); the cap is {1}."),
					  Largest, GetHullVertexCap(Hull))
					  .ToString());
	}
	if (EnumHasAnyFlags(Flags, ETWHullWarning::MirrorUnmatched))
	{
		Lines.Add(FText::Format(LOCTEXT("HullWarningMirrorUnmatched",
										"Mirror Incomplete: {0} source {0}|plural(one=triangle,other=triangles) "
										"{0}|plural(one=has,other=have) no mirrored counterpart on this mesh, which is not "
										"symmetric there. The mirror covers the rest."),
								Hull.MirrorUnmatchedCount)
					  .ToString());
	}
	if (EnumHasAnyFlags(Flags, ETWHullWarning::FitFailed))
	{
		Lines.Add(FText::Format(LOCTEXT("HullWarningFitFailed", "Fit Failed: {0}"), FText::FromString(FitError)).ToString());
	}
	return FText::FromString(FString::Join(Lines, TEXT("\n")));
}

// Both limits are exclusive and checked separately, so the result has zero, one or two texts. With
// an element threshold of 10, 10 elements give no warning and 11 do.
TArray<FText> DescribeBudgetWarnings(int32 ElementCount, double Cost, int32 ElementThreshold, double CostThreshold)
{
	TArray<FText> Warnings;
	if (ElementThreshold > 0 && ElementCount > ElementThreshold)
	{
		Warnings.Add(
			FText::Format(LOCTEXT("ElementBudgetWarning", "{0} collision {0}|plural(one=element,other=elements) "
														  "{0}|plural(one=exceeds,other=exceed) the warning threshold of {1}."),
						  ElementCount, ElementThreshold));
	}
	if (CostThreshold > 0.0 && Cost > CostThreshold)
	{
		// The comparison above uses the unrounded values; formatting affects the text alone.
		Warnings.Add(FText::Format(LOCTEXT("CostBudgetWarning", "Estimated cost {0} exceeds the warning threshold of {1}."),
								   TW::FormatFixed(Cost, 1), TW::FormatFixed(CostThreshold, 1)));
	}
	return Warnings;
}
} // namespace TW

#undef LOCTEXT_NAMESPACE
