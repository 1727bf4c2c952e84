/*
 * Takes in an authoring mesh and derives the lookup structures painting needs, then uses them to
 * turn paint changes into triangle indices. The tree build decides whether the mesh is usable, so
 * the lookup, neighbours and samples are filled only after it succeeds. SplitChangedTriangles
 * depends on that lookup through FindTriangleIndex.
 */
#include "Editing/TWEditorSourceMesh.h"

#include "Authoring/TWHullPaintChange.h"

bool FTWEditorSourceMesh::SetAuthoringMesh(FTWMesh InMesh, FString& OutError)
{
	AuthoringMesh = MoveTemp(InMesh);
	// Fingerprint and extracted flag are set before the tree is tried, so a mesh that fails to
	// build still counts as extracted.
	SourceFingerprint = TW::MakeMeshFingerprint(AuthoringMesh);
	bSourceExtracted = true;

	TUniquePtr<FTWTriangleTree> NewTree = MakeUnique<FTWTriangleTree>();
	if (!NewTree->Build(AuthoringMesh, OutError))
	{
		TriangleTree.Reset();
		SourceTriangleLookup.Empty();
		TriangleNeighbors.Reset();
		TriangleSampleMap.Empty();
		// The table is a shared reference and cannot be null, so an empty one stands in. Its count
		// of 0 also turns off the shortcut in FindTriangleIndex for a mesh that has triangles.
		TriangleSampleTable = MakeShared<const FTWTriangleSampleTable>();
		return false;
	}
	TriangleTree = MoveTemp(NewTree);
	SourceTriangleLookup.Empty(AuthoringMesh.Triangles.Num());
	for (int32 Index = 0; Index < AuthoringMesh.Triangles.Num(); ++Index)
	{
		// When two triangles share a source id, the later index replaces the earlier one.
		SourceTriangleLookup.Add(
			AuthoringMesh.SourceTriangleIds.IsValidIndex(Index) ? AuthoringMesh.SourceTriangleIds[Index] : Index, Index);
	}
	AuthoringMesh.BuildTriangleNeighbors(TriangleNeighbors);
	TriangleSampleMap = TW::BuildTriangleSampleMap(AuthoringMesh);
	TriangleSampleTable = MakeShared<const FTWTriangleSampleTable>(AuthoringMesh);
	TriangleCentroidGrid.Build(AuthoringMesh);
	SharedAuthoringMesh = MakeShared<const FTWMesh>(AuthoringMesh);
	SharedSourceTriangleIds = MakeShared<const TMap<int32, int32>>(SourceTriangleLookup);
	return true;
}

TArray<int32> FTWEditorSourceMesh::GetSourceTriangleIds() const
{
	TArray<int32> Ids;
	Ids.Reserve(AuthoringMesh.Triangles.Num());
	for (int32 Triangle = 0; Triangle < AuthoringMesh.Triangles.Num(); ++Triangle)
	{
		Ids.Add(AuthoringMesh.GetSourceTriangleId(Triangle));
	}
	return Ids;
}

void FTWEditorSourceMesh::SplitChangedTriangles(const FTWHullPaintChange& Change, bool bAfter, TArray<int32>& OutShown,
												TArray<int32>& OutHidden) const
{
	const TConstArrayView<int32> ChangedIds = Change.GetChangedTriangleIds();
	// Both lists get their room first and are written in place: added one at a time, the lists of an edit of a dense
	// mesh cost a call per triangle.
	int32 ShownCount = 0;
	// This count includes ids the mesh lacks, so it is an upper bound: 5 changed ids with 3
	// selected reserve 3 shown and 2 hidden places, and one unknown selected id later trims shown
	// to 2.
	for (int32 ChangedIndex = 0; ChangedIndex < ChangedIds.Num(); ++ChangedIndex)
	{
		ShownCount +=
			(bAfter ? Change.IsChangedTriangleSelectedAfter(ChangedIndex) : Change.IsChangedTriangleSelectedBefore(ChangedIndex))
				? 1
				: 0;
	}
	const int32 ShownStart = OutShown.Num(), HiddenStart = OutHidden.Num();
	OutShown.SetNumUninitialized(ShownStart + ShownCount, EAllowShrinking::No);
	OutHidden.SetNumUninitialized(HiddenStart + ChangedIds.Num() - ShownCount, EAllowShrinking::No);
	// Pointers are taken only after both arrays have grown, since growing may move their storage.
	// Entries already in the arrays are kept, and new ones follow them.
	int32* Shown = OutShown.GetData() + ShownStart;
	int32* Hidden = OutHidden.GetData() + HiddenStart;
	for (int32 ChangedIndex = 0; ChangedIndex < ChangedIds.Num(); ++ChangedIndex)
	{
		const int32 Index = FindTriangleIndex(ChangedIds[ChangedIndex]);
		if (Index == INDEX_NONE)
		{
			continue;
		}
		const bool bSelected =
			bAfter ? Change.IsChangedTriangleSelectedAfter(ChangedIndex) : Change.IsChangedTriangleSelectedBefore(ChangedIndex);
		*(bSelected ? Shown++ : Hidden++) = Index;
	}
	// Changed ids this mesh lacks leave their places at the end unwritten.
	OutShown.SetNum(int32(Shown - OutShown.GetData()), EAllowShrinking::No);
	OutHidden.SetNum(int32(Hidden - OutHidden.GetData()), EAllowShrinking::No);
}
