#include "Authoring/TWSelectionOverlay.h"

#include "Async/TaskGraphInterfaces.h"
#include "Components/DynamicMeshComponent.h"
#include "DynamicMesh/DynamicMesh3.h"
#include "HAL/PlatformTime.h"
#include "PrimitiveSceneProxy.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
// A flat grid of Cells x Cells quads, two triangles each, 10 units apart.
TSharedRef<const FTWMesh> MakeOverlayGrid(int32 Cells)
{
	TSharedRef<FTWMesh> Mesh = MakeShared<FTWMesh>();
	for (int32 Y = 0; Y <= Cells; ++Y)
		for (int32 X = 0; X <= Cells; ++X)
			Mesh->Vertices.Add(FVector3d(10.0 * X, 10.0 * Y, 0.0));
	for (int32 Y = 0; Y < Cells; ++Y)
		for (int32 X = 0; X < Cells; ++X)
		{
			const int32 A = Y * (Cells + 1) + X;
			Mesh->Triangles.Add(FIntVector3(A, A + 1, A + Cells + 2));
			Mesh->Triangles.Add(FIntVector3(A, A + Cells + 2, A + Cells + 1));
		}
	return Mesh;
}

TArray<int32> Range(int32 Count)
{
	TArray<int32> Ids;
	for (int32 Id = 0; Id < Count; ++Id)
		Ids.Add(Id);
	return Ids;
}

TArray<UDynamicMeshComponent*> MakeComponents(int32 Count)
{
	TArray<UDynamicMeshComponent*> Components;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Components.Add(NewObject<UDynamicMeshComponent>(GetTransientPackage()));
		Components.Last()->AddToRoot();
	}
	return Components;
}

// Triangles of a chunk mesh that draw something: the unselected ones are folded onto a point.
int32 ShownTriangles(const UE::Geometry::FDynamicMesh3& Mesh)
{
	int32 Count = 0;
	for (const int32 Triangle : Mesh.TriangleIndicesItr())
	{
		const UE::Geometry::FIndex3i T = Mesh.GetTriangle(Triangle);
		const FVector3d A = Mesh.GetVertex(T.A), B = Mesh.GetVertex(T.B), C = Mesh.GetVertex(T.C);
		Count += FVector3d::CrossProduct(B - A, C - A).SizeSquared() > 0.0 ? 1 : 0;
	}
	return Count;
}

// The corners of every drawn triangle of the overlay's components, sorted, to compare two overlays' pictures.
TArray<FVector3d> ShownCorners(TConstArrayView<UDynamicMeshComponent*> InComponents)
{
	TArray<FVector3d> Corners;
	for (const UDynamicMeshComponent* Component : InComponents)
	{
		const UE::Geometry::FDynamicMesh3& Mesh = *Component->GetMesh();
		for (const int32 Triangle : Mesh.TriangleIndicesItr())
		{
			const UE::Geometry::FIndex3i T = Mesh.GetTriangle(Triangle);
			const FVector3d A = Mesh.GetVertex(T.A), B = Mesh.GetVertex(T.B), C = Mesh.GetVertex(T.C);
			if (FVector3d::CrossProduct(B - A, C - A).SizeSquared() > 0.0)
				Corners.Append({A, B, C});
		}
	}
	Corners.Sort([](const FVector3d& L, const FVector3d& R)
				 { return L.X != R.X ? L.X < R.X : (L.Y != R.Y ? L.Y < R.Y : L.Z < R.Z); });
	return Corners;
}

TArray<int64> Versions(const FTWSelectionOverlay& Overlay)
{
	TArray<int64> Result;
	for (const FTWSelectionOverlay::FChunk& Chunk : Overlay.GetChunks())
		Result.Add(Chunk.Version);
	return Result;
}

// A fake clock and a one-worker pool for the duration of a test.
class FTWSelectionOverlayTest : public testing::Test
{
protected:
	void SetUp() override
	{
		FPlatformTime::SetFakeTimeForTesting(100.0);
		bStartedPool = !FTaskGraphInterface::IsRunning();
		if (bStartedPool)
			FTaskGraphInterface::Startup(1, 1);
	}
	void TearDown() override
	{
		for (UDynamicMeshComponent* Component : Components)
			Component->RemoveFromRoot();
		if (bStartedPool)
			FTaskGraphInterface::Shutdown();
		FPlatformTime::ClearFakeTimeForTesting();
	}
	TArray<UDynamicMeshComponent*> Components;
	bool bStartedPool = false;
};
} // namespace

