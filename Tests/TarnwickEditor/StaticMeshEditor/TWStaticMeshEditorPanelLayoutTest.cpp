// The Static Mesh collision editor as a user sees it in its default 1280 x 720 window, and the status line after the
// steps whose status used to outlive them.
#include "Authoring/TWAuthoringData.h"
#include "Containers/Ticker.h"
#include "Core/Bake/TWBakeService.h"
#include "Core/Generation/TWCollisionResult.h"
#include "Editor/TWHullDetails.h"
#include "ImageUtils.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "PhysicsEngine/BodySetup.h"
#include "Scripting/TWEditorUILibrary.h"
#include "SlateCairoRenderer.h"
#include "StaticMeshEditor/TWStaticMeshEditorJobsFixture.h"
#include "Styling/AppStyle.h"
#include "TickableEditorObject.h"
#include "Widgets/TWPaintedWindow.h"

#include <unistd.h>

using TWStaticMeshEditorJobsFixture::FTWStaticMeshEditorJobsTest;

namespace
{
// Adds a running Slate application with a software renderer to the jobs fixture, so the tests can
// both list what a window draws and read its real pixels.
class FTWStaticMeshEditorPanelLayoutTest : public FTWStaticMeshEditorJobsTest
{
protected:
	void SetUp() override
	{
		FTWStaticMeshEditorJobsTest::SetUp();
		// Slate has to be up before the next line, which hands the renderer to the application
		// singleton.
		StartSlate();
		FSlateApplication::Get().InitializeRenderer(MakeShared<FSlateCairoRenderer>());
	}
	static TSharedRef<SWindow> WindowOf(const TSharedRef<FTWStaticMeshEditorToolkit>& Editor)
	{
		// One tick of zero length runs the registered tickable editor objects before a test looks
		// at the window.
		FTickableEditorObject::TickObjects(0.0f);
		return Editor->GetWindow().ToSharedRef();
	}
	// Paints an empty hull's row and a painted one on the 4 x 4 grid.
	TSharedRef<FTWStaticMeshEditorToolkit> OpenWithTwoHulls(const TCHAR* Name)
	{
		UStaticMesh* Mesh = MakeMesh(Name, 4);
		AddHull(Mesh, TEXT("Seat"), {0, 1, 2, 3});
		// A hull without triangles is what puts the "No Triangles" warning in its row, so both
		// tests that open this editor depend on it.
		AddHull(Mesh, TEXT("Empty"), {});
		return Open(Mesh);
	}
};
} // namespace

// Paints the window once and searches the list of drawn items, so a label that is clipped or
// pushed out by the layout fails here even though its widget exists.
TEST_F(FTWStaticMeshEditorPanelLayoutTest, ToolbarAndEveryHullListColumnFitTheDefaultWindow)
{
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = OpenWithTwoHulls(TEXT("SM_PanelLayout"));
	const TSharedRef<SWindow> Window = WindowOf(Editor);
	// Checked first because fitting the columns proves nothing if the window opened larger than
	// the default.
	EXPECT_EQ(Window->GetClientSizeInScreen(), FVector2D(1280.0, 720.0));
	const TArray<TWPaintedWindow::FItem> Items = TWPaintedWindow::Paint(Window);
	for (const TCHAR* Label : {TEXT("Name"), TEXT("Type"), TEXT("Tris"), TEXT("Verts"), TEXT("Cost"), TEXT("Solo")})
		EXPECT_TRUE(TWPaintedWindow::ShowsText(Items, Label)) << "column " << TCHAR_TO_UTF8(Label) << " not drawn whole in\n"
															  << TWPaintedWindow::Describe(Items);
	for (const TCHAR* Icon : {TEXT("Icons.Warning"), TEXT("Icons.Visible"), TEXT("Icons.Lock"), TEXT("Icons.WarningWithColor")})
		EXPECT_TRUE(TWPaintedWindow::ShowsBrush(Items, FAppStyle::GetBrush(Icon))) << "icon " << TCHAR_TO_UTF8(Icon);
	// Both rows' names and the details' labels are readable.
	for (const TCHAR* Label : {TEXT("Seat"), TEXT("Empty")})
		EXPECT_TRUE(TWPaintedWindow::ShowsText(Items, Label)) << TCHAR_TO_UTF8(Label);
}

