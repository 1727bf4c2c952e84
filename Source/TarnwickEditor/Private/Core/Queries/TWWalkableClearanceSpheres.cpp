#include "Core/Queries/TWWalkableClearance.h"

#include <algorithm>

void FTWWalkableClearance::AddSphere(const FVector3d& Center, double Radius)
{
	Points.Add(Center);
	Radii.Add(Radius);
}

void FTWWalkableClearance::RebuildIndex()
{
	const int32 Count = Points.Num();
	Order.SetNum(Count);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Order[Index] = Index;
	}
	// Ascending X, equal X by index; X values that are not numbers go last (by index), so the order stays total and the
	// bisection of VisitXRange sees a sorted prefix.
	std::sort(Order.GetData(), Order.GetData() + Count,
			  [this](int32 A, int32 B)
			  {
				  const double XA = Points[A].X, XB = Points[B].X;
				  const bool bNaNA = XA != XA, bNaNB = XB != XB;
				  if (bNaNA != bNaNB)
				  {
					  return bNaNB;
				  }
				  if (!bNaNA && XA != XB)
				  {
					  return XA < XB;
				  }
				  return A < B;
			  });
	SortedX.SetNum(Count);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		SortedX[Index] = Points[Order[Index]].X;
	}
	MaxRadius = 0.0;
	for (const double Radius : Radii)
	{
		MaxRadius = std::max(MaxRadius, Radius);
	}
}

void FTWWalkableClearance::VisitXRange(double LowX, double HighX, TFunctionRef<bool(int32)> Visitor) const
{
	const double Low = LowX - MaxRadius, High = HighX + MaxRadius;
	int32 First = int32(std::lower_bound(SortedX.GetData(), SortedX.GetData() + SortedX.Num(), Low) - SortedX.GetData());
	for (int32 Position = First; Position < SortedX.Num() && SortedX[Position] <= High; ++Position)
	{
		if (!Visitor(Order[Position]))
		{
			return;
		}
	}
}
