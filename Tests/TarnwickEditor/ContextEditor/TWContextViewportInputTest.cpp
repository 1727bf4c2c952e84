// The context viewport driven through its scene viewport as a user drives it: box and lasso selections on one brick
// of the fracture wall (even-odd outline, front faces only, Shift to remove), clicks that pick a brick, and a brush
// stroke that is one undo step.
#include "ContextEditor/STWContextViewport.h"
#include "ContextEditor/TWContextEditorTestUtils.h"
#include "ContextEditor/TWContextSelectionTool.h"
#include "ContextEditor/TWContextViewportClient.h"
#include "Editing/TWEditorPickCases.h"
#include "Editing/TWEditorSelectionEditCases.h"
#include "Editor/TWContextSettings.h"
#include "Editor/TWHullDetails.h"
#include "Framework/Application/SlateApplication.h"
#include "SceneView.h"
#include "Skeletal/TWCharacterTestAssets.h"
#include "Slate/SceneViewport.h"

using namespace TWContextEditorTest;

namespace
{
// The hand-written pixel paths below, such as (1, 1) to (398, 298), are chosen to lie just inside
// this 400 by 300 view. A change of either size means changing those paths too.
constexpr int32 ContextInputWidth = 400;
constexpr int32 ContextInputHeight = 300;

// Each test gets its own Slate application, wall and open editor. Input goes in through
// SceneViewport as Slate events, and results are read back from Editor as region paint, selected
// region and stroke state, so the whole route from pointer to hull is exercised.
class FTWContextViewportInputTest : public testing::Test
{
protected:
	// Slate has to exist before the commands are registered and the editor opens its window. A
	// failed assertion here makes gtest skip the test body, but TearDown still runs.
	void SetUp() override
	{
		FSlateApplication::Create();
		RegisterContextCommands();
		Wall = TWCharacterTestAssets::MakeWall();
		// The wall is held by a raw pointer, so the root set is what keeps garbage collection from
		// taking it. TearDown undoes this.
		Wall->AddToRoot();
		FTWContextEditorToolkit::OpenForGeometryCollection(Wall);
		Editor = FTWContextEditorToolkit::FindOpenEditor(Wall);
		ASSERT_TRUE(Editor.IsValid());
		ASSERT_TRUE(Editor->GetViewport().IsValid());
		SceneViewport = Editor->GetViewport()->GetSceneViewport();
		// This size matches ViewportGeometry, so a pixel computed by PixelOf is the same pixel
		// that a pointer event carries.
		SceneViewport->ResizeViewport(ContextInputWidth, ContextInputHeight);
		// Straight at the wall's front (the -Y side), from 6 m away.
		ASSERT_TRUE(Editor->SetViewportCamera(FVector(0.0, -600.0, 100.0), FRotator(0.0, 90.0, 0.0)));
	}
	// The fixture lets go of its own editor reference first, then closes the windows and ticks
	// once, so that Slate can process the closing before it shuts down. The wall is unrooted last
	// because the editors work on it until then.
	void TearDown() override
	{
		Editor.Reset();
		for (const TSharedRef<FTWContextEditorToolkit>& Open : FTWContextEditorToolkit::GetOpenEditors())
			Open->CloseWindow();
		FSlateApplication::Get().Tick(0.0f);
		FSlateApplication::Shutdown();
		Wall->RemoveFromRoot();
	}

