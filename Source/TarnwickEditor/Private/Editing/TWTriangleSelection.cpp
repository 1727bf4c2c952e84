/*
 * Turns a picked triangle, or an edit of the whole selection, into a sorted list of source
 * triangle ids. The passes run over triangle indices, by which attributes and neighbours are
 * stored, and go through the mesh to ids when they test the selection or write results. Grow and
 * Shrink share one flip test that reads the selection as it was before the edit, so a pass moves
 * the border by one ring whatever the visiting order. ModifyTriangleSelection lists the new
 * selection and FindTriangleSelectionFlips only the changes, so both must keep using that test.
 */
#include "Editing/TWTriangleSelection.h"

#include "Async/ParallelFor.h"
#include "Authoring/TWTriangleIdSet.h"
#include "Core/Geometry/TWTriangleNeighborTable.h"

#include <algorithm>

namespace
{
const TCHAR* const NoAttributeDataMessage = TEXT("The selected bone or piece has no data for this selection attribute.");

// Whether Grow (bShrink false) or Shrink flips the selection of Triangle (bSelected): Grow adds an unselected triangle
// with a selected neighbour, Shrink drops a selected triangle with fewer than three neighbours or an unselected one.
// IsSelected tells it of a neighbour, by triangle index.
template <typename FIsSelected>
bool DoesGrowOrShrinkFlip(const FTWTriangleNeighborTable& Neighbors, int32 Triangle, bool bSelected, bool bShrink,
						  const FIsSelected& IsSelected)
{
	// Grow can flip only an unselected triangle and Shrink only a selected one; the other state
	// leaves here.
	if (bSelected != bShrink)
	{
		return false;
	}
	const TConstArrayView<int32> Around = Neighbors.Get(Triangle);
	// For Shrink a missing neighbour counts like an unselected one, so the mesh border recedes
	// too; for Grow this starts false.
	bool bFlips = bShrink && Around.Num() < 3;
	for (int32 Index = 0; Index < Around.Num() && !bFlips; ++Index)
	{
		// One comparison serves both edits: a selected neighbour flips under Grow, an unselected
		// one under Shrink, and the first hit ends the loop.
		bFlips = IsSelected(Around[Index]) != bShrink;
	}
	return bFlips;
}
} // namespace

