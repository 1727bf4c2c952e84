/*
 * Exercises the helpers for mirrored hulls: finding the partner, clearing broken links and
 * choosing the reflection axis. A link consists of MirrorOf, MirrorAxis and MirrorUnmatchedCount,
 * which are set and reset together. The axis is also handled as an index, 0 to 2 for X to Z and -1
 * for none.
 */
#include "Authoring/TWHullDef.h"
#include "Authoring/TWMirrorLinks.h"

#include <gtest/gtest.h>

namespace
{
// Only the centroids are set: sample ids stay -1 and Triangles stays empty. Without centroids the
// hull counts as unpainted.
FTWHullDef MakeHull(const TCHAR* Name, std::initializer_list<FVector> Centroids = {})
{
	FTWHullDef Hull;
	Hull.Name = Name;
	for (const FVector& Centroid : Centroids)
	{
		FTWTriangleSample& Sample = Hull.PaintSamples.AddDefaulted_GetRef();
		Sample.Centroid = Centroid;
	}
	return Hull;
}

void Link(FTWHullDef& Mirror, const FTWHullDef& Source, ETWMirrorAxis Axis)
{
	// The link stores the source's Id, not its index, so it survives reordering. The count of 3 is
	// merely non-zero, to show whether a link was reset or left alone.
	Mirror.MirrorOf = Source.Id;
	Mirror.MirrorAxis = Axis;
	Mirror.MirrorUnmatchedCount = 3;
}
} // namespace

TEST(TWMirrorLinks, PartnerIsFoundByIdNeverByItself)
{
	TArray<FTWHullDef> Hulls = {MakeHull(TEXT("A")), MakeHull(TEXT("B")), MakeHull(TEXT("C"))};
	EXPECT_EQ(TW::FindMirrorPartnerIndex(Hulls, Hulls[0]), -1);
	Hulls[2].MirrorOf = Hulls[1].Id;
	EXPECT_EQ(TW::FindMirrorPartnerIndex(Hulls, Hulls[2]), 1);
	// A hull linked to itself has no partner, just like one whose MirrorOf matches no hull.
	Hulls[2].MirrorOf = Hulls[2].Id;
	EXPECT_EQ(TW::FindMirrorPartnerIndex(Hulls, Hulls[2]), -1);
	Hulls[2].MirrorOf = FGuid::NewGuid();
	EXPECT_EQ(TW::FindMirrorPartnerIndex(Hulls, Hulls[2]), -1);
}

TEST(TWMirrorLinks, BrokenLinksAreClearedAndOnlyRealLinksCounted)
{
	TArray<FTWHullDef> Hulls = {MakeHull(TEXT("Source")),	MakeHull(TEXT("Sound")),  MakeHull(TEXT("Self")),
								MakeHull(TEXT("AxisOnly")), MakeHull(TEXT("Orphan")), MakeHull(TEXT("Plain"))};
	Link(Hulls[1], Hulls[0], ETWMirrorAxis::X);
	Link(Hulls[2], Hulls[2], ETWMirrorAxis::X);
	Hulls[3].MirrorAxis = ETWMirrorAxis::Y;
	Hulls[3].MirrorUnmatchedCount = 2;
	Link(Hulls[4], Hulls[0], ETWMirrorAxis::Z);
	// The remaining hulls move down one index, but their links hold Ids and so cannot slip onto a
	// neighbour.
	Hulls.RemoveAt(0); // deleting the source breaks Orphan's link, and Sound's

	EXPECT_EQ(TW::ClearBrokenMirrorLinks(Hulls), 3) << "Sound, Self and Orphan; AxisOnly is reset but not counted";
	for (const FTWHullDef& Hull : Hulls)
	{
		EXPECT_FALSE(Hull.MirrorOf.IsValid()) << *Hull.Name.ToString();
		EXPECT_EQ(Hull.MirrorAxis, ETWMirrorAxis::None) << *Hull.Name.ToString();
		EXPECT_EQ(Hull.MirrorUnmatchedCount, 0) << *Hull.Name.ToString();
	}

	TArray<FTWHullDef> Kept = {MakeHull(TEXT("Source")), MakeHull(TEXT("Mirror"))};
	Link(Kept[1], Kept[0], ETWMirrorAxis::X);
	EXPECT_EQ(TW::ClearBrokenMirrorLinks(Kept), 0);
	EXPECT_EQ(Kept[1].MirrorAxis, ETWMirrorAxis::X);
	EXPECT_EQ(Kept[1].MirrorUnmatchedCount, 3);
}