	// A root geometry with an identity layout transform makes the screen position in an event
	// equal to the local viewport pixel, with no window offset to subtract.
	static FGeometry ViewportGeometry()
	{
		return FGeometry::MakeRoot(FVector2D(ContextInputWidth, ContextInputHeight), FSlateLayoutTransform());
	}
	// The event carries empty modifier flags, so a held Shift or Control is known only from its
	// key having gone down and not yet up. Every press therefore needs its release, or the next
	// drag would still be modified.
	void Key(const FKey& InKey, bool bDown)
	{
		const FKeyEvent Event(InKey, FModifierKeysState());
		if (bDown)
			SceneViewport->OnKeyDown(ViewportGeometry(), Event);
		else
			SceneViewport->OnKeyUp(ViewportGeometry(), Event);
	}
	// Press at the first point, move through the others, release at the last.
	void Drag(const TArray<FVector2D>& Path)
	{
		// The press and the moves report the left button as held, while the release passes an
		// empty set because the button is already up by then.
		TSet<FKey> Left;
		Left.Add(EKeys::LeftMouseButton);
		SceneViewport->OnMouseButtonDown(
			ViewportGeometry(), FPointerEvent(Path[0], Path[0], Left, EKeys::LeftMouseButton, 0.0f, FModifierKeysState()));
		// A path of one point skips this loop and becomes a plain click. The path must not be
		// empty, since its first and last points are read unconditionally. Each move names the
		// point before it as the last position, so (1, 1) to (398, 298) gives a cursor delta of
		// (397, 297).
		for (int32 Index = 1; Index < Path.Num(); ++Index)
			SceneViewport->OnMouseMove(ViewportGeometry(),
									   FPointerEvent(Path[Index], Path[Index - 1], Left, FKey(), 0.0f, FModifierKeysState()));
		SceneViewport->OnMouseButtonUp(ViewportGeometry(), FPointerEvent(Path.Last(), Path.Last(), TSet<FKey>(),
																		 EKeys::LeftMouseButton, 0.0f, FModifierKeysState()));
	}
	// The pixel of a world point in the viewport's current view.
	FVector2D PixelOf(const FVector& World) const
	{
		// The view is calculated anew on each call, so the result belongs to the camera as it
		// stands now. Pixels must be computed after SetViewportCamera and before the camera moves
		// again.
		FTWContextViewportClient& Client = *Editor->GetViewport()->GetContextClient();
		FSceneViewFamilyContext Family(
			FSceneViewFamily::ConstructionValues(SceneViewport.Get(), Client.GetScene(), Client.EngineShowFlags));
		FVector2D Pixel;
		// The projection fails for a point behind the camera, and the expectation reports that
		// instead of letting a meaningless pixel steer the drag.
		EXPECT_TRUE(Client.CalcSceneView(&Family)->WorldToPixel(World, Pixel));
		return Pixel;
	}
	FBox RegionBounds(int32 RegionId) const
	{
		// ForceInit gives an empty box, so the first vertex sets both corners. A box that started
		// at the origin would wrongly include it.
		FBox Bounds(ForceInit);
		const FTWContextRegion& Region = Editor->GetRegions()[RegionId];
		for (const FVector3d& Vertex : Region.Mesh.Vertices)
			Bounds += Region.Transform.TransformPosition(Vertex);
		return Bounds;
	}
	// The source ids of the region's triangles whose outward side faces the camera at Eye.
	TArray<int32> FacingTriangles(int32 RegionId, const FVector& Eye) const
	{
		const FTWContextRegion& Region = Editor->GetRegions()[RegionId];
		const FBox Bounds = RegionBounds(RegionId);
		TArray<int32> Facing;
		// This works out the expected answer from geometry alone, without asking the selection
		// code, so the two can disagree when one of them changes.
		for (int32 Index = 0; Index < Region.Mesh.Triangles.Num(); ++Index)
		{
			const FIntVector3& Tri = Region.Mesh.Triangles[Index];
			const FVector C = Region.Transform.TransformPosition(
				(Region.Mesh.Vertices[Tri.X] + Region.Mesh.Vertices[Tri.Y] + Region.Mesh.Vertices[Tri.Z]) / 3.0);
			// The brick is a box, so a face's outward normal points from the box centre through its centroid, along
			// one axis.
			FVector Outward = C - Bounds.GetCenter();
			const FVector Extent = Bounds.GetExtent();
			// Dividing by the half size gives 1 on the axis of the triangle's own face. For a face
			// split into two triangles the other two axes give 1/3, because two corners lie on one
			// side and one on the other: (1 + 1 - 1) / 3. The 0.99 limit separates the two cases
			// and leaves room for rounding.
			Outward = FVector(FMath::Abs(Outward.X) / Extent.X > 0.99 ? FMath::Sign(Outward.X) : 0.0,
							  FMath::Abs(Outward.Y) / Extent.Y > 0.99 ? FMath::Sign(Outward.Y) : 0.0,
							  FMath::Abs(Outward.Z) / Extent.Z > 0.99 ? FMath::Sign(Outward.Z) : 0.0);
			// The test uses the direction from the face to the eye, not the camera's forward
			// vector, so a side face counts when the eye lies beyond its plane. A face seen
			// exactly edge-on gives 0 and is left out.
			if (FVector::DotProduct(Outward, Eye - C) > 0.0)
				Facing.Add(Region.Mesh.GetSourceTriangleId(Index));
		}
		// The lists are compared element by element with the hull's triangles, so ids have to be
		// in ascending order.
		Facing.Sort();
		return Facing;
	}

