// Approximate convex decomposition of a triangle mesh, with optional protected negative space.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/ArrayView.h"
#include "Containers/IndirectArray.h"
#include "Math/Plane.h"
#include "Math/Transform.h"
#include "Templates/Function.h"
#include "Templates/Tuple.h"
#include "BoxTypes.h"
#include "DynamicMesh/DynamicMesh3.h"
#include "IndexTypes.h"
#include "Spatial/FastWinding.h"
#include "VectorTypes.h"

namespace UE::Geometry
{

// How FSphereCovering::AddNegativeSpace places its spheres.
struct FNegativeSpaceSampleSettings
{
	enum class ESampleMethod : uint8
	{
		// Candidate centres follow a fixed low-discrepancy (Halton 2, 3, 5) sequence through the mesh's bounds.
		Uniform
	};

	// Number of spheres wanted; sampling stops there. [Limit: >= 0; 0 adds none]
	int32 TargetNumSamples = 50;
	// [mesh units] A candidate centre closer than this to an accepted centre is skipped. [Limit: >= 0]
	double MinSpacing = 0.0;
	// [mesh units] Space kept between every sphere and the mesh surface: a sphere's radius is its centre's distance to
	// the surface minus this margin. [Limit: >= 0]
	double ReduceRadiusMargin = 1.0;
	// [mesh units] Spheres smaller than this are not added. [Limit: >= 0]
	double MinRadius = 10.0;
	ESampleMethod SampleMethod = ESampleMethod::Uniform;
};

// A volume described as a union of spheres; the decomposition uses it as space that no convex part may cover.
class FSphereCovering
{
public:
	int32 Num() const { return Position.Num(); }
	FVector3d GetCenter(int32 Index) const { return Position[Index]; }
	double GetRadius(int32 Index) const { return Radius[Index]; }
	void AddSphere(const FVector3d& InCenter, double InRadius)
	{
		Position.Add(InCenter);
		Radius.Add(InRadius);
	}
	void Reset()
	{
		Position.Reset();
		Radius.Reset();
	}

	// Adds spheres that cover the space outside the tree's mesh but inside the mesh's convex hull, placed as Settings
	// says; each sphere keeps ReduceRadiusMargin from the surface. A point is inside the mesh when its winding number is
	// above 0.5 (below -0.5 when bHasFlippedTriangles says the mesh is wound the other way round). Deterministic: the
	// same mesh and settings add the same spheres in the same order. Returns true when at least one sphere was added.
	bool AddNegativeSpace(const TFastWindingTree<FDynamicMesh3>& Spatial, const FNegativeSpaceSampleSettings& Settings,
						  bool bHasFlippedTriangles);

private:
	TArray<FVector3d> Position;
	TArray<double> Radius;
};

// Splits a mesh into convex parts, and merges convex parts back together.
//
// The algorithm is greedy and deterministic (the same input and calls give the same parts in the same order, bit for
// bit):
// - InitializeFromMesh maps the mesh into a working space (centred on its bounds, largest half extent 1; ResultTransform
//   maps back) and makes one part per connected piece.
// - SplitWorst takes the part whose hull exceeds its geometry by the most volume (HullError) and cuts its surface with
//   the plane that leaves the least total hull volume, or, when negative space is protected, the fewest covered
//   negative-space spheres first. Candidate planes run across each axis of the part's bounds at 1/8 .. 7/8 and, for
//   protected spheres, through and tangent to them. Each connected piece of the cut becomes a part with its own hull.
// - MergeBest repeatedly merges the touching pair (bounds within a small gap) whose merged hull adds the least volume,
//   until the target count is reached or the error tolerance would be exceeded. A merge whose hull would overlap the
//   given negative space, or that CustomAllowMergeParts refuses, is never made.
//
// Parts hold their piece of the source surface (cut surfaces are left open; volumes close each cut as a fan over its
// boundary), or, when compact, only the points of their hull. Every part keeps the hull of its points.
class FConvexDecomposition3
{
public:
	// One convex part: its geometry, its hull and the measures that drive splitting and merging. All in working space.
	struct FConvexPart
	{
		// The part's piece of the source surface; for a compact part (bIsCompact) only points, no triangles.
		FDynamicMesh3 InternalGeo;
		// Hull triangles as InternalGeo vertex ids, wound like the engine (P2 - P0) x (P1 - P0) outward; empty when the
		// points span no volume.
		TArray<FIndex3i> HullTriangles;
		// One outward unit plane per hull triangle (all zero for a triangle without area).
		TArray<FPlane> HullPlanes;
		// Bounds of InternalGeo's vertices.
		FAxisAlignedBox3d Bounds;
		// Volume enclosed by the geometry (for a compact part: the sum of the volumes it was made from), and of the hull.
		double GeoVolume = 0.0;
		double HullVolume = 0.0;
		// The split error: hull volume not covered by geometry, max(HullVolume - GeoVolume, 0). SplitWorst splits the
		// part where it is largest.
		double HullError = 0.0;
		// Smallest width of the hull across any of its planes (0 without hull).
		double HullThickness = 0.0;
		// The geometry is open or inside-out, so GeoVolume says little.
		bool bGeometryVolumeUnreliable = false;
		bool bIsCompact = false;
		// A split of this part was tried and no plane cut it; SplitWorst passes it over from then on.
		bool bSplitFailed = false;
		// Indices of the decomposition's negative-space spheres that the hull overlaps, ascending.
		TArray<int32> OverlapsNegativeSpace;
	};

