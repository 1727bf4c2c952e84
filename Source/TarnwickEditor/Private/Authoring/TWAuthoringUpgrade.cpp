#include "Authoring/TWAuthoringUpgrade.h"

#include "Authoring/TWHullDef.h"
#include "Authoring/TWMirrorLinks.h"
#include "Containers/Set.h"

namespace TW
{
void RepairLegacyHulls(TArray<FTWHullDef>& Hulls)
{
	TSet<FGuid> SeenIds;
	for (FTWHullDef& Hull : Hulls)
	{
		if (!Hull.Id.IsValid() || SeenIds.Contains(Hull.Id))
		{
			Hull.Id = FGuid::NewGuid();
		}
		SeenIds.Add(Hull.Id);

		TW::SortUniqueTriangleIds(Hull.Triangles);

		// Without samples the paint cannot follow a reimport; flag it rather than guess.
		if (!Hull.Triangles.IsEmpty() && Hull.PaintSamples.IsEmpty())
		{
			Hull.bStale = true;
		}
		// Old data had no soft strokes: every painted triangle was fully painted.
		for (int32 TriangleId : Hull.Triangles)
		{
			Hull.PaintWeights.Add(TriangleId, 1.0f);
		}
		for (FTWTriangleSample& Sample : Hull.PaintSamples)
		{
			Sample.PaintWeight = 1.0f;
		}
		for (FTWTriangleSample& Sample : Hull.UnmappedPaintSamples)
		{
			Sample.PaintWeight = 1.0f;
		}
	}
}

int32 UpgradeHullsToSchema3(TArray<FTWHullDef>& Hulls)
{
	for (FTWHullDef& Hull : Hulls)
	{
		if (Hull.MirrorAxis != ETWMirrorAxis::None)
		{
			continue;
		}
		const int32 Partner = FindMirrorPartnerIndex(Hulls, Hull);
		if (Partner != -1)
		{
			Hull.MirrorAxis = MirrorAxisFromIndex(ResolveMirrorAxisIndex(Hull, Hulls[Partner]));
		}
	}
	ClearBrokenMirrorLinks(Hulls);
	return SplitPaintedAndImportedHulls(Hulls);
}

int32 SplitPaintedAndImportedHulls(TArray<FTWHullDef>& Hulls)
{
	int32 Splits = 0;
	for (int32 Index = 0; Index < Hulls.Num(); ++Index)
	{
		if (Hulls[Index].Triangles.IsEmpty() || Hulls[Index].ImportedShapes.IsEmpty())
		{
			continue;
		}

		FTWHullDef Painted = Hulls[Index];
		Painted.Id = FGuid::NewGuid();
		Painted.ImportedShapes.Reset();

		FTWHullDef& Imported = Hulls[Index];
		Imported.Name = FName(*(Imported.Name.ToString() + TEXT("_Imported")));
		Imported.Color = GetHullColor(Hulls.Num());
		Imported.Triangles.Reset();
		Imported.PaintWeights.Reset();
		Imported.PaintSamples.Reset();
		Imported.UnmappedPaintSamples.Reset();
		Imported.UnmappedTriangleCount = 0;
		Imported.bStale = false;
		Imported.MirrorOf.Invalidate();
		Imported.MirrorAxis = ETWMirrorAxis::None;
		Imported.MirrorUnmatchedCount = 0; // keeps "zero unless a mirror" true
		for (FTWShape& Shape : Imported.ImportedShapes)
		{
			Shape.HullId = Imported.Id;
		}

		// Mirrors were derived from the paint, so they follow the painted part.
		const FGuid ImportedId = Imported.Id;
		for (FTWHullDef& Other : Hulls)
		{
			if (Other.MirrorOf == ImportedId)
			{
				Other.MirrorOf = Painted.Id;
			}
		}

		Hulls.Insert(MoveTemp(Painted), Index);
		++Index; // continue after the imported part
		++Splits;
	}
	return Splits;
}
} // namespace TW
