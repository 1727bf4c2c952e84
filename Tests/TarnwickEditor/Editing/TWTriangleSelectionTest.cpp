/*
 * Checks how a picked triangle becomes a selection, and how whole selections are inverted, grown
 * and shrunk. Picks go in as triangle indices and come out as sorted source ids, so most meshes
 * here have ids that differ from their indices. Growing and shrinking depend on the edge
 * neighbours in a neighbour table, built once per mesh and passed in where many edits share it.
 * The last test ties the two forms of an edit together: applying its list of flips to a selection
 * must give the same ids as the direct edit.
 */
#include "Authoring/TWTriangleIdSet.h"
#include "Core/Geometry/TWTriangleNeighborTable.h"
#include "Core/Mesh/TWMeshFixtures.h"
#include "Editing/TWTriangleSelection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace
{
// Compared word for word, so this text has to change along with the message the selection code
// reports.
const TCHAR* const NoDataMessage = TEXT("The selected bone or piece has no data for this selection attribute.");

// A flat grid with source ids 100 + triangle index.
FTWMesh MakeSelectionGrid(int32 Cells)
{
	FTWMesh Mesh = TWMeshFixtures::MakeGrid(Cells);
	for (int32 Triangle = 0; Triangle < Mesh.Triangles.Num(); ++Triangle)
	{
		// On a 3 x 3 grid the indices are 0 to 17 and the ids 100 to 117, so returning an index in
		// place of an id can't pass.
		Mesh.SourceTriangleIds.Add(100 + Triangle);
	}
	return Mesh;
}

// Sorted because the edits return ascending ids and the tests compare whole arrays, order
// included.
TArray<int32> AllIds(const FTWMesh& Mesh)
{
	TArray<int32> Ids;
	for (int32 Triangle = 0; Triangle < Mesh.Triangles.Num(); ++Triangle)
	{
		Ids.Add(Mesh.GetSourceTriangleId(Triangle));
	}
	Ids.Sort();
	return Ids;
}
} // namespace

TEST(FTWTriangleSelection, PicksByTriangleConnectedSurfaceOrAttribute)
{
	FTWMesh Mesh;
	Mesh.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
	Mesh.Triangles = {{0, 1, 2}, {1, 3, 2}, {0, 1, 3}};
	// The ids fall out of index order on purpose. Picking triangle 2 by material finds slot 1 on
	// triangles 0 and 2, whose ids are 10 and 7, and the result must be sorted to {7, 10}.
	Mesh.SourceTriangleIds = {10, 5, 7};
	Mesh.MaterialSlots = {1, 0, 1};
	// An island of -1 means the triangle has none, so picking triangle 2 by island reports missing
	// data instead of gathering all the -1 triangles.
	Mesh.UVIslands = {2, 2, -1};
	struct FCase
	{
		const char* Name;
		int32 Picked;
		ETWSelectionInteraction Interaction;
		TArray<int32> Expected;
		bool bNoData;
	};
	// Two kinds of empty result are kept apart. A missing attribute, or a brush, box or lasso
	// mode, sets the message; a picked index outside the mesh selects nothing and leaves no error.
	const FCase Cases[] = {
		{"material slot", 2, ETWSelectionInteraction::MaterialSlot, {7, 10}, false},
		{"UV island", 1, ETWSelectionInteraction::UVIsland, {5, 10}, false},
		{"triangle", 1, ETWSelectionInteraction::Triangle, {5}, false},
		{"connected", 0, ETWSelectionInteraction::Connected, {5, 7, 10}, false},
		{"island -1", 2, ETWSelectionInteraction::UVIsland, {}, true},
		{"no polygroups", 0, ETWSelectionInteraction::Polygroup, {}, true},
		{"brush", 0, ETWSelectionInteraction::Brush, {}, true},
		{"box", 0, ETWSelectionInteraction::Box, {}, true},
		{"lasso", 0, ETWSelectionInteraction::Lasso, {}, true},
		{"picked -1", -1, ETWSelectionInteraction::Triangle, {}, false},
		{"picked past the end", 3, ETWSelectionInteraction::MaterialSlot, {}, false},
	};
	for (const FCase& Case : Cases)
	{
		// Starts with old text, so a call that succeeds or ignores its pick must clear the error.
		FString Error = TEXT("stale");
		EXPECT_EQ(TW::SelectTrianglesByAttribute(Mesh, Case.Picked, Case.Interaction, 10.0, Error), Case.Expected) << Case.Name;
		EXPECT_EQ(Error, Case.bNoData ? NoDataMessage : TEXT("")) << Case.Name;
	}

	// Without source ids the picked index is its own id; a shorter attribute array counts as missing past its end.
	Mesh.SourceTriangleIds.Reset();
	FString Error;
	EXPECT_EQ(TW::SelectTrianglesByAttribute(Mesh, 2, ETWSelectionInteraction::Triangle, 0.0, Error), TArray<int32>{2});
	// Only triangles 0 and 1 have a polygroup. Picking 0 returns both, while picking 2 lies past
	// the end of the array and reports missing data.
	Mesh.Polygroups = {4, 4};
	EXPECT_EQ(TW::SelectTrianglesByAttribute(Mesh, 0, ETWSelectionInteraction::Polygroup, 0.0, Error), (TArray<int32>{0, 1}));
	EXPECT_TRUE(TW::SelectTrianglesByAttribute(Mesh, 2, ETWSelectionInteraction::Polygroup, 0.0, Error).IsEmpty());
	EXPECT_EQ(Error, NoDataMessage);
}

