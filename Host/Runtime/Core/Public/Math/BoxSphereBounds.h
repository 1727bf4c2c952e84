// FBoxSphereBounds: the bounds of a primitive as an axis-aligned box and the sphere around it, sharing one origin.
#pragma once

#include "Math/Box.h"
#include "Math/Vector.h"

struct FBoxSphereBounds
{
	FVector Origin = FVector::ZeroVector;
	FVector BoxExtent = FVector::ZeroVector;
	double SphereRadius = 0.0;

	FBoxSphereBounds() = default;
	FBoxSphereBounds(const FVector& InOrigin, const FVector& InBoxExtent, double InSphereRadius)
		: Origin(InOrigin), BoxExtent(InBoxExtent), SphereRadius(InSphereRadius)
	{
	}
	// The bounds of Box; an empty box gives zero bounds at the origin.
	explicit FBoxSphereBounds(const FBox& Box)
	{
		if (Box.IsValid)
		{
			Box.GetCenterAndExtents(Origin, BoxExtent);
			SphereRadius = BoxExtent.Size();
		}
	}

	FBox GetBox() const { return FBox(Origin - BoxExtent, Origin + BoxExtent); }
};
