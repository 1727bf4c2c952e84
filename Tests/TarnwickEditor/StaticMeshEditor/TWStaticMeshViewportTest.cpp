// The Static Mesh editor's viewport driven through its scene viewport as a user drives it, on a floor of 10 cm quads
// seen from straight above: the camera of each view type, brush strokes with Shift and Ctrl, the click interactions,
// box and lasso selection, Escape, and the scripted strokes of tw.PaintReplay.
#include "StaticMeshEditor/STWStaticMeshViewport.h"

#include "Authoring/TWAuthoringData.h"
#include "Authoring/TWSelectionOverlay.h"
#include "Components/DynamicMeshComponent.h"
#include "Core/Mesh/TWStaticMeshFixtures.h"
#include "Editor.h"
#include "Editor/TWHullDetails.h"
#include "Editor/TransBuffer.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformTime.h"
#include "Materials/MaterialInterface.h"
#include "PrimitiveSceneProxy.h"
#include "Misc/OutputDeviceCapture.h"
#include "ProfilingDebugging/CsvProfiler.h"
#include "ProfilingDebugging/MiscTrace.h"
#include "Scripting/TWConsoleHandlers.h"
#include "SceneView.h"
#include "Slate/SceneViewport.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"
#include "StaticMeshEditor/TWStaticMeshViewportClient.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Pixel size of the test viewport. Scripted strokes use normalized points, so expected pixels and
// the logged size 400x300 follow from these two values.
constexpr int32 SMViewportTestWidth = 400;
constexpr int32 SMViewportTestHeight = 300;
// 8 x 8 quads of 10 cm give an 80 cm floor with 128 triangles, the total that the flood and click
// tests expect.
constexpr int32 SMViewportTestCells = 8;

class FTWStaticMeshViewportTest : public testing::Test
{
protected:
	void SetUp() override
	{
		UMaterialInterface::InitDefaultMaterials();
		// Opening an editor creates Slate windows, so the application has to exist before
		// OpenOrFocus.
		FSlateApplication::Create();
		GEditor->ResetTransaction(FText::FromString(TEXT("test")));
		Mesh = TWStaticMeshFixtures::MakeGridMesh(TEXT("SM_ViewportFloor"), {SMViewportTestCells});
		Mesh->SetFlags(RF_Transactional);
		Mesh->AddToRoot();
		FTWStaticMeshEditorToolkit::OpenOrFocus(Mesh);
		Editor = FTWStaticMeshEditorToolkit::FindOpenEditor(Mesh);
		// A fatal failure in SetUp keeps the test body from running, so the bodies may use Editor
		// without testing it again.
		ASSERT_TRUE(Editor.IsValid());
		ASSERT_TRUE(Editor->GetViewport().IsValid());
		SceneViewport = Editor->GetViewport()->GetSceneViewport();
		SceneViewport->ResizeViewport(SMViewportTestWidth, SMViewportTestHeight);
		// Straight up at the middle of the 80 x 80 cm floor from 1 m below, the side its triangles face.
		Editor->GetViewport()->SetCamera(FVector(40.0, 40.0, -100.0), FRotator(90.0, 0.0, 0.0));
	}
	void TearDown() override
	{
		// The fixture's own reference goes first, so that it does not keep the toolkit and its
		// viewport alive past CloseWindow.
		Editor.Reset();
		for (const TSharedRef<FTWStaticMeshEditorToolkit>& Open : FTWStaticMeshEditorToolkit::GetOpenEditors())
			Open->CloseWindow();
		// Slate finishes destroying closed windows in its tick, so one tick has to run before the
		// shutdown.
		FSlateApplication::Get().Tick(0.0f);
		FSlateApplication::Shutdown();
		Mesh->RemoveFromRoot();
		GEditor->ResetTransaction(FText::FromString(TEXT("test")));
	}

	// Needs an open editor. It must not be called once a test has closed the window and reset
	// Editor.
	FTWStaticMeshViewportClient& Client() const { return *Editor->GetViewport()->GetStaticMeshClient(); }

