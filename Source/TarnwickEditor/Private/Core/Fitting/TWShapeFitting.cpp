/*
 * Turns a point set into one finished collision shape. The public entry points all lead to
 * FitShapeToPoints, which checks the input, builds a normalized copy of the points and hands it to
 * FitAssembledShape. There the requested kind selects its search, and the result is inflated, kept
 * from collapsing and scaled back to mesh space. The shape is assembled in a local and moved to
 * the caller only after the last cancellation and finiteness checks.
 */
#include "Core/Fitting/TWShapeFitting.h"

#include "Core/Fitting/TWAxialFit.h"
#include "Core/Fitting/TWBoxOrientation.h"
#include "Core/Fitting/TWConvexHullFit.h"
#include "Core/Fitting/TWFittingKernels.h"
#include "Core/Geometry/TWMesh.h"

namespace
{
const TCHAR* const FittingCancelledMessage = TEXT("Cancelled");
constexpr int32 CancelPollInterval = 4096;
constexpr double FittingPi = 3.141592653589793;

bool IsFittingCancelled(const TFunction<bool()>& ShouldCancel)
{
	return ShouldCancel && ShouldCancel();
}

bool HasValidSettings(int32 NumPoints, const FTWFitSettings& Settings)
{
	// The limits apply whatever shape is requested: a sphere fit with two cylinder sides is
	// refused as well. Comparisons alone would let an infinite tolerance through, hence the finite
	// checks.
	return NumPoints > 0 && FMath::IsFinite(Settings.Inflate) && FMath::IsFinite(Settings.Tolerance) &&
		   Settings.Tolerance > 0.0 && Settings.MaxVertices >= 4 && Settings.MaxVertices <= 65536 &&
		   Settings.CylinderSides >= 3 && Settings.CylinderSides <= 128;
}

// The points normalized to the unit half extent of their bounding box, and the working set the searches enclose.
struct FNormalizedSet
{
	FVector3d Center = FVector3d::ZeroVector; // c: centre of the bounding box
	double Scale = 1.0;						  // s: largest half extent, at least 1e-12
	double InflateN = 0.0;
	double TolN = 0.0;
	// The smallest normalized half extent or radius a box, capsule or cylinder may get: TolN, but
	// at least 1e-8, so flat input still yields a solid shape.
	double TolFloor = 0.0;
	TArray<FVector3d> All;				 // P, in input order
	TArray<FVector3d> Subset;			 // the working set when a subset was given
	// A view into this object's own arrays: copying the struct, or growing the viewed array after
	// the assignment, would leave it pointing at the wrong storage.
	TArrayView<const FVector3d> Working; // W: All, or Subset