TEST_F(FTWSelectionOverlayTest, AChangeOfOneRegionRebuildsOnlyItsChunk)
{
	Components = MakeComponents(32);
	FTWSelectionOverlay Overlay(Components);
	Overlay.SetSourceMesh(MakeOverlayGrid(16));
	ASSERT_EQ(Overlay.GetTriangleToChunk().Num(), 512);
	TArray<int32> All = Range(512);
	Overlay.SetSelection(All, {}, FLinearColor::Red);
	Overlay.FlushPendingRebuilds();
	EXPECT_EQ(Overlay.GetHighlightedTriangleCount(), 512);
	int32 Shown = 0;
	for (UDynamicMeshComponent* Component : Components)
		Shown += Component->GetMesh()->TriangleCount() > 0 ? 1 : 0;
	EXPECT_EQ(Shown, 32) << "every chunk holds part of the grid";

	// The same triangles in another order change nothing.
	const TArray<int64> Before = Versions(Overlay);
	TArray<int32> Reversed;
	for (int32 Index = All.Num() - 1; Index >= 0; --Index)
		Reversed.Add(All[Index]);
	Overlay.SetSelection(Reversed, {}, FLinearColor::Red);
	EXPECT_EQ(Versions(Overlay), Before);

	// One triangle fewer: only its chunk changes.
	const int32 Removed = 200;
	const int32 ChangedChunk = Overlay.GetTriangleToChunk()[Removed];
	All.Remove(Removed);
	Overlay.SetSelection(All, {}, FLinearColor::Red);
	const TArray<int64> After = Versions(Overlay);
	for (int32 Index = 0; Index < 32; ++Index)
		EXPECT_EQ(After[Index] != Before[Index], Index == ChangedChunk) << Index;
	Overlay.FlushPendingRebuilds();
	EXPECT_EQ(Overlay.GetHighlightedTriangleCount(), 511);

	// A colour change below 1e-4 is no change; one of 2e-4 rebuilds every chunk.
	Overlay.SetSelection(All, {}, FLinearColor(1.0f - 0.00005f, 0.0f, 0.0f, 1.0f));
	EXPECT_EQ(Versions(Overlay), After);
	Overlay.SetSelection(All, {}, FLinearColor(1.0f - 0.0002f, 0.0f, 0.0f, 1.0f));
	for (int32 Index = 0; Index < 32; ++Index)
		EXPECT_NE(Versions(Overlay)[Index], After[Index]);
}

