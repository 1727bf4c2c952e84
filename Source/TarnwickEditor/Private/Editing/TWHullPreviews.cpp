/*
 * Answers questions about cached hull previews and keeps the names and flags stamped on them in
 * step with the hull definitions. The maps and sets are keyed by hull id, while the hull itself
 * comes from the caller, so an answer describes that hull against the caches as they stand.
 * Forgetting a hull removes its geometry, which makes the currency check fail until new geometry
 * is stored.
 */
#include "Editing/TWHullPreviews.h"

#include "Editing/TWModeHullOperations.h"

#define LOCTEXT_NAMESPACE "TarnwickMode"

namespace
{
// The largest vertex count of one Convex or Cylinder shape.
int32 GetLargestModeConvexVertexCount(TConstArrayView<FTWShape> Shapes)
{
	int32 Largest = 0;
	for (const FTWShape& Shape : Shapes)
	{
		if (Shape.Type == ETWHullType::Convex || Shape.Type == ETWHullType::Cylinder)
		{
			Largest = FMath::Max(Largest, Shape.Vertices.Num());
		}
	}
	return Largest;
}
} // namespace

void FTWHullPreviews::Forget(const FGuid& Id)
{
	// HullErrors and RefitHulls keep their entries for this id, so a failed generation is still
	// reported after its preview is dropped.
	PreviewShapes.Remove(Id);
	PreviewGeoms.Remove(Id);
	DecomposedHulls.Remove(Id);
}

bool FTWHullPreviews::IsCurrent(const FTWHullDef& Hull, bool bWouldDecompose) const
{
	if (!PreviewGeoms.Contains(Hull.Id) || RefitHulls.Contains(Hull.Id))
	{
		return false;
	}
	// A locked hull passes with either kind of preview. An unlocked one fails when, say, it was
	// previewed as a plain fit and would now be decomposed.
	return Hull.bLocked || DecomposedHulls.Contains(Hull.Id) == bWouldDecompose;
}

void FTWHullPreviews::ApplyHullMetadata(const FTWHullDef& Hull)
{
	if (TArray<FTWShape>* Shapes = PreviewShapes.Find(Hull.Id))
	{
		TW::ApplyHullMetadataToShapes(*Shapes, Hull);
	}
	TW::ApplyHullMetadataToShapes(LastJobResult.Collision.Shapes, Hull);
	TW::ApplyHullMetadataToShapes(QualityShapes, Hull);
}

ETWHullWarning FTWHullPreviews::GetHullWarning(const FTWHullDef& Hull, FText& OutText) const
{
	OutText = FText();
	TArray<FText> Lines;
	ETWHullWarning Flags = ETWHullWarning::None;
	if (Hull.bStale)
	{
		Flags |= ETWHullWarning::Stale;
		Lines.Add(LOCTEXT("WarnStale", "Stale: the source mesh changed and this hull's paint could not be fully remapped."));
	}
	if (Hull.Triangles.IsEmpty() && Hull.ImportedShapes.IsEmpty())
	{
		Flags |= ETWHullWarning::Empty;
		Lines.Add(LOCTEXT("WarnEmpty", "Empty: paint or select triangles to give this hull collision."));
	}
	// The cap applies to each convex element, so the figure quoted is the largest convex's, never another shape's.
	const int32 Largest = GetLargestModeConvexVertexCount(PreviewShapes.FindRef(Hull.Id));
	const int32 Cap = TW::GetHullVertexLimit(Hull);
	if (Largest > Cap)
	{
		Flags |= ETWHullWarning::OverVertexCap;
		Lines.Add(FText::Format(LOCTEXT("WarnVertexCap", "A convex element has {0} vertices, above this hull's cap of {1}."),
								FText::AsNumber(Largest), FText::AsNumber(Cap)));
	}
	if (const FString* Error = HullErrors.Find(Hull.Id))
	{
		Flags |= ETWHullWarning::FitFailed;
		Lines.Add(FText::Format(LOCTEXT("WarnFit", "Generation failed: {0}"), FText::FromString(*Error)));
	}
	FString Joined;
	for (const FText& Line : Lines)
	{
		Joined += (Joined.IsEmpty() ? TEXT("") : TEXT("\n")) + Line.ToString();
	}
	OutText = FText::FromString(Joined);
	return Flags;
}

#undef LOCTEXT_NAMESPACE
