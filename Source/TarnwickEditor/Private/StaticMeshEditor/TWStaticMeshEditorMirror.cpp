// Mirrored hulls in the Static Mesh collision editor: creating a mirror of the active hull across a plane of the mesh,
// and letting linked mirrors (and mirrors of mirrors) follow every paint or selection change of their source.
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Authoring/TWAuthoringData.h"
#include "Authoring/TWMirrorLinks.h"
#include "Editing/TWMirrorMatching.h"
#include "StaticMeshEditor/TWStaticMeshHullListSource.h"

// Creates a mirrored hull from the active one and later carries changes of a source hull over to
// the hulls linked to it. Creation matches the source's paint samples against the triangle
// centroid grid, builds the hull, and appends it in one transaction. Following walks the MirrorOf
// links breadth first from the changed hull and rewrites each mirror in place. It opens no
// transaction of its own, so the caller's has to cover these writes. Both paths need a filled
// centroid grid and return without it.
#define LOCTEXT_NAMESPACE "TarnwickEditor"

namespace
{
constexpr double MirrorLiveFitDelay = 0.15; // [s]

// Out-of-range values are clamped, so 5 becomes 2 and reads as Z, and -1 reads as X.
FText GetMirrorAxisText(int32 AxisIndex)
{
	switch (FMath::Clamp(AxisIndex, 0, 2))
	{
		case 0:
			return LOCTEXT("AxisX", "X");
		case 1:
			return LOCTEXT("AxisY", "Y");
		default:
			return LOCTEXT("AxisZ", "Z");
	}
}
} // namespace

void FTWStaticMeshEditorToolkit::MirrorActiveHull(int32 AxisIndex)
{
	UTWAuthoringData* Data = GetAuthoringData();
	// The axis is checked before the hull is asked for, so an invalid index ends in the same early
	// return as a missing source.
	const FTWHullDef* Source = AxisIndex >= 0 && AxisIndex <= 2 ? GetEditableActiveHull(false) : nullptr;
	if (!Source || Source->bStale || TriangleCentroidGrid.Records.IsEmpty())
	{
		return;
	}
	const FTWMirrorMatch Match = TW::MatchMirroredTriangles(TW::GetMirrorPaintSamples(*Source), AxisIndex, TriangleCentroidGrid,
															GetMirrorMatchTolerance());
	// The source's shapes go along with the matched triangles, so a mirror can still get content
	// when no triangle has a counterpart.
	const TArray<FTWShape> SourceShapes = TW::GetHullShapes(*Source, HullPreviewShapes);
	FTWMirrorHullResult Result = TW::MakeMirrorHull(*Source, AxisIndex, Match.MatchedTriangleIds, &SourceShapes,
													TriangleSampleMap, TW::GetHullColor(Data->Hulls.Num()));
	FTWHullDef& Hull = Result.Hull;
	const ETWHullContent Kind = Hull.GetContentKind();
	if (Kind == ETWHullContent::Empty)
	{
		StatusText = LOCTEXT("MirrorNothing", "No mirrored source triangles were found. Wait for the hull's collision to "
											  "finish generating to mirror its geometry off the source surface.");
		return;
	}
	// The count is kept on the hull for painted content only, where missing triangles mean that
	// the mirror covers less than its source.
	if (Kind == ETWHullContent::Painted)
	{
		Hull.MirrorUnmatchedCount = Match.UnmatchedTriangleIds.Num();
	}

	FScopedTransaction Transaction(LOCTEXT("MirrorHullTransaction", "Mirror Collision Hull"));
	Data->Modify();
	// The id, and further down the two counts, are read before the hull is moved into the list,
	// because the texts and the live fit need them afterwards.
	const FGuid NewId = Hull.Id;
	ActiveHullId = NewId;
	if (Kind == ETWHullContent::Painted && !Result.MirroredShapes.IsEmpty())
	{
		SetHullPreviewShapes(Hull, Result.MirroredShapes);
	}
	const int32 TriangleCount = Hull.Triangles.Num();
	const int32 Unmatched = Hull.MirrorUnmatchedCount;
	Data->Hulls.Add(MoveTemp(Hull));
	++EditRevision;
	Data->MarkPackageDirty();
	SyncHullState(true);
	const FText Axis = GetMirrorAxisText(AxisIndex);
	StatusText = Unmatched == 0
					 ? FText::Format(LOCTEXT("MirrorDone", "Mirrored across {0}: {1} {1}|plural(one=triangle,other=triangles)."),
									 Axis, TriangleCount)
					 : FText::Format(LOCTEXT("MirrorPartial",
											 "Mirrored across {0}: {1} {1}|plural(one=triangle,other=triangles); {2} source "
											 "{2}|plural(one=triangle,other=triangles) {2}|plural(one=has,other=have) no "
											 "mirrored counterpart on the mesh (see the warning on the mirror hull)."),
									 Axis, TriangleCount, Unmatched);
	// A mirror that already received preview shapes above needs no fit; the others get one after a
	// short delay.
	if (!HullPreviewShapes.Contains(NewId))
	{
		ScheduleLiveFit({NewId}, MirrorLiveFitDelay);
	}
}

