/*
 * Copies an FTWMesh into an engine dynamic mesh and reduces such a mesh in place towards a
 * triangle budget. The copy stores each triangle's source index as its group id, which ties a face
 * back to its origin. A polled callback can stop the copy, and a progress object is handed to the
 * reduction.
 */
#include "Core/Mesh/TWProxySimplification.h"

#include "MeshSimplification.h"

namespace TW
{
namespace
{
// Cancellation is polled once per this many vertices or triangles while the dynamic mesh is built.
constexpr int32 ProxyCancelPollInterval = 1024;
} // namespace

const TCHAR* const ProxyCancelledMessage = TEXT("Authoring proxy generation cancelled.");

bool BuildProxyDynamicMesh(const FTWMesh& Source, const TFunction<bool()>& CancelF, UE::Geometry::FDynamicMesh3& OutDynamic,
						   FString& OutError)
{
	// Index 0 polls too, so a pending cancel stops a loop before its first element.
	auto ShouldCancel = [&CancelF](int32 Index) { return Index % ProxyCancelPollInterval == 0 && CancelF && CancelF(); };
	OutDynamic.EnableTriangleGroups(0);
	for (int32 Vertex = 0; Vertex < Source.Vertices.Num(); ++Vertex)
	{
		if (ShouldCancel(Vertex))
		{
			OutError = ProxyCancelledMessage;
			return false;
		}
		// The triangle loop uses source indices as vertex ids, so OutDynamic must arrive empty.
		OutDynamic.AppendVertex(Source.Vertices[Vertex]);
	}
	for (int32 Triangle = 0; Triangle < Source.Triangles.Num(); ++Triangle)
	{
		if (ShouldCancel(Triangle))
		{
			OutError = ProxyCancelledMessage;
			return false;
		}
		const FIntVector3& Corners = Source.Triangles[Triangle];
		if (OutDynamic.AppendTriangle(Corners.X, Corners.Y, Corners.Z, Triangle) >= 0)
		{
			continue;
		}
		// The shared vertices refused this face, for instance as a third triangle on one edge;
		// three fresh vertices detach it from its neighbours.
		const int32 A = OutDynamic.AppendVertex(Source.Vertices[Corners.X]);
		const int32 B = OutDynamic.AppendVertex(Source.Vertices[Corners.Y]);
		const int32 C = OutDynamic.AppendVertex(Source.Vertices[Corners.Z]);
		if (OutDynamic.AppendTriangle(A, B, C, Triangle) < 0)
		{
			OutError = TEXT("The source contains a face that cannot be represented in an authoring proxy.");
			return false;
		}
	}
	return true;
}

void SimplifyProxyMesh(UE::Geometry::FDynamicMesh3& Dynamic, int32 Budget, FProgressCancel& Progress,
					   TOptional<UE::Geometry::FMeshConstraints> Constraints)
{
	UE::Geometry::TMeshSimplification<UE::Geometry::FQuadricErrord> Simplifier(&Dynamic);
	Simplifier.Progress = &Progress;
	Simplifier.bAllowSeamCollapse = true;
	Simplifier.bPreventNormalFlips = true;
	Simplifier.bPreventTinyTriangles = true;
	Simplifier.SetExternalConstraints(MoveTemp(Constraints));
	// Budget is a target: the guards and constraints above can block collapses and leave more
	// triangles.
	Simplifier.SimplifyToTriangleCount(Budget);
}
} // namespace TW
