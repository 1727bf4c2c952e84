// The copy of a dense mesh that the solver decomposes instead of the mesh itself.
#pragma once

#include "CoreMinimal.h"
#include "Core/Geometry/TWMesh.h"
#include "Tasks/Task.h"

class FTWCancellationToken;

namespace TW
{
// The largest mesh the CoACD solver decomposes as it is. Every cut the solver tries splits and hulls the whole part, so
// its work grows with the triangle count while its concavity samples (SampleResolution, at most a few thousand) do not;
// a denser mesh is decomposed as its proxy (BuildSolverProxy) of this many triangles, which keeps the shape far more
// closely than the samples can measure.
inline constexpr int32 CoACDSolverTriangleBudget = 10000;

// Simplifies Source to at most Budget triangles as FTWMeshAdapter::BuildBoundedProxy does. A source of more than 16
// times Budget triangles is first cut at median planes into spatial chunks of at most that many, and each chunk is
// simplified on its own, on the calling thread and up to HelperCount engine tasks at Priority, with the vertices it
// shares with other chunks held in place, so that the chunks still meet edge to edge; the joined chunks, about four times
// Budget triangles, are then simplified as one. The chunks depend only on Source and Budget, so the proxy is the same
// whatever the number of helpers. False with OutError (OutProxy untouched) on failure or when Cancel stops. Any thread.
bool BuildSolverProxy(const FTWMesh& Source, int32 Budget, const FTWCancellationToken& Cancel, int32 HelperCount,
					  UE::Tasks::ETaskPriority Priority, FTWMesh& OutProxy, FString& OutError);
} // namespace TW
