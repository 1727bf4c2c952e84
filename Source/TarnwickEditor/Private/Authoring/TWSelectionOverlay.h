// FTWSelectionOverlay: shows a set of triangles of a source mesh as a highlight mesh floating 0.02 units above the
// surface, on dynamic-mesh components that the owner creates, places in its scene and keeps alive. The source mesh is
// split into spatially coherent chunks (one per component, along a Z-order curve over the triangle centroids). A chunk
// with selected triangles holds all of its triangles, the unselected ones folded onto a point so that they draw
// nothing; a change of the selection unfolds or folds just the changed triangles' corners in place. Chunk meshes are
// built on engine tasks when a chunk gets its first selected triangle or its colours change, at most one start per
// chunk every 0.05 s; Tick (once per frame, game thread) applies finished builds and starts new ones. An emptied
// chunk keeps the mesh it showed, and its next build writes that mesh again instead of building one: the positions of
// the triangles that changed state, or all positions and colours after a colour change; a selection that empties a
// built chunk clears its component at once. Every operation runs on the
// game thread; the tasks read only shared immutable copies of their inputs and own the mesh they write.
#pragma once

#include "CoreMinimal.h"
#include "Core/Geometry/TWMesh.h"
#include "Tasks/Task.h"
#include "Templates/Function.h"
#include "UObject/WeakObjectPtr.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <atomic>

class UDynamicMeshComponent;
namespace UE::Geometry
{
class FDynamicMesh3;
}

class FTWSelectionOverlay
{
public:
	struct FChunk
	{
		TWeakObjectPtr<UDynamicMeshComponent> Component;
		// The selected source triangle ids of this chunk, in the caller's order, then in the order of later changes.
		TArray<int32> Triangles;
		// Order-independent hash of Triangles.
		uint64 Hash = 0;
		// Raised at every change of the chunk's content.
		int64 Version = 0;
		// Raised at every change that a built mesh cannot take in place (new source mesh, colours, first selection).
		int64 BuildVersion = 0;
		// The BuildVersion the running (or last) task was started for.
		int64 TaskVersion = 0;
		bool bDirty = false;
		bool bTaskRunning = false;
		bool bHasContent = false;
		// The component's mesh was built from the current source mesh, so it takes changes in place.
		bool bMeshCurrent = false;
		// Selected triangles of the chunk whose corners are all in the vertices.
		int32 SelectedCount = 0;
		int32 ShownTriangleCount = 0;
		// [s] on FPlatformTime::Seconds: earliest start of the next task.
		double NextStartTime = 0.0;
		UE::Tasks::TTask<TSharedPtr<UE::Geometry::FDynamicMesh3>> Task;
		TSharedPtr<std::atomic<bool>, ESPMode::ThreadSafe> CancelFlag;
		// Which of the chunk's triangles (by place in the chunk) the running task builds unfolded.
		TArray<bool> TaskShown;
		// The mesh the component showed before the chunk was emptied, built from the current source mesh, or null: the
		// next task rewrites its positions and colours instead of building a new mesh.
		TSharedPtr<UE::Geometry::FDynamicMesh3> SpareMesh;
		// The source triangles the spare mesh shows unfolded (any others of the chunk are folded in it).
		TArray<int32> SpareShown;
		// The spare mesh has the current colours: its next task writes only the positions of the triangles whose state
		// differs from SpareShown.
		bool bSpareColorsCurrent = false;
	};

	// Every element (null too) becomes one chunk; an empty list gives one chunk without a component. Each live
	// component defers collision updates, casts no shadow and gets a material that shows vertex colours.
	explicit FTWSelectionOverlay(UDynamicMeshComponent* Component);
	explicit FTWSelectionOverlay(TConstArrayView<UDynamicMeshComponent*> Components);
	// Cancels and waits for every task. Components are left as they are.
	~FTWSelectionOverlay();
	FTWSelectionOverlay(const FTWSelectionOverlay&) = delete;
	FTWSelectionOverlay& operator=(const FTWSelectionOverlay&) = delete;