TEST(FTWTriangleSelection, InvertGrowAndShrinkStepByOneRingOfEdgeNeighbours)
{
	const FTWMesh Cube = TWMeshFixtures::MakeBox();
	const TArray<int32> Everything = AllIds(Cube);
	EXPECT_EQ(TW::ModifyTriangleSelection(Cube, {}, ETWTriangleSelectionEdit::Invert), Everything);
	EXPECT_TRUE(TW::ModifyTriangleSelection(Cube, Everything, ETWTriangleSelectionEdit::Invert).IsEmpty());
	// The box has 12 triangles. Id 0 is removed and 99 matches none, which leaves 11.
	EXPECT_EQ(TW::ModifyTriangleSelection(Cube, TArray<int32>{0, 99}, ETWTriangleSelectionEdit::Invert).Num(), 11)
		<< "ids of no triangle are ignored";

	FTWTriangleNeighborTable Neighbors;
	Cube.BuildTriangleNeighbors(Neighbors);
	// The expected ring comes from the neighbour table: triangle 0 and its three edge neighbours,
	// four in all, sorted to match the edit's output.
	TArray<int32> Grown(Neighbors.Get(0));
	Grown.Add(0);
	Grown.Sort();
	EXPECT_EQ(TW::ModifyTriangleSelection(Cube, TArray<int32>{0}, ETWTriangleSelectionEdit::Grow), Grown);
	EXPECT_EQ(Grown.Num(), 4);
	EXPECT_TRUE(TW::ModifyTriangleSelection(Cube, {}, ETWTriangleSelectionEdit::Grow).IsEmpty());

	// A closed box has no border edges, so with everything selected no triangle has an unselected
	// neighbour and none drops.
	EXPECT_EQ(TW::ModifyTriangleSelection(Cube, Everything, ETWTriangleSelectionEdit::Shrink), Everything);
	EXPECT_TRUE(TW::ModifyTriangleSelection(Cube, TArray<int32>{3}, ETWTriangleSelectionEdit::Shrink).IsEmpty());

	// On a flat 3 x 3 grid only the two triangles of the middle cell and the inner halves of the edge cells have
	// three neighbours; everything with a border edge drops.
	const FTWMesh Grid = MakeSelectionGrid(3);
	const TArray<int32> Shrunk = TW::ModifyTriangleSelection(Grid, AllIds(Grid), ETWTriangleSelectionEdit::Shrink);
	Grid.BuildTriangleNeighbors(Neighbors);
	TArray<int32> Interior;
	for (int32 Triangle = 0; Triangle < Grid.Triangles.Num(); ++Triangle)
	{
		// An edge of a flat grid joins at most two triangles, so three neighbours mean that no
		// edge lies on the border.
		if (Neighbors.Get(Triangle).Num() >= 3)
		{
			Interior.Add(100 + Triangle);
		}
	}
	EXPECT_EQ(Shrunk, Interior);
	// These two bounds keep the comparison meaningful: shrinking must drop something and must keep
	// something.
	EXPECT_LT(Shrunk.Num(), Grid.Triangles.Num());
	EXPECT_GT(Shrunk.Num(), 0);
}

