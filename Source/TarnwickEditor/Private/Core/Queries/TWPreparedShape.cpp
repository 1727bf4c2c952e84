/*
 * Validates a collision shape and answers geometric queries on it. Prepare folds the transform's
 * scale into the size fields, then checks primitives directly and sends convex and cylinder
 * vertices through PrepareConvex, which builds parallel arrays of hull triangles and planes.
 * Primitives are then answered in closed form from those sizes, while hull shapes walk the arrays.
 * bValid gates distance, containment, bounds, sampling and volume, so Prepare has to succeed
 * before their results mean anything. The functions in TW prepare temporary shapes and query them.
 */
#include "Core/Queries/TWPreparedShape.h"

#include "CompGeom/ConvexHull3.h"
#include "Core/Queries/TWTriangleTree.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

namespace
{
constexpr double PreparedFarDistance = TNumericLimits<double>::Max();
// Absorbs rounding in plane distances [cm], so a point computed to lie on a face still counts as
// inside or on the surface.
constexpr double PlaneInsideTolerance = 1e-10;
constexpr double ShapeFourThirdsPi = 4.1887902047863905;

bool IsUsableShapeTransform(const FTransform& Transform)
{
	const FQuat& Q = Transform.GetRotation();
	if (Q.ContainsNaN() || Transform.GetTranslation().ContainsNaN() || Transform.GetScale3D().ContainsNaN())
	{
		return false;
	}
	// A squared length within 0.01 of one passes, so a quaternion roughly 0.995 to 1.005 long is
	// accepted.
	return FMath::Abs(1.0 - Q.SizeSquared()) <= double(0.01f);
}

double Frac(double X)
{
	return X - std::floor(X);
}

// Hash of a point's exact coordinates; -0 and +0 compare equal, so they must hash alike.
struct FExactPointHash
{
	size_t operator()(const FVector3d& P) const
	{
		size_t Hash = 1469598103934665603ull;
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			const double Value = P[Axis] == 0.0 ? 0.0 : P[Axis];
			uint64 Bits;
			// Copying the bytes reads the double's bits without breaking the aliasing rules.
			std::memcpy(&Bits, &Value, sizeof(Bits));
			Hash = (Hash ^ Bits) * 1099511628211ull;
		}
		return Hash;
	}
};

const FVector3d MeshDirections[6] = {FVector3d(1, 0, 0),  FVector3d(-1, 0, 0), FVector3d(0, 1, 0),
									 FVector3d(0, -1, 0), FVector3d(0, 0, 1),  FVector3d(0, 0, -1)};
} // namespace

bool FTWPreparedShape::Prepare(const FTWShape& InShape, FString& OutError)
{
	// The shape stays invalid until a case below accepts it, so an early return cannot leave an
	// earlier success standing.
	bValid = false;
	UniqueVertices.Reset();
	Triangles.Reset();
	Planes.Reset();
	OutError.Empty();

	if (!IsUsableShapeTransform(InShape.Transform))
	{
		OutError = TEXT("Invalid collision shape transform.");
		return false;
	}
	Shape = InShape;
	const FVector3d Scale = InShape.Transform.GetScale3D().GetAbs();
	if (!(Scale.GetMin() > 0.0))
	{
		OutError = TEXT("Collision shape scale cannot be zero.");
		return false;
	}
	// The scale is about to be folded into the sizes; leaving it in the transform as well would
	// record it twice.
	Shape.Transform.SetScale3D(FVector3d::OneVector);
	// With scale (2, 1, -3), Dimensions (10, 20, 30) become (20, 20, 90), Radius 5 becomes 15 and
	// Length 30 becomes 90.
	Shape.Dimensions *= Scale;
	Shape.Radius *= Scale.GetMax();
	Shape.Length *= Scale.Z;

	switch (Shape.Type)
	{
		case ETWHullType::Box:
			bValid = !Shape.Dimensions.ContainsNaN() && Shape.Dimensions.GetMin() > 0.0;
			break;
		case ETWHullType::Sphere:
			bValid = std::isfinite(Shape.Radius) && Shape.Radius > 0.0;
			break;
		case ETWHullType::Capsule:
			// Length may be zero: the capsule is then a plain sphere, and the queries handle it
			// without a special case.
			bValid = std::isfinite(Shape.Radius) && Shape.Radius > 0.0 && std::isfinite(Shape.Length) && Shape.Length >= 0.0;
			break;
		case ETWHullType::Convex:
		case ETWHullType::Cylinder:
			// The source transform is passed because Shape's copy has lost its scale, and the
			// signs of that scale matter for mirrored vertices.
			if (!PrepareConvex(InShape.Transform, OutError))
			{
				// A failure can come halfway through, so the partly filled arrays are dropped.
				UniqueVertices.Reset();
				Triangles.Reset();
				Planes.Reset();
				return false;
			}
			bValid = true;
			break;
		default:
			break;
	}
	if (!bValid)
	{
		OutError = TEXT("Unsupported or degenerate collision shape.");
	}
	return bValid;
}