	// Replaces the source mesh (may be null) and clears the selection; running tasks are told to stop.
	void SetSourceMesh(TSharedPtr<const FTWMesh> InSourceMesh);
	// Triangles: source triangle ids (ids outside the mesh are skipped when building). VertexColors: one per source
	// vertex or empty; non-empty colours, or a colour change of 1e-4 or more, rebuild every chunk.
	void SetSelection(TArray<int32> Triangles, TArray<FLinearColor> InVertexColors, const FLinearColor& InColor);
	// Shows (bShown) or hides these source triangles and leaves the rest of the selection as it is; ids outside the
	// mesh are skipped. Costs what the changed triangles cost: built chunks change in place.
	void MarkTrianglesChanged(TConstArrayView<int32> Triangles, bool bShown);
	// The same for triangles of either state: IsSelected tells each one's state now (any order, repeats allowed).
	void MarkTrianglesChanged(TConstArrayView<int32> Triangles, TFunctionRef<bool(int32)> IsSelected);
	// True when any component's mesh was replaced or cleared.
	bool Tick();
	// Blocks until the overlay has settled, in at most four passes.
	void FlushPendingRebuilds();
	int32 GetHighlightedTriangleCount() const;

	const TArray<FChunk>& GetChunks() const { return Chunks; }
	const TArray<int32>& GetTriangleToChunk() const { return TriangleToChunk; }

	// The order-independent hash of a triangle list (a wrapping sum of SplitMix64 finalisers); 0 for an empty list.
	static uint64 HashTriangles(TConstArrayView<int32> Triangles);

private:
	void AssignChunks();
	// Adds Id (a valid source id) to its chunk's selection or takes it out, and folds or unfolds its corners when the
	// chunk's mesh is built; returns false when the selection already was so. LiveComponents: GetLiveComponents().
	bool ChangeTriangle(int32 Id, bool bShown, TConstArrayView<UDynamicMeshComponent*> LiveComponents);
	// Each chunk's component, or null where it is gone: resolved once for a run of changes.
	TArray<UDynamicMeshComponent*> GetLiveComponents() const;
	// Tells every built chunk's component which of its triangles changed in place.
	void NotifyInPlaceChanges();
	// Shows an empty mesh on the chunk's component and keeps the mesh it showed, when built from the current source
	// mesh, for the chunk's next build; the chunk's SpareShown must list the triangles that mesh shows unfolded.
	void ClearComponent(int32 Index, UDynamicMeshComponent& Component);
	// Takes every triangle out of a chunk whose built mesh its component shows and clears the component at once: the
	// kept mesh's next build writes all of its positions again, so folding its triangles one by one would be lost work.
	void EmptyBuiltChunk(int32 Index, UDynamicMeshComponent& Component);
	// Marks the chunk for a new build and tells its running task to stop.
	void RequestBuild(FChunk& Chunk);
	// The overlay corners of a source triangle, unfolded or folded onto its first corner; false when a corner is
	// outside the vertices.
	bool GetOverlayCorners(int32 Id, bool bShown, FVector3d OutCorners[3]) const;

	TArray<FChunk> Chunks;
	TSharedPtr<const FTWMesh> SourceMesh;
	TArray<int32> TriangleToChunk;
	// By source triangle: its place among its chunk's triangles (the triangle id in the chunk's mesh; -1 when a
	// corner is outside the vertices), whether it is selected, and where it is in its chunk's Triangles.
	TArray<int32> ChunkPlace;
	TArray<bool> Shown;
	TArray<int32> SelectedPosition;
	// By chunk: its source triangles in place order, and the mesh triangles changed in place since the last notify.
	TArray<TSharedPtr<const TArray<int32>>> ChunkTriangles;
	TArray<TArray<int32>> InPlaceChanges;
	// A component's mesh changed (in place or cleared) since the last Tick.
	bool bComponentsChanged = false;
	TSharedPtr<const TArray<FLinearColor>> VertexColors;
	FLinearColor Color = FLinearColor::White;
};