	FVector3d ToMesh(const FVector3d& Q) const { return Center + Q * Scale; }
};

bool FitAssembledShape(const FNormalizedSet& Set, ETWHullType Type, const FTWFitSettings& Settings,
					   const TFunction<bool()>& ShouldCancel, FTWShape& Shape, FString& OutError)
{
	const TArrayView<const FVector3d> W = Set.Working;
	switch (Type)
	{
		case ETWHullType::Convex:
		{
			TArray<FVector3d> Vertices;
			if (!TW::FitConvexHull(W, Settings.MaxVertices, Set.InflateN, Set.TolN, Vertices, OutError))
			{
				return false;
			}
			Shape.Vertices.Reserve(Vertices.Num());
			for (const FVector3d& Vertex : Vertices)
			{
				Shape.Vertices.Add(Set.ToMesh(Vertex));
			}
			return true;
		}
		case ETWHullType::Box:
		{
			FQuat Rotation;
			if (!TW::FindBoxOrientation(W, Set.All, Settings.bUseAxisAlignedBox, ShouldCancel, Rotation, OutError))
			{
				return false;
			}
			FVector3d Min(TNumericLimits<double>::Max());
			FVector3d Max(-TNumericLimits<double>::Max());
			for (const FVector3d& Q : W)
			{
				const FVector3d L = Rotation.UnrotateVector(Q);
				Min = Min.ComponentMin(L);
				Max = Max.ComponentMax(L);
			}
			// The inflate moves both sides of each axis, so it is added once per half extent. A
			// half extent of 0.5 with InflateN -0.6 gives -0.1 and fails; exactly zero passes and
			// is raised to TolFloor below.
			const FVector3d Half = (Max - Min) * 0.5 + FVector3d(Set.InflateN);
			if (Half.GetMin() < 0.0)
			{
				OutError = TEXT("Negative inflate collapses the fitted box.");
				return false;
			}
			// Dimensions are full edge lengths in mesh units: a half extent of 0.5 at scale 10
			// becomes 0.5 * 2 * 10 = 10.
			Shape.Dimensions =
				FVector3d(FMath::Max(Half.X, Set.TolFloor), FMath::Max(Half.Y, Set.TolFloor), FMath::Max(Half.Z, Set.TolFloor)) *
				(2.0 * Set.Scale);
			Shape.Transform.SetRotation(Rotation);
			// Min and Max are measured in the box's frame, so their midpoint must be rotated back
			// before it is mapped to mesh space.
			Shape.Transform.SetTranslation(Set.ToMesh(Rotation.RotateVector((Min + Max) * 0.5)));
			return true;
		}
		case ETWHullType::Sphere:
		{
			// The centre comes from the working set, the radius from every point, so a subset can never leave one out.
			const FVector3d Center = TW::ComputeMinimalEnclosingSphere(W).Center;
			double FarthestSquared = 0.0;
			for (const FVector3d& Q : Set.All)
			{
				FarthestSquared = FMath::Max(FarthestSquared, (Q - Center).SizeSquared());
			}
			const double Radius = (FMath::Sqrt(FarthestSquared) + Set.InflateN) * Set.Scale;
			if (Radius < 0.0)
			{
				OutError = TEXT("Negative inflate collapses the fitted sphere.");
				return false;
			}
			// Radius is already in mesh units here, so it is held against the unscaled Tolerance
			// rather than TolFloor.
			Shape.Radius = FMath::Max(Settings.Tolerance, Radius);
			Shape.Transform.SetTranslation(Set.ToMesh(Center));
			return true;
		}
		case ETWHullType::Capsule:
		case ETWHullType::Cylinder:
		{
			const bool bCapsule = Type == ETWHullType::Capsule;
			const FTWAxialFit Fit = TW::FitAxialShape(Set.All, W, bCapsule);
			// For a cylinder both end caps move as well, so its length changes by twice the
			// inflate: length 1 with InflateN -0.6 gives -0.2 and fails even if the radius
			// survives.
			double Radius = Fit.Radius + Set.InflateN;
			// A capsule's inflate acts through its radius, which also grows the hemispheres.
			const double Length = bCapsule ? Fit.Length : Fit.Length + 2.0 * Set.InflateN;
			if (Radius < 0.0 || Length < 0.0)
			{
				OutError = TEXT("Negative inflate collapses the axial shape.");
				return false;
			}
			Radius = FMath::Max(Radius, Set.TolFloor);
			Shape.Radius = Radius * Set.Scale;
			Shape.Length = Length * Set.Scale;
			const FQuat Rotation = TW::MakeBasisFromAxis(Fit.Axis).ToQuat();
			if (bCapsule)
			{
				Shape.Transform.SetRotation(Rotation);
				Shape.Transform.SetTranslation(Set.ToMesh(Fit.Center));
				return true;
			}
			// The prism has two rings, so each may use half the vertex cap: a cap of 9 with 16
			// sides requested gives 4 sides and 8 vertices. Caps of 4 and 5 pass the settings
			// check but end in the error below.
			const int32 Sides = FMath::Min(Settings.CylinderSides, Settings.MaxVertices / 2);
			if (Sides < 3)
			{
				OutError = TEXT("Cylinder fitting needs a vertex cap of at least six.");
				return false;
			}
			const double Height = FMath::Max(2.0 * Set.TolFloor, Length);
			Shape.Length = Height * Set.Scale;
			// The polygon circumscribes the circle, so the prism encloses the round cylinder.
			const double CornerRadius = Radius / FMath::Cos(FittingPi / double(Sides));
			Shape.Vertices.Reserve(2 * Sides);
			// Writes the lower ring first, then the upper at the same angles, so vertex i and
			// vertex i + Sides form one vertical edge. With 4 sides the corners lie at 1.414 times
			// the radius and the middle of each side at the radius itself. The vertices are
			// already in mesh space, so the transform is not set for a cylinder.
			for (const double Z : {-0.5 * Height, 0.5 * Height})
			{
				for (int32 Side = 0; Side < Sides; ++Side)
				{
					const double Angle = double(Side) * 2.0 * FittingPi / double(Sides);
					const FVector3d Local(CornerRadius * FMath::Cos(Angle), CornerRadius * FMath::Sin(Angle), Z);
					Shape.Vertices.Add(Set.ToMesh(Fit.Center + Rotation.RotateVector(Local)));
				}
			}
			return true;
		}
		default:
			OutError = TEXT("Auto Decompose requires a decomposition backend, not a single-shape fitter.");
			return false;
	}
}

// Vertices count too: an inflate too large for the normalized scale would otherwise reach the caller as a convex with
// infinite corners, since the fallback box takes the inflate as it comes.
bool HasFiniteGeometry(const FTWShape& Shape)
{
	const FQuat& Rotation = Shape.Transform.GetRotation();
	if (!(FMath::IsFinite(Rotation.X) && FMath::IsFinite(Rotation.Y) && FMath::IsFinite(Rotation.Z) &&
		  FMath::IsFinite(Rotation.W) && !Shape.Transform.GetTranslation().ContainsNaN() &&
		  !Shape.Transform.GetScale3D().ContainsNaN() && FMath::IsFinite(Shape.Radius) && FMath::IsFinite(Shape.Length) &&
		  !Shape.Dimensions.ContainsNaN()))
	{
		return false;
	}
	for (const FVector3d& Vertex : Shape.Vertices)
	{
		if (Vertex.ContainsNaN())
		{
			return false;
		}
	}
	return true;
}
} // namespace