	// The whole pixel nearest a point of the region's front face at the given shares of its width and height, and the
	// ray through it in the region's own frame.
	FVector2D StampPixel(int32 RegionId, double AcrossShare, double UpShare, FVector3d& OutLocalOrigin,
						 FVector3d& OutLocalDirection) const
	{
		const FBox Bounds = RegionBounds(RegionId);
		const FVector2D Near = PixelOf(FVector(Bounds.Min.X + AcrossShare * Bounds.GetSize().X, Bounds.Min.Y,
											   Bounds.Min.Z + UpShare * Bounds.GetSize().Z));
		// Pointer input is aimed at a whole pixel, and the ray below is taken through this rounded
		// pixel and not through the exact point. Otherwise the expected hit could differ from the
		// click by up to half a pixel in each direction.
		const FVector2D Pixel(FMath::RoundToDouble(Near.X), FMath::RoundToDouble(Near.Y));
		FVector Origin, Direction;
		EXPECT_TRUE(Editor->GetViewport()->GetContextClient()->DeprojectPixel(SceneViewport.Get(), int32(Pixel.X),
																			   int32(Pixel.Y), Origin, Direction));
		const FTransform& Transform = Editor->GetRegions()[RegionId].Transform;
		// The origin is transformed as a position and the direction as a vector, which ignores
		// translation. The direction is normalised again because a scaled region would change its
		// length.
		OutLocalOrigin = Transform.InverseTransformPosition(Origin);
		OutLocalDirection = Transform.InverseTransformVector(Direction).GetSafeNormal();
		return Pixel;
	}

	// Region 0 cleared (or wholly painted) with painting on, Interaction and the shared tables' flood angle.
	UTWHullDetails* PrepareSharedCase(ETWRegionPaintAction Start, ETWSelectionInteraction Interaction)
	{
		// Brush radius, falloff and the front-face filter are not touched here. A caller whose
		// expected result depends on them must set them on the returned settings.
		Editor->SetRegionPaint(0, Start);
		UTWHullDetails* Settings = Editor->GetHullDetails();
		Settings->bPaintEnabled = true;
		// With the erase setting off, removal in a shared case can come only from the Shift key
		// that the test holds.
		Settings->bErase = false;
		Settings->Interaction = Interaction;
		Settings->FloodAngle = TWEditorSelectionEditCases::StampFloodAngle;
		return Settings;
	}

	UGeometryCollection* Wall = nullptr;
	TSharedPtr<FTWContextEditorToolkit> Editor;
	TSharedPtr<FSceneViewport> SceneViewport;
};
} // namespace

