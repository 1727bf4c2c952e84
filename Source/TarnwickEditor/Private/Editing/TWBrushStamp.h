// One stamp of the editors' brush: the working state of the open stroke it edits, and the geometry helpers of the
// brush and the click interactions. The Static Mesh editor, the level-editor mode's tool and the context editor paint
// through it, each with the settings its own property holder gives (Editing/TWBrushSettings.h).
#pragma once

#include "CoreMinimal.h"
#include "Core/Geometry/TWTriangleNormal.h"
#include "Editing/TWBrushSettings.h"
#include "Editing/TWStrokeSummary.h"
#include "Editor/TWSelectionInteraction.h"

class FTWTriangleTree;
struct FTWTriangleCentroidGrid;
struct FTWTriangleNeighborTable;
struct FTWMesh;

// What a stamp's grid query found out about one candidate triangle, for the weight update.
struct FTWStampCandidate
{
	int32 Id = -1; // its source id
	// What it adds to its id's weight, negative for an erase; 0 when bFinal.
	float Contribution = 0.0f;
	// When the stamp keeps front faces only: the sign of its unit normal's dot with the stamp's direction. Wider than
	// a byte, since a store of a byte may alias anything and would make the query read its state again after each.
	int16 Facing = 0;
	// Its id's weight was final when the stamp began: full under a paint stamp, none under an erase.
	bool bFinal = false;
	// Its Connected Only mark with the lane's epoch, beside what the walk reads next of a triangle it reaches.
	uint32 Mark = 0;
};

// What one eligible candidate of a stamp adds to the weight of its id: the contribution, negative for an erase.
struct FTWStampContribution
{
	int32 Id = -1;
	float Contribution = 0.0f;
};

// The search of one stamp: its scratch, kept between strokes, and what the last search found. The stamps of one ray
// search apart, each in a lane of its own, before their contributions are added in order.
struct FTWStampLane
{
	// Connected Only marks per authoring triangle with their epoch, sized by the first stamp that does not query a
	// centroid grid (those mark in their findings instead), the candidates (after a Connected Only walk, those it
	// reached: a grid stamp's walk finds them by their marks, unlisted) and the filter's queue.
	TArray<uint32> TriangleMarks;
	uint32 MarkEpoch = 0;
	TArray<int32> Candidates;
	TArray<int32> ConnectedQueue;
	// The candidates a grid query gathered per band of rows when bands ran on threads.
	TArray<TArray<int32>> BandCandidates;
	// Stamps that query a centroid grid: what the query found about each candidate, by authoring triangle, with its
	// mark of the same epoch.
	TArray<FTWStampCandidate> CandidateFindings;
	// The last search: whether it ran (its seed lay within the radius), whether an attribute stamp found no attribute,
	// its counts, and the contributions of the eligible candidates whose weight was not yet final, in update order.
	bool bSearched = false;
	bool bNoAttribute = false;
	FTWStrokeSummary Summary;
	TArray<FTWStampContribution> Contributions;
};