TEST_F(FTWSelectionOverlayTest, ASelectionChangeJoinsTheRunningBuildAndAColourChangeCancelsIt)
{
	if (!bStartedPool)
		GTEST_SKIP() << "needs its own one-worker pool";
	Components = MakeComponents(1);
	FTWSelectionOverlay Overlay(Components[0]);
	Overlay.SetSourceMesh(MakeOverlayGrid(4));
	const FTWSelectionOverlay::FChunk& Chunk = Overlay.GetChunks()[0];

	// Holds the only worker so the chunk's task waits in the queue until released.
	std::atomic<bool> bRelease{false};
	const auto Block = [&bRelease]()
	{
		bRelease = false;
		return UE::Tasks::Launch(UE_SOURCE_LOCATION,
								 [&bRelease]()
								 {
									 while (!bRelease.load())
									 {
									 }
								 });
	};
	UE::Tasks::FTask Blocker = Block();
	Overlay.SetSelection(Range(10), {}, FLinearColor::Red);
	EXPECT_FALSE(Overlay.Tick());
	ASSERT_TRUE(Chunk.bTaskRunning);
	const TSharedPtr<std::atomic<bool>, ESPMode::ThreadSafe> FirstFlag = Chunk.CancelFlag;

	Overlay.SetSelection(Range(5), {}, FLinearColor::Red);
	EXPECT_FALSE(FirstFlag->load()) << "a selection change does not stop the build; it joins it when it lands";
	EXPECT_FALSE(Overlay.Tick()) << "no second task while the first runs";
	bRelease = true;
	Blocker.Wait();
	Chunk.Task.Wait();
	EXPECT_TRUE(Overlay.Tick());
	EXPECT_EQ(ShownTriangles(*Components[0]->GetMesh()), 5);
	EXPECT_EQ(Overlay.GetHighlightedTriangleCount(), 5);

	// A colour change rebuilds; a second one while that build runs stops it and drops its result.
	Blocker = Block();
	Overlay.SetSelection(Range(5), {}, FLinearColor::Green);
	FPlatformTime::AdvanceFakeTimeForTesting(0.05);
	Overlay.Tick();
	ASSERT_TRUE(Chunk.bTaskRunning);
	const TSharedPtr<std::atomic<bool>, ESPMode::ThreadSafe> GreenFlag = Chunk.CancelFlag;
	Overlay.SetSelection(Range(5), {}, FLinearColor::Blue);
	EXPECT_TRUE(GreenFlag->load()) << "the superseded build is told to stop";
	bRelease = true;
	Blocker.Wait();
	Chunk.Task.Wait();
	EXPECT_FALSE(Overlay.Tick()) << "the superseded result is dropped";
	FVector4f A, B, C;
	ASSERT_TRUE(Components[0]->GetMesh()->Attributes()->PrimaryColors()->GetTriElements(0, A, B, C));
	EXPECT_EQ(A, FVector4f(1, 0, 0, 1)) << "the red mesh stays until the blue one lands";
	EXPECT_FALSE(Chunk.bTaskRunning) << "the throttle holds the next start";
	FPlatformTime::AdvanceFakeTimeForTesting(0.05);
	Overlay.Tick();
	ASSERT_TRUE(Chunk.bTaskRunning);
	EXPECT_NE(Chunk.CancelFlag, GreenFlag);
	Chunk.Task.Wait();
	EXPECT_TRUE(Overlay.Tick());
	ASSERT_TRUE(Components[0]->GetMesh()->Attributes()->PrimaryColors()->GetTriElements(0, A, B, C));
	EXPECT_EQ(A, FVector4f(0, 0, 1, 1));
	EXPECT_EQ(ShownTriangles(*Components[0]->GetMesh()), 5);

	// An empty selection clears the shown chunk once the throttle passes.
	Overlay.SetSelection({}, {}, FLinearColor::Blue);
	FPlatformTime::AdvanceFakeTimeForTesting(0.05);
	EXPECT_TRUE(Overlay.Tick());
	EXPECT_EQ(Components[0]->GetMesh()->TriangleCount(), 0);
	EXPECT_EQ(Overlay.GetHighlightedTriangleCount(), 0);
}

