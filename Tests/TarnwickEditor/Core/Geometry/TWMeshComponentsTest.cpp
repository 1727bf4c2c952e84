/*
 * Checks how a mesh is split into connected components, which of them lie inside others, and how
 * they are turned to face outwards. FindMeshComponents works on the mesh in place: it may reverse
 * triangles, and it reports its findings in parallel arrays with one entry per component, plus a
 * component index per triangle. Components are numbered in the order their pieces were appended,
 * which the expected indices rely on. The tests cover nesting, cavities, open and flat surfaces,
 * invalid triangles, many pieces and cancellation.
 */
#include "Core/Geometry/TWMeshComponents.h"

#include "Core/Decomposition/TWGenerationTestMeshes.h"
#include "Core/Mesh/TWMeshFixtures.h"
#include "TWCancellationToken.h"

#include <gtest/gtest.h>

using namespace TWGenerationTest;

namespace
{
// Expected per-component fields, one entry per component.
struct FExpected
{
	bool bClosed;
	bool bEnclosesVolume;
	// Index of the nearest enclosing component, or -1 for an outermost one.
	int32 Parent;
	// A cavity has the solid number of the shell around it; other components get their own number.
	int32 Solid;
	// Whether the component's triangles were reversed, not how they faced at the start.
	bool bFlipped;
};

struct FCase
{
	const char* Name;
	FTWMesh Mesh;
	TArray<FExpected> Components;
};

// Appends the parts in order, so for connected parts the list position is also the component
// index. The bool reverses the winding of that part.
FTWMesh Combine(std::initializer_list<std::pair<FTWMesh, bool>> Parts)
{
	FTWMesh Mesh;
	for (const auto& [Part, bReversed] : Parts)
	{
		AppendMesh(Mesh, Part, bReversed);
	}
	return Mesh;
}

FTWMesh MakeDoubleSidedSheet()
{
	// The same triangles twice over the same vertices, in opposite orientations.
	FTWMesh Sheet = MakeSquareGrid(2, 10.0);
	// Taken before the loop, because the loop appends to the array it reads.
	const int32 Count = Sheet.Triangles.Num();
	for (int32 Triangle = 0; Triangle < Count; ++Triangle)
	{
		// Copied by value, since Add may reallocate the array and leave a reference dangling.
		const FIntVector3 T = Sheet.Triangles[Triangle];
		// Swapping two corners reverses the winding. Each edge is then used equally in both
		// directions, so the sheet counts as closed although it encloses no volume.
		Sheet.Triangles.Add(FIntVector3(T.X, T.Z, T.Y));
	}
	return Sheet;
}
} // namespace

TEST(TWMeshComponents, ShellsNestsAndOrientationFollowTheirGeometry)
{
	const FVector3d O = FVector3d::ZeroVector;
	TArray<FCase> Cases;
	// An open surface's signed volume depends on its reference corner, so only Closed tells it apart; it is never a
	// parent and never reversed.
	Cases.Add({"open cylinder", TWMeshFixtures::MakeTube(12, 5.0), {{false, true, -1, 0, false}}});
	Cases.Add({"inside-out cube", MakeCube(O, 10.0, true), {{true, true, -1, 0, true}}});
	// The inner cube faces against the outer one, which makes it a cavity: it has a parent but
	// shares solid 0.
	Cases.Add({"hollow cube",
			   Combine({{MakeCube(O, 10.0), false}, {MakeCube(O, 6.0), true}}),
			   {{true, true, -1, 0, false}, {true, true, 0, 0, false}}});
	// The outer shell faces inwards and is turned. Its cavity is turned with it, so the two still
	// face opposite ways.
	Cases.Add({"hollow cube with both shells reversed",
			   Combine({{MakeCube(O, 10.0), true}, {MakeCube(O, 6.0), false}}),
			   {{true, true, -1, 0, true}, {true, true, 0, 0, true}}});
	// Facing the same way as its surroundings makes the inner cube a solid of its own. It is
	// listed first, so a parent may have a higher index than its child.
	Cases.Add({"cube inside a cube",
			   Combine({{MakeCube(O, 2.0), false}, {MakeCube(O, 10.0), false}}),
			   {{true, true, 1, 0, false}, {true, true, -1, 1, false}}});
	// The smallest cube gets the middle one as parent (index 2), not the outermost (index 0).
	Cases.Add({"three nested cubes",
			   Combine({{MakeCube(O, 12.0), false}, {MakeCube(O, 2.0), false}, {MakeCube(O, 6.0), false}}),
			   {{true, true, -1, 0, false}, {true, true, 2, 1, false}, {true, true, 0, 2, false}}});
	// The two equal cubes do not contain each other, and the small cube takes the first of them as
	// parent.
	Cases.Add({"two candidate shells of equal boxes",
			   Combine({{MakeCube(O, 2.0), false}, {MakeCube(O, 10.0), false}, {MakeCube(O, 10.0), false}}),
			   {{true, true, 1, 0, false}, {true, true, -1, 1, false}, {true, true, -1, 2, false}}});
	Cases.Add({"double-sided sheet inside a cube",
			   Combine({{MakeCube(O, 30.0), false}, {MakeDoubleSidedSheet(), false}}),
			   {{true, true, -1, 0, false}, {true, false, 0, 1, false}}});
	Cases.Add({"open sheet inside an inside-out cube",
			   Combine({{MakeCube(O, 30.0), true}, {MakeSquareGrid(1, 4.0), false}}),
			   {{true, true, -1, 0, true}, {false, false, 0, 1, false}}});
	// Sharing one vertex index is enough to join two pieces into a single component.
	Cases.Add({"touching at one vertex", TWMeshFixtures::MakeTouchingTetrahedra(), {{true, true, -1, 0, false}}});

	// The cases are not const, because FindMeshComponents may reorient the mesh it is given.
	for (FCase& Case : Cases)
	{
		FTWMeshComponents Components;
		ASSERT_TRUE(TW::FindMeshComponents(Case.Mesh, &Components, nullptr)) << Case.Name;
		ASSERT_EQ(Components.Closed.Num(), Case.Components.Num()) << Case.Name;
		for (int32 Index = 0; Index < Case.Components.Num(); ++Index)
		{
			const FExpected& Expected = Case.Components[Index];
			EXPECT_EQ(Components.Closed[Index], Expected.bClosed) << Case.Name << " component " << Index;
			EXPECT_EQ(Components.EnclosesVolume[Index], Expected.bEnclosesVolume) << Case.Name << " component " << Index;
			EXPECT_EQ(Components.Parent[Index], Expected.Parent) << Case.Name << " component " << Index;
			EXPECT_EQ(Components.Solid[Index], Expected.Solid) << Case.Name << " component " << Index;
			EXPECT_EQ(Components.Flipped[Index], Expected.bFlipped) << Case.Name << " component " << Index;
		}
	}
}

