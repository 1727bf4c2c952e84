// FTWMeshAdapter: conversions of engine meshes into the plug-in's FTWMesh, the bounded authoring proxy and the
// clean-up before generation. Static functions without state.
//
// Every function returns false with one plain message on failure, empties its error string first and replaces its
// out mesh only on success. Conversions fill all seven arrays of FTWMesh. Source triangle ids are stored by hull
// definitions, so each path writes them in a range of its own:
//   source model (mesh description)   the description's triangle id
//   render LOD read directly          the triangle's index in the LOD's index buffer
//   render fallback LOD L             triangle index + (L + 64) * 2^24, below 1610612736
//   bounded proxy                     1610612736 + proxy triangle index
#pragma once

#include "CoreMinimal.h"
#include "Core/Geometry/TWMesh.h"
#include "Core/Mesh/TWMeshCleanup.h"
#include "Core/Mesh/TWAuthoringMeshSource.h"
#include "Templates/Function.h"

class UStaticMesh;

namespace TW
{
// Whether an extraction (named by What in the error) may read Mesh here: false, with the cause, off the game thread,
// for no mesh and for a mesh that is being destroyed.
bool CheckMeshExtractionCaller(const UStaticMesh* Mesh, const TCHAR* What, FString& OutError);
} // namespace TW

namespace UE::Geometry
{
class FDynamicMesh3;
}

// How ExtractAuthoringMesh chooses the mesh the editors paint on; filled from the settings of the same names.
struct FTWAuthoringMeshOptions
{
	// Any value outside the enumeration behaves as Source.
	ETWAuthoringMeshSource AuthoringMeshSource = ETWAuthoringMeshSource::Automatic;
	// [triangles] [Limit: >= 1] Budget of the authoring mesh in Automatic.
	int32 ProxyTriangleThreshold = 200000;
	// [Limit: 0..31] Render LOD of RenderFallback, and the first render LOD Automatic tries.
	int32 FallbackLOD = 0;
};

struct FTWMeshAdapter
{
	// First source triangle id of a bounded proxy.
	static constexpr int32 ProxyTriangleIdBase = 1610612736;
	// Triangles one render fallback LOD may have so that its ids stay in their range.
	static constexpr int32 RenderLODTriangleIdCapacity = 16777216;

	// Source model LOD (-1: the mesh's collision LOD) from its mesh description: positions times the model's build
	// scale, material slots by imported slot name, polygroups from "PolyTriGroups" (else the polygon id), UV
	// islands from UV channel 0. Falls back to ExtractRenderLOD when the model or its description is missing.
	// Game thread only; refuses other threads, a null or a garbage mesh.
	static bool ExtractStaticMesh(UStaticMesh* Mesh, FTWMesh& OutMesh, FString& OutError, int32 LOD = -1);
	// Render LOD (-1: the collision LOD) from the CPU copies of its buffers (16- or 32-bit indices, half or full
	// precision UVs); material slots from the sections (later sections win where they overlap). Game thread only.
	static bool ExtractRenderLOD(UStaticMesh* Mesh, FTWMesh& OutMesh, FString& OutError, int32 LOD = -1);
	// The mesh the editors paint on. Source: the source collision LOD. RenderFallback: render LOD FallbackLOD.
	// Automatic: the source collision LOD, except for a Nanite mesh whose source has more triangles than the budget,
	// which gets the first render LOD from FallbackLOD on within the budget, else a bounded proxy built on a task
	// while a cancellable progress dialog shows (after 0.25 s). OutDescription (may be null) receives a one-line
	// account of the choice and is emptied on failure. Game thread only; blocks while a proxy is built.
	static bool ExtractAuthoringMesh(UStaticMesh* Mesh, FTWMesh& OutMesh, FString& OutError,
									 const FTWAuthoringMeshOptions& Options, FString* OutDescription = nullptr);
	// Valid vertices and triangles in ascending id order, compacted; ids go to the source maps. Any thread.
	static bool FromDynamicMesh(const UE::Geometry::FDynamicMesh3& DynamicMesh, FTWMesh& OutMesh, FString& OutError);

	// Simplifies Source to at most Budget [Limit: 4..268435455] triangles with the engine's quadric-error
	// simplifier, carrying each proxy triangle's material slot, polygroup and UV island over from the source
	// triangle it descends from. CancelF may be unbound (nothing cancels); it is called on the calling thread and
	// released before the call returns. Any thread.
	static bool BuildBoundedProxy(const FTWMesh& Source, int32 Budget, FTWMesh& OutProxy, FString& OutError,
								  TFunction<bool()> CancelF);

	// Welds, drops collapsed, tiny and repeated triangles and, with bRepairTopology, splits fans, checks the
	// manifold and caps or reports the open boundary. OutReport is reset first and filled in every case (Error set
	// on failure); OutMesh, with all five optional arrays filled, changes only on success. A stop of Cancel, polled
	// every few thousand elements of each pass, fails with "Collision generation was cancelled.". Any thread.
	static bool CleanupMesh(const FTWMesh& Input, FTWMesh& OutMesh, FTWMeshCleanupReport& OutReport,
							const FTWMeshCleanupSettings& Settings, const FTWCancellationToken* Cancel = nullptr);
};