	static FGeometry ViewportGeometry()
	{
		// A root geometry with an identity transform makes Slate positions equal viewport pixels,
		// so the results of PixelOf can be used in events as they are.
		return FGeometry::MakeRoot(FVector2D(SMViewportTestWidth, SMViewportTestHeight), FSlateLayoutTransform());
	}
	void Key(const FKey& InKey, bool bDown)
	{
		// The event's modifier state is left empty, so Shift, Ctrl and Alt reach the viewport
		// through their own key events. A test that presses one has to release it as well, or it
		// counts as held in the steps that follow.
		const FKeyEvent Event(InKey, FModifierKeysState());
		if (bDown)
			SceneViewport->OnKeyDown(ViewportGeometry(), Event);
		else
			SceneViewport->OnKeyUp(ViewportGeometry(), Event);
	}
	void Press(const FVector2D& At)
	{
		TSet<FKey> Left;
		Left.Add(EKeys::LeftMouseButton);
		SceneViewport->OnMouseButtonDown(ViewportGeometry(),
										 FPointerEvent(At, At, Left, EKeys::LeftMouseButton, 0.0f, FModifierKeysState()));
	}
	void MoveTo(const FVector2D& From, const FVector2D& To)
	{
		TSet<FKey> Left;
		Left.Add(EKeys::LeftMouseButton);
		// The event takes the new position first and the previous one second, the reverse of this
		// helper's parameters. Swapping them would turn the mouse delta around.
		SceneViewport->OnMouseMove(ViewportGeometry(), FPointerEvent(To, From, Left, FKey(), 0.0f, FModifierKeysState()));
	}
	void Release(const FVector2D& At)
	{
		// The set of pressed buttons is empty because the button is already up when this event is
		// sent; the button that caused it is passed separately.
		SceneViewport->OnMouseButtonUp(ViewportGeometry(),
									   FPointerEvent(At, At, TSet<FKey>(), EKeys::LeftMouseButton, 0.0f, FModifierKeysState()));
	}
	// Press at the first point, move through the others, release at the last.
	void Drag(const TArray<FVector2D>& Path)
	{
		// Path needs at least one point. With exactly one there is no move, and the drag becomes a
		// click at that point.
		Press(Path[0]);
		for (int32 Index = 1; Index < Path.Num(); ++Index)
			MoveTo(Path[Index - 1], Path[Index]);
		Release(Path.Last());
	}
	FVector2D PixelOf(const FVector& World) const
	{
		// The projection uses the camera of this moment, so pixels must be worked out again after
		// SetCamera or an orbit. The family context owns the view that CalcSceneView adds and
		// frees it on return.
		FSceneViewFamilyContext Family(
			FSceneViewFamily::ConstructionValues(SceneViewport.Get(), Client().GetScene(), Client().EngineShowFlags));
		FVector2D Pixel;
		EXPECT_TRUE(Client().CalcSceneView(&Family)->WorldToPixel(World, Pixel));
		return Pixel;
	}
	// A new active hull with painting on in the interaction.
	FTWHullDef& StartPainting(ETWSelectionInteraction Interaction, double Radius = 5.0)
	{
		// Each call adds a hull, so a test that calls this in a loop starts every pass with empty
		// paint. The returned reference may go stale when another hull is added; copy its Id if it
		// is needed later.
		Editor->AddHull();
		Editor->SetPaintEnabled(true);
		UTWHullDetails* Details = Editor->GetHullDetails();
		// Set after SetPaintEnabled, because turning paint on can switch the interaction back to
		// Brush.
		Details->Interaction = Interaction;
		Details->BrushRadius = Radius;
		Details->Falloff = 0.0;
		// With live fitting off, strokes change the paint without also scheduling fits.
		Details->bLiveFit = false;
		return *Editor->GetActiveHull();
	}
	// Returns a copy, so a list taken before a stroke can be compared with the paint after it.
	TArray<int32> ActiveTriangles() const { return Editor->GetActiveHull()->Triangles; }
	// Source ids of the authoring triangles whose centroid passes the filter, ascending.
	TArray<int32> IdsWhere(TFunctionRef<bool(const FVector3d&)> Filter) const
	{
		const FTWMesh& Source = Editor->GetAuthoringMesh();
		TArray<int32> Ids;
		for (int32 Index = 0; Index < Source.Triangles.Num(); ++Index)
		{
			const FIntVector3& T = Source.Triangles[Index];
			if (Filter((Source.Vertices[T.X] + Source.Vertices[T.Y] + Source.Vertices[T.Z]) / 3.0))
				Ids.Add(Source.GetSourceTriangleId(Index));
		}
		// Sorted so that the result can be compared directly with a hull's triangle list, where
		// order counts.
		Ids.Sort();
		return Ids;
	}
	// Tests read this after StartPainting and then look at the difference, so whatever the setup
	// recorded is not counted.
	int32 UndoDepth() const { return GEditor->Trans->GetQueueLength(); }

	TSharedPtr<FTWStaticMeshEditorToolkit> Editor;
	TSharedPtr<FSceneViewport> SceneViewport;
	UStaticMesh* Mesh = nullptr;
};
} // namespace

TEST_F(FTWStaticMeshViewportTest, SetCameraPlacesTheCameraOfTheCurrentViewTypeOnly)
{
	FTWStaticMeshViewportClient& ViewClient = Client();
	EXPECT_TRUE(ViewClient.GetViewLocation().Equals(FVector(40.0, 40.0, -100.0), 1e-9));
	EXPECT_TRUE(ViewClient.GetViewRotation().Equals(FRotator(90.0, 0.0, 0.0), 1e-9));
	// The orthographic view keeps a camera of its own. Moving it must leave the perspective camera
	// where SetUp put it, which the switch back at the end shows.
	ViewClient.SetViewportType(LVT_OrthoFreelook);
	Editor->GetViewport()->SetCamera(FVector(1.0, 2.0, 3.0), FRotator(-30.0, 60.0, 0.0));
	EXPECT_TRUE(ViewClient.GetViewLocation().Equals(FVector(1.0, 2.0, 3.0), 1e-9));
	EXPECT_TRUE(ViewClient.GetViewRotation().Equals(FRotator(-30.0, 60.0, 0.0), 1e-9));
	ViewClient.SetViewportType(LVT_Perspective);
	EXPECT_TRUE(ViewClient.GetViewLocation().Equals(FVector(40.0, 40.0, -100.0), 1e-9));
	EXPECT_TRUE(ViewClient.GetViewRotation().Equals(FRotator(90.0, 0.0, 0.0), 1e-9));
}

