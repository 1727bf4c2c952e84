#include "Editing/TWScreenPolygonIndex.h"

#include <gtest/gtest.h>

namespace
{
// A circle of Points points, radius 300 around (500, 500), as a 1,000-point lasso draws it.
TArray<FVector2D> MakeScreenPolygonIndexCircle(int32 Points)
{
	TArray<FVector2D> Circle;
	for (int32 Point = 0; Point < Points; ++Point)
	{
		const double Angle = UE_TWO_PI * Point / Points;
		Circle.Add(FVector2D(500.0 + 300.0 * FMath::Cos(Angle), 500.0 + 300.0 * FMath::Sin(Angle)));
	}
	return Circle;
}
} // namespace

TEST(FTWScreenPolygonIndex, ContainsWhatTheOutlineEncloses)
{
	// A U: two arms 0..10 and 20..30 wide joined by a base 0..10 high; the notch between the arms is outside.
	const TArray<FVector2D> U = {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};
	// A bow tie: its two lobes are inside, the even-odd rule keeps nothing else.
	const TArray<FVector2D> Bow = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
	const TArray<FVector2D> Circle = MakeScreenPolygonIndexCircle(1000);
	struct FCase
	{
		const TArray<FVector2D>* Polygon;
		FVector2D Point;
		bool bInside;
	};
	const FCase Cases[] = {
		{&U, {5, 25}, true},		  {&U, {25, 25}, true},			{&U, {15, 25}, false},		 {&U, {15, 5}, true},
		{&U, {15, 10.5}, false},	  {&U, {-1, 5}, false},			{&U, {5, 31}, false},		 {&Bow, {2, 5}, true},
		{&Bow, {8, 5}, true},		  {&Bow, {5, 2}, false},		{&Bow, {5, 8}, false},		 {&Circle, {500, 500}, true},
		{&Circle, {799, 500}, true},  {&Circle, {500, 201}, true},	{&Circle, {712, 712}, true}, {&Circle, {714, 714}, false},
		{&Circle, {801, 500}, false}, {&Circle, {500, 802}, false},
	};
	for (const FCase& Case : Cases)
	{
		const FTWScreenPolygonIndex Index(*Case.Polygon);
		EXPECT_EQ(Index.IsInside(Case.Point), Case.bInside) << Case.Point.X << ", " << Case.Point.Y;
	}
	// Outlines of fewer than three points, and a flat one, contain nothing.
	for (const TArray<FVector2D>& Degenerate :
		 {TArray<FVector2D>(), TArray<FVector2D>({{0, 0}, {10, 10}}), TArray<FVector2D>({{0, 5}, {10, 5}, {20, 5}})})
		EXPECT_FALSE(FTWScreenPolygonIndex(Degenerate).IsInside(FVector2D(5, 5)));
}
