/*
 * Maps show flags to indices and names, so that they can be read and set without naming the
 * member. An index is a position in FlagNames, and the two switches repeat that order by hand.
 */
#include "ShowFlags.h"

#include <iterator>

namespace
{
// The order has to match the case numbers in GetSingleFlag and SetSingleFlag: "Bounds" is entry 7
// and both switches use 7 for Bounds. A new name also raises Num(), so it needs a case in each.
constexpr const TCHAR* FlagNames[] = {TEXT("StaticMeshes"), TEXT("SkeletalMeshes"), TEXT("GeometryCollections"),
									  TEXT("Wireframe"),	TEXT("MeshEdges"),		TEXT("Translucency"),
									  TEXT("Grid"),			TEXT("Bounds"),			TEXT("Editor"),
									  TEXT("Collision")};
} // namespace

FEngineShowFlags::FEngineShowFlags(EShowFlagInitMode InitMode)
{
	// Every mode other than ESFIM_All0 starts with all flags on; the block below then clears the
	// special views and leaves Grid and Editor to the editor mode.
	const bool bOn = InitMode != ESFIM_All0;
	for (int32 Index = 0; Index < Num(); ++Index)
		SetSingleFlag(Index, bOn);
	if (bOn)
	{
		Wireframe = 0;
		MeshEdges = 0;
		Bounds = 0;
		Collision = 0;
		Grid = InitMode == ESFIM_Editor;
		Editor = InitMode == ESFIM_Editor;
	}
}

int32 FEngineShowFlags::Num()
{
	return int32(std::size(FlagNames));
}

int32 FEngineShowFlags::FindIndexByName(const TCHAR* Name)
{
	for (int32 Index = 0; Index < Num(); ++Index)
		if (FString(FlagNames[Index]).Equals(Name, ESearchCase::IgnoreCase))
			return Index;
	// INDEX_NONE can be passed on as it is: reading it gives false, setting it does nothing and
	// its name is empty.
	return INDEX_NONE;
}

FString FEngineShowFlags::GetFlagName(int32 Index)
{
	return Index >= 0 && Index < Num() ? FString(FlagNames[Index]) : FString();
}

bool FEngineShowFlags::GetSingleFlag(int32 Index) const
{
	switch (Index)
	{
		case 0:
			return StaticMeshes;
		case 1:
			return SkeletalMeshes;
		case 2:
			return GeometryCollections;
		case 3:
			return Wireframe;
		case 4:
			return MeshEdges;
		case 5:
			return Translucency;
		case 6:
			return Grid;
		case 7:
			return Bounds;
		case 8:
			return Editor;
		case 9:
			return Collision;
		default:
			return false;
	}
}

void FEngineShowFlags::SetSingleFlag(int32 Index, bool bValue)
{
	const uint32 V = bValue ? 1 : 0;
	switch (Index)
	{
		case 0:
			StaticMeshes = V;
			break;
		case 1:
			SkeletalMeshes = V;
			break;
		case 2:
			GeometryCollections = V;
			break;
		case 3:
			Wireframe = V;
			break;
		case 4:
			MeshEdges = V;
			break;
		case 5:
			Translucency = V;
			break;
		case 6:
			Grid = V;
			break;
		case 7:
			Bounds = V;
			break;
		case 8:
			Editor = V;
			break;
		case 9:
			Collision = V;
			break;
		default:
			break;
	}
}