	// Settings of MergeBest, in this order.
	struct FMergeSettings
	{
		// Merging stops at this many parts (unless ErrorTolerance says otherwise).
		int32 TargetNumParts = 1;
		// [world units] When > 0, a merge is made only while the merged hull's error volume stays below the cube of this
		// length, which then replaces TargetNumParts as the stopping rule. [Limit: >= 0]
		double ErrorTolerance = 0.0;
		// With ErrorTolerance > 0: keep merging below TargetNumParts while the error stays within tolerance.
		bool bErrorToleranceOverridesNumParts = false;
		// When > 0, merging continues, whatever the error, while more parts than this remain. [Limit: -1 = none]
		int32 MaxOutputHulls = -1;
		// [world units] Parts whose hull is thinner than this are merged first, whatever the count. [Limit: >= 0]
		double MinThicknessTolerance = 0.0;
		// Merged parts keep only their hull's points (faster); otherwise they keep both parts' geometry.
		bool bAllowCompact = true;
		// Every part has hull triangles when MergeBest returns (hulls of parts made by InitializeFromHulls are built).
		bool bRequireHullTriangles = false;
		// Spheres that no merged hull may overlap (may be null), and the transform from working space into their space
		// (null: the same space).
		const FSphereCovering* OptionalNegativeSpace = nullptr;
		const FTransform* OptionalTransformIntoNegativeSpace = nullptr;
		// Called with the index of a part just before that index changes hands: the part there is about to be replaced by
		// a merge, deleted, or moved to another index when the array is compacted at the end. May be empty.
		TFunction<void(int32)> MergeCallback;
		// Asked about every pair before it merges; false refuses the merge. May be empty.
		TFunction<bool(const FConvexPart& A, const FConvexPart& B)> CustomAllowMergeParts;
	};

	// The parts, in a fixed order.
	TIndirectArray<FConvexPart> Decomposition;
	// Maps working space back onto the input: scale, then rotation (identity here), then translation.
	FTransform ResultTransform;

	FConvexDecomposition3() = default;

	int32 NumHulls() const { return Decomposition.Num(); }

	// Starts over with one part per vertex-connected piece of the mesh. bMergeEdges joins vertices at equal positions
	// first, so that unwelded seams do not cut a piece apart. The mesh is expected in the engine's winding (front faces
	// (P2 - P0) x (P1 - P0) outward); inside-out pieces are flagged as unreliable. A piece wound inside out and lying
	// within another piece's bounds (a cavity) joins that piece.
	void InitializeFromMesh(const FDynamicMesh3& SourceMesh, bool bMergeEdges);