TEST(FTWTriangleSelection, ShrinkOnAnEdgeOfFourTrianglesNeedsEveryNeighbourSelected)
{
	// Four fins around the edge (0, 1); each fin has the other three as neighbours.
	FTWMesh Fins;
	Fins.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
	Fins.Triangles = {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}, {1, 0, 5}};
	// Each fin has three neighbours across one shared edge, and its other two edges are open. It
	// still survives, so the neighbours count, not the edges that have one.
	EXPECT_EQ(TW::ModifyTriangleSelection(Fins, TArray<int32>{0, 1, 2, 3}, ETWTriangleSelectionEdit::Shrink),
			  (TArray<int32>{0, 1, 2, 3}));
	// Fin 3 is a neighbour of each of the others, so leaving it out drops all three.
	EXPECT_TRUE(TW::ModifyTriangleSelection(Fins, TArray<int32>{0, 1, 2}, ETWTriangleSelectionEdit::Shrink).IsEmpty());
}

// Flipping the listed triangles of a selection lands on what Invert, Grow and Shrink give, for random selections of
// grids with source ids and without (one of 20,000 triangles), and of the four fins.
TEST(FTWTriangleSelection, TheFlipsOfAnEditTurnTheSelectionIntoItsResult)
{
	FTWMesh Fins;
	Fins.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
	Fins.Triangles = {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}, {1, 0, 5}};
	struct FCase
	{
		const char* Name;
		FTWMesh Mesh;
		// The chance of each triangle being selected, not an exact share of the mesh.
		double SelectedShare;
	};
	const FCase Cases[] = {
		{"grid with ids from 100, sparse selection", MakeSelectionGrid(9), 0.2},
		{"grid with ids from 100, dense selection", MakeSelectionGrid(9), 0.8},
		{"grid by index", TWMeshFixtures::MakeGrid(6), 0.5},
		{"grid of more triangles than one parallel batch", TWMeshFixtures::MakeGrid(100), 0.3},
		{"fins", Fins, 0.75},
	};
	const ETWTriangleSelectionEdit Edits[] = {ETWTriangleSelectionEdit::Invert, ETWTriangleSelectionEdit::Grow,
											  ETWTriangleSelectionEdit::Shrink};
	// The seed is fixed, but uniform_real_distribution may map the numbers differently in another
	// standard library, so selections repeat only with the same library.
	std::mt19937 Random(5);
	for (const FCase& Case : Cases)
	{
		FTWTriangleNeighborTable Neighbors;
		Case.Mesh.BuildTriangleNeighbors(Neighbors);
		for (int32 Round = 0; Round < 4; ++Round)
		{
			TArray<int32> Selection;
			for (const int32 Id : AllIds(Case.Mesh))
			{
				if (std::uniform_real_distribution<double>(0.0, 1.0)(Random) < Case.SelectedShare)
				{
					Selection.Add(Id);
				}
			}
			const FTWTriangleIdSet Selected(Selection);
			for (const ETWTriangleSelectionEdit Edit : Edits)
			{
				const TArray<int32> Flips = TW::FindTriangleSelectionFlips(Case.Mesh, Neighbors, Selected, Edit);
				EXPECT_TRUE(std::is_sorted(Flips.GetData(), Flips.GetData() + Flips.Num())) << Case.Name;
				TArray<int32> Flipped;
				for (const int32 Id : AllIds(Case.Mesh))
				{
					// A triangle ends up selected if it is in exactly one of the two lists: {100,
					// 101} with flips {101, 102} becomes {100, 102}. Walking the sorted ids keeps
					// Flipped in the order the edit returns.
					if (Selected.Contains(Id) != Flips.Contains(Id))
					{
						Flipped.Add(Id);
					}
				}
				EXPECT_EQ(Flipped, TW::ModifyTriangleSelection(Case.Mesh, Neighbors, Selection, Edit))
					<< Case.Name << ", edit " << int32(Edit) << ", round " << Round;
			}
		}
	}
}