TEST_F(FTWSelectionOverlayTest, MarkedChangesFoldAndUnfoldBuiltChunksInPlaceAsAFullSelectionShowsThem)
{
	Components = MakeComponents(8);
	FTWSelectionOverlay Overlay(Components);
	const TSharedRef<const FTWMesh> Grid = MakeOverlayGrid(16);
	Overlay.SetSourceMesh(Grid);
	Overlay.SetSelection(Range(256), {}, FLinearColor::Red);
	Overlay.FlushPendingRebuilds();
	TArray<bool> Expected;
	Expected.Init(false, 512);
	for (int32 Id = 0; Id < 256; ++Id)
		Expected[Id] = true;

	// The reference: a second overlay given the whole selection at once.
	TArray<UDynamicMeshComponent*> ReferenceComponents = MakeComponents(8);
	Components.Append(ReferenceComponents);
	FTWSelectionOverlay Reference(ReferenceComponents);
	Reference.SetSourceMesh(Grid);

	struct FStep
	{
		const TCHAR* Name;
		TArray<int32> Ids;
		bool bShown;
	};
	const FStep Steps[] = {
		{TEXT("hide a few in built chunks"), {3, 4, 5, 100, 255}, false},
		{TEXT("show them again, with repeats and ids outside the mesh"), {3, 3, 4, 5, -1, 512, 100}, true},
		{TEXT("hide what is already hidden"), {300, 301}, false},
		{TEXT("show a few next to the built ones"), {256, 257, 258}, true},
		{TEXT("hide a whole stripe"), Range(128), false},
		{TEXT("show half the stripe again into the room the hidden ones left"), Range(64), true},
		{TEXT("hide all but a few"), Range(250), false},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		// Each built chunk drawn once, as a viewport does, so that it has render data to change in place.
		for (UDynamicMeshComponent* Component : TConstArrayView<UDynamicMeshComponent*>(Components).Left(8))
		{
			TUniquePtr<FPrimitiveSceneProxy> Proxy(Component->CreateSceneProxy());
			Component->ClearRenderStateDirty();
		}
		TArray<bool> ChunkBuilt;
		for (const FTWSelectionOverlay::FChunk& Chunk : Overlay.GetChunks())
			ChunkBuilt.Add(Chunk.bHasContent);
		Overlay.MarkTrianglesChanged(Step.Ids, Step.bShown);
		TArray<int32> Wanted;
		for (const int32 Id : Step.Ids)
			if (Expected.IsValidIndex(Id))
				Expected[Id] = Step.bShown;
		for (int32 Id = 0; Id < 512; ++Id)
			if (Expected[Id])
				Wanted.Add(Id);
		for (int32 Index = 0; Index < 8; ++Index)
		{
			if (ChunkBuilt[Index] && Overlay.GetChunks()[Index].SelectedCount > 0)
			{
				EXPECT_FALSE(Components[Index]->IsRenderStateDirty()) << "a built chunk changes in place: " << Index;
			}
		}
		Overlay.FlushPendingRebuilds();
		EXPECT_EQ(Overlay.GetHighlightedTriangleCount(), Wanted.Num());
		int32 Listed = 0;
		for (const FTWSelectionOverlay::FChunk& Chunk : Overlay.GetChunks())
			Listed += Chunk.Triangles.Num();
		EXPECT_EQ(Listed, Wanted.Num());
		Reference.SetSelection(Wanted, {}, FLinearColor::Red);
		Reference.FlushPendingRebuilds();
		EXPECT_EQ(ShownCorners(TConstArrayView<UDynamicMeshComponent*>(Components).Left(8)), ShownCorners(ReferenceComponents));
	}
}

TEST_F(FTWSelectionOverlayTest, ChunkAssignmentHandlesEmptyDegenerateAndDamagedMeshes)
{
	Components = MakeComponents(32);
	FTWSelectionOverlay Overlay(Components);

	// An empty mesh is legal: nothing to assign, and selected ids are skipped by the build.
	Overlay.SetSourceMesh(MakeShared<const FTWMesh>());
	EXPECT_TRUE(Overlay.GetTriangleToChunk().IsEmpty());
	Overlay.SetSelection({0, 5}, {}, FLinearColor::Red);
	EXPECT_EQ(Overlay.GetChunks()[0].Triangles, TArray<int32>({0, 5}));
	Overlay.FlushPendingRebuilds();
	EXPECT_EQ(Overlay.GetHighlightedTriangleCount(), 0);

	// Every centroid in one place: all triangles share Morton cell 0 and go to the middle chunk.
	TSharedRef<FTWMesh> Coincident = MakeShared<FTWMesh>();
	Coincident->Vertices = {FVector3d(0, 0, 0), FVector3d(1, 0, 0), FVector3d(0, 1, 0)};
	for (int32 Index = 0; Index < 6; ++Index)
		Coincident->Triangles.Add(FIntVector3(0, 1, 2));
	Overlay.SetSourceMesh(Coincident);
	ASSERT_EQ(Overlay.GetTriangleToChunk().Num(), 6);
	for (const int32 Chunk : Overlay.GetTriangleToChunk())
		EXPECT_EQ(Chunk, 32 * (6 / 2) / 6);

	// A corner outside the vertices: the triangle is assigned (at the origin) but skipped by the build.
	TSharedRef<FTWMesh> Damaged = MakeShared<FTWMesh>(*Coincident);
	Damaged->Triangles.Add(FIntVector3(0, 1, 99));
	Overlay.SetSourceMesh(Damaged);
	Overlay.SetSelection(Range(7), {}, FLinearColor::Green);
	Overlay.FlushPendingRebuilds();
	EXPECT_EQ(Overlay.GetHighlightedTriangleCount(), 6);

	// An overlay without components has one chunk that never builds.
	FTWSelectionOverlay Empty{TConstArrayView<UDynamicMeshComponent*>()};
	EXPECT_EQ(Empty.GetChunks().Num(), 1);
	Empty.SetSourceMesh(MakeOverlayGrid(2));
	Empty.SetSelection(Range(8), {}, FLinearColor::Red);
	EXPECT_FALSE(Empty.Tick());
	EXPECT_FALSE(Empty.GetChunks()[0].bTaskRunning);
}