// The working state of the open stroke. Ids are source triangle ids (authoring triangle indices when the mesh has no
// source ids), the ids hulls store.
struct FTWPaintStrokeState
{
	TSet<int32> Triangles;		// the working selection
	TMap<int32, float> Weights; // working paint weight per id, in (0, 1]
	// Source ids whose weight or selection the stroke changed, in the order of the changes (an id may repeat), so the
	// stroke's end can write and record those alone. Code that edits Triangles or Weights outside the stamps adds
	// the ids it edits.
	TArray<int32> ChangedIds;
	double BrushQuerySeconds = 0.0;		 // time in stamps outside the weight update (ray and candidate queries)
	double SelectionUpdateSeconds = 0.0; // time in the weight and selection update
	int32 Stamps = 0;					 // stamps applied, hit or miss
	FTWStrokeSummary Summary;
	// The stamps' search lanes, one per stamp of a ray searched at once.
	TArray<FTWStampLane> Lanes;
	// Stamps that query a centroid grid: copies of Weights (0 for none), the element ids of Weights' pairs (invalid for
	// none) and of Triangles by source id, current while bIdWeightsCurrent. Code that edits Weights or Triangles
	// outside the stamps calls InvalidateIdWeights. Beside them, by source id, whether the stamps have listed the id
	// in ChangedIds already: trusted while ChangedIds keeps the buffer and at least the ChangedIdsListed ids it had
	// after the last grid stamp, so that a list taken away, emptied or moved starts the marks over (an id listed
	// again only repeats).
	TArray<float> IdWeights;
	TArray<FSetElementId> IdWeightElements;
	TArray<bool> IdSelected;
	TArray<bool> IdListedChanged;
	const int32* ChangedIdsListedData = nullptr;
	int32 ChangedIdsListed = 0;
	bool bIdWeightsCurrent = false;
	// While bLogOverlayChanges, the ids whose selection the stamps flipped, in the order they flipped (an id may
	// appear more than once). A preview that has shown Triangles starts the log and takes the ids from it; any edit
	// outside the stamps (InvalidateIdWeights) or a reset ends it.
	TArray<int32> OverlayChangedIds;
	bool bLogOverlayChanges = false;
	// The grid that the stroke's first stamp with it found to cover the stroke's mesh (FTWTriangleCentroidGrid::Covers
	// reads every source id), and that mesh: a stroke paints one mesh, so its later stamps with both skip the check.
	const FTWTriangleCentroidGrid* CoveringGrid = nullptr;
	const FTWMesh* CoveredMesh = nullptr;

	// Empties the selection, weights, changed ids, timings, stamp count and summary and forgets the covering grid;
	// the scratch stays.
	void ResetStroke();
	// Makes IdWeights, IdWeightElements and IdSelected current for ids below IdCount (filled from Weights and Triangles
	// unless they are current already) and sizes IdListedChanged to it, starting its marks over when they are not
	// trusted; false when some weighted or selected id is not below IdCount.
	bool SyncIdPaint(int32 IdCount);
	void InvalidateIdWeights()
	{
		bIdWeightsCurrent = false;
		StopChangeLog();
	}
	void StartChangeLog()
	{
		OverlayChangedIds.Reset();
		bLogOverlayChanges = true;
	}
	void StopChangeLog()
	{
		OverlayChangedIds.Empty();
		bLogOverlayChanges = false;
	}
};

// What one stamp did.
struct FTWStampResult
{
	bool bHit = false; // the ray hit a triangle
	FVector3d HitPoint = FVector3d::ZeroVector;
	int32 HitTriangle = -1;	   // authoring triangle index, -1 without a hit
	bool bChanged = false;	   // some triangle joined or left the selection
	bool bNoAttribute = false; // a material slot, UV island or polygroup stamp found no attribute
};

// A stamp's centre and ray direction.
using FTWStampCenter = TPair<FVector3d, FVector3d>;

namespace TW
{
// [Limit: > 1] One step of the mouse wheel multiplies the brush radius by this, or divides it by this.
inline constexpr double BrushRadiusStep = 1.1;

// Applies one stamp of the ray to the stroke: picks candidates by the interaction (Ctrl's flood, the click
// interactions, or every triangle within the radius), filters them, and adds (or with bErase subtracts) each
// contribution to the weights; a triangle is selected at weight 0.5 or more. Neighbors is the mesh's edge neighbours
// (empty when Connected Only is never on). Mirror flags stamp again across the mesh's coordinate planes. Grid, when
// not null and built from Mesh, answers the radius queries in place of the tree, with the same result.
[[nodiscard]] FTWStampResult ApplyStrokeStamp(FTWPaintStrokeState& Stroke, const FTWMesh& Mesh, const FTWTriangleTree& Tree,
											  const FTWTriangleNeighborTable& Neighbors, const FTWBrushSettings& Settings,
											  const FVector3d& RayOrigin, const FVector3d& RayDirection, bool bErase, bool bFlood,
											  const FTWTriangleCentroidGrid* Grid = nullptr);
// Adds the mirror copies of every stamp in Stamps: each axis set in bMirror (X, Y, Z) doubles the list, negating that
// coordinate of the centre and of the direction.
void AddMirroredStamps(TArray<FTWStampCenter, TInlineAllocator<8>>& Stamps, const bool bMirror[3]);
// [s] when the next live fit of a stroke may start: at most every 30 ms after the last one (LastStart 0: none yet).
double GetLiveFitDueTime(double Now, double LastStart);
} // namespace TW
