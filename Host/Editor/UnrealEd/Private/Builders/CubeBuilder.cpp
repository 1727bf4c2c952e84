#include "Builders/CubeBuilder.h"

#include "Engine/Brush.h"

namespace
{
// The six faces of the box of half sizes Half, each as four corners wound outward; Inward reverses them (the inner
// faces of a hollow box look into the hollow).
void AddBox(TArray<FPoly>& Polys, const FVector3f& Half, bool bInward, bool bTessellated)
{
	FVector3f Corners[8];
	for (int32 Corner = 0; Corner < 8; ++Corner)
		Corners[Corner] = FVector3f(Corner & 1 ? Half.X : -Half.X, Corner & 2 ? Half.Y : -Half.Y, Corner & 4 ? Half.Z : -Half.Z);
	const int32 Faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
	for (const auto& Face : Faces)
	{
		FVector3f Quad[4];
		for (int32 Index = 0; Index < 4; ++Index)
			Quad[Index] = Corners[Face[bInward ? 3 - Index : Index]];
		if (bTessellated)
		{
			Polys.Add(FPoly{{Quad[0], Quad[1], Quad[2]}});
			Polys.Add(FPoly{{Quad[0], Quad[2], Quad[3]}});
		}
		else
		{
			Polys.Add(FPoly{{Quad[0], Quad[1], Quad[2], Quad[3]}});
		}
	}
}
} // namespace

bool UCubeBuilder::Build(UWorld*, ABrush* InBrush)
{
	if (!InBrush || !InBrush->Brush || !(X > 0.0f) || !(Y > 0.0f) || !(Z > 0.0f))
		return false;
	const FVector3f Half(X * 0.5f, Y * 0.5f, Z * 0.5f);
	const FVector3f Inner = Half - FVector3f(WallThickness);
	if (Hollow && !(WallThickness > 0.0f && Inner.X > 0.0f && Inner.Y > 0.0f && Inner.Z > 0.0f))
		return false;
	TArray<FPoly> Polys;
	AddBox(Polys, Half, false, Tessellated);
	if (Hollow)
		AddBox(Polys, Inner, true, Tessellated);
	InBrush->Brush->Polys = MoveTemp(Polys);
	return true;
}