// Each case repaints region 0 to a known start, drags one path and compares the exact triangle
// list, so no case depends on the result of the one before it.
TEST_F(FTWContextViewportInputTest, BoxAndLassoSelectByCentroidWithTheEvenOddRuleAndFrontFacesOnly)
{
	FUndoScope Undo;
	ASSERT_EQ(Editor->GetSelectedRegionIndex(), 0);
	const TArray<int32> All = [this]
	{
		TArray<int32> Ids = Editor->GetRegions()[0].Mesh.SourceTriangleIds;
		Ids.Sort();
		return Ids;
	}();
	ASSERT_EQ(All.Num(), 12);
	const TArray<int32> Front = FacingTriangles(0, FVector(0.0, -600.0, 100.0));
	// A box brick has two triangles per face, so three visible faces give 6 of the 12.
	ASSERT_EQ(Front.Num(), 6) << "the front, the right side and the top of the bottom-left brick";
	TArray<int32> Back = All;
	// RemoveAll keeps the order of what remains, so Back is still sorted and can be compared
	// directly.
	Back.RemoveAll([&Front](int32 Id) { return Front.Contains(Id); });

	const FVector2D TopLeft(1, 1), TopRight(398, 1), BottomRight(398, 298), BottomLeft(1, 298);
	struct FCase
	{
		const TCHAR* Name;
		ETWSelectionInteraction Interaction;
		bool bFrontFacesOnly;
		bool bStartPainted;
		bool bShift;
		TArray<FVector2D> Path;
		TArray<int32> Expected;
	};
	// The second box is dragged from bottom right to top left, so the corners must work in either
	// order. The box from x = 250 lies right of the middle at 200 and misses the bottom-left
	// brick. In the double lasso a line from an inside point crosses the outline twice, which is
	// even and counts as outside. The one-pixel lasso has two points and encloses no area.
	const FCase Cases[] = {
		{TEXT("box over the view, front faces"), ETWSelectionInteraction::Box, true, false, false, {TopLeft, BottomRight}, Front},
		{TEXT("box over the view, every face"), ETWSelectionInteraction::Box, false, false, false, {BottomRight, TopLeft}, All},
		{TEXT("box over the right half only"),
		 ETWSelectionInteraction::Box,
		 false,
		 false,
		 false,
		 {FVector2D(250, 1), BottomRight},
		 {}},
		{TEXT("lasso once around the view"),
		 ETWSelectionInteraction::Lasso,
		 false,
		 false,
		 false,
		 {TopLeft, TopRight, BottomRight, BottomLeft},
		 All},
		{TEXT("lasso twice around the view: even-odd leaves the inside out"),
		 ETWSelectionInteraction::Lasso,
		 false,
		 false,
		 false,
		 {TopLeft, TopRight, BottomRight, BottomLeft, TopLeft, TopRight, BottomRight, BottomLeft},
		 {}},
		{TEXT("lasso that moves one pixel"),
		 ETWSelectionInteraction::Lasso,
		 false,
		 false,
		 false,
		 {FVector2D(200, 150), FVector2D(201, 150)},
		 {}},
		{TEXT("Shift box removes the front faces only"),
		 ETWSelectionInteraction::Box,
		 true,
		 true,
		 true,
		 {TopLeft, BottomRight},
		 Back},
	};
	for (const FCase& Case : Cases)
	{
		// The Shift case starts fully painted, because removing the front faces can only be told
		// apart from doing nothing when there is paint to remove.
		Editor->SetRegionPaint(0, Case.bStartPainted ? ETWRegionPaintAction::SelectAll : ETWRegionPaintAction::Clear);
		UTWHullDetails* Settings = Editor->GetHullDetails();
		Settings->bPaintEnabled = true;
		Settings->Interaction = Case.Interaction;
		Settings->bFrontFacesOnly = Case.bFrontFacesOnly;
		// Shift is down before the press and up after the release, so the whole drag sees it and
		// the next case does not.
		if (Case.bShift)
			Key(EKeys::LeftShift, true);
		Drag(Case.Path);
		if (Case.bShift)
			Key(EKeys::LeftShift, false);
		EXPECT_EQ(Editor->FindHull(0)->Triangles, Case.Expected) << Case.Name;
		EXPECT_EQ(Editor->GetSelectedRegionIndex(), 0) << Case.Name << ": a selection never picks";
		EXPECT_FALSE(Editor->GetViewport()->GetContextClient()->GetSelectionTool().IsActive()) << Case.Name;
	}
}

// The events are sent one by one because Escape has to arrive between the move and the release,
// which Drag leaves no room for.
TEST_F(FTWContextViewportInputTest, EscapeDuringADragDropsTheOutlineAndSelectsNothing)
{
	FUndoScope Undo;
	Editor->SetRegionPaint(0, ETWRegionPaintAction::Clear);
	UTWHullDetails* Settings = Editor->GetHullDetails();
	Settings->bPaintEnabled = true;
	Settings->Interaction = ETWSelectionInteraction::Box;
	TSet<FKey> Left;
	Left.Add(EKeys::LeftMouseButton);
	SceneViewport->OnMouseButtonDown(ViewportGeometry(), FPointerEvent(FVector2D(1, 1), FVector2D(1, 1), Left,
																	   EKeys::LeftMouseButton, 0.0f, FModifierKeysState()));
	SceneViewport->OnMouseMove(ViewportGeometry(),
							   FPointerEvent(FVector2D(398, 298), FVector2D(1, 1), Left, FKey(), 0.0f, FModifierKeysState()));
	const FTWContextSelectionTool& Tool = Editor->GetViewport()->GetContextClient()->GetSelectionTool();
	ASSERT_TRUE(Tool.IsActive());
	// The pointer has given two points, but the outline of a box holds its four corners.
	EXPECT_EQ(Tool.GetPolygon().Num(), 4);
	Key(EKeys::Escape, true);
	EXPECT_FALSE(Tool.IsActive());
	// The button still comes up after Escape, as it would for a user, and this late release must
	// not complete the selection. The same corners select faces of region 0 in the box cases
	// above, so an empty hull here is due to Escape.
	SceneViewport->OnMouseButtonUp(ViewportGeometry(), FPointerEvent(FVector2D(398, 298), FVector2D(398, 298), TSet<FKey>(),
																	 EKeys::LeftMouseButton, 0.0f, FModifierKeysState()));
	EXPECT_TRUE(Editor->FindHull(0)->Triangles.IsEmpty());
}