// Follows one tooltip through two layers: first the list of drawn items, before and after the
// hover delay, then the pixels of the rendered window with and without it.
TEST_F(FTWStaticMeshEditorPanelLayoutTest, HoveringAWarningCellShowsItsTooltipInThePicture)
{
	// Toasts of earlier tests fade out first, so none lies over the hull list.
	for (int32 Fade = 0; Fade < 3; ++Fade)
		FTSTicker::GetCoreTicker().Tick(100.0f);
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = OpenWithTwoHulls(TEXT("SM_WarningTip"));
	const TSharedRef<SWindow> Window = WindowOf(Editor);
	const FString Tip = TEXT("No Triangles: paint or select triangles, or delete this hull.");
	TArray<TWPaintedWindow::FItem> Items = TWPaintedWindow::Paint(Window);
	// The baseline: if the text were already drawn somewhere, finding it after the hover would
	// prove nothing.
	EXPECT_FALSE(TWPaintedWindow::ShowsText(Items, Tip));
	// The hull list's warning icon: the topmost one (toasts at the bottom carry warning icons too).
	const FSlateBrush* Warning = FAppStyle::GetBrush(TEXT("Icons.WarningWithColor"));
	// Points into Items, which is filled again after the hover. The icon's centre is therefore
	// copied to Pointer before that, and Cell is not used afterwards.
	const TWPaintedWindow::FItem* Cell = nullptr;
	for (const TWPaintedWindow::FItem& Item : Items)
		if (Item.bWhole && Item.Brush == Warning && (!Cell || Item.Rect.Top < Cell->Rect.Top))
			Cell = &Item;
	ASSERT_NE(Cell, nullptr);
	const FVector2D Pointer = Cell->Rect.GetCenter();

	FSlateApplication& App = FSlateApplication::Get();
	// Only this editor's window takes the pointer: no widget of another test keeps it captured.
	App.ReleaseAllPointerCapture();
	const FWidgetPath Under = App.LocateWindowUnderMouse(Pointer);
	ASSERT_TRUE(Under.IsValid() && Under.GetWindow() == Window)
		<< "another window lies over the editor: "
		<< (Under.IsValid() ? TCHAR_TO_UTF8(*Under.GetWindow()->GetTitle().ToString()) : "none");
	// The same point is passed as the current and the last position, so the event carries no
	// movement and only places the pointer over the icon.
	App.ProcessMouseMoveEvent(FPointerEvent(Pointer, Pointer, {}, EKeys::Invalid, 0.0f, App.GetModifierKeys()));
	// Before the hover delay nothing shows; after it the tooltip is drawn beside the pointer, inside the window.
	App.Tick(0.0f);
	EXPECT_FALSE(TWPaintedWindow::ShowsText(TWPaintedWindow::Paint(Window, 0), Tip));
	// Goes slightly past the delay, so that the check does not hang on an exact comparison of
	// times.
	App.Tick(App.GetToolTipDelay() + 0.05f);
	Items = TWPaintedWindow::Paint(Window, 0);
	// Also points into Items, so the array must stay as it is until the pixel comparison at the
	// end has read this rectangle.
	const TWPaintedWindow::FItem* Shown = TWPaintedWindow::FindWholeText(Items, Tip);
	ASSERT_NE(Shown, nullptr) << TWPaintedWindow::Describe(Items);
	EXPECT_GT(Shown->Rect.Top, Pointer.Y);

	// The picture shows it: the tooltip's text area differs from the same place before the hover.
	const auto Picture = [&Window, &App](TArray<FColor>& OutPixels)
	{
		// The draw is checked with EXPECT because the lambda returns a value, and gtest's ASSERT
		// macros compile only where the function returns void.
		FIntPoint Size;
		EXPECT_TRUE(App.DrawWindow(Window, OutPixels, Size));
		return Size;
	};
	TArray<FColor> With;
	const FIntPoint Size = Picture(With);
	// The process id in the name keeps test processes that run side by side from overwriting each
	// other's picture.
	const FString File = FPaths::ProjectIntermediateDir() +
						 FString::Printf(TEXT("Tests/StaticMeshEditor/WarningTooltip_%u.png"), uint32(getpid()));
	TArray64<uint8> Png;
	FImageUtils::PNGCompressImageArray(Size.X, Size.Y, With, Png);
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(Png, *File));
	// The comparison below uses the pixels decoded from the saved file rather than those in
	// memory, so it also proves that the file on disk shows the tooltip. PNG is lossless, so the
	// round trip adds no differences of its own.
	TArray<FColor> ReadBack;
	int32 Width = 0, Height = 0;
	FString Error;
	TArray<uint8> Loaded;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Loaded, *File));
	ASSERT_TRUE(FImageUtils::PNGDecompressImage(Loaded, ReadBack, Width, Height, Error)) << *Error;
	const FVector2D Away(5.0, 5.0);
	// Here the last position is the icon's centre, so Slate sees the pointer leave the cell, and
	// the tick that follows lets it take the tooltip down before the second picture.
	App.ProcessMouseMoveEvent(FPointerEvent(Away, Pointer, {}, EKeys::Invalid, 0.0f, App.GetModifierKeys()));
	App.Tick(0.0f);
	TArray<FColor> Without;
	Picture(Without);
	int32 Changed = 0;
	for (int32 Y = int32(Shown->Rect.Top); Y < int32(Shown->Rect.Bottom); ++Y)
		for (int32 X = int32(Shown->Rect.Left); X < int32(Shown->Rect.Right); ++X)
		{
			// Pixels are stored row by row. With a width of 1280, the pixel at X = 10, Y = 2 has
			// index 2 * 1280 + 10 = 2570. One index serves both pictures because they are drawn
			// from the same window at the same size.
			const int32 Index = Y * Width + X;
			Changed += ReadBack[Index].DWColor() != Without[Index].DWColor() ? 1 : 0;
		}
	// A tenth of the text's area is enough: for a rectangle of 200 x 20, more than 400 of its 4000
	// pixels must differ. A few stray pixels do not pass, and the text need not change its whole
	// background.
	EXPECT_GT(Changed, int32(Shown->Rect.GetArea() / 10.0f)) << "the tooltip text is not in " << TCHAR_TO_UTF8(*File);
}