TEST(FTWSelectionOverlay, TheChunkMeshFloatsAboveTheSurfaceInVertexColours)
{
	UDynamicMeshComponent* Component = NewObject<UDynamicMeshComponent>(GetTransientPackage());
	Component->AddToRoot();
	{
		FTWSelectionOverlay Overlay(Component);
		EXPECT_TRUE(Component->IsDeferredCollisionUpdatesEnabled());
		EXPECT_FALSE(Component->CastShadow);
		Overlay.SetSourceMesh(MakeOverlayGrid(1));
		// Vertex 0 is blue; the others have no entry and take the colour.
		Overlay.SetSelection({1}, {FLinearColor::Blue}, FLinearColor::Red);
		Overlay.FlushPendingRebuilds();
		const UE::Geometry::FDynamicMesh3& Mesh = *Component->GetMesh();
		ASSERT_EQ(ShownTriangles(Mesh), 1);
		// Triangle 0 of the grid is folded onto a point; triangle 1 is the selected one.
		const FVector3d Corner = Mesh.GetVertex(Mesh.GetTriangle(1).A);
		EXPECT_NEAR(FMath::Abs(Corner.Z), 0.02, 1e-12);
		FVector4f A, B, C;
		ASSERT_TRUE(Mesh.Attributes()->PrimaryColors()->GetTriElements(1, A, B, C));
		EXPECT_EQ(A, FVector4f(0, 0, 1, 1));
		EXPECT_EQ(B, FVector4f(1, 0, 0, 1));
	}
	Component->RemoveFromRoot();
	EXPECT_EQ(FTWSelectionOverlay::HashTriangles({}), 0u);
	EXPECT_EQ(FTWSelectionOverlay::HashTriangles({3, 1, 2}), FTWSelectionOverlay::HashTriangles({1, 2, 3}));
}

// An edit's changed triangles bring each chunk to the content a whole new selection gives, and change only the
// chunks that hold one of them.
TEST_F(FTWSelectionOverlayTest, MarkingChangedTrianglesMatchesSettingTheWholeSelection)
{
	const TSharedRef<const FTWMesh> Mesh = MakeOverlayGrid(16);
	Components = MakeComponents(4);
	struct FCase
	{
		const TCHAR* Label;
		TArray<int32> Before;
		TArray<int32> After;
	};
	TArray<int32> Odd, Even;
	for (int32 Id = 0; Id < Mesh->Triangles.Num(); ++Id)
		(Id % 2 ? Odd : Even).Add(Id);
	const TArray<FCase> Cases = {
		{TEXT("select all"), {}, Range(Mesh->Triangles.Num())},
		{TEXT("clear"), Range(Mesh->Triangles.Num()), {}},
		{TEXT("invert"), Odd, Even},
		{TEXT("one triangle added"), {5, 6, 7}, {5, 6, 7, 300}},
		{TEXT("one triangle removed"), {5, 6, 7, 300}, {5, 6, 7}},
		{TEXT("nothing changes"), {1, 2, 3}, {1, 2, 3}},
	};
	for (const FCase& Case : Cases)
	{
		FTWSelectionOverlay Marked(Components);
		Marked.SetSourceMesh(Mesh);
		Marked.SetSelection(Case.Before, {}, FLinearColor::Red);
		const TArray<int64> VersionsBefore = Versions(Marked);
		TSet<int32> BeforeSet(Case.Before), AfterSet(Case.After);
		TArray<int32> Changed;
		for (int32 Id = 0; Id < Mesh->Triangles.Num(); ++Id)
			if (BeforeSet.Contains(Id) != AfterSet.Contains(Id))
				Changed.Add(Id);
		// Every triangle of the grid's first chunk is reported too, changed or not: the report may be generous.
		for (int32 Id = 0; Id < Mesh->Triangles.Num(); ++Id)
			if (Marked.GetTriangleToChunk()[Id] == 0)
				Changed.Add(Id);
		Marked.MarkTrianglesChanged(Changed, [&AfterSet](int32 Id) { return AfterSet.Contains(Id); });

		FTWSelectionOverlay Whole(Components);
		Whole.SetSourceMesh(Mesh);
		Whole.SetSelection(Case.After, {}, FLinearColor::Red);
		ASSERT_EQ(Marked.GetChunks().Num(), Whole.GetChunks().Num()) << Case.Label;
		for (int32 Index = 0; Index < Whole.GetChunks().Num(); ++Index)
		{
			const FTWSelectionOverlay::FChunk& Got = Marked.GetChunks()[Index];
			const FTWSelectionOverlay::FChunk& Want = Whole.GetChunks()[Index];
			EXPECT_EQ(TSet<int32>(Got.Triangles).Num(), Got.Triangles.Num()) << Case.Label << " chunk " << Index;
			EXPECT_EQ(Got.Triangles.Num(), Want.Triangles.Num()) << Case.Label << " chunk " << Index;
			EXPECT_EQ(Got.Hash, Want.Hash) << Case.Label << " chunk " << Index;
			bool bChunkChanged = false;
			for (const int32 Id : Changed)
				bChunkChanged |= Marked.GetTriangleToChunk()[Id] == Index && BeforeSet.Contains(Id) != AfterSet.Contains(Id);
			EXPECT_EQ(Got.Version != VersionsBefore[Index], bChunkChanged) << Case.Label << " chunk " << Index;
		}
	}
}