TEST_F(FTWStaticMeshViewportTest, AnOpenStrokesPaintAndEraseReachThePaintOverlayInPlace)
{
	StartPainting(ETWSelectionInteraction::Brush);
	// Past any preview time the real clock scheduled.
	FPlatformTime::SetFakeTimeForTesting(1.0e7);
	FTWSelectionOverlay& Overlay = *Editor->GetViewport()->GetPaintOverlay();
	const FTWMesh& Authoring = Editor->GetAuthoringMesh();
	// The overlay shows exactly the open stroke's triangles.
	const auto ExpectOverlayShowsStroke = [&]()
	{
		TArray<int32> Expected, Shown;
		// The stroke holds source triangle ids while the overlay chunks hold indices into the
		// authoring mesh, so ids are translated to indices here. Walking the mesh in order also
		// leaves Expected sorted.
		for (int32 Index = 0; Index < Authoring.Triangles.Num(); ++Index)
			if (Editor->GetStroke().Triangles.Contains(Authoring.GetSourceTriangleId(Index)))
				Expected.Add(Index);
		for (const FTWSelectionOverlay::FChunk& Chunk : Overlay.GetChunks())
			Shown.Append(Chunk.Triangles);
		// Triangles are spread over chunks in no useful order, so the joined list is sorted before
		// it is compared.
		Shown.Sort();
		EXPECT_EQ(Shown, Expected);
		EXPECT_EQ(Overlay.GetHighlightedTriangleCount(), Expected.Num());
	};
	const FVector2D From = PixelOf(FVector(20, 20, 0)), To = PixelOf(FVector(60, 60, 0));
	Press(From);
	// Preview updates depend on the clock, so time is moved on by hand before the tick that should
	// show the dab.
	FPlatformTime::AdvanceFakeTimeForTesting(0.06);
	Editor->Tick(0.0f);
	// Finishes the chunk builds that are still waiting; without it the overlay could lag behind
	// the stroke it is compared with.
	Overlay.FlushPendingRebuilds();
	ExpectOverlayShowsStroke();
	// Forward paints, back with erase on takes the paint off again; each tick's preview changes built chunks in place.
	FVector2D At = From;
	int32 MostPainted = 0;
	for (int32 Step = 1; Step <= 8; ++Step)
	{
		SCOPED_TRACE(Step);
		Editor->GetHullDetails()->bErase = Step > 4;
		// The position runs 0.25, 0.5, 0.75, 1 for steps 1 to 4 and 0.75, 0.5, 0.25, 0 for steps 5
		// to 8, so the pointer ends where the stroke began.
		const FVector2D Next = FMath::Lerp(From, To, (Step <= 4 ? Step : 8 - Step) / 4.0);
		MoveTo(At, Next);
		At = Next;
		// Collected before the tick: the chunks that already have paint and a component. The rule
		// checked after the tick applies to these and not to chunks that are built for the first
		// time.
		TArray<UDynamicMeshComponent*> Built;
		for (const FTWSelectionOverlay::FChunk& Chunk : Overlay.GetChunks())
			if (Chunk.bHasContent && Chunk.SelectedCount > 0 && Chunk.Component.IsValid())
			{
				// Drawn once, as the viewport does, so that it has render data to change in place.
				TUniquePtr<FPrimitiveSceneProxy> Proxy(Chunk.Component->CreateSceneProxy());
				// Clears the flag left by earlier changes, so that a dirty state found after the
				// tick was caused by the tick.
				Chunk.Component->ClearRenderStateDirty();
				Built.Add(Chunk.Component.Get());
			}
		FPlatformTime::AdvanceFakeTimeForTesting(0.06);
		Editor->Tick(0.0f);
		for (const FTWSelectionOverlay::FChunk& Chunk : Overlay.GetChunks())
		{
			// A chunk whose last triangle was just erased is not held to the rule, since it has
			// nothing left to show.
			if (Built.Contains(Chunk.Component.Get()) && Chunk.SelectedCount > 0)
			{
				EXPECT_FALSE(Chunk.Component->IsRenderStateDirty()) << "a built chunk takes the dabs in place";
			}
		}
		// Flushed after the dirty check, so that the check sees the work of the tick alone.
		Overlay.FlushPendingRebuilds();
		ExpectOverlayShowsStroke();
		MostPainted = FMath::Max(MostPainted, Editor->GetStroke().Triangles.Num());
	}
	EXPECT_GT(MostPainted, 0);
	EXPECT_LT(Editor->GetStroke().Triangles.Num(), MostPainted) << "the way back erased";
	EXPECT_TRUE(Editor->GetStroke().bLogOverlayChanges) << "every tick after the first took the logged changes";
	Release(From);
	Editor->GetHullDetails()->bErase = false;
	// The fake clock is global; leaving it on would freeze time for the tests that follow.
	FPlatformTime::ClearFakeTimeForTesting();
}

TEST_F(FTWStaticMeshViewportTest, LeftDragPaintsShiftErasesAndCtrlFloodsEachStrokeOneUndoStep)
{
	StartPainting(ETWSelectionInteraction::Brush);
	const int32 Before = UndoDepth();
	const TArray<FVector2D> Line = {PixelOf(FVector(40, 5, 0)), PixelOf(FVector(40, 40, 0)), PixelOf(FVector(40, 75, 0))};
	auto DistanceToLine = [](const FVector3d& P)
	{
		// Clamping Y to the ends of the line gives the nearest point on the segment, so distances
		// beyond its ends are measured to the end points.
		const double Y = FMath::Clamp(P.Y, 5.0, 75.0);
		return FVector3d::Distance(P, FVector3d(40.0, Y, 0.0));
	};
	Drag(Line);
	EXPECT_FALSE(Editor->IsStrokeOpen());
	const TArray<int32> Painted = ActiveTriangles();
	// Every triangle well inside the 5 cm brush along the line is painted; none beyond its reach, in centroid terms
	// (a centroid lies at most 4.7 cm from its triangle's nearest point).
	for (const int32 Id : IdsWhere([&](const FVector3d& C) { return DistanceToLine(C) < 2.0; }))
		EXPECT_TRUE(Painted.Contains(Id)) << Id;
	for (const int32 Id : IdsWhere([&](const FVector3d& C) { return DistanceToLine(C) > 10.0; }))
		EXPECT_FALSE(Painted.Contains(Id)) << Id;
	// The press, two moves and the release belong to one transaction, so a single undo takes back
	// the whole drag.
	EXPECT_EQ(UndoDepth(), Before + 1);
	EXPECT_EQ(GEditor->Trans->GetUndoContext().Title.ToString(), FString(TEXT("Paint Collision Triangles")));
	// The painted triangles reach the paint overlay.
	Editor->Tick(0.0f);
	// The overlay catches up in steps: the editor's tick hands it the new paint, the flush
	// finishes waiting chunks, and its own tick runs before the count is read.
	Editor->GetViewport()->GetPaintOverlay()->FlushPendingRebuilds();
	Editor->GetViewport()->GetPaintOverlay()->Tick();
	EXPECT_EQ(Editor->GetViewport()->GetPaintOverlay()->GetHighlightedTriangleCount(), Painted.Num());

	// Shift stays down from before the press until after the release. The same path with the same
	// radius reaches the same triangles, so nothing may be left.
	Key(EKeys::LeftShift, true);
	Drag(Line);
	Key(EKeys::LeftShift, false);
	EXPECT_TRUE(ActiveTriangles().IsEmpty()) << "Shift erases what the same stroke painted";
	EXPECT_EQ(UndoDepth(), Before + 2);

	Key(EKeys::LeftControl, true);
	// A single point is enough, because the flood spreads from the triangle under the click. On a
	// flat floor it has no edge to stop at and covers all 128 triangles.
	Drag({PixelOf(FVector(20, 20, 0))});
	Key(EKeys::LeftControl, false);
	EXPECT_EQ(ActiveTriangles().Num(), Editor->GetAuthoringMesh().Triangles.Num()) << "Ctrl floods the flat floor";
	EXPECT_EQ(UndoDepth(), Before + 3);
	// Undo takes back the flood alone and returns to the hull that the Shift stroke had emptied.
	GEditor->UndoTransaction();
	EXPECT_TRUE(ActiveTriangles().IsEmpty());
}

