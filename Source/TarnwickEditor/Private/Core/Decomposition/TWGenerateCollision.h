// The single entry of automatic decomposition: one painted region of a mesh (or the whole mesh) becomes collision
// through the decomposition backend the settings name, with the pipeline's policy around it: settings limits,
// preparation and closing of the region, walkable-clearance sampling, backend substitutes, the retry after closing,
// the Native fallback for non-manifold solver input, the clearance check of the elements, the element budgets, the
// thin-paint cover, naming, progress and timing. Runs on the calling worker thread; several calls may run at once.
#pragma once

#include "CoreMinimal.h"
#include "Core/Decomposition/TWDecompositionRequest.h"
#include "Core/Generation/TWCollisionResult.h"
#include "Core/Geometry/TWMesh.h"

struct FTWDecompositionSettings;
struct FTWWalkableClearance;
struct FTWGenerationState;
class FTWCancellationToken;

namespace TW
{
// Covers TriangleIds of Mesh (empty: every triangle), whose triangles are in the engine's winding. Mesh is not changed; Progress may be unbound. Never throws:
// every failure is in the result ("Invalid decomposition settings." for a setting outside the pipeline's limits, the
// cancelled result for a stop at any stage).
[[nodiscard]] FTWCollisionResult GenerateCollision(const FTWMesh& Mesh, const TArray<int32>& TriangleIds,
												   const FTWDecompositionSettings& Settings, const FTWCancellationToken& Cancel,
												   const FTWGenerationProgress& Progress);

// The limits GenerateCollision checks first: MaxHulls 1..1024, MaxVertices 4..255, Threshold in (0, 1],
// SampleResolution 100..1000000, SearchIterations 1..10000, SearchDepth 1..10, finite non-negative primitive and
// merge tolerances and minimum volume, a finite positive negative-space radius.
bool AreDecompositionSettingsValid(const FTWDecompositionSettings& Settings);

// The decomposition stages (clean-up, closing, components, the solvers) work in the solver's winding: a closed
// mesh's triangles have (V1 - V0) x (V2 - V0) pointing outward, the opposite of the engine's stored triangles.
// Returns Mesh with every triangle's second and third corners swapped, which converts either way.
FTWMesh ReverseTriangleWinding(const FTWMesh& Mesh);

// Extracts the selection in the solver's winding and, with bPreprocess, cleans it (welding, tiny triangles,
// topology, planar holes capped); OutNotes receives the clean-up's notes. False with the extraction's or the clean-up's message; a stop of Cancel
// during the clean-up ends it with "Collision generation was cancelled.".
bool PrepareDecompositionMesh(const FTWMesh& Mesh, TArrayView<const int32> TriangleIds, const FTWDecompositionSettings& Settings,
							  FTWMesh& OutMesh, TArray<FString>& OutNotes, FString& OutError,
							  const FTWCancellationToken* Cancel = nullptr);

// The walkable clearance of the whole prepared mesh, as a generation of it would sample it. False with the
// preparation's or the sampler's message.
bool SampleWalkableClearanceForMesh(const FTWMesh& Mesh, const FTWDecompositionSettings& Settings,
									const FTWCancellationToken& Cancel, FTWWalkableClearance& Out, FString& OutError);

// Samples the walkable clearance of State.PreparedMesh. False when the generation must end: State.Result then holds
// the sampler's message, or the cancelled result when the token stopped (whatever the sampler said).
bool SampleGenerationClearance(FTWGenerationState& State, FTWWalkableClearance& Clearance);
} // namespace TW