TEST(TWMirrorLinks, AxisComesFromStoredValueThenNameThenPaint)
{
	const FTWHullDef Left = MakeHull(TEXT("Left"), {FVector(-5, 1, 0), FVector(-3, 2, 1)});
	const FTWHullDef Right = MakeHull(TEXT("Right"), {FVector(5, 1, 0), FVector(3, 2, 1)});
	const FTWHullDef Unpainted = MakeHull(TEXT("Unpainted"));
	struct FCase
	{
		const TCHAR* Name;
		ETWMirrorAxis Stored;
		const FTWHullDef* Hull;
		const FTWHullDef* Partner;
		int32 Expected;
	};
	// The first row stores Z and gets 2 although its paint mirrors across X. The name suffix comes
	// next and ignores case. Paint decides last and needs samples on both sides, hence -1 in the
	// last two rows.
	const FCase Cases[] = {
		{TEXT("Right"), ETWMirrorAxis::Z, &Right, &Left, 2},
		{TEXT("Wheel_mirrorz"), ETWMirrorAxis::None, &Right, &Left, 2},
		{TEXT("Wheel_MirrorY"), ETWMirrorAxis::None, &Unpainted, &Unpainted, 1},
		{TEXT("Right"), ETWMirrorAxis::None, &Right, &Left, 0},
		{TEXT("Right"), ETWMirrorAxis::None, &Unpainted, &Left, -1},
		{TEXT("Right"), ETWMirrorAxis::None, &Right, &Unpainted, -1},
	};
	for (const FCase& Case : Cases)
	{
		FTWHullDef Hull = *Case.Hull;
		Hull.Name = Case.Name;
		Hull.MirrorAxis = Case.Stored;
		EXPECT_EQ(TW::ResolveMirrorAxisIndex(Hull, *Case.Partner), Case.Expected) << Case.Name;
	}
}

TEST(TWMirrorLinks, EstimateFindsTheReflectingAxisAndBreaksTiesLow)
{
	const FTWHullDef Top = MakeHull(TEXT("Top"), {FVector(1, 2, 7), FVector(2, 3, 9)});
	const FTWHullDef Bottom = MakeHull(TEXT("Bottom"), {FVector(1, 2, -7), FVector(2, 3, -9)});
	// Negating Z maps (1, 2, -7) exactly onto (1, 2, 7); negating X or Y leaves the points at
	// least 14 apart.
	EXPECT_EQ(TW::EstimateMirrorAxisIndex(Bottom, Top), 2);

	// Symmetric about both the X and the Y plane: equal costs, the lower axis wins.
	const FTWHullDef Symmetric =
		MakeHull(TEXT("Ring"), {FVector(1, 1, 4), FVector(-1, 1, 4), FVector(1, -1, 4), FVector(-1, -1, 4)});
	// Flipping Z would move the points from 4 to -4, so that axis is no part of the tie.
	EXPECT_EQ(TW::EstimateMirrorAxisIndex(Symmetric, Symmetric), 0);

	// NaN compares false with every number, so it cannot rank the axes; the answer is -1 rather
	// than an arbitrary axis.
	const FTWHullDef NotFinite = MakeHull(TEXT("Bad"), {FVector(NAN, 0, 0)});
	EXPECT_EQ(TW::EstimateMirrorAxisIndex(NotFinite, Top), -1);
}

TEST(TWMirrorLinks, AxisIndexConversionsRoundTrip)
{
	EXPECT_EQ(TW::MirrorAxisFromIndex(0), ETWMirrorAxis::X);
	EXPECT_EQ(TW::MirrorAxisFromIndex(2), ETWMirrorAxis::Z);
	EXPECT_EQ(TW::MirrorAxisFromIndex(3), ETWMirrorAxis::None);
	EXPECT_EQ(TW::MirrorAxisFromIndex(-1), ETWMirrorAxis::None);
	// Starts at -1 so that None makes the round trip too. Index 3 also becomes None but would come
	// back as -1, so the loop stops before it.
	for (int32 Axis = -1; Axis < 3; ++Axis)
		EXPECT_EQ(TW::MirrorAxisToIndex(TW::MirrorAxisFromIndex(Axis)), Axis);
}