// The cases run in order on one editor and the selection carries over. Brick 0 is picked just
// before the sky case, so an expected 0 there means that the selection stayed as it was.
TEST_F(FTWContextViewportInputTest, AClickPicksTheBrickUnderThePointerUnlessItPaints)
{
	FUndoScope Undo;
	// The centre of a brick's front face (the bricks are 25 cm deep, centred on y = 0).
	const auto FrontOf = [this](int32 Brick)
	{
		const FBox Bounds = RegionBounds(Brick);
		return PixelOf(FVector(Bounds.GetCenter().X, Bounds.Min.Y, Bounds.GetCenter().Z));
	};
	struct FCase
	{
		const TCHAR* Name;
		bool bPaintEnabled;
		bool bLockSelected;
		int32 Target;
		int32 Expected;
	};
	const FCase Cases[] = {
		{TEXT("paint off picks brick 7"), false, false, 7, 7},
		{TEXT("paint off picks brick 29"), false, false, 29, 29},
		{TEXT("paint off picks brick 0"), false, false, 0, 0},
		{TEXT("the sky picks nothing"), false, false, INDEX_NONE, 0},
		{TEXT("paint on a locked region picks instead"), true, true, 12, 12},
	};
	for (const FCase& Case : Cases)
	{
		Editor->GetHullDetails()->bPaintEnabled = Case.bPaintEnabled;
		Editor->GetHullDetails()->Interaction = ETWSelectionInteraction::Brush;
		// The lock goes on the region selected by the case before, which is 0, and not on the
		// target, brick 12. Painting is on but the selected region cannot take it, so the click
		// picks.
		if (Case.bLockSelected)
			Editor->SetRegionLocked(Editor->GetSelectedRegionIndex(), true);
		// INDEX_NONE marks the sky case, which clicks close to the top-left corner of the view.
		const FVector2D Pixel = Case.Target == INDEX_NONE ? FVector2D(2, 2) : FrontOf(Case.Target);
		Drag({Pixel});
		EXPECT_EQ(Editor->GetSelectedRegionIndex(), Case.Expected) << Case.Name;
		EXPECT_FALSE(Editor->IsStrokeOpen()) << Case.Name;
	}
}