TEST_F(FTWStaticMeshViewportTest, EachClickInteractionSelectsItsSetThroughTheViewport)
{
	const FVector Click(23.0, 17.0, 0.0);
	struct FCase
	{
		ETWSelectionInteraction Interaction;
		int32 Expected; // triangles
	};
	// The grid is one flat shell with one material slot and one UV island; every triangle is its own polygon.
	const FCase Cases[] = {{ETWSelectionInteraction::Triangle, 1},
						   {ETWSelectionInteraction::Connected, 128},
						   {ETWSelectionInteraction::MaterialSlot, 128},
						   {ETWSelectionInteraction::UVIsland, 128},
						   {ETWSelectionInteraction::Polygroup, 1}};
	// A point inside half of a 10 cm quad is at most about 7.45 cm from that triangle's centroid
	// (6.67 cm along one side and 3.33 cm along the other). Within 8 cm the hit triangle is
	// therefore among the candidates, whichever way the quad is split.
	const TArray<int32> Under = IdsWhere([&](const FVector3d& C) { return FVector3d::Distance(C, Click) < 8.0; });
	for (const FCase& Case : Cases)
	{
		// A fresh hull for each interaction keeps the counts from adding up. The radius is the
		// smallest one allowed, so a selection of 128 cannot come from the size of the brush.
		StartPainting(Case.Interaction, 0.01);
		Drag({PixelOf(Click)});
		const TArray<int32> Selected = ActiveTriangles();
		EXPECT_EQ(Selected.Num(), Case.Expected) << int32(Case.Interaction);
		if (Case.Expected == 1 && Selected.Num() == 1)
		{
			EXPECT_TRUE(Under.Contains(Selected[0]));
		}
	}
}

TEST_F(FTWStaticMeshViewportTest, BoxAndLassoSelectByCentroidAndShiftOnReleaseRemoves)
{
	StartPainting(ETWSelectionInteraction::Box);
	// A drag from the far corner back towards the origin: the rectangle is spanned by press and release points.
	Drag({PixelOf(FVector(39.5, 39.5, 0)), PixelOf(FVector(60, 10, 0)), PixelOf(FVector(0.5, 0.5, 0))});
	const TArray<int32> Quadrant = IdsWhere([](const FVector3d& C) { return C.X < 40.0 && C.Y < 40.0; });
	// The quadrant is 4 x 4 cells of two triangles. The drag's middle point at x = 60 lies outside
	// it and must not widen the box.
	EXPECT_EQ(Quadrant.Num(), 32);
	EXPECT_EQ(ActiveTriangles(), Quadrant);

	Editor->GetHullDetails()->Interaction = ETWSelectionInteraction::Lasso;
	Key(EKeys::LeftShift, true);
	Drag({PixelOf(FVector(1, 1, 0)), PixelOf(FVector(55, 1, 0)), PixelOf(FVector(1, 55, 0)), PixelOf(FVector(1, 1, 0))});
	Key(EKeys::LeftShift, false);
	// The lasso's long side is the line X + Y = 56. Of the cells in the quadrant, those at (20,
	// 30), (30, 20) and (30, 30) have centroids beyond that line, which leaves 3 x 2 = 6
	// triangles.
	const TArray<int32> Kept = IdsWhere([](const FVector3d& C) { return C.X < 40.0 && C.Y < 40.0 && C.X + C.Y > 56.0; });
	EXPECT_EQ(Kept.Num(), 6);
	EXPECT_EQ(ActiveTriangles(), Kept);

	// A lasso of two points selects nothing; so does one around triangles that face away with Front Faces Only on.
	Drag({PixelOf(FVector(60, 60, 0)), PixelOf(FVector(70, 70, 0))});
	EXPECT_EQ(ActiveTriangles(), Kept);
	// From above, the floor is seen from behind. The pixels for the next drags are worked out
	// after this move, as the old ones belong to the other camera.
	Editor->GetViewport()->SetCamera(FVector(40.0, 40.0, 100.0), FRotator(-90.0, 0.0, 0.0));
	Drag({PixelOf(FVector(41, 41, 0)), PixelOf(FVector(79, 41, 0)), PixelOf(FVector(79, 79, 0)), PixelOf(FVector(41, 79, 0))});
	EXPECT_EQ(ActiveTriangles(), Kept);
	Editor->GetHullDetails()->bFrontFacesOnly = false;
	Drag({PixelOf(FVector(41, 41, 0)), PixelOf(FVector(79, 41, 0)), PixelOf(FVector(79, 79, 0)), PixelOf(FVector(41, 79, 0))});
	// With the filter off, the same lasso takes the quadrant from 40 to 80 cm, another 32
	// triangles. Shift is up, so they are added to the 6 that were kept.
	EXPECT_EQ(ActiveTriangles().Num(), Kept.Num() + 32);
}