// Places and deduplicates the vertices, solves the hull on normalized copies, then orients each
// triangle and stores its plane in mesh space. Normalized and UniqueVertices share their order, so
// a hull index is valid in both.
bool FTWPreparedShape::PrepareConvex(const FTransform& SourceTransform, FString& OutError)
{
	std::unordered_set<FVector3d, FExactPointHash> Seen;
	Seen.reserve(Shape.Vertices.Num());
	UniqueVertices.Reserve(Shape.Vertices.Num());
	FBox Box(ForceInit);
	for (const FVector3d& Vertex : Shape.Vertices)
	{
		const FVector3d P = SourceTransform.TransformPosition(Vertex);
		if (P.ContainsNaN())
		{
			OutError = TEXT("Convex contains a non-finite coordinate.");
			return false;
		}
		if (Seen.insert(P).second)
		{
			UniqueVertices.Add(P);
		}
		Box += P;
	}
	const double HalfExtent = Box.IsValid ? Box.GetExtent().GetMax() : 0.0;
	const FVector3d Centre = Box.GetCenter();
	// Rejects an empty vertex list and points that all coincide. It also guarantees that the
	// division by HalfExtent below is by a positive finite number.
	if (!Box.IsValid || !std::isfinite(HalfExtent) || !(HalfExtent > 0.0) || Centre.ContainsNaN())
	{
		OutError = TEXT("Convex surface requires finite non-coplanar vertices.");
		return false;
	}

	// The hull is solved on points centred and scaled to unit size, so its tolerances do not depend on where the
	// shape is or how large it is.
	TArray<FVector3d> Normalized;
	Normalized.Reserve(UniqueVertices.Num());
	FVector3d Mean(0.0);
	for (const FVector3d& P : UniqueVertices)
	{
		// The longest axis now spans -1 to 1: X from 100 to 300 gives centre 200 and half extent
		// 100, so 100 maps to -1 and 300 to 1.
		Normalized.Add((P - Centre) / HalfExtent);
		Mean += Normalized.Last();
	}
	if (Normalized.Num() < 4)
	{
		OutError = TEXT("Convex surface requires non-coplanar vertices.");
		return false;
	}
	// The average of points that do not share a plane lies strictly inside their hull, which makes
	// it a usable reference for telling outward from inward.
	Mean /= double(Normalized.Num());
	UE::Geometry::TConvexHull3<double> Hull;
	if (!Hull.Solve(TArrayView<const FVector3d>(Normalized)) || Hull.GetDimension() != 3)
	{
		OutError = TEXT("Convex surface requires non-coplanar vertices.");
		return false;
	}

	// Orientation is decided here against the interior point rather than taken from the solver's winding.
	for (const UE::Geometry::FIndex3i& HullTriangle : Hull.GetTriangles())
	{
		int32 A = HullTriangle.A;
		int32 B = HullTriangle.B;
		int32 C = HullTriangle.C;
		FVector3d N = (Normalized[B] - Normalized[A]) ^ (Normalized[C] - Normalized[A]);
		const double Largest = N.GetAbsMax();
		if (!std::isfinite(Largest))
		{
			OutError = TEXT("Convex surface has non-finite geometry.");
			return false;
		}
		// A triangle without area has no normal. Skipping it before both Add calls keeps Triangles
		// and Planes matched by index.
		if (Largest == 0.0)
		{
			continue;
		}
		// Dividing by the largest component first keeps a tiny triangle's normal from falling
		// under GetSafeNormal's threshold and coming back as zero.
		N = (N / Largest).GetSafeNormal();
		// A positive dot product means N points toward the interior. Negating N and swapping two
		// corners together keeps the winding and the normal in agreement.
		if (((Mean - Normalized[A]) | N) > 0.0)
		{
			N = -N;
			std::swap(B, C);
		}
		Triangles.Add(FIntVector3(A, B, C));
		// Centring and uniform scaling leave directions unchanged, so N holds in mesh space; only
		// the offset has to come from the unnormalized vertex.
		Planes.Add(FPlane(N, N | UniqueVertices[A]));
	}
	// A closed solid needs at least four faces, so fewer survivors cannot bound a volume.
	if (Triangles.Num() < 4)
	{
		OutError = TEXT("Unsupported or degenerate collision shape.");
		return false;
	}
	return true;
}

