// The face normal of one triangle under the winding rule stated in TWMesh.h: a triangle (V0, V1, V2) faces the side
// of (V2 - V0) x (V1 - V0). Every pick, brush and overlay of the editors takes its facing from here.
#pragma once

#include "CoreMinimal.h"

struct FTWMesh;

namespace TW
{
// The least squared length MakeUnitOrZero makes unit length: 1e-8 in single precision.
constexpr double UnitOrZeroMinSizeSquared = double(1e-8f);

// V itself when its squared length is exactly 1, V made unit length when its squared length is at least
// UnitOrZeroMinSizeSquared, else zero.
FVector3d MakeUnitOrZero(const FVector3d& V);
// The unit normal (V2 - V0) x (V1 - V0); zero for a degenerate triangle.
FVector3d ComputeTriangleNormal(const FVector3d& V0, const FVector3d& V1, const FVector3d& V2);
// The unit normal of the mesh's triangle (an index of Mesh.Triangles; the caller checks the range).
FVector3d ComputeTriangleNormal(const FTWMesh& Mesh, int32 Triangle);
// True when the triangle faces a viewer: at a perspective eye (ToViewer is the eye position) the normal points to the
// eye from the triangle's centroid; in an orthographic view (ToViewer is the view direction) it points against the
// view direction. Edge-on and degenerate triangles face no viewer.
bool IsTriangleFacingViewer(const FTWMesh& Mesh, int32 Triangle, const FVector3d& ToViewer, bool bPerspective);
} // namespace TW