TEST(TWMeshComponents, ACornerOutsideTheShellKeepsAComponentWithoutParent)
{
	// An L-shaped closed shell (two boxes sharing a face would not be closed, so it is built as one prism) whose box
	// holds a small cube that sits in the notch of the L.
	FTWMesh Mesh;
	// The outline covers x up to 4 or y up to 4, leaving the notch above both. Corners 0 to 5 form
	// the bottom layer and 6 to 11 the top layer at z = 10.
	const FVector3d L[6] = {{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {4, 4, 0}, {4, 10, 0}, {0, 10, 0}};
	for (int32 Layer = 0; Layer < 2; ++Layer)
	{
		for (const FVector3d& P : L)
		{
			Mesh.Vertices.Add(P + FVector3d(0, 0, 10.0 * Layer));
		}
	}
	// Bottom (facing -Z) and top (facing +Z) as fans from the concave-safe corner 0 and 3.
	Mesh.Triangles.Append({FIntVector3(0, 3, 1), FIntVector3(1, 3, 2), FIntVector3(0, 5, 3), FIntVector3(3, 5, 4)});
	Mesh.Triangles.Append({FIntVector3(6, 7, 9), FIntVector3(7, 8, 9), FIntVector3(6, 9, 11), FIntVector3(9, 10, 11)});
	for (int32 Side = 0; Side < 6; ++Side)
	{
		// Wraps around to close the wall: side 5 joins corners 5 and 0 with 6 and 11.
		const int32 Next = (Side + 1) % 6;
		TWMeshFixtures::AddQuad(Mesh, Side, Next, Next + 6, Side + 6);
	}
	// A positive volume confirms that the hand-written faces point outwards before the cube is
	// added.
	ASSERT_GT(SixSignedVolume(Mesh), 0.0);
	// The cube spans 6 to 8 in x and y, inside the shell's bounding box of 0 to 10 but outside the
	// shell. Comparing boxes alone would wrongly make the shell its parent.
	AppendMesh(Mesh, MakeCube(FVector3d(7, 7, 5), 2.0));
	FTWMeshComponents Components;
	ASSERT_TRUE(TW::FindMeshComponents(Mesh, &Components, nullptr));
	ASSERT_EQ(Components.Parent.Num(), 2);
	EXPECT_TRUE(Components.Closed[0] && Components.EnclosesVolume[0]);
	EXPECT_EQ(Components.Parent[1], -1);
}

TEST(TWMeshComponents, ReorientationTurnsOutermostShellsOutwardsAndKeepsNests)
{
	FTWMesh Mesh = MakeCube(FVector3d::ZeroVector, 10.0, true);
	AppendMesh(Mesh, MakeCube(FVector3d::ZeroVector, 6.0), false);
	const FTWMesh Before = Mesh;
	// Without an output object the call still reorients the mesh, which is the only result read
	// here.
	ASSERT_TRUE(TW::FindMeshComponents(Mesh, nullptr, nullptr));
	FTWMesh Outer, Inner;
	// Both halves keep the full vertex list, so the triangle indices stay valid after the split. A
	// cube has 12 triangles, so the first 12 belong to the outer one.
	Outer.Vertices = Inner.Vertices = Mesh.Vertices;
	for (int32 Triangle = 0; Triangle < Mesh.Triangles.Num(); ++Triangle)
	{
		(Triangle < 12 ? Outer : Inner).Triangles.Add(Mesh.Triangles[Triangle]);
	}
	EXPECT_GT(SixSignedVolume(Outer), 0.0);
	EXPECT_LT(SixSignedVolume(Inner), 0.0) << "the cavity stays opposite to its solid";
	// Turning a shell changes only the order of triangle corners, not the vertices.
	EXPECT_EQ(Mesh.Vertices, Before.Vertices);
}

TEST(TWMeshComponents, DegenerateInputsAreSkippedNotRejected)
{
	FTWMesh Empty;
	FTWMeshComponents Components;
	ASSERT_TRUE(TW::FindMeshComponents(Empty, &Components, nullptr));
	EXPECT_TRUE(Components.TriangleComponent.IsEmpty() && Components.Closed.IsEmpty());

	FTWMesh Broken = MakeCube(FVector3d::ZeroVector, 2.0);
	// One negative index and one just past the last vertex. These become triangles 12 and 13,
	// after the cube's own 12.
	Broken.Triangles.Add(FIntVector3(0, -1, 1));
	Broken.Triangles.Add(FIntVector3(0, 1, Broken.Vertices.Num()));
	ASSERT_TRUE(TW::FindMeshComponents(Broken, &Components, nullptr));
	EXPECT_EQ(Components.Closed.Num(), 1);
	// Skipped triangles keep their slot and are marked -1, so TriangleComponent still lines up
	// with the mesh's triangles.
	EXPECT_EQ(Components.TriangleComponent[12], -1);
	EXPECT_EQ(Components.TriangleComponent[13], -1);
	EXPECT_TRUE(Components.Closed[0]) << "invalid triangles join nothing";

	// Two cubes whose corners coincide in space but are separate vertices stay two components.
	FTWMesh Coincident = MakeCube(FVector3d::ZeroVector, 2.0);
	AppendMesh(Coincident, MakeCube(FVector3d(2, 0, 0), 2.0));
	// The output object still holds the previous result, so a count of 2 also shows that each call
	// replaces old entries instead of adding to them.
	ASSERT_TRUE(TW::FindMeshComponents(Coincident, &Components, nullptr));
	EXPECT_EQ(Components.Closed.Num(), 2);
}

TEST(TWMeshComponents, ThreeHundredSeparatePiecesAreThreeHundredSolids)
{
	FTWMesh Mesh;
	for (int32 Piece = 0; Piece < 300; ++Piece)
	{
		// Unit cubes 3 apart in rows of 20 neither touch nor nest. Each third one starts inside
		// out: pieces 0, 3, 6 and so on.
		AppendMesh(Mesh, MakeCube(FVector3d(3.0 * (Piece % 20), 3.0 * (Piece / 20), 0.0), 1.0, Piece % 3 == 0));
	}
	FTWMeshComponents Components;
	ASSERT_TRUE(TW::FindMeshComponents(Mesh, &Components, nullptr));
	ASSERT_EQ(Components.Closed.Num(), 300);
	for (int32 Piece = 0; Piece < 300; ++Piece)
	{
		EXPECT_TRUE(Components.Closed[Piece] && Components.EnclosesVolume[Piece]) << Piece;
		EXPECT_EQ(Components.Parent[Piece], -1) << Piece;
		EXPECT_EQ(Components.Solid[Piece], Piece) << Piece;
		EXPECT_EQ(Components.Flipped[Piece], Piece % 3 == 0) << Piece;
		// Checks the last of the piece's 12 triangles; for piece 5 that is triangle 71.
		EXPECT_EQ(Components.TriangleComponent[Piece * 12 + 11], Piece);
	}
	EXPECT_GT(SixSignedVolume(Mesh), 0.0);
}

TEST(TWMeshComponents, CancellationLeavesTheMeshUntouched)
{
	// The outer cube is inside out, so a run that was not cancelled would reverse its triangles
	// and the comparison below would differ.
	FTWMesh Mesh = MakeCube(FVector3d::ZeroVector, 10.0, true);
	AppendMesh(Mesh, MakeCube(FVector3d::ZeroVector, 2.0, true));
	const FTWMesh Before = Mesh;
	FTWCancellationToken Token;
	// Cancelled before the call, so the function has to notice the token and return false without
	// writing to the mesh.
	Token.Cancel();
	FTWMeshComponents Components;
	EXPECT_FALSE(TW::FindMeshComponents(Mesh, &Components, &Token));
	EXPECT_EQ(Mesh.Triangles, Before.Triangles);
}