double FTWPreparedShape::SignedDistance(const FVector3d& Point) const
{
	if (!bValid || Point.ContainsNaN())
	{
		return PreparedFarDistance;
	}
	if (Shape.Type != ETWHullType::Convex && Shape.Type != ETWHullType::Cylinder)
	{
		// Undoing translation and rotation is enough to reach local space, as the scale is already
		// in the sizes.
		const FVector3d L = Shape.Transform.GetRotation().UnrotateVector(Point - Shape.Transform.GetTranslation());
		if (Shape.Type == ETWHullType::Sphere)
		{
			return L.Size() - Shape.Radius;
		}
		if (Shape.Type == ETWHullType::Capsule)
		{
			const double H = Shape.Length * 0.5;
			// Subtracting the clamped Z measures from the nearest point of the axis segment. For
			// Length 10 and Radius 2, the point (0, 0, 8) gives 8 - 5 = 3, then 3 - 2 = 1.
			return FVector3d(L.X, L.Y, L.Z - FMath::Clamp(L.Z, -H, H)).Size() - Shape.Radius;
		}
		const FVector3d Q = L.GetAbs() - Shape.Dimensions * 0.5;
		// The first term is the distance outside, the second the depth inside. For a box with
		// edges of 4, (5, 0, 0) gives Q = (3, -2, -2) and distance 3, while (1, 0, 0) gives Q =
		// (-1, -2, -2) and distance -1.
		return Q.ComponentMax(FVector3d(0.0)).Size() + FMath::Min(Q.GetMax(), 0.0);
	}
	double BestSquared = PreparedFarDistance;
	for (const FIntVector3& Triangle : Triangles)
	{
		const FVector3d Closest =
			TW::ClosestPointOnTriangle(Point, UniqueVertices[Triangle.X], UniqueVertices[Triangle.Y], UniqueVertices[Triangle.Z]);
		BestSquared = FMath::Min(BestSquared, FVector3d::DistSquared(Point, Closest));
	}
	const double Distance = std::sqrt(BestSquared);
	// The nearest-triangle search yields no sign. The hull is convex, so being in front of a
	// single plane is enough to be outside.
	for (const FPlane& Plane : Planes)
	{
		if (Plane.PlaneDot(Point) > PlaneInsideTolerance)
		{
			return Distance;
		}
	}
	return -Distance;
}

bool FTWPreparedShape::ContainsPoint(const FVector3d& Point, double Tolerance) const
{
	if (!bValid || Point.ContainsNaN())
	{
		return false;
	}
	if (Shape.Type != ETWHullType::Convex && Shape.Type != ETWHullType::Cylinder)
	{
		return SignedDistance(Point) <= Tolerance;
	}
	// Planes alone settle points clearly outside or inside; only the band between needs the exact distance.
	bool bInsideAll = true;
	for (const FPlane& Plane : Planes)
	{
		const double Distance = Plane.PlaneDot(Point);
		// A plane's distance cannot exceed the distance to the hull behind it, so one plane beyond
		// the tolerance rules the point out.
		if (Distance > Tolerance + PlaneInsideTolerance)
		{
			return false;
		}
		bInsideAll &= Distance <= PlaneInsideTolerance;
	}
	// Near an edge the planes alone accept too much. With two perpendicular faces and Tolerance 1,
	// a point 0.8 in front of both passes each plane but is about 1.13 from the edge.
	return bInsideAll || SignedDistance(Point) <= Tolerance;
}

