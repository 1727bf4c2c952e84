// The two steps every simplified proxy of an FTWMesh goes through: the dynamic mesh that carries each source triangle's
// index as its group, and the quadric-error simplification with the proxy's rules.
#pragma once

#include "CoreMinimal.h"
#include "Core/Geometry/TWMesh.h"
#include "DynamicMesh/DynamicMesh3.h"
#include "MeshConstraints.h"
#include "Misc/Optional.h"
#include "Util/ProgressCancel.h"

namespace TW
{
extern const TCHAR* const ProxyCancelledMessage;

// Dynamic vertex i is source vertex i; every source triangle enters with its own index as its group. A triangle the
// mesh refuses (an edge that already has two triangles, a repeated triangle) enters on three fresh vertices, detached
// from its neighbours. CancelF (may be unbound) is polled every 1024 vertices and triangles. False with OutError on
// cancel or an unrepresentable face. Any thread.
bool BuildProxyDynamicMesh(const FTWMesh& Source, const TFunction<bool()>& CancelF, UE::Geometry::FDynamicMesh3& OutDynamic,
						   FString& OutError);

// Simplifies Dynamic towards Budget triangles with seam collapses allowed (a proxy carries no overlays) and flips and
// slivers refused (they would make a proxy that paints poorly); triangle groups of surviving triangles are kept by
// every collapse. Vertex constraints, when given, hold their vertices. Any thread.
void SimplifyProxyMesh(UE::Geometry::FDynamicMesh3& Dynamic, int32 Budget, FProgressCancel& Progress,
					   TOptional<UE::Geometry::FMeshConstraints> Constraints = TOptional<UE::Geometry::FMeshConstraints>());
} // namespace TW
