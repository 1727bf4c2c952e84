// Mirrored hulls: matching a hull's paint reflected across a plane of the mesh to the mesh's own triangles, building a
// mirror hull, reflecting fitted shapes, and re-deriving a linked mirror from its source. Pure functions over values.
// Axis index 0 X, 1 Y, 2 Z: the plane through the mesh origin on which that coordinate is zero.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullDef.h"

class FTWTriangleTree;
struct FTWMesh;
struct FTWTriangleCentroidGrid;

// Result of MatchMirroredTriangles.
struct FTWMirrorMatch
{
	// Source triangle ids that receive the reflected paint; ascending, no repeats.
	TArray<int32> MatchedTriangleIds;
	// Source triangle ids of the paint samples without a counterpart; ascending.
	TArray<int32> UnmatchedTriangleIds;
};

// Result of MakeMirrorHull.
struct FTWMirrorHullResult
{
	FTWHullDef Hull;
	// The source's shapes reflected and stamped with the new hull; empty when none were given.
	TArray<FTWShape> MirroredShapes;
};

namespace TW
{
// "X" for 0, "Y" for 1, "Z" for anything else.
FString GetMirrorAxisLetter(int32 AxisIndex);
// The mode's tool's match: source ids of the triangles nearest to the samples' centroids reflected across the axis
// (0..2, clamped), within MaxDistance; sorted ascending and unique. Samples may share a triangle.
TArray<int32> MirrorTriangleIds(const FTWMesh& Mesh, const FTWTriangleTree& Tree, TConstArrayView<FTWTriangleSample> Samples,
								int32 AxisIndex, double MaxDistance);
// Reflects the shapes in place across the mesh-space plane normal to the axis (0..2, clamped).
void MirrorShapes(TArray<FTWShape>& Shapes, int32 AxisIndex);
// The samples a mirror derivation reflects: the hull's PaintSamples whose triangle it holds, in PaintSamples order.
TArray<FTWTriangleSample> GetMirrorPaintSamples(const FTWHullDef& Hull);
// The Static Mesh editor's match: pairs each reflected sample with at most one grid triangle: nearest candidates first (a counterpart facing the other
// way costs one triangle size), then bounded augmenting moves; a sample left over takes the nearest close triangle
// even when another sample holds it. Tolerance [cm]; a non-finite or non-positive one becomes the larger of 0.1 and a
// hundredth of the median longest edge.
[[nodiscard]] FTWMirrorMatch MatchMirroredTriangles(TConstArrayView<FTWTriangleSample> Samples, int32 AxisIndex,
													const FTWTriangleCentroidGrid& Grid, double Tolerance);
// A new mirror hull of Source named Name_MirrorX/Y/Z with the matched triangles (weight 1.0); with shapes given, also
// the shapes reflected (TW::MirrorShapes), which become its imported shapes when it holds no triangles. Axis 0..2.
[[nodiscard]] FTWMirrorHullResult MakeMirrorHull(const FTWHullDef& Source, int32 AxisIndex,
												 TConstArrayView<int32> MatchedTriangleIds, const TArray<FTWShape>* SourceShapes,
												 const TMap<int32, FTWTriangleSample>& SampleMap, const FLinearColor& Color);
// Re-derives Mirror's paint from Source's; false (nothing changed) for a locked or stale mirror, a stale source or an
// axis outside 0..2.
bool RefreshMirrorHull(FTWHullDef& Mirror, const FTWHullDef& Source, int32 AxisIndex,
					   const TMap<int32, FTWTriangleSample>& SampleMap, const FTWTriangleCentroidGrid& Grid, double Tolerance);
} // namespace TW