TEST_F(FTWStaticMeshViewportTest, EscapeCancelsWithoutAnUndoEntryAndAltOrTheWheelReachTheCamera)
{
	StartPainting(ETWSelectionInteraction::Brush);
	const int32 Before = UndoDepth();
	const FVector2D A = PixelOf(FVector(40, 10, 0)), B = PixelOf(FVector(40, 70, 0));
	Press(A);
	MoveTo(A, B);
	EXPECT_TRUE(Editor->IsStrokeOpen());
	EXPECT_FALSE(Editor->GetStroke().Triangles.IsEmpty());
	// Escape arrives while the button is still down. The release that follows finds no open stroke
	// and must neither commit paint nor add an undo entry.
	Key(EKeys::Escape, true);
	Key(EKeys::Escape, false);
	Release(B);
	EXPECT_FALSE(Editor->IsStrokeOpen());
	EXPECT_TRUE(ActiveTriangles().IsEmpty());
	EXPECT_EQ(UndoDepth(), Before);

	// Alt + drag orbits the camera and paints nothing.
	const FRotator Rotation = Client().GetViewRotation();
	Key(EKeys::LeftAlt, true);
	Drag({A, B});
	Key(EKeys::LeftAlt, false);
	EXPECT_TRUE(ActiveTriangles().IsEmpty());
	// An unchanged rotation would mean that the drag was swallowed instead of being passed on to
	// the camera.
	EXPECT_FALSE(Client().GetViewRotation().Equals(Rotation, 1e-6));

	// Ctrl + wheel scales the brush by 1.1 a notch and leaves the camera; the wheel alone zooms.
	const FVector Location = Client().GetViewLocation();
	Key(EKeys::LeftControl, true);
	SceneViewport->OnMouseWheel(ViewportGeometry(), FPointerEvent(A, A, TSet<FKey>(), FKey(), 1.0f, FModifierKeysState()));
	Key(EKeys::LeftControl, false);
	// One notch up from the radius of 5 set by StartPainting gives 5 x 1.1 = 5.5.
	EXPECT_NEAR(Editor->GetHullDetails()->BrushRadius, 5.5, 1e-9);
	EXPECT_TRUE(Client().GetViewLocation().Equals(Location, 1e-9));
	SceneViewport->OnMouseWheel(ViewportGeometry(), FPointerEvent(A, A, TSet<FKey>(), FKey(), 1.0f, FModifierKeysState()));
	EXPECT_FALSE(Client().GetViewLocation().Equals(Location, 1e-6));

	// A press with painting off goes to the engine too.
	Editor->SetPaintEnabled(false);
	Drag({A, B});
	EXPECT_TRUE(ActiveTriangles().IsEmpty());
}

TEST_F(FTWStaticMeshViewportTest, StructuralHullEditsCommitTheOpenStrokeToTheHullItWasPaintedOn)
{
	// Only the Id is kept, because the edits below add and move hulls, and a reference into the
	// array could end up at another hull.
	const FGuid Painted = StartPainting(ETWSelectionInteraction::Brush).Id;
	const FVector2D A = PixelOf(FVector(40, 10, 0)), B = PixelOf(FVector(40, 70, 0));
	struct FCase
	{
		const TCHAR* Name;
		TFunction<void()> Edit;
	};
	const FCase Cases[] = {
		{TEXT("add"), [this] { Editor->AddHull(); }},
		{TEXT("duplicate"), [this] { Editor->DuplicateActiveHull(); }},
		{TEXT("move"), [this] { Editor->MoveActiveHull(1); }},
	};
	for (const FCase& Case : Cases)
	{
		// The previous edit may have changed both the active hull and the order, so the painted
		// hull is looked up by Id again for each case.
		ASSERT_TRUE(Editor->SetActiveHullByIndex(
			Editor->GetAuthoringData()->Hulls.IndexOfByPredicate([&](const FTWHullDef& Hull) { return Hull.Id == Painted; })));
		Press(A);
		MoveTo(A, B);
		ASSERT_TRUE(Editor->IsStrokeOpen()) << Case.Name;
		// The edit runs in the middle of the stroke. It has to close the stroke first, or paint
		// gathered for one hull could land on whichever hull becomes active.
		Case.Edit();
		EXPECT_FALSE(Editor->IsStrokeOpen()) << Case.Name;
		// The button comes up after the stroke was already committed, so this release has nothing
		// left to close.
		Release(B);
		const FTWHullDef* Hull = Editor->FindHull(Painted);
		ASSERT_NE(Hull, nullptr);
		EXPECT_FALSE(Hull->Triangles.IsEmpty()) << Case.Name << ": the stroke's paint stays with its hull";
		// FString makes this a comparison of text; two plain TCHAR pointers would be compared by
		// address.
		if (Case.Name == FString(TEXT("add")))
		{
			EXPECT_TRUE(Editor->GetActiveHull()->Triangles.IsEmpty()) << "the new hull took none of the stroke";
		}
	}
}

TEST_F(FTWStaticMeshViewportTest, ScriptedStrokesAreRefusedForTheirReasonsWithNothingChanged)
{
	struct FCase
	{
		TArray<FVector2D> Points;
		double Seconds;
		int32 Ticks;
		const TCHAR* Error;
	};
	// A duration of 2 and a count of 5 are each within range but are refused together. 601
	// seconds, 100001 ticks and -1 seconds each fall just outside a limit, and NaN counts as out
	// of range.
	const FCase Cases[] = {
		{{}, 0.0, 0, TEXT("A stroke needs at least one point.")},
		{{{0.5, 1.5}}, 0.0, 0, TEXT("Stroke points are normalized viewport coordinates and must lie in 0..1.")},
		{{{0.5, NAN}}, 0.0, 0, TEXT("Stroke points are normalized viewport coordinates and must lie in 0..1.")},
		{{{0.5, 0.5}}, 2.0, 5, TEXT("Give a duration of 0..600 seconds or a tick count of 0..100000, not both.")},
		{{{0.5, 0.5}}, 601.0, 0, TEXT("Give a duration of 0..600 seconds or a tick count of 0..100000, not both.")},
		{{{0.5, 0.5}}, 0.0, 100001, TEXT("Give a duration of 0..600 seconds or a tick count of 0..100000, not both.")},
		{{{0.5, 0.5}}, -1.0, 0, TEXT("Give a duration of 0..600 seconds or a tick count of 0..100000, not both.")},
	};
	FString Error;
	// Runs before StartPainting, because this refusal can be seen only while paint is still off.
	EXPECT_FALSE(Editor->GetViewport()->BeginScriptedStroke({{0.5, 0.5}}, 0.0, 0, false, Error));
	EXPECT_EQ(Error, FString(TEXT("Paint is off. Enable Paint or a Select mode first.")));
	StartPainting(ETWSelectionInteraction::Brush);
	for (const FCase& Case : Cases)
	{
		// Cleared so that the message compared below was written by this call and not by the
		// previous case.
		Error.Reset();
		EXPECT_FALSE(Editor->GetViewport()->BeginScriptedStroke(Case.Points, Case.Seconds, Case.Ticks, false, Error));
		EXPECT_EQ(Error, FString(Case.Error));
		EXPECT_FALSE(Editor->IsStrokeOpen());
	}
	// A locked hull cannot start one; the panel's Erase is left as it was.
	Editor->SetHullLocked(Editor->GetActiveHullId(), true);
	// Passes erase as true, so a refusal that came after the panel's Erase had been switched would
	// show in the last check.
	EXPECT_FALSE(Editor->GetViewport()->BeginScriptedStroke({{0.5, 0.5}}, 0.0, 0, true, Error));
	EXPECT_EQ(Error, FString(TEXT("A stroke could not start. Add or select an unlocked, current hull that takes paint (not "
								  "one generated from imported shapes).")));
	EXPECT_FALSE(Editor->GetHullDetails()->bErase);
}

