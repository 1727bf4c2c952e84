// FTWSelectionOverlay: shows a set of triangles of a source mesh as a highlight mesh floating 0.02 units above the
// surface, on dynamic-mesh components that the owner creates, places in its scene and keeps alive. The source mesh is
// split into spatially coherent chunks (one per component, along a Z-order curve over the triangle centroids), and a
// change of the selection rebuilds only the chunks whose triangles changed. Chunk meshes are built on engine tasks,
// at most one start per chunk every 0.05 s; Tick (once per frame, game thread) applies finished builds and starts new
// ones. Every operation runs on the game thread; the tasks read only shared immutable copies of their inputs.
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
		// The selected source triangle ids of this chunk, in the caller's order.
		TArray<int32> Triangles;
		// Order-independent hash of Triangles.
		uint64 Hash = 0;
		// Raised at every change of the chunk's content.
		int64 Version = 0;
		// The Version the running (or last) task was started for.
		int64 TaskVersion = 0;
		bool bDirty = false;
		bool bTaskRunning = false;
		bool bHasContent = false;
		int32 ShownTriangleCount = 0;
		// [s] on FPlatformTime::Seconds: earliest start of the next task.
		double NextStartTime = 0.0;
		UE::Tasks::TTask<TSharedPtr<UE::Geometry::FDynamicMesh3>> Task;
		TSharedPtr<std::atomic<bool>, ESPMode::ThreadSafe> CancelFlag;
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
	// The edit's entry point: Triangles (triangle indices of the source mesh, any order) may have changed their
	// selection, and IsSelected tells each one's state now. Only the chunks holding one of them change. Cost: the
	// triangles given plus the selected triangles of those chunks.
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

	TArray<FChunk> Chunks;
	TSharedPtr<const FTWMesh> SourceMesh;
	TArray<int32> TriangleToChunk;
	TSharedPtr<const TArray<FLinearColor>> VertexColors;
	FLinearColor Color = FLinearColor::White;
};
