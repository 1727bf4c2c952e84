// The details panels' copy of a hull: every setting travels, the paint stays where it is.
#include "Authoring/TWHullSettingsCopy.h"

#include <gtest/gtest.h>

namespace
{
// A hull with every reflected field away from its default, and Count painted triangles.
FTWHullDef MakeFullHull(int32 Count)
{
	FTWHullDef Hull;
	Hull.Name = TEXT("Leg");
	Hull.Color = FLinearColor::Red;
	Hull.Type = ETWHullType::Capsule;
	// Fit and Decomposition both have a MaxVertices. The values 9 and 12 differ from each other
	// and from the default 64, so swapping the nested structs would show.
	Hull.Fit.MaxVertices = 9;
	Hull.Decomposition.MaxVertices = 12;
	Hull.CollisionEnabled = ECollisionEnabled::QueryOnly;
	Hull.bContributeToMass = false;
	Hull.bLocked = true;
	Hull.bHidden = true;
	Hull.BoneName = TEXT("thigh_l");
	Hull.MirrorOf = FGuid::NewGuid();
	Hull.MirrorAxis = ETWMirrorAxis::X;
	Hull.MirrorUnmatchedCount = 2;
	Hull.bStale = true;
	Hull.UnmappedTriangleCount = 4;
	Hull.ImportedShapes.AddDefaulted();
	for (int32 Id = 0; Id < Count; ++Id)
	{
		// Triangles, weights and samples receive the same ids, 0 to Count - 1, so the three
		// containers agree as they would on a painted hull.
		Hull.Triangles.Add(Id);
		Hull.PaintWeights.Add(Id, 1.0f);
		FTWTriangleSample& Sample = Hull.PaintSamples.AddDefaulted_GetRef();
		Sample.SourceTriangleId = Id;
	}
	Hull.UnmappedPaintSamples.AddDefaulted();
	return Hull;
}
} // namespace

TEST(TWHullSettingsCopy, CopiesEverySettingAndLeavesEachSidesPaint)
{
	const FTWHullDef Source = MakeFullHull(5);
	FTWHullDef Target;
	// Ids 40 and 41 do not occur in the source, which has 0 to 4, so any paint that leaks across
	// is visible.
	Target.Triangles = {40, 41};
	Target.PaintWeights.Add(40, 0.5f);
	TW::CopyHullSettings(Source, Target);
	EXPECT_EQ(Target.Triangles, TArray<int32>({40, 41}));
	EXPECT_EQ(Target.PaintWeights.Num(), 1);
	EXPECT_TRUE(Target.PaintSamples.IsEmpty());
	EXPECT_TRUE(Target.UnmappedPaintSamples.IsEmpty());
	// With the paint put back, the two are equal in every reflected field.
	FTWHullDef Whole = Target;
	// These four paint fields are all the copy may leave different. As the comparison runs over
	// reflection, a new property the copy misses fails here, provided MakeFullHull moves it off
	// its default. Id is reflected as well, so it travels with the settings.
	Whole.Triangles = Source.Triangles;
	Whole.PaintWeights = Source.PaintWeights;
	Whole.PaintSamples = Source.PaintSamples;
	Whole.UnmappedPaintSamples = Source.UnmappedPaintSamples;
	EXPECT_TRUE(FTWHullDef::StaticStruct()->CompareScriptStruct(&Whole, &Source));
	EXPECT_TRUE(TW::HaveSameHullSettings(Target, Source));
}

TEST(TWHullSettingsCopy, SettingsCompareIgnoresPaintAndTheNamedFields)
{
	const FTWHullDef Base = MakeFullHull(3);
	struct FCase
	{
		const TCHAR* Label;
		TFunction<void(FTWHullDef&)> Edit;
		bool bSame;
	};
	const FCase Cases[] = {
		{TEXT("paint only"),
		 [](FTWHullDef& Hull)
		 {
			 Hull.Triangles.Empty();
			 Hull.PaintWeights.Empty();
		 },
		 true},
		{TEXT("a nested fit setting"), [](FTWHullDef& Hull) { Hull.Fit.MaxVertices = 10; }, false},
		{TEXT("an ignored field"), [](FTWHullDef& Hull) { Hull.bLocked = false; }, true},
		{TEXT("the stale state"), [](FTWHullDef& Hull) { Hull.bStale = false; }, false},
		{TEXT("the imported shapes"), [](FTWHullDef& Hull) { Hull.ImportedShapes.Empty(); }, false},
	};
	// Only the bLocked row may profit from this list; the rows expecting false prove that it hides
	// nothing else.
	static const FName Ignored[] = {TEXT("bLocked")};
	for (const FCase& Case : Cases)
	{
		// A fresh copy for each case keeps edits from piling up, and copying keeps the Id, so Edit
		// makes the only difference.
		FTWHullDef Edited = Base;
		Case.Edit(Edited);
		EXPECT_EQ(TW::HaveSameHullSettings(Base, Edited, Ignored), Case.bSame) << Case.Label;
	}
}