TEST_F(FTWStaticMeshViewportTest, AnInstantStrokeSamplesLikeADragAndTheFarEdgeIsTheLastPixel)
{
	StartPainting(ETWSelectionInteraction::Brush, 2.0);
	FString Error;
	// One point: opens, stamps once at the point, closes.
	ASSERT_TRUE(Editor->GetViewport()->BeginScriptedStroke({{0.5, 0.5}}, 0.0, 0, false, Error)) << *Error;
	// With neither seconds nor ticks, the whole stroke plays inside the call, so it is closed by
	// the time the call returns and no frame times were sampled.
	EXPECT_FALSE(Editor->IsStrokeOpen());
	EXPECT_EQ(Editor->GetLastStrokeProfile().Stamps, 1) << "the release at the press point adds no stamp";
	EXPECT_EQ(Editor->GetLastStrokeProfile().FrameSamples, 0);
	EXPECT_FALSE(ActiveTriangles().IsEmpty());
	// Across the whole width: the end point 1.0 is the last pixel, 399, not one past the edge.
	ASSERT_TRUE(Editor->GetViewport()->BeginScriptedStroke({{0.0, 0.0}, {1.0, 1.0}}, 0.0, 0, false, Error)) << *Error;
	// Normalized 0 to 1 maps onto pixels 0 to 399 and 0 to 299. Multiplying by the full size would
	// put 1.0 at 400, outside the viewport.
	EXPECT_EQ(Client().GetScriptedStrokePoint(1.0), FIntPoint(SMViewportTestWidth - 1, SMViewportTestHeight - 1));
	EXPECT_EQ(Client().GetScriptedStrokePoint(0.0), FIntPoint(0, 0));
	// A polyline is half done where half its pixel length is.
	ASSERT_TRUE(Editor->GetViewport()->BeginScriptedStroke({{0.0, 0.0}, {0.5, 0.0}, {0.5, 1.0}}, 0.0, 0, false, Error));
	// The legs are 199.5 and 299 pixels long, 498.5 in all, so halfway is 249.25. That is past the
	// corner by 49.75, and rounding to the nearest pixel gives (200, 50).
	const double Half = (0.5 * (SMViewportTestWidth - 1) + (SMViewportTestHeight - 1)) / 2.0;
	const FIntPoint Mid = Client().GetScriptedStrokePoint(0.5);
	EXPECT_EQ(Mid.X, int32(FMath::FloorToDouble(0.5 * (SMViewportTestWidth - 1) + 0.5)));
	EXPECT_EQ(Mid.Y, int32(FMath::FloorToDouble(Half - 0.5 * (SMViewportTestWidth - 1) + 0.5)));
}

TEST_F(FTWStaticMeshViewportTest, ATimedStrokePlaysOnTicksEndsOnItsLastAndEscapeCancelsIt)
{
	StartPainting(ETWSelectionInteraction::Brush, 2.0);
	// Events and bookmarks are recorded globally. They are emptied here because the end of the
	// test compares the complete lists.
	FCsvProfiler::Get()->ClearRecordedEvents();
	FMiscTrace::ClearBookmarks();
	FOutputDeviceCapture Log;
	FString Error;
	const int32 Before = UndoDepth();
	// Zero seconds and 3 ticks: the stroke advances once per client tick, whatever the delta time,
	// and the call returns with it still open.
	ASSERT_TRUE(Editor->GetViewport()->BeginScriptedStroke({{0.3, 0.5}, {0.7, 0.5}}, 0.0, 3, true, Error)) << *Error;
	EXPECT_TRUE(Editor->GetViewport()->IsStrokeInProgress());
	EXPECT_TRUE(Editor->GetHullDetails()->bErase) << "the caller's erase holds while the stroke runs";
	EXPECT_FALSE(Editor->GetViewport()->BeginScriptedStroke({{0.3, 0.5}}, 0.0, 0, false, Error));
	EXPECT_EQ(Error, FString(TEXT("A stroke is already in progress in this viewport.")));
	// Other keys and buttons are swallowed while it plays.
	Key(EKeys::LeftAlt, true);
	Key(EKeys::LeftAlt, false);
	for (int32 Tick = 1; Tick <= 3; ++Tick)
	{
		// Checked before each tick, so the stroke must still be open after the second tick and
		// close during the third.
		EXPECT_TRUE(Editor->IsStrokeOpen()) << "tick " << Tick;
		Client().Tick(0.016f);
	}
	EXPECT_FALSE(Editor->IsStrokeOpen());
	EXPECT_FALSE(Editor->GetViewport()->IsStrokeInProgress());
	EXPECT_FALSE(Editor->GetHullDetails()->bErase) << "the panel's Erase is back";
	// The hull was empty and the stroke erased, yet the finished stroke still leaves its one undo
	// step.
	EXPECT_EQ(UndoDepth(), Before + 1);
	EXPECT_TRUE(Log.Contains(TEXT("PaintReplay Begin Synthetic=1 Points=2 Start=(0.300,0.500) End=(0.700,0.500) "
								  "Seconds=0.000 Ticks=3 Viewport=400x300 Radius=2.000 Erase=1")));
	EXPECT_TRUE(Log.Contains(TEXT("PaintReplay End Synthetic=1 Samples=3 ")));
	// The test does not turn on tw.PaintProfile, so the figures logged here come from the stroke
	// being a scripted one.
	EXPECT_TRUE(Log.Contains(TEXT("PaintProfile End ")));
	EXPECT_TRUE(Editor->GetLastStrokeProfile().bValid);

	// Escape ends a timed stroke with no undo entry.
	Editor->GetHullDetails()->bErase = false;
	ASSERT_TRUE(Editor->GetViewport()->BeginScriptedStroke({{0.3, 0.5}, {0.7, 0.5}}, 0.0, 10, false, Error)) << *Error;
	Client().Tick(0.016f);
	Key(EKeys::Escape, true);
	EXPECT_FALSE(Editor->IsStrokeOpen());
	EXPECT_FALSE(Editor->GetViewport()->IsStrokeInProgress());
	// A cancelled stroke leaves no valid figures, so those of the finished stroke before it cannot
	// be taken for its own.
	EXPECT_FALSE(Editor->GetLastStrokeProfile().bValid);
	EXPECT_EQ(UndoDepth(), Before + 1);
	// The first stroke ended and the second was cancelled, so each begin has its own kind of
	// closing event. The trace bookmarks must carry the same names in the same order.
	EXPECT_EQ(FCsvProfiler::Get()->GetRecordedEvents(),
			  (TArray<FString>{TEXT("TWPaintReplayBegin"), TEXT("TWPaintReplayEnd"), TEXT("TWPaintReplayBegin"),
							   TEXT("TWPaintReplayCancelled")}));
	EXPECT_EQ(FMiscTrace::GetBookmarks(), FCsvProfiler::Get()->GetRecordedEvents());
}

