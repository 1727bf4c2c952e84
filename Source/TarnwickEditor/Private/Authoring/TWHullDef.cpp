#include "Authoring/TWHullDef.h"

#include "Containers/Set.h"
#include "Core/Geometry/TWMesh.h"

#include <cmath>

FTWHullDef::FTWHullDef() : Id(FGuid::NewGuid()) {}

ETWHullContent FTWHullDef::GetContentKind() const
{
	if (!Triangles.IsEmpty())
	{
		return ETWHullContent::Painted;
	}
	return ImportedShapes.IsEmpty() ? ETWHullContent::Empty : ETWHullContent::Imported;
}

FTWHullDef FTWHullDef::MakeWorkingCopy() const
{
	FTWHullDef Copy;
	Copy.Id = Id;
	Copy.Name = Name;
	Copy.Color = Color;
	Copy.Type = Type;
	Copy.Triangles = Triangles;
	Copy.Fit = Fit;
	Copy.Decomposition = Decomposition;
	Copy.CollisionEnabled = CollisionEnabled;
	Copy.bContributeToMass = bContributeToMass;
	Copy.bStale = bStale;
	Copy.ImportedShapes = ImportedShapes;
	return Copy;
}

void FTWHullDef::AssignPaint(const TMap<int32, FTWTriangleSample>& SampleMap, TArrayView<const int32> SourceTriangleIds)
{
	TArray<int32> Ids(SourceTriangleIds.GetData(), SourceTriangleIds.Num());
	Ids.Sort();
	Triangles.Reset();
	PaintSamples.Reset();
	PaintWeights.Reset();
	for (int32 Index = 0; Index < Ids.Num(); ++Index)
	{
		if (Index > 0 && Ids[Index] == Ids[Index - 1])
		{
			continue;
		}
		const FTWTriangleSample* Sample = SampleMap.Find(Ids[Index]);
		if (!Sample)
		{
			continue;
		}
		Triangles.Add(Ids[Index]);
		PaintSamples.Add(*Sample);
		PaintWeights.Add(Ids[Index], 1.0f);
	}
	UnmappedPaintSamples.Reset();
	UnmappedTriangleCount = 0;
	bStale = false;
}

void FTWHullDef::SetPaintedTriangles(const FTWMesh& Mesh, TArrayView<const int32> SourceTriangleIds)
{
	AssignPaint(TW::BuildTriangleSampleMap(Mesh), SourceTriangleIds);
}

void FTWHullDef::ClearPaint()
{
	Triangles.Reset();
	PaintWeights.Reset();
	PaintSamples.Reset();
	UnmappedPaintSamples.Reset();
	UnmappedTriangleCount = 0;
	bStale = false;
}

bool FTWHullDef::HasSamePaintState(const FTWHullDef& Other) const
{
	if (bStale != Other.bStale || UnmappedTriangleCount != Other.UnmappedTriangleCount || Triangles != Other.Triangles)
	{
		return false;
	}
	if (!TW::AreTriangleSamplesEqual(PaintSamples, Other.PaintSamples) ||
		!TW::AreTriangleSamplesEqual(UnmappedPaintSamples, Other.UnmappedPaintSamples))
	{
		return false;
	}
	if (PaintWeights.Num() != Other.PaintWeights.Num())
	{
		return false;
	}
	for (const TPair<int32, float>& Entry : PaintWeights)
	{
		const float* OtherWeight = Other.PaintWeights.Find(Entry.Key);
		if (!OtherWeight || *OtherWeight != Entry.Value)
		{
			return false;
		}
	}
	return true;
}

namespace TW
{
FLinearColor GetHullColor(int32 HullIndex)
{
	const int32 N = FMath::Max(HullIndex, 0);
	// Golden-angle steps keep neighbouring hulls far apart in hue; the range skips the reds near selection orange.
	const double Hue = std::fmod(std::fmod(double(N) * 137.50776405003785 + 150.0, 360.0) * 0.8888888888888888 + 55.0, 360.0);
	const double Value = N % 2 == 1 ? 0.62 : 0.72;
	return FLinearColor(float(Hue), 0.45f, float(Value), 1.0f).HSVToLinearRGB();
}

void SortUniqueTriangleIds(TArray<int32>& Ids)
{
	Ids.Sort();
	int32 Kept = 0;
	for (int32 Index = 0; Index < Ids.Num(); ++Index)
	{
		if (Kept == 0 || Ids[Index] != Ids[Kept - 1])
		{
			Ids[Kept++] = Ids[Index];
		}
	}
	Ids.SetNum(Kept);
}
} // namespace TW

void FTWHullDef::ApplyIdentityToShapes(TArray<FTWShape>& Shapes) const
{
	for (FTWShape& Shape : Shapes)
	{
		Shape.HullId = Id;
		Shape.Name = Name;
		Shape.CollisionEnabled = CollisionEnabled;
		Shape.bContributeToMass = bContributeToMass;
	}
}
