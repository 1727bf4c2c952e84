// Geometry of one convex decomposition part: hulls, volumes, plane cuts and connected pieces.
#pragma once

#include "CompGeom/ConvexDecomposition3.h"

namespace UE::Geometry::ConvexPartGeometry
{

// Builds the part's hull over its InternalGeo vertices and fills HullTriangles, HullPlanes, HullVolume, HullThickness
// and Bounds; then HullError from GeoVolume.
void ComputeHull(FConvexDecomposition3::FConvexPart& Part);
// The same from HullTriangles, the hull TConvexHull3 builds over InternalGeo's vertices (ids as InternalGeo's).
void SetHull(FConvexDecomposition3::FConvexPart& Part, TArray<FIndex3i>&& HullTriangles);

// Volume enclosed by the mesh in the engine winding, each open boundary closed by a fan from the centroid of all boundary
// vertices (exact when the boundary loops lie in one plane, as a single cut leaves them). Sets bOutUnreliable when the
// volume is not positive.
double ComputeGeometryVolume(const FDynamicMesh3& Mesh, bool& bOutUnreliable);

// A part made from Mesh: its geometry, hull, volumes and error.
TUniquePtr<FConvexDecomposition3::FConvexPart> MakePart(FDynamicMesh3&& Mesh);

// Cuts Mesh along the plane Normal . P = Constant into the triangles below (OutBelow) and above it (OutAbove); points
// within 1e-9 of the plane count as on it and go to both sides. A triangle lying in the plane goes to the side its
// outward normal faces away from.
void CutMesh(const FDynamicMesh3& Mesh, const FVector3d& Normal, double Constant, FDynamicMesh3& OutBelow,
			 FDynamicMesh3& OutAbove);

// The vertex-connected pieces of Mesh, each a compact mesh, ordered by their lowest triangle id. A piece wound inside out
// (a cavity wall) joins the first outward piece whose bounds contain its bounds.
TArray<FDynamicMesh3> SplitConnectedPieces(const FDynamicMesh3& Mesh);

// Closes the holes that a cut along the plane Normal . P = Constant left in Mesh: the boundary edges lying in the plane
// are walked into loops and each loop is triangulated (a fan from its centroid when it is star-shaped about it, else by
// ear clipping), wound to match the triangles around it.
void CapPlaneLoops(FDynamicMesh3& Mesh, const FVector3d& Normal, double Constant);

// Appends a triangle over new copies of its corners when the shared corners would make the mesh non-manifold, so that no
// triangle is lost. Degenerate triangles (a repeated corner) are skipped.
void AppendTriangleKeepingAll(FDynamicMesh3& Mesh, int32 A, int32 B, int32 C);

} // namespace UE::Geometry::ConvexPartGeometry