TEST_F(FTWStaticMeshViewportTest, PaintReplayChecksItsArgumentsAndPlaysInRealTime)
{
	const FString Usage = TEXT("PaintReplay requires an idle visible static asset viewport with Paint enabled. Usage: "
							   "tw.PaintReplay x0 y0 x1 y1 seconds (normalized coordinates 0..1, duration 1..30).");
	struct FCase
	{
		TArray<FString> Args;
		bool bPlays;
	};
	// The refused rows have too few arguments, a coordinate above 1, a duration under 1 second, or
	// a first argument without digits. The last row shows that a signed zero, a leading point and
	// trailing characters after a number are accepted; it must stay last, as its stroke keeps
	// running.
	const FCase Cases[] = {
		{{TEXT("0.3"), TEXT("0.5"), TEXT("0.7"), TEXT("0.5")}, false},
		{{TEXT("0.3"), TEXT("1.5"), TEXT("0.7"), TEXT("0.5"), TEXT("2")}, false},
		{{TEXT("0.3"), TEXT("0.5"), TEXT("0.7"), TEXT("0.5"), TEXT("0.5")}, false},
		{{TEXT("abc"), TEXT("0.5"), TEXT("0.7"), TEXT("0.5"), TEXT("2")}, false},
		{{TEXT("."), TEXT("0.5"), TEXT("0.7"), TEXT("0.5"), TEXT("2")}, false},
		{{TEXT(""), TEXT("0.5"), TEXT("0.7"), TEXT("0.5"), TEXT("2")}, false},
		{{TEXT("-0"), TEXT(".0"), TEXT("0.7x"), TEXT("0.5"), TEXT("2")}, true},
	};
	FOutputDeviceCapture Log;
	// These are the arguments that play later on, so the refusal here is due to paint being off
	// and not to the arguments.
	TW::Console::HandlePaintReplayCommand(Cases[6].Args);
	EXPECT_TRUE(Log.Contains(*Usage)) << "paint is off";
	StartPainting(ETWSelectionInteraction::Brush, 2.0);
	FPlatformTime::SetFakeTimeForTesting(1000.0);
	for (const FCase& Case : Cases)
	{
		Log.Clear();
		TW::Console::HandlePaintReplayCommand(Case.Args);
		EXPECT_EQ(Editor->GetViewport()->IsStrokeInProgress(), Case.bPlays) << *FString::Join(Case.Args, TEXT(" "));
		EXPECT_EQ(Log.Contains(*Usage), !Case.bPlays) << *FString::Join(Case.Args, TEXT(" "));
	}
	// Two seconds of real time: the stroke ends on the first tick at or after them.
	FPlatformTime::AdvanceFakeTimeForTesting(1.0);
	// The tick's delta is 0, so it is the clock that moves the stroke along. One of its two
	// seconds has passed and it stays open.
	Client().Tick(0.0f);
	EXPECT_TRUE(Editor->IsStrokeOpen());
	FPlatformTime::AdvanceFakeTimeForTesting(1.5);
	Client().Tick(0.0f);
	EXPECT_FALSE(Editor->IsStrokeOpen());
	// The clock went from 1000 to 1002.5, which gives the 2.5 seconds, and the client ticked
	// twice, which gives the 2 samples.
	EXPECT_TRUE(Log.Contains(TEXT("PaintReplay End Synthetic=1 Samples=2 ElapsedSeconds=2.500")));
	FPlatformTime::ClearFakeTimeForTesting();
	Editor->GetHullDetails()->Interaction = ETWSelectionInteraction::Box;
	Log.Clear();
	TW::Console::HandlePaintReplayCommand(Cases[6].Args);
	EXPECT_TRUE(Log.Contains(*Usage)) << "the Box interaction does not replay";
	EXPECT_FALSE(Editor->IsStrokeOpen());

	// Once the newest viewport is gone the command asks for an editor.
	Editor->CloseWindow();
	// Slate lets go of the closed window in this tick, and the line after it drops the fixture's
	// own reference. Both are needed before the viewport can go away.
	FSlateApplication::Get().Tick(0.0f);
	Editor.Reset();
	Log.Clear();
	TW::Console::HandlePaintReplayCommand(Cases[6].Args);
	EXPECT_TRUE(Log.Contains(TEXT("PaintReplay requires an open Tarnwick Static Mesh editor.")));
}