// A chunk that was emptied and gets triangles again rewrites the mesh it showed before (its storage comes back to the
// component); the result is the mesh a new overlay builds, vertex for vertex and element for element, whatever the
// colours before and after.
TEST_F(FTWSelectionOverlayTest, AChunkSelectedAgainAfterEmptyingShowsWhatANewBuildShows)
{
	// Kept meshes are written again in full after a colour change, and only where a triangle changed state when the
	// colours stay; a chunk is emptied by a whole selection (cleared at once) or by marked changes (cleared by a tick).
	struct FCase
	{
		const char* Name;
		bool bVertexColours;
		FLinearColor Again;
		bool bEmptyByMarking;
	};
	const FCase Cases[] = {
		{"new colours", true, FLinearColor::Yellow, false},
		{"same colour", false, FLinearColor::Red, false},
		{"same colour, emptied by marked changes", false, FLinearColor::Red, true},
	};
	const TSharedRef<const FTWMesh> Mesh = MakeOverlayGrid(8);
	TArray<FLinearColor> Blues, Greens;
	for (int32 Vertex = 0; Vertex < Mesh->Vertices.Num() / 2; ++Vertex)
	{
		Blues.Add(FLinearColor(0.0f, 0.0f, 1.0f - 0.01f * Vertex, 1.0f));
		Greens.Add(FLinearColor(0.0f, 0.5f + 0.01f * Vertex, 0.0f, 1.0f));
	}
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		for (UDynamicMeshComponent* Component : Components)
			Component->RemoveFromRoot();
		Components = MakeComponents(8);
		const TConstArrayView<UDynamicMeshComponent*> Reused(Components.GetData(), 4), Fresh(Components.GetData() + 4, 4);
		FTWSelectionOverlay Overlay(Reused);
		Overlay.SetSourceMesh(Mesh);
		Overlay.SetSelection(Range(Mesh->Triangles.Num()), Case.bVertexColours ? Blues : TArray<FLinearColor>(),
							 FLinearColor::Red);
		Overlay.FlushPendingRebuilds();
		if (Case.bEmptyByMarking)
		{
			Overlay.MarkTrianglesChanged(Range(Mesh->Triangles.Num()), false);
		}
		else
		{
			Overlay.SetSelection({}, {}, FLinearColor::Red);
			// A selection that empties built chunks clears their components at once, before a tick.
			for (const UDynamicMeshComponent* Component : Reused)
				EXPECT_EQ(Component->GetMesh()->TriangleCount(), 0);
		}
		Overlay.FlushPendingRebuilds();
		for (const UDynamicMeshComponent* Component : Reused)
			EXPECT_EQ(Component->GetMesh()->TriangleCount(), 0);
		// The meshes the emptied chunks kept, and where each holds its first vertex's edges. Held here, their storage
		// cannot go to a new build, so a mesh that shows it again is the kept one, rewritten.
		TArray<TSharedPtr<UE::Geometry::FDynamicMesh3>> Kept;
		TArray<const int32*> KeptEdges;
		for (const FTWSelectionOverlay::FChunk& Chunk : Overlay.GetChunks())
		{
			Kept.Add(Chunk.SpareMesh);
			KeptEdges.Add(Chunk.SpareMesh.IsValid() && Chunk.SpareMesh->MaxVertexID() > 0
							  ? Chunk.SpareMesh->GetVtxEdges(0).GetData()
							  : nullptr);
		}
		const TArray<int32> Again = {0, 3, 40, 41, 77, 120};
		const TArray<FLinearColor> AgainColours = Case.bVertexColours ? Greens : TArray<FLinearColor>();
		Overlay.SetSelection(Again, AgainColours, Case.Again);
		Overlay.FlushPendingRebuilds();

		FTWSelectionOverlay New(Fresh);
		New.SetSourceMesh(Mesh);
		New.SetSelection(Again, AgainColours, Case.Again);
		New.FlushPendingRebuilds();
		EXPECT_EQ(Overlay.GetHighlightedTriangleCount(), New.GetHighlightedTriangleCount());
		int32 BuiltChunks = 0;
		for (int32 Index = 0; Index < 4; ++Index)
		{
			const UE::Geometry::FDynamicMesh3& Got = *Reused[Index]->GetMesh();
			const UE::Geometry::FDynamicMesh3& Want = *Fresh[Index]->GetMesh();
			ASSERT_EQ(Got.MaxVertexID(), Want.MaxVertexID()) << "chunk " << Index;
			ASSERT_EQ(Got.MaxTriangleID(), Want.MaxTriangleID()) << "chunk " << Index;
			for (int32 Vertex = 0; Vertex < Want.MaxVertexID(); ++Vertex)
				EXPECT_EQ(Got.GetVertex(Vertex), Want.GetVertex(Vertex)) << "chunk " << Index << " vertex " << Vertex;
			// The corner values of one overlay of both meshes, triangle for triangle.
			auto ExpectSameElements = [&](const auto* GotOverlay, const auto* WantOverlay)
			{
				using FValue = decltype(WantOverlay->GetElement(0));
				for (int32 Triangle = 0; Triangle < Want.MaxTriangleID(); ++Triangle)
				{
					FValue GotValues[3], WantValues[3];
					ASSERT_TRUE(GotOverlay->GetTriElements(Triangle, GotValues[0], GotValues[1], GotValues[2]));
					ASSERT_TRUE(WantOverlay->GetTriElements(Triangle, WantValues[0], WantValues[1], WantValues[2]));
					for (int32 Corner = 0; Corner < 3; ++Corner)
						EXPECT_EQ(GotValues[Corner], WantValues[Corner]) << "chunk " << Index << " triangle " << Triangle;
				}
			};
			for (int32 Triangle = 0; Triangle < Want.MaxTriangleID(); ++Triangle)
				EXPECT_EQ(Got.GetTriangle(Triangle), Want.GetTriangle(Triangle));
			// A chunk without selected triangles shows an empty mesh, without attributes.
			if (Want.MaxTriangleID() == 0)
				continue;
			++BuiltChunks;
			ASSERT_TRUE(Kept[Index].IsValid()) << "chunk " << Index;
			EXPECT_EQ(Got.GetVtxEdges(0).GetData(), KeptEdges[Index]) << "chunk " << Index;
			EXPECT_EQ(Kept[Index]->TriangleCount(), 0) << "chunk " << Index << " was moved to its component";
			ExpectSameElements(Got.Attributes()->PrimaryColors(), Want.Attributes()->PrimaryColors());
			EXPECT_EQ(Got.Attributes()->NumNormalLayers(), Want.Attributes()->NumNormalLayers()) << "chunk " << Index;
			EXPECT_EQ(Got.Attributes()->NumUVLayers(), Want.Attributes()->NumUVLayers()) << "chunk " << Index;
		}
		EXPECT_GE(BuiltChunks, 2);
	}
}