FVector3d FTWPreparedShape::GetSupportPoint(const FVector3d& Direction) const
{
	// A zero direction yields a zero Unit, so a sphere then returns its centre.
	const FVector3d Unit = Direction.GetSafeNormal();
	const FQuat& R = Shape.Transform.GetRotation();
	const FVector3d& T = Shape.Transform.GetTranslation();
	switch (Shape.Type)
	{
		case ETWHullType::Sphere:
			return T + Unit * Shape.Radius;
		case ETWHullType::Capsule:
		{
			const FVector3d Axis = R.RotateVector(FVector3d(0, 0, 1));
			// The farthest point lies on the cap whose centre is farther along Direction; a
			// perpendicular direction takes the positive end.
			const double Half = (Direction | Axis) >= 0.0 ? Shape.Length * 0.5 : -Shape.Length * 0.5;
			return T + Unit * Shape.Radius + Axis * Half;
		}
		case ETWHullType::Box:
		{
			const FVector3d L = R.UnrotateVector(Direction);
			const FVector3d H = Shape.Dimensions * 0.5;
			const FVector3d Corner(L.X >= 0.0 ? H.X : -H.X, L.Y >= 0.0 ? H.Y : -H.Y, L.Z >= 0.0 ? H.Z : -H.Z);
			return R.RotateVector(Corner) + T;
		}
		default:
			break;
	}
	int32 Best = -1;
	double BestDot = 0.0;
	for (int32 Index = 0; Index < UniqueVertices.Num(); ++Index)
	{
		const double Dot = UniqueVertices[Index] | Direction;
		// The strict comparison keeps the earliest vertex on a tie. Direction's length scales all
		// the dot products alike and does not affect the choice.
		if (Best < 0 || Dot > BestDot)
		{
			Best = Index;
			BestDot = Dot;
		}
	}
	return Best < 0 ? FVector3d(0.0) : UniqueVertices[Best];
}

FBox FTWPreparedShape::GetBounds() const
{
	FBox Bounds(ForceInit);
	if (!bValid)
	{
		return Bounds;
	}
	// GetSupportPoint does not test bValid, hence the check above. The extreme points along both
	// signs of the three axes are enough to span the exact box.
	for (const FVector3d& Direction : MeshDirections)
	{
		Bounds += GetSupportPoint(Direction);
	}
	return Bounds;
}