TEST_F(FTWContextViewportInputTest, ABrushStrokeAcrossABrickIsOneUndoStepAndShiftErases)
{
	FUndoScope Undo;
	// The baseline is read before the clear, which is why two steps are expected later.
	const int32 UndoBefore = GEditor->Trans->GetQueueLength();
	Editor->SetRegionPaint(0, ETWRegionPaintAction::Clear);
	UTWHullDetails* Settings = Editor->GetHullDetails();
	Settings->bPaintEnabled = true;
	Settings->Interaction = ETWSelectionInteraction::Brush;
	Settings->BrushRadius = 5.0;
	Settings->bFrontFacesOnly = true;
	const FBox Bounds = RegionBounds(0);
	// The path starts and ends 4 units inside the side edges, so press and release both land on
	// brick 0, even though the brush with its radius of 5 reaches past the edge.
	const FVector2D From = PixelOf(FVector(Bounds.Min.X + 4.0, Bounds.Min.Y, Bounds.GetCenter().Z));
	const FVector2D To = PixelOf(FVector(Bounds.Max.X - 4.0, Bounds.Min.Y, Bounds.GetCenter().Z));
	Drag({From, (From + To) / 2.0, To});
	// This is a copy, since the erase below changes the hull and the list is needed again after
	// the undo.
	const TArray<int32> Painted = Editor->FindHull(0)->Triangles;
	EXPECT_FALSE(Painted.IsEmpty());
	const TArray<int32> Front = FacingTriangles(0, FVector(0.0, -600.0, 100.0));
	// Painted triangles are checked for facing the camera, not for being the full front set, as
	// the brush need not touch every facing triangle.
	for (const int32 Id : Painted)
		EXPECT_TRUE(Front.Contains(Id)) << Id << " faces away from the camera";
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), UndoBefore + 2) << "the clear and the stroke";
	EXPECT_FALSE(Editor->IsStrokeOpen());

	Key(EKeys::LeftShift, true);
	Drag({From, (From + To) / 2.0, To});
	Key(EKeys::LeftShift, false);
	EXPECT_TRUE(Editor->FindHull(0)->Triangles.IsEmpty()) << "Shift erases what the same path painted";
	// The erase is one step, so a single undo brings back the painted state and leaves the paint
	// stroke and the clear in place.
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Editor->FindHull(0)->Triangles, Painted) << "undo restores the hull as it was before the erase";
}

TEST_F(FTWContextViewportInputTest, TheSharedPickTableSelectsInTheRegionWhatFacesItsEye)
{
	FUndoScope Undo;
	ASSERT_EQ(Editor->GetSelectedRegionIndex(), 0);
	const FVector Front(0.0, -600.0, 100.0), Back(0.0, 600.0, 100.0);
	for (const TWEditorPickCases::FCase& Case : TWEditorPickCases::GetCases())
	{
		// The back eye mirrors the front one across y = 0 and turns to yaw -90, so it looks at the
		// wall along -Y. The camera is set before the drag because the pixels are interpreted in
		// the current view.
		const FVector Eye = Case.bBackEye ? Back : Front;
		ASSERT_TRUE(Editor->SetViewportCamera(Eye, FRotator(0.0, Case.bBackEye ? -90.0 : 90.0, 0.0))) << Case.Name;
		Editor->SetRegionPaint(0, ETWRegionPaintAction::Clear);
		UTWHullDetails* Settings = Editor->GetHullDetails();
		Settings->bPaintEnabled = true;
		Settings->bErase = false;
		Settings->Interaction = Case.bLasso ? ETWSelectionInteraction::Lasso : ETWSelectionInteraction::Box;
		Settings->bFrontFacesOnly = Case.bFrontFacesOnly;
		Drag(TWEditorPickCases::MakeDragPath(Case, ContextInputWidth, ContextInputHeight));
		// The expected list is computed from the mesh, its transform and the eye, so it follows
		// the region's geometry and needs no stored ids.
		const FTWContextRegion& Region = Editor->GetRegions()[0];
		EXPECT_EQ(Editor->FindHull(0)->Triangles,
				  TWEditorPickCases::ExpectedSelection(Region.Mesh, Region.Transform, Eye, Case.bFrontFacesOnly))
			<< Case.Name;
	}
}

TEST_F(FTWContextViewportInputTest, TheSharedSelectionEditTableGrowsShrinksAndInvertsInTheRegion)
{
	FUndoScope Undo;
	ASSERT_EQ(Editor->GetSelectedRegionIndex(), 0);
	const FVector Front(0.0, -600.0, 100.0);
	ASSERT_TRUE(Editor->SetViewportCamera(Front, FRotator(0.0, 90.0, 0.0)));
	for (const TWEditorSelectionEditCases::FCase& Case : TWEditorSelectionEditCases::GetCases())
	{
		Editor->SetRegionPaint(0, ETWRegionPaintAction::Clear);
		UTWHullDetails* Settings = Editor->GetHullDetails();
		Settings->bPaintEnabled = true;
		Settings->bErase = false;
		// The drag below takes entry 1 of the shared pick table, so the order of that table
		// matters: the entry must remain a path that, used as a box, catches front faces of region
		// 0.
		Settings->Interaction = ETWSelectionInteraction::Box;
		Settings->bFrontFacesOnly = true;
		// The region is a closed mesh: its front faces are part of it.
		Drag(TWEditorPickCases::MakeDragPath(TWEditorPickCases::GetCases()[1], ContextInputWidth, ContextInputHeight));
		// What the box really selected becomes the starting set, so this test judges the edits
		// alone. An empty start is refused, since it would give them nothing to work on.
		TArray<int32> Expected = Editor->FindHull(0)->Triangles;
		ASSERT_FALSE(Expected.IsEmpty()) << Case.Name;
		for (int32 Step = 0; Step < Case.Times; ++Step)
		{
			// The reference is advanced from its own last result, in step with the editor. With
			// two repeats it is an edit of an edit, so an error in an early step carries through
			// to the final comparison.
			Expected = TWEditorSelectionEditCases::ExpectedEdit(Editor->GetRegions()[0].Mesh, Expected, Case.Edit);
			Editor->ModifySelection(Case.Edit);
		}
		EXPECT_EQ(Editor->FindHull(0)->Triangles, Expected) << Case.Name;
	}
}