void FTWStaticMeshEditorToolkit::UpdateLinkedMirrors(const FGuid& HullId)
{
	UTWAuthoringData* Data = GetAuthoringData();
	if (!Data || TriangleCentroidGrid.Records.IsEmpty() || !HullId.IsValid())
	{
		return;
	}
	const double Tolerance = GetMirrorMatchTolerance();
	TArray<FGuid> Queue = {HullId};
	TSet<FGuid> Visited = {HullId};
	int32 Total = 0;
	// Queue grows while it is read, so mirrors of mirrors are reached too. If B mirrors A and C
	// mirrors B, a change of A refreshes B and then C from the new B.
	for (int32 Read = 0; Read < Queue.Num(); ++Read)
	{
		// Copied, because adding to Queue below can move its storage.
		const FGuid SourceId = Queue[Read];
		const FTWHullDef* Found = FindHull(SourceId);
		if (!Found)
		{
			continue;
		}
		const auto IsPendingMirror = [&SourceId, &Visited](const FTWHullDef& Hull)
		{ return Hull.Id != SourceId && Hull.MirrorOf == SourceId && !Visited.Contains(Hull.Id); };
		// The source is copied (the mirrors are written in the same list) only when it has a mirror to follow it.
		if (!Data->Hulls.ContainsByPredicate(IsPendingMirror))
		{
			continue;
		}
		const FTWHullDef Source = *Found;
		for (FTWHullDef& Mirror : Data->Hulls)
		{
			if (Mirror.Id == SourceId || Mirror.MirrorOf != SourceId || Visited.Contains(Mirror.Id))
			{
				continue;
			}
			// A negative index means that no axis could be resolved, and the mirror is left as it
			// is.
			const int32 Axis = TW::ResolveMirrorAxisIndex(Mirror, Source);
			if (Axis < 0)
			{
				continue;
			}
			Mirror.MirrorAxis = TW::MirrorAxisFromIndex(Axis);
			if (!TW::RefreshMirrorHull(Mirror, Source, Axis, TriangleSampleMap, TriangleCentroidGrid, Tolerance))
			{
				continue;
			}
			Total += Mirror.MirrorUnmatchedCount;
			// Marked only after a successful refresh. A mirror that failed is not queued, so its
			// own mirrors are not refreshed through it, and Visited ends cycles of links.
			Visited.Add(Mirror.Id);
			Queue.Add(Mirror.Id);
			InvalidateHullResults(Mirror.Id);
		}
	}
	if (Total > 0)
	{
		StatusText = FText::Format(LOCTEXT("MirrorFollowPartial",
										   "Mirrored hulls followed the change; {0} source "
										   "{0}|plural(one=triangle,other=triangles) {0}|plural(one=has,other=have) no "
										   "mirrored counterpart on the mesh (see the warning on the mirror hull)."),
								   Total);
	}
}

#undef LOCTEXT_NAMESPACE