void FTWPreparedShape::SampleSurface(int32 Count, TArray<FVector3d>& OutPoints, TArray<FVector3d>* OutNormals) const
{
	OutPoints.Reset();
	if (OutNormals)
	{
		OutNormals->Reset();
	}
	if (!bValid || Count < 1)
	{
		return;
	}
	// The minimum of 6 gives a box at least one sample on each face.
	Count = FMath::Clamp(Count, 6, 1000000);
	const FQuat& R = Shape.Transform.GetRotation();
	const FVector3d& T = Shape.Transform.GetTranslation();
	// For shapes defined around their own origin: the point is rotated and moved, the normal only
	// rotated.
	auto AddLocal = [&](const FVector3d& Point, const FVector3d& Normal)
	{
		OutPoints.Add(R.RotateVector(Point) + T);
		if (OutNormals)
		{
			OutNormals->Add(R.RotateVector(Normal));
		}
	};
	auto AddMesh = [&](const FVector3d& Point, const FVector3d& Normal)
	{
		OutPoints.Add(Point);
		if (OutNormals)
		{
			OutNormals->Add(Normal);
		}
	};

	// Golden-ratio, silver-ratio and plastic-number (R2) sequences: the same shape and count always give the same
	// points in the same order.
	switch (Shape.Type)
	{
		case ETWHullType::Box:
		{
			const FVector3d H = Shape.Dimensions * 0.5;
			// Integer division drops the remainder: Count 128 gives 21 per face, so 126 face
			// samples and 134 points with the corners.
			const int32 PerFace = Count / 6;
			OutPoints.Reserve(6 * PerFace + 8);
			for (int32 Face = 0; Face < 6; ++Face)
			{
				// Faces run in the order +X, -X, +Y, -Y, +Z, -Z; face 3 has axis 1 and sign -1.
				const int32 Axis = Face / 2;
				const double Sign = (Face % 2 == 0) ? 1.0 : -1.0;
				const int32 NextAxis = (Axis + 1) % 3;
				const int32 LastAxis = (Axis + 2) % 3;
				FVector3d Normal(0.0);
				Normal[Axis] = Sign;
				for (int32 Index = 0; Index < PerFace; ++Index)
				{
					FVector3d P;
					P[Axis] = Sign * H[Axis];
					P[NextAxis] = (2.0 * Frac(Index * 0.6180339887498948 + 0.3090169943749474) - 1.0) * H[NextAxis];
					P[LastAxis] = (2.0 * Frac(Index * 0.414213562373095 + 0.2071067811865475) - 1.0) * H[LastAxis];
					AddLocal(P, Normal);
				}
			}
			// A corner belongs to three faces and has no single normal, so it gets a zero one that
			// callers must expect.
			for (const double SX : {-1.0, 1.0})
			{
				for (const double SY : {-1.0, 1.0})
				{
					for (const double SZ : {-1.0, 1.0})
					{
						AddLocal(FVector3d(SX * H.X, SY * H.Y, SZ * H.Z), FVector3d(0.0));
					}
				}
			}
			return;
		}
		case ETWHullType::Sphere:
		case ETWHullType::Capsule:
		{
			const double Radius = Shape.Radius;
			const double Length = Shape.Type == ETWHullType::Capsule ? Shape.Length : 0.0;
			OutPoints.Reserve(Count + 6);
			int32 Band = 0;
			if (Shape.Type == ETWHullType::Capsule)
			{
				// The side band gets the share of samples its area has of the whole capsule.
				const double BandArea = 2.0 * UE_DOUBLE_PI * Radius * Length;
				// For Radius 1 and Length 2 the band and the two caps have equal area, so 64 of
				// 128 samples go to the band.
				Band = int32(Count * BandArea / (4.0 * UE_DOUBLE_PI * Radius * Radius + BandArea));
				for (int32 Index = 0; Index < Band; ++Index)
				{
					const double Theta = 2.0 * UE_DOUBLE_PI * Frac(Index * 0.6180339887498948);
					const double C = std::cos(Theta);
					const double S = std::sin(Theta);
					AddLocal(FVector3d(Radius * C, Radius * S, ((Index + 0.5) / Band - 0.5) * Length), FVector3d(C, S, 0.0));
				}
			}
			const int32 Caps = Count - Band;
			for (int32 Index = 0; Index < Caps; ++Index)
			{
				const double Theta = 2.0 * UE_DOUBLE_PI * Frac(Index * 0.6180339887498948);
				// Slices of equal height on a sphere have equal area, so even steps in Z spread
				// the samples evenly. Four samples get Z = 0.75, 0.25, -0.25 and -0.75.
				const double Z = 1.0 - (2.0 * Index + 1.0) / Caps;
				const double S = std::sqrt(FMath::Max(1.0 - Z * Z, 0.0));
				const FVector3d U(S * std::cos(Theta), S * std::sin(Theta), Z);
				// Each half of the sphere moves out to its end of the axis; for a sphere Length is
				// 0 and nothing moves.
				AddLocal(U * Radius + FVector3d(0, 0, Z >= 0.0 ? Length * 0.5 : -Length * 0.5), U);
			}
			for (const FVector3d& Direction : MeshDirections)
			{
				AddMesh(GetSupportPoint(Direction), Direction);
			}
			return;
		}
		default:
			break;
	}

	// Convex and Cylinder: the vertices are already in mesh space, so their samples are too.
	TArray<double> RunningArea;
	RunningArea.Reserve(Triangles.Num());
	double Total = 0.0;
	for (const FIntVector3& Triangle : Triangles)
	{
		const FVector3d& A = UniqueVertices[Triangle.X];
		// This is twice the triangle's area; the factor cancels because targets are fractions of
		// the same total.
		Total += ((UniqueVertices[Triangle.Z] - A) ^ (UniqueVertices[Triangle.Y] - A)).Size();
		RunningArea.Add(Total);
	}
	// A source vertex strictly inside the hull is no surface point and is not a sample. The vertices the hull uses
	// are on it; any other one (a point in the middle of a face or an edge, which the hull leaves out) is on it when
	// some plane passes within the inside tolerance of it.
	TArray<bool> OnSurface;
	OnSurface.Init(false, UniqueVertices.Num());
	for (const FIntVector3& Triangle : Triangles)
	{
		OnSurface[Triangle.X] = OnSurface[Triangle.Y] = OnSurface[Triangle.Z] = true;
	}
	OutPoints.Reserve(UniqueVertices.Num() + Count);
	for (int32 Index = 0; Index < UniqueVertices.Num(); ++Index)
	{
		for (int32 PlaneIndex = 0; !OnSurface[Index] && PlaneIndex < Planes.Num(); ++PlaneIndex)
		{
			OnSurface[Index] = Planes[PlaneIndex].PlaneDot(UniqueVertices[Index]) >= -PlaneInsideTolerance;
		}
		if (OnSurface[Index])
		{
			AddMesh(UniqueVertices[Index], FVector3d(0.0));
		}
	}
	for (int32 Index = 0; Index < Count; ++Index)
	{
		// The first triangle whose running area reaches the target; the running sums never decrease, so this is a
		// lower bound, and a target past the end (rounding) falls on the last triangle.
		const double Target = (Index + 0.5) / Count * Total;
		const int32 Found = int32(std::lower_bound(RunningArea.GetData(), RunningArea.GetData() + RunningArea.Num(), Target) -
								  RunningArea.GetData());
		const int32 TriangleIndex = FMath::Min(Found, Triangles.Num() - 1);
		const FIntVector3& Triangle = Triangles[TriangleIndex];
		// The square root evens out the density; without it samples would crowd toward the first
		// corner. The three weights below sum to one.
		const double C = std::sqrt(Frac(Index * 0.7548776662466927 + 0.37743883312334636));
		const double B = Frac(Index * 0.5698402909980532 + 0.2849201454990266);
		const FVector3d P = UniqueVertices[Triangle.X] * (1.0 - C) + UniqueVertices[Triangle.Y] * ((1.0 - B) * C) +
							UniqueVertices[Triangle.Z] * (B * C);
		AddMesh(P, Planes[TriangleIndex].GetNormal());
	}
}