// Runs the steps on one editor, in an order that matters: the undo needs the bake as the latest
// transaction, the redo needs that undo, and the stroke starts from the baked state. After each
// step the line must hold that step's own text.
TEST_F(FTWStaticMeshEditorPanelLayoutTest, TheStatusLineNeverOutlivesTheStepItDescribes)
{
	UStaticMesh* Mesh = MakeMesh(TEXT("SM_Statuses"), 4);
	AddHull(Mesh, TEXT("Seat"), {0, 1, 2, 3});
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = Open(Mesh);
	Editor->LaunchFit(false, false, false, nullptr);
	Editor->Tick(0.0f);
	// Makes sure a fit status is really there for the bake to replace.
	ASSERT_TRUE(Editor->GetStatusText().ToString().StartsWith(TEXT("Fit: 1 collision element")));
	struct FCase
	{
		const TCHAR* What;
		// An ASSERT that fails inside a step leaves only that lambda. The loop still compares the
		// status and goes on with the next case.
		TFunction<void()> Step;
		FString Status;
	};
	const FCase Cases[] = {
		{TEXT("bake"), [&Editor] { Editor->Bake(); },
		 FString::Printf(TEXT("Baked 1 collision element to %s (0 convex, 1 primitive). Save the Static Mesh to keep the "
							  "changes."),
						 *Mesh->GetName())},
		{TEXT("undo of the bake"), [] { ASSERT_TRUE(GEditor->UndoTransaction()); }, TEXT("Undo: Bake Collision")},
		{TEXT("redo of the bake"), [] { ASSERT_TRUE(GEditor->RedoTransaction()); }, TEXT("Redo: Bake Collision")},
		{TEXT("Escape during a stroke"),
		 [&Editor]
		 {
			 ASSERT_TRUE(Editor->BeginPaintStroke(false));
			 // The ray starts at z = -50 and runs straight up, so the stroke has touched the mesh
			 // from below before it is cancelled.
			 Editor->ApplyBrushAtRay(FVector3d(25.0, 25.0, -50.0), FVector3d(0.0, 0.0, 1.0), false, false);
			 Editor->Tick(0.0f);
			 Editor->CancelPaintStroke();
		 },
		 TEXT("Stroke cancelled. The hull's paint and collision are as they were before it.")},
	};
	for (const FCase& Case : Cases)
	{
		Case.Step();
		// gtest prints a std::string as text, so a failure shows both sentences in full.
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Editor->GetStatusText().ToString())), std::string(TCHAR_TO_UTF8(*Case.Status)))
			<< TCHAR_TO_UTF8(Case.What);
	}
}

// Bakes through the service without adding any hull to the editor, so the count on opening has to
// come from the mesh's collision and what the bake recorded about it.
TEST_F(FTWStaticMeshEditorPanelLayoutTest, OpeningAMeshWithCollisionSaysHowMuchTarnwickBaked)
{
	// A recipe baked two boxes without hulls of this editor; a third box is the mesh's own.
	UStaticMesh* Mesh = MakeMesh(TEXT("SM_RecipeBaked"), 2);
	FTWCollisionResult Baked;
	for (const double X : {5.0, 15.0})
	{
		FTWShape& Box = Baked.Shapes.AddDefaulted_GetRef();
		Box.Type = ETWHullType::Box;
		Box.Transform = FTransform(FVector(X, 10.0, 1.0));
		Box.Dimensions = FVector(10.0, 20.0, 2.0);
		// Fresh ids match no hull of this mesh, as with shapes that another tool baked.
		Box.HullId = FGuid::NewGuid();
		Box.Name = TEXT("Recipe");
	}
	FString Error;
	ASSERT_TRUE(FTWBakeService::BakeToStaticMesh(Mesh, Baked, true, Error)) << *Error;
	// Written straight into the body setup after the bake, so the bake neither made nor replaced
	// it. That gives 2 + 1 = 3 elements.
	Mesh->GetBodySetup()->AggGeom.BoxElems.Add(FKBoxElem(5.0f, 5.0f, 5.0f));
	// Opened last, because the message describes the collision found at that moment.
	const TSharedRef<FTWStaticMeshEditorToolkit> Editor = Open(Mesh);
	EXPECT_EQ(Editor->GetStatusText().ToString(),
			  TEXT("This mesh has 3 simple collision elements: 2 baked by Tarnwick, 1 from elsewhere. Bake replaces the "
				   "Tarnwick elements and keeps the others unless Replace All Collision is on."));
}