namespace TW
{
bool FitShapeToPoints(TArrayView<const FVector3d> Points, const TArray<int32>* Subset, ETWHullType Type,
					  const FTWFitSettings& Settings, FTWShape& OutShape, FString& OutError,
					  const TFunction<bool()>& ShouldCancel)
{
	OutError.Empty();
	if (IsFittingCancelled(ShouldCancel))
	{
		OutError = FittingCancelledMessage;
		return false;
	}
	// An empty subset leaves the searches nothing to enclose; it counts as no points.
	if (!HasValidSettings(Subset ? FMath::Min(Points.Num(), Subset->Num()) : Points.Num(), Settings))
	{
		OutError = TEXT("Fitting requires points and valid finite settings.");
		return false;
	}

	FBox3d Bounds;
	for (int32 Index = 0; Index < Points.Num(); ++Index)
	{
		if (Index % CancelPollInterval == 0 && IsFittingCancelled(ShouldCancel))
		{
			OutError = FittingCancelledMessage;
			return false;
		}
		if (Points[Index].ContainsNaN())
		{
			OutError = TEXT("Point set contains non-finite coordinates.");
			return false;
		}
		Bounds += Points[Index];
	}

	FNormalizedSet Set;
	Set.Center = (Bounds.Min + Bounds.Max) * 0.5;
	// A box from (0,0,0) to (10,4,2) has centre (5,2,1) and scale 5, so the points span -1..1
	// along X and less along Y and Z. The lower limit keeps coincident points from dividing by
	// zero.
	Set.Scale = FMath::Max(((Bounds.Max - Bounds.Min) * 0.5).GetMax(), 1e-12);
	// Finite coordinates whose sum or difference overflows leave no room for a reliable normalization.
	if (Set.Center.ContainsNaN() || !FMath::IsFinite(Set.Scale))
	{
		OutError = TEXT("Mesh coordinate range is too large for reliable fitting.");
		return false;
	}
	Set.All.Reserve(Points.Num());
	for (const FVector3d& P : Points)
	{
		Set.All.Add((P - Set.Center) / Set.Scale);
	}
	if (Subset)
	{
		Set.Subset.Reserve(Subset->Num());
		for (const int32 Index : *Subset)
		{
			// Subset indices refer to Points; they can be used on All because it was filled in the
			// same order.
			check(Index >= 0 && Index < Points.Num());
			Set.Subset.Add(Set.All[Index]);
		}
		Set.Working = Set.Subset;
	}
	else
	{
		Set.Working = Set.All;
	}
	// Lengths are divided by the scale without the centre shift: an inflate of 0.5 at scale 50
	// becomes 0.01.
	Set.InflateN = Settings.Inflate / Set.Scale;
	Set.TolN = Settings.Tolerance / Set.Scale;
	Set.TolFloor = FMath::Max(Set.TolN, 1e-8);

	FTWShape Shape;
	Shape.Type = Type;
	if (!FitAssembledShape(Set, Type, Settings, ShouldCancel, Shape, OutError))
	{
		return false;
	}
	if (IsFittingCancelled(ShouldCancel))
	{
		OutError = FittingCancelledMessage;
		return false;
	}
	if (!HasFiniteGeometry(Shape))
	{
		OutError = TEXT("Fitting failed due to numerical instability.");
		return false;
	}
	OutShape = MoveTemp(Shape);
	return true;
}

bool FitShape(TArrayView<const FVector3d> Points, ETWHullType Type, const FTWFitSettings& Settings, FTWShape& OutShape,
			  FString& OutError, const TFunction<bool()>& ShouldCancel)
{
	return FitShapeToPoints(Points, nullptr, Type, Settings, OutShape, OutError, ShouldCancel);
}

bool FitShapeToTriangles(const FTWMesh& Mesh, TArrayView<const int32> Selection, ETWHullType Type, const FTWFitSettings& Settings,
						 FTWShape& OutShape, FString& OutError, const TFunction<bool()>& ShouldCancel)
{
	TArray<FVector3d> Positions;
	// Returning at once preserves the mesh's message, which FitShapeToPoints would clear on entry.
	if (!Mesh.GatherSelectionVertices(Selection, Positions, OutError))
	{
		return false;
	}
	return FitShapeToPoints(Positions, nullptr, Type, Settings, OutShape, OutError, ShouldCancel);
}
} // namespace TW