double FTWPreparedShape::GetVolume() const
{
	if (!bValid)
	{
		return 0.0;
	}
	const double R = Shape.Radius;
	switch (Shape.Type)
	{
		case ETWHullType::Box:
			return Shape.Dimensions.X * Shape.Dimensions.Y * Shape.Dimensions.Z;
		case ETWHullType::Sphere:
			return ShapeFourThirdsPi * R * R * R;
		case ETWHullType::Capsule:
			return UE_DOUBLE_PI * R * R * Shape.Length + ShapeFourThirdsPi * R * R * R;
		default:
			break;
	}
	// Each triangle forms a tetrahedron with O, and the triple product is six times its signed
	// volume. Measuring from a vertex of the shape keeps the terms small when it lies far from the
	// origin.
	const FVector3d& O = UniqueVertices[0];
	double Sum = 0.0;
	for (const FIntVector3& Triangle : Triangles)
	{
		Sum += (UniqueVertices[Triangle.X] - O) | ((UniqueVertices[Triangle.Y] - O) ^ (UniqueVertices[Triangle.Z] - O));
	}
	return FMath::Abs(Sum) / 6.0;
}

namespace TW
{
void SampleShapeSurface(const FTWShape& Shape, int32 Count, TArray<FVector3d>& OutPoints, TArray<FVector3d>* OutNormals)
{
	FTWPreparedShape Prepared;
	FString Ignored;
	// The result can be ignored because SampleSurface empties the arrays and stops on an invalid
	// shape.
	Prepared.Prepare(Shape, Ignored);
	Prepared.SampleSurface(Count, OutPoints, OutNormals);
}

double ComputeShapeVolume(const FTWShape& Shape)
{
	FTWPreparedShape Prepared;
	FString Ignored;
	Prepared.Prepare(Shape, Ignored);
	return Prepared.GetVolume();
}

// Measures in one direction only, so swapping A and B can change the result: parts of B far from A
// go unnoticed.
double MeasureSurfaceDeviation(const FTWShape& A, const FTWShape& B, int32 Count)
{
	FTWPreparedShape PreparedA;
	FTWPreparedShape PreparedB;
	FString Ignored;
	if (!PreparedA.Prepare(A, Ignored) || !PreparedB.Prepare(B, Ignored))
	{
		return PreparedFarDistance;
	}
	TArray<FVector3d> Samples;
	PreparedA.SampleSurface(Count, Samples);
	double Deviation = 0.0;
	for (const FVector3d& Sample : Samples)
	{
		// The absolute value makes a sample deep inside B count as much as one equally far
		// outside.
		Deviation = FMath::Max(Deviation, FMath::Abs(PreparedB.SignedDistance(Sample)));
	}
	return Deviation;
}
} // namespace TW