TEST_F(FTWStaticMeshViewportTest, ProfilingFollowsTheConsoleVariableAndRayStrokesAreAlwaysProfiled)
{
	StartPainting(ETWSelectionInteraction::Brush, 10.0);
	IConsoleVariable* Profile = IConsoleManager::Get().FindConsoleVariable(TEXT("tw.PaintProfile"));
	ASSERT_NE(Profile, nullptr);
	FOutputDeviceCapture Log;
	const TArray<FVector2D> Line = {PixelOf(FVector(40, 10, 0)), PixelOf(FVector(40, 70, 0))};
	Drag(Line);
	// The variable is off by default, so an ordinary drag must neither log figures nor leave a
	// valid profile behind.
	EXPECT_FALSE(Log.Contains(TEXT("PaintProfile")));
	EXPECT_FALSE(Editor->GetLastStrokeProfile().bValid);
	const int32 PaintedBefore = ActiveTriangles().Num();
	EXPECT_GT(PaintedBefore, 0);

	Profile->Set(1);
	FPlatformTime::SetFakeTimeForTesting(50.0);
	Press(Line[0]);
	for (int32 Tick = 0; Tick < 4; ++Tick)
	{
		Client().Tick(0.0f);
		// The gaps grow by 10 ms each time, so the four ticks fall at 0, 10, 30 and 60 ms. That
		// makes three frame times of 10, 20 and 30 ms; the last step of 40 ms has no tick after it
		// and is not measured.
		FPlatformTime::AdvanceFakeTimeForTesting(0.010 * (Tick + 1));
	}
	Release(Line[1]);
	// The variable and the clock are both global, so they are put back before the checks and
	// before other tests run.
	Profile->Set(0);
	FPlatformTime::ClearFakeTimeForTesting();
	EXPECT_TRUE(Log.Contains(TEXT("PaintProfile Begin Mesh=")));
	const FTWStrokeProfile& Figures = Editor->GetLastStrokeProfile();
	EXPECT_TRUE(Figures.bValid);
	EXPECT_EQ(Figures.FrameSamples, 3) << "the first tick only starts the clock";
	EXPECT_NEAR(Figures.MinMs, 10.0, 1e-6);
	EXPECT_NEAR(Figures.MaxMs, 30.0, 1e-6);
	EXPECT_EQ(Figures.SourceTriangles, 128);
	EXPECT_EQ(Figures.SelectedBefore, PaintedBefore);
	EXPECT_EQ(Figures.SelectedAfter, PaintedBefore) << "the second stroke went over the painted line";

	// Rays: two origins 10 cm apart at radius 10 stamp on the first and 4 times along the way.
	FString Error;
	// One direction serves all origins. The rays start 50 cm below the floor and travel along +Z,
	// which meets the side that the triangles face.
	const TArray<FVector3d> Down = {FVector3d(0, 0, 1)};
	ASSERT_TRUE(Editor->PaintStrokeAlongRays({FVector3d(20, 20, -50), FVector3d(30, 20, -50)}, Down, false, Error)) << *Error;
	// One stamp at the first origin and four over the next 10 cm means one every 2.5 cm, a quarter
	// of the radius.
	EXPECT_EQ(Editor->GetLastStrokeProfile().Stamps, 5);
	EXPECT_EQ(Editor->GetLastStrokeProfile().FrameSamples, 0);
	ASSERT_TRUE(Editor->PaintStrokeAlongRays({FVector3d(20, 20, -50), FVector3d(20, 20, -50)}, Down, false, Error));
	// Two equal origins have no distance between them, yet each still gets its stamp, unlike a
	// mouse release at the press point.
	EXPECT_EQ(Editor->GetLastStrokeProfile().Stamps, 2);
	struct FCase
	{
		TArray<FVector3d> Origins;
		TArray<FVector3d> Directions;
		const TCHAR* Error;
	};
	// The rows cover no origins at all, three origins with two directions, a direction of zero
	// length and an infinite coordinate. The index in the message counts from 0, so the second ray
	// is Ray 1.
	const FCase Cases[] = {
		{{}, Down, TEXT("Give at least one ray origin, and either one ray direction for all of them or one per origin.")},
		{{FVector3d(1, 1, -1), FVector3d(2, 2, -1), FVector3d(3, 3, -1)},
		 {FVector3d(0, 0, 1), FVector3d(0, 0, 1)},
		 TEXT("Give at least one ray origin, and either one ray direction for all of them or one per origin.")},
		{{FVector3d(1, 1, -1), FVector3d(2, 2, -1)},
		 {FVector3d(0, 0, 1), FVector3d(0, 0, 0)},
		 TEXT("Ray 1 is not finite or has no direction.")},
		{{FVector3d(1, INFINITY, -1)}, Down, TEXT("Ray 0 is not finite or has no direction.")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_FALSE(Editor->PaintStrokeAlongRays(Case.Origins, Case.Directions, false, Error));
		EXPECT_EQ(Error, FString(Case.Error));
	}
	Editor->GetHullDetails()->bErase = false;
	// The erase argument holds for this one stroke, so the panel's own setting has to read false
	// again afterwards.
	ASSERT_TRUE(Editor->PaintStrokeAlongRays({FVector3d(20, 20, -50)}, Down, true, Error));
	EXPECT_FALSE(Editor->GetHullDetails()->bErase);
	// A locked hull is refused with the same message as a scripted stroke gets, whichever way the
	// stroke is started.
	Editor->SetHullLocked(Editor->GetActiveHullId(), true);
	EXPECT_FALSE(Editor->PaintStrokeAlongRays({FVector3d(20, 20, -50)}, Down, false, Error));
	EXPECT_EQ(Error, FString(TEXT("A stroke could not start. Add or select an unlocked, current hull that takes paint (not "
								  "one generated from imported shapes).")));
}