TEST_F(FTWContextViewportInputTest, TheSharedStampTablePaintsTheRegionAtFullStrength)
{
	FUndoScope Undo;
	ASSERT_EQ(Editor->GetSelectedRegionIndex(), 0);
	FVector3d Origin, Direction;
	// The shares 0.37 and 0.41 aim away from both diagonals of the face: 0.37 equals neither 0.41
	// nor 1 - 0.41 = 0.59. The ray is thus meant to enter one triangle and not run along a shared
	// edge.
	const FVector2D Pixel = StampPixel(0, 0.37, 0.41, Origin, Direction);
	const FTWMesh& Mesh = Editor->GetRegions()[0].Mesh;
	for (const TWEditorSelectionEditCases::FStampCase& Case : TWEditorSelectionEditCases::GetStampCases())
	{
		// Erase cases start fully painted and the others start clear, so in both the stamp leaves
		// a visible difference.
		UTWHullDetails* Settings = PrepareSharedCase(
			Case.bErase ? ETWRegionPaintAction::SelectAll : ETWRegionPaintAction::Clear, ETWSelectionInteraction::Brush);
		Settings->BrushRadius = TWEditorSelectionEditCases::GetStampRadius(Mesh, Case);
		// The region stroke has no falloff: the proxy's own value is left as the case gives it and must not count.
		Settings->Falloff = Case.Falloff;
		Settings->bFrontFacesOnly = Case.bFrontFacesOnly;
		// An erase case holds Shift; any other case addresses Control, which goes down only for a
		// flood. For a plain stamp this sends just a Control release, so no modifier is held
		// during the click.
		Key(Case.bErase ? EKeys::LeftShift : EKeys::LeftControl, Case.bErase || Case.bFlood);
		Drag({Pixel});
		Key(Case.bErase ? EKeys::LeftShift : EKeys::LeftControl, false);
		EXPECT_EQ(Editor->FindHull(0)->Triangles, TWEditorSelectionEditCases::ExpectedStamp(Mesh, Origin, Direction, Case, false))
			<< Case.Name;
		EXPECT_FALSE(Editor->IsStrokeOpen()) << Case.Name;
	}
}

TEST_F(FTWContextViewportInputTest, TheSharedAttributePickTableSelectsInTheRegion)
{
	FUndoScope Undo;
	ASSERT_EQ(Editor->GetSelectedRegionIndex(), 0);
	FVector3d Origin, Direction;
	const FVector2D Pixel = StampPixel(0, 0.37, 0.41, Origin, Direction);
	const FTWMesh& Mesh = Editor->GetRegions()[0].Mesh;
	for (const TWEditorSelectionEditCases::FAttributePickCase& Case : TWEditorSelectionEditCases::GetAttributePickCases())
	{
		// The returned settings are not needed, since the interaction is the one thing that varies
		// between these cases.
		PrepareSharedCase(ETWRegionPaintAction::Clear, Case.Interaction);
		Drag({Pixel});
		EXPECT_EQ(Editor->FindHull(0)->Triangles,
				  TWEditorSelectionEditCases::ExpectedAttributePick(Mesh, Origin, Direction, Case.Interaction))
			<< Case.Name;
		EXPECT_EQ(Editor->GetSelectedRegionIndex(), 0) << Case.Name << ": a pick never selects another region";
	}
}