	// Starts over with one compact part per hull, in world space (ResultTransform identity): HullVertices(Hull, Index)
	// gives point Index of HullNumVertices(Hull) points, HullVolumes(Hull) its volume. Hull triangles are not built here.
	// HullProximity lists the pairs of hull indices that may merge.
	void InitializeFromHulls(int32 NumHulls, TFunctionRef<double(int32)> HullVolumes, TFunctionRef<int32(int32)> HullNumVertices,
							 TFunctionRef<FVector3d(int32, int32)> HullVertices,
							 TArrayView<const TTuple<int32, int32>> HullProximity);

	// Replaces the merge candidates by every pair of parts whose bounds overlap once each box is grown by the largest
	// of BoundsExpandByMinDimFactor x its smallest extent, BoundsExpandByMaxDimFactor x its largest extent and
	// MinBoundsExpand (all in working-space units).
	void InitializeProximityFromDecompositionBoundingBoxOverlaps(double BoundsExpandByMinDimFactor,
																 double BoundsExpandByMaxDimFactor, double MinBoundsExpand);

	// Samples the negative space of the current parts' surface with Settings (world units) and adds a sphere at each
	// RequiredSamples point (world space) that lies outside the surface, sized to its distance from the surface minus the
	// margin and kept whatever MinRadius says. Then records, for every part, the spheres its hull overlaps. Returns true
	// when the negative space holds at least one sphere.
	bool InitializeNegativeSpace(const FNegativeSpaceSampleSettings& Settings,
								 TArrayView<const FVector3d> RequiredSamples = TArrayView<const FVector3d>());
	// The negative space in working space.
	const FSphereCovering& GetNegativeSpace() const { return NegativeSpace; }

	// Splits the worst part and returns how many parts were added (more than one when the cut leaves several pieces);
	// 0 when no part can be split.
	// bCanSkipUnreliableGeoVolumes: pass over parts with unreliable volume while another part can be split.
	// ErrorTolerance [world units]: only parts whose error volume exceeds its cube are split.
	// bOnlySplitIfNegativeSpaceCovered: only parts that overlap negative space are split (ErrorTolerance then has no
	// effect).
	// MinSplitSizeInWorldSpace: when > 0, parts whose largest extent is below it are not split.
	int32 SplitWorst(bool bCanSkipUnreliableGeoVolumes = false, double ErrorTolerance = 0.0,
					 bool bOnlySplitIfNegativeSpaceCovered = false, double MinSplitSizeInWorldSpace = -1.0);

	// Merges parts as FMergeSettings says; returns the number of merges made. Candidates are the pairs set by
	// InitializeFromHulls or InitializeProximityFromDecompositionBoundingBoxOverlaps, or else every pair whose bounds
	// come within 1e-4 working-space units.
	int32 MergeBest(const FMergeSettings& Settings);
	int32 MergeBest(int32 TargetNumParts, double ErrorTolerance = 0.0, double MinThicknessToleranceWorldSpace = 0.0,
					bool bAllowCompact = true, bool bRequireHullTriangles = false, int32 MaxOutputHulls = -1,
					const FSphereCovering* OptionalNegativeSpace = nullptr,
					const FTransform* OptionalTransformIntoNegativeSpace = nullptr);

	// True when the sphere (in the sphere space that TransformIntoSphereSpace, or no transform, maps the part into)
	// overlaps the part's hull: the centre lies inside it or nearer than Radius. When it does and OutDistanceSq is not
	// null, OutDistanceSq receives the squared distance from the centre to the hull (0 inside). A part without hull
	// triangles is measured by its triangles, or by its points when it has none.
	static bool ConvexPartVsSphereOverlap(const FConvexPart& Part, FVector3d Center, double Radius,
										  const FTransform* TransformIntoSphereSpace = nullptr, double* OutDistanceSq = nullptr);

private:
	FSphereCovering NegativeSpace;
	// Merge candidates as pairs of part indices; rebuilt from bounds when bProximityFromBounds is set.
	TArray<FIndex2i> Proximity;
	bool bProximityFromBounds = true;

	void UpdateNegativeSpaceOverlaps(FConvexPart& Part, const TArray<int32>* Candidates) const;
	bool SplitPart(int32 PartIndex, bool bProtectNegativeSpace, int32& OutAdded);
};

} // namespace UE::Geometry