namespace TW
{
const TArray<int32>* FindSelectionAttribute(const FTWMesh& Mesh, ETWSelectionInteraction Interaction)
{
	switch (Interaction)
	{
		case ETWSelectionInteraction::MaterialSlot:
			return &Mesh.MaterialSlots;
		case ETWSelectionInteraction::UVIsland:
			return &Mesh.UVIslands;
		case ETWSelectionInteraction::Polygroup:
			return &Mesh.Polygroups;
		default:
			return nullptr;
	}
}

TArray<int32> SelectTrianglesByAttribute(const FTWMesh& Mesh, int32 PickedTriangle, ETWSelectionInteraction Interaction,
										 double MaxAngleDegrees, FString& OutError)
{
	OutError.Empty();
	TArray<int32> Local;
	if (PickedTriangle < 0 || PickedTriangle >= Mesh.Triangles.Num())
	{
		return Local;
	}
	if (Interaction == ETWSelectionInteraction::Triangle)
	{
		Local.Add(PickedTriangle);
	}
	else if (Interaction == ETWSelectionInteraction::Connected)
	{
		Local = Mesh.SelectConnectedByAngle(PickedTriangle, MaxAngleDegrees);
	}
	else
	{
		const TArray<int32>* Attribute = TW::FindSelectionAttribute(Mesh, Interaction);
		// The size test must precede the reads, since an attribute array may be empty or shorter
		// than the triangle list.
		if (!Attribute || PickedTriangle >= Attribute->Num() || (*Attribute)[PickedTriangle] == INDEX_NONE)
		{
			OutError = NoAttributeDataMessage;
			return Local;
		}
		const int32 Value = (*Attribute)[PickedTriangle];
		for (int32 Triangle = 0; Triangle < Attribute->Num(); ++Triangle)
		{
			if ((*Attribute)[Triangle] == Value)
			{
				Local.Add(Triangle);
			}
		}
	}
	// Local holds triangle indices up to here. Sorting has to follow the translation, because ids
	// need not ascend with the index.
	for (int32& Entry : Local)
	{
		Entry = Mesh.GetSourceTriangleId(Entry);
	}
	Local.Sort();
	return Local;
}

TArray<int32> ModifyTriangleSelection(const FTWMesh& Mesh, TArrayView<const int32> SelectedSourceIds,
									  ETWTriangleSelectionEdit Edit)
{
	// Stays empty for Invert and SelectAll, which the other overload accepts because it checks the
	// table's size only for Grow and Shrink.
	FTWTriangleNeighborTable Neighbors;
	if (Edit == ETWTriangleSelectionEdit::Grow || Edit == ETWTriangleSelectionEdit::Shrink)
	{
		Mesh.BuildTriangleNeighbors(Neighbors);
	}
	return ModifyTriangleSelection(Mesh, Neighbors, SelectedSourceIds, Edit);
}

TArray<int32> ModifyTriangleSelection(const FTWMesh& Mesh, const FTWTriangleNeighborTable& Neighbors,
									  TArrayView<const int32> SelectedSourceIds, ETWTriangleSelectionEdit Edit)
{
	const FTWTriangleIdSet Selected(SelectedSourceIds, Mesh.Triangles.Num());
	const bool bNeedsNeighbors = Edit == ETWTriangleSelectionEdit::Grow || Edit == ETWTriangleSelectionEdit::Shrink;
	check(!bNeedsNeighbors || Neighbors.Num() == Mesh.Triangles.Num());
	// The test goes by id, so triangles that share a source id count as selected together.
	auto IsSelected = [&Mesh, &Selected](int32 Triangle) { return Selected.Contains(Mesh.GetSourceTriangleId(Triangle)); };

	TArray<int32> Result;
	// Only a starting capacity: 100 selected ids on a large mesh reserve 1224 entries for Grow or
	// Shrink, and Add still grows the array beyond that.
	Result.Reserve(Edit == ETWTriangleSelectionEdit::SelectAll || Edit == ETWTriangleSelectionEdit::Invert
					   ? Mesh.Triangles.Num()
					   : FMath::Min(Mesh.Triangles.Num(), 2 * SelectedSourceIds.Num() + 1024));
	for (int32 Triangle = 0; Triangle < Mesh.Triangles.Num(); ++Triangle)
	{
		const bool bSelected = IsSelected(Triangle);
		bool bEmit = false;
		switch (Edit)
		{
			case ETWTriangleSelectionEdit::SelectAll:
				bEmit = true;
				break;
			case ETWTriangleSelectionEdit::Invert:
				bEmit = !bSelected;
				break;
			case ETWTriangleSelectionEdit::Grow:
			case ETWTriangleSelectionEdit::Shrink:
				// An exclusive or of the old state and the flip: unselected and flipped is
				// emitted, selected and flipped is left out, and without a flip the old state
				// stands.
				bEmit = bSelected != DoesGrowOrShrinkFlip(Neighbors, Triangle, bSelected,
														  Edit == ETWTriangleSelectionEdit::Shrink, IsSelected);
				break;
		}
		if (bEmit)
		{
			Result.Add(Mesh.GetSourceTriangleId(Triangle));
		}
	}
	// Where ids already ascend with the triangle index, this linear check saves the sort.
	if (!std::is_sorted(Result.GetData(), Result.GetData() + Result.Num()))
	{
		Result.Sort();
	}
	return Result;
}

TArray<int32> FindTriangleSelectionFlips(const FTWMesh& Mesh, const FTWTriangleNeighborTable& Neighbors,
										 const FTWTriangleIdSet& Selected, ETWTriangleSelectionEdit Edit)
{
	// SelectAll has no flip rule here; without this check it would run through the branch below as
	// Grow.
	check(Edit == ETWTriangleSelectionEdit::Invert || Edit == ETWTriangleSelectionEdit::Grow ||
		  Edit == ETWTriangleSelectionEdit::Shrink);
	check(Edit == ETWTriangleSelectionEdit::Invert || Neighbors.Num() == Mesh.Triangles.Num());
	TArray<int32> Flips;
	if (Edit == ETWTriangleSelectionEdit::Invert)
	{
		// Every triangle flips; the selected ids and the others interleave in id order.
		Flips.Reserve(Mesh.Triangles.Num());
		for (int32 Triangle = 0; Triangle < Mesh.Triangles.Num(); ++Triangle)
		{
			Flips.Add(Mesh.GetSourceTriangleId(Triangle));
		}
	}
	else
	{
		// Blocks of triangles are tested in parallel, each listing its flips on its own; the lists join in block order.
		constexpr int32 BlockSize = 16384;
		const int32 NumTriangles = Mesh.Triangles.Num();
		TArray<TArray<int32>> BlockFlips;
		// Rounds up: 40000 triangles give 3 blocks, the last covering 32768 to 39999. The outer
		// array gets its full size before the loop, so each worker appends to its own list and
		// nothing moves the lists meanwhile.
		BlockFlips.SetNum((NumTriangles + BlockSize - 1) / BlockSize);
		const bool bShrink = Edit == ETWTriangleSelectionEdit::Shrink;
		ParallelFor(TEXT("TWTriangleSelectionFlips"), BlockFlips.Num(), 1,
					[&Mesh, &Neighbors, &Selected, &BlockFlips, NumTriangles, bShrink](int32 Block)
					{
						const int32 End = FMath::Min(NumTriangles, (Block + 1) * BlockSize);
						for (int32 Triangle = Block * BlockSize; Triangle < End; ++Triangle)
						{
							const int32 Id = Mesh.GetSourceTriangleId(Triangle);
							const bool bFlips =
								DoesGrowOrShrinkFlip(Neighbors, Triangle, Selected.Contains(Id), bShrink,
													 [&Mesh, &Selected](int32 Neighbor)
													 { return Selected.Contains(Mesh.GetSourceTriangleId(Neighbor)); });
							if (bFlips)
							{
								BlockFlips[Block].Add(Id);
							}
						}
					});
		for (const TArray<int32>& List : BlockFlips)
		{
			Flips.Append(List);
		}
	}
	if (!std::is_sorted(Flips.GetData(), Flips.GetData() + Flips.Num()))
	{
		Flips.Sort();
	}
	return Flips;
}
} // namespace TW
