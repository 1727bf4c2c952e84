/*
 * Brings a decomposition result within its limits in two passes. The first merges tiny or nearly
 * flush elements; the second re-fits each convex to the vertex budget, keeps it out of walkable
 * clearance when a clearance is given, and may swap it for a primitive. The hull count is judged
 * only afterwards, on what the merges left. Failures replace the shapes with an error, and a
 * replacement inherits the identity of the element whose place it takes.
 */
#include "Core/Decomposition/TWCollisionBudgets.h"

#include "Authoring/TWDecompositionSettings.h"
#include "CompGeom/ConvexHull3.h"
#include "Core/Decomposition/TWDecompositionFitSettings.h"
#include "Core/Fitting/TWShapeFitting.h"
#include "Core/Generation/TWHullCountWarning.h"
#include "Core/Queries/TWPreparedShape.h"
#include "Core/Queries/TWWalkableClearance.h"
#include "TWCancellationToken.h"

#include <cmath>
#include <limits>

namespace
{
constexpr int32 PrimitiveDeviationSamples = 256;
// Each step halves the interval: from a width of at most 3 (scales 1 to 4), 24 steps leave less
// than 0.0000002.
constexpr int32 ScaleBisectionSteps = 24;
constexpr double MaxHullScale = 4.0;

// Boxes that merely touch count as overlapping, because only a strict gap on some axis separates
// them.
bool BoxesOverlap(const FBox& A, const FBox& B)
{
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		if (A.Max[Axis] < B.Min[Axis] || B.Max[Axis] < A.Min[Axis])
		{
			return false;
		}
	}
	return true;
}

// Several elements can raise the same text in one run; the comparison ignores case and keeps the
// first.
void AddWarningOnce(FTWCollisionResult& Result, const FString& Warning)
{
	for (const FString& Existing : Result.Warnings)
	{
		if (Existing.Equals(Warning, ESearchCase::IgnoreCase))
		{
			return;
		}
	}
	Result.Warnings.Add(Warning);
}

// The replacement takes the element's place under the element's identity and collision flags.
void ReplaceKeepingIdentity(FTWShape& Element, FTWShape Replacement)
{
	Replacement.HullId = Element.HullId;
	Replacement.Name = Element.Name;
	Replacement.CollisionEnabled = Element.CollisionEnabled;
	Replacement.bContributeToMass = Element.bContributeToMass;
	Element = MoveTemp(Replacement);
}

// Emptying the shapes ensures that a failed result carries no partial collision.
void FailWithoutShapes(FTWCollisionResult& Result, const FString& Error)
{
	Result.Error = Error;
	Result.Shapes.Empty();
}

// What pass 1 reads of one element, computed once per element: a merged element gets a new serial.
struct FMergeElement
{
	// Identifies the element's current geometry in the failed-pair set. An array index would not
	// do, since indices shift when a partner is removed.
	uint32 Serial = 0;
	double Volume = 0.0;
	FBox Box;
};

FMergeElement DescribeForMerge(const FTWShape& Shape, uint32 Serial)
{
	return {Serial, TW::ComputeElementVolume(Shape), FBox(Shape.Vertices)};
}

// The fit and check of one merge of A followed by B; false when the pair cannot merge.
bool TryMergePair(const FTWShape& A, const FTWShape& B, const FTWCancellationToken& Cancel, const FTWWalkableClearance* Clearance,
				  const FTWFitSettings& FitSettings, const TFunction<bool()>& ShouldCancel, FTWShape& OutMerged)
{
	// A's points come before B's, so (A, B) and (B, A) are different inputs to the fit and are
	// remembered separately.
	TArray<FVector3d> Points(A.Vertices);
	Points.Append(B.Vertices);
	FString FitError;
	if (!TW::FitShape(Points, ETWHullType::Convex, FitSettings, OutMerged, FitError, ShouldCancel))
	{
		return false;
	}
	FString CheckError;
	return !Clearance || Clearance->CheckShape(OutMerged, Cancel, CheckError);
}

// The partner of element A and the merged element, or -1. A small A takes the compatible element whose box centre is
// nearest among those that merge: candidates are tried nearest first (equal distances in element order) and the
// first that merges wins. A larger A takes the overlapping element whose merged hull grows least within
// MergeTolerance. Pairs that failed stay in Failed: the outcome of a pair depends only on its two elements.
int32 FindMergePartner(const TArray<FTWShape>& Shapes, const TArray<FMergeElement>& Info, int32 A, bool bSmall,
					   const FTWDecompositionSettings& Settings, const FTWCancellationToken& Cancel,
					   const FTWWalkableClearance* Clearance, const FTWFitSettings& FitSettings,
					   const TFunction<bool()>& ShouldCancel, TSet<uint64>& Failed, FTWShape& OutMerged)
{
	const FTWShape& ElementA = Shapes[A];
	// Growing one box by the tolerance lets neighbours with a narrow gap between them still count
	// as overlapping.
	const FBox GrownBoxA = Info[A].Box.ExpandBy(Settings.PrimitiveTolerance);
	TArray<TPair<double, int32>> Candidates;
	for (int32 B = 0; B < Shapes.Num(); ++B)
	{
		const FTWShape& ElementB = Shapes[B];
		// Elements without vertices, such as primitives, take no part. Differing collision
		// settings also bar a merge, because the result can carry only one set.
		if (B == A || ElementB.Vertices.IsEmpty() || ElementB.CollisionEnabled != ElementA.CollisionEnabled ||
			ElementB.bContributeToMass != ElementA.bContributeToMass)
		{
			continue;
		}
		if (!bSmall && !BoxesOverlap(GrownBoxA, Info[B].Box))
		{
			continue;
		}
		// The key holds A's serial in the upper half and B's in the lower, so serials 3 and 7
		// differ from 7 and 3.
		if (!Failed.Contains((uint64(Info[A].Serial) << 32) | Info[B].Serial))
		{
			// Distance matters only to a small A. For a larger one the key is zero and the
			// candidates stay in element order.
			Candidates.Add({bSmall ? FVector3d::DistSquared(Info[A].Box.GetCenter(), Info[B].Box.GetCenter()) : 0.0, B});
		}
	}
	if (bSmall)
	{
		Candidates.Sort([](const TPair<double, int32>& X, const TPair<double, int32>& Y)
						{ return X.Key < Y.Key || (X.Key == Y.Key && X.Value < Y.Value); });
	}

	int32 Partner = -1;
	double BestGrowth = std::numeric_limits<double>::infinity();
	for (const TPair<double, int32>& Candidate : Candidates)
	{
		const int32 B = Candidate.Value;
		FTWShape Merged;
		bool bMerges = TryMergePair(ElementA, Shapes[B], Cancel, Clearance, FitSettings, ShouldCancel, Merged);
		double Growth = 0.0;
		if (bMerges && !bSmall)
		{
			const double Sum = Info[A].Volume + Info[B].Volume;
			// Volumes 40 and 60 with a merged hull of 105 grow by 5 / 100 = 0.05. A merged volume
			// below the sum, as overlapping elements can give, counts as no growth, and the floor
			// on the divisor prevents division by zero.
			Growth = FMath::Max(TW::ComputeElementVolume(Merged) - Sum, 0.0) / FMath::Max(Sum, 1e-12);
			bMerges = Growth <= Settings.MergeTolerance;
		}
		if (!bMerges)
		{
			Failed.Add((uint64(Info[A].Serial) << 32) | Info[B].Serial);
			continue;
		}
		if (bSmall)
		{
			OutMerged = MoveTemp(Merged);
			return B;
		}
		// The strict comparison keeps the earlier element when two partners grow equally.
		if (Growth < BestGrowth)
		{
			BestGrowth = Growth;
			Partner = B;
			OutMerged = MoveTemp(Merged);
		}
	}
	return Partner;
}

// Pass 1: elements below MinVolume, and with MergeTolerance above 0 elements whose merged hull hardly grows, merge
// with their partner. The scan restarts after every merge and ends when a whole scan merges nothing; pairs that
// failed are not tried again, which leaves the outcome as it is and spares the restarted scans their fits.
void MergeElements(FTWCollisionResult& Result, const FTWDecompositionSettings& Settings, const FTWCancellationToken& Cancel,
				   const FTWWalkableClearance* Clearance, const FTWFitSettings& FitSettings,
				   const TFunction<bool()>& ShouldCancel)
{
	TArray<FTWShape>& Shapes = Result.Shapes;
	TArray<FMergeElement> Info;
	uint32 NextSerial = 0;
	for (const FTWShape& Shape : Shapes)
	{
		// Elements without vertices get an entry too, because Info must stay parallel to Shapes
		// index by index.
		Info.Add(DescribeForMerge(Shape, NextSerial++));
	}
	TSet<uint64> Failed;
	bool bMerged = true;
	while (bMerged && Shapes.Num() > 1 && !Cancel.ShouldStop())
	{
		bMerged = false;
		for (int32 A = 0; A < Shapes.Num() && !bMerged; ++A)
		{
			if (Shapes[A].Vertices.IsEmpty())
			{
				continue;
			}
			// Written as a negation so that a volume that is not a number also counts as small.
			const bool bSmall = !(Info[A].Volume >= Settings.MinVolume);
			// Without a merge tolerance only small elements look for a partner, though a larger
			// one can still be chosen as that partner.
			if (!bSmall && Settings.MergeTolerance <= 0.0)
			{
				continue;
			}
			FTWShape Merged;
			const int32 Partner =
				FindMergePartner(Shapes, Info, A, bSmall, Settings, Cancel, Clearance, FitSettings, ShouldCancel, Failed, Merged);
			if (Partner >= 0)
			{
				// The replacement comes before the removal: when Partner lies below A, removing it
				// first would shift A's index. The new serial makes earlier failures of A's old
				// geometry irrelevant, so the merged element is tried against all others again.
				ReplaceKeepingIdentity(Shapes[A], MoveTemp(Merged));
				Info[A] = DescribeForMerge(Shapes[A], NextSerial++);
				Shapes.RemoveAt(Partner);
				Info.RemoveAt(Partner);
				bMerged = true;
			}
		}
	}
}

// Pass 2, step 4, when the re-fitted hull intrudes: keep a small original, else simplify inside its own hull. False
// when the pass must end (Result then holds the cancelled result or the error).
bool KeepElementOutOfClearance(FTWCollisionResult& Result, FTWShape& Element, const FTWDecompositionSettings& Settings,
							   const FTWCancellationToken& Cancel, const FTWWalkableClearance& Clearance,
							   const FString& CheckMessage)
{
	// An element already within the vertex budget needs no simplification, so it stays exactly as
	// the backend delivered it, with a warning.
	if (Element.Vertices.Num() <= Settings.MaxVertices)
	{
		AddWarningOnce(Result,
					   TEXT("Kept an original convex because simplification would intrude into sampled walkable clearance."));
		return true;
	}
	const FBox Box(Element.Vertices);
	const FVector3d Extent = Box.Max - Box.Min;
	const double Size = FMath::Max3(Extent.X, Extent.Y, Extent.Z);
	// The allowance grows with the element: a 100 cm element with Threshold 0.05 may leave 5 cm
	// uncovered, and PrimitiveTolerance is the floor for small ones.
	const double Limit = FMath::Max(Size * Settings.Threshold, Settings.PrimitiveTolerance);
	FTWShape Simplified;
	double Uncovered = 0.0;
	const TArray<FVector3d> Source(Element.Vertices);
	if (!TW::SimplifyConvexWithinClearance(Source, Settings.MaxVertices, Clearance, Cancel, Simplified, Uncovered))
	{
		// Cancellation is tested before an error is composed, so that a stopped run is reported as
		// cancelled and not as a budget problem.
		if (Cancel.ShouldStop())
		{
			Result = TW::MakeCancelledCollisionResult();
			return false;
		}
		FailWithoutShapes(Result,
						  FString::Printf(TEXT("The vertex budget cannot preserve sampled walkable clearance: no %d-vertex "
											   "hull inside a %d-vertex convex element keeps the sampled clearance "
											   "free. Raise the vertex budget. "),
										  Settings.MaxVertices, Element.Vertices.Num()) +
							  CheckMessage);
		return false;
	}
	if (Uncovered > Limit)
	{
		FailWithoutShapes(Result, FString::Printf(TEXT("The vertex budget cannot preserve sampled walkable clearance: a "
													   "clearance-safe %d-vertex hull would leave %.3f cm of source "
													   "uncovered, above the %.3f cm tolerance for this %.1f cm element. "
													   "Raise the vertex budget. "),
												  Settings.MaxVertices, Uncovered, Limit, Size) +
									  CheckMessage);
		return false;
	}
	ReplaceKeepingIdentity(Element, MoveTemp(Simplified));
	AddWarningOnce(Result, FString::Printf(TEXT("Simplified a convex within its source hull (up to %.3f cm uncovered, limit %.3f "
												"cm) because a containing %d-vertex hull would intrude into sampled walkable "
												"clearance."),
										   Uncovered, Limit, Settings.MaxVertices));
	return true;
}

// Pass 2, step 5: the smallest of box, sphere and capsule (in that order on equal volumes) that stays within 2 % plus
// PrimitiveTolerance^3 of the element's volume and within PrimitiveTolerance of its surface replaces it.
void PreferPrimitive(FTWShape& Element, const FTWDecompositionSettings& Settings, const FTWCancellationToken& Cancel,
					 const FTWWalkableClearance* Clearance, const FTWFitSettings& FitSettings,
					 const TFunction<bool()>& ShouldCancel)
{
	const double Volume = TW::ComputeElementVolume(Element);
	const double Tolerance = Settings.PrimitiveTolerance;
	// With a tolerance of 1 and a volume of 1000 the limit is 1 + 1020 = 1021. The cubed term
	// gives very small elements some room where 2 % would be next to nothing.
	const double VolumeLimit = Tolerance * Tolerance * Tolerance + 1.02 * Volume;
	const TArray<FVector3d> Points(Element.Vertices);
	double BestVolume = std::numeric_limits<double>::infinity();
	FTWShape Best;
	bool bFound = false;
	for (const ETWHullType Type : {ETWHullType::Box, ETWHullType::Sphere, ETWHullType::Capsule})
	{
		FTWShape Candidate;
		FString Error;
		if (!TW::FitShape(Points, Type, FitSettings, Candidate, Error, ShouldCancel))
		{
			continue;
		}
		if (Clearance && !Clearance->CheckShape(Candidate, Cancel, Error))
		{
			continue;
		}
		const double CandidateVolume = TW::ComputeElementVolume(Candidate);
		// Volume is compared before the sampled deviation, which is then measured only for a
		// candidate that could win. The strict test keeps the earlier type on a tie, and its
		// negated form also rejects a volume that is not a number.
		if (CandidateVolume > VolumeLimit || !(CandidateVolume < BestVolume))
		{
			continue;
		}
		if (TW::MeasureSurfaceDeviation(Candidate, Element, PrimitiveDeviationSamples) > Tolerance)
		{
			continue;
		}
		BestVolume = CandidateVolume;
		Best = MoveTemp(Candidate);
		bFound = true;
	}
	if (bFound)
	{
		ReplaceKeepingIdentity(Element, MoveTemp(Best));
	}
}
} // namespace

namespace TW
{
// Works from the shape's own sizes or vertices and does not read Transform. Convexes and cylinders
// both go through the hull; a flat or unsolvable point set has volume 0, which makes it small for
// any positive MinVolume.
double ComputeElementVolume(const FTWShape& Shape)
{
	switch (Shape.Type)
	{
		case ETWHullType::Box:
			return Shape.Dimensions.X * Shape.Dimensions.Y * Shape.Dimensions.Z;
		case ETWHullType::Sphere:
			return 4.0 / 3.0 * UE_DOUBLE_PI * Shape.Radius * Shape.Radius * Shape.Radius;
		case ETWHullType::Capsule:
			// Cylinder plus two half spheres with r squared factored out: radius 1 and length 3
			// give pi * (3 + 4/3), about 13.6.
			return UE_DOUBLE_PI * Shape.Radius * Shape.Radius * (Shape.Length + 4.0 / 3.0 * Shape.Radius);
		default:
			break;
	}
	UE::Geometry::TConvexHull3<double> Hull;
	const TArray<FVector3d> Points(Shape.Vertices);
	if (!Hull.Solve(Points) || Hull.GetDimension() != 3)
	{
		return 0.0;
	}
	// Measuring from one of the points keeps the products small for elements far from the origin;
	// a closed surface gives the same sum from any reference point.
	const FVector3d& Origin = Points[0];
	double SixVolume = 0.0;
	for (const UE::Geometry::FIndex3i& Triangle : Hull.GetTriangles())
	{
		SixVolume += FVector3d::DotProduct(Points[Triangle.A] - Origin,
										   FVector3d::CrossProduct(Points[Triangle.B] - Origin, Points[Triangle.C] - Origin));
	}
	// Each triangle added six times the signed volume of its tetrahedron. The absolute value makes
	// the result independent of the hull's winding.
	return FMath::Abs(SixVolume) / 6.0;
}

// Finds a scale of the source hull about its centre at which no clearance sample is intruded upon,
// and reports how far source points stick out of it. OutUncovered is meaningful only on success,
// and judging it against a limit is left to the caller.
bool SimplifyConvexWithinClearance(TArrayView<const FVector3d> Source, int32 MaxVertices, const FTWWalkableClearance& Clearance,
								   const FTWCancellationToken& Cancel, FTWShape& OutShape, double& OutUncovered)
{
	UE::Geometry::TConvexHull3<double> Hull;
	if (!Hull.Solve(Source) || Hull.GetDimension() != 3)
	{
		return false;
	}
	TArray<int32> HullVertices;
	for (const UE::Geometry::FIndex3i& Triangle : Hull.GetTriangles())
	{
		HullVertices.Append({Triangle.A, Triangle.B, Triangle.C});
	}
	HullVertices.Sort();
	// Triangles share corners, so each hull vertex was listed several times; sorting brings equal
	// indices together, as std::unique needs.
	HullVertices.SetNum(
		int32(std::unique(HullVertices.GetData(), HullVertices.GetData() + HullVertices.Num()) - HullVertices.GetData()));
	if (HullVertices.Num() < 4 || HullVertices.Num() > MaxVertices)
	{
		return false;
	}
	FVector3d Centre = FVector3d::ZeroVector;
	for (const int32 Vertex : HullVertices)
	{
		Centre += Source[Vertex];
	}
	Centre /= double(HullVertices.Num());

	// The smallest scale of the hull about its centre that contains every source point (the faces' support ratio).
	double CoveringScale = 1.0;
	for (const UE::Geometry::FIndex3i& Triangle : Hull.GetTriangles())
	{
		const FVector3d& P0 = Source[Triangle.A];
		FVector3d Normal = FVector3d::CrossProduct(Source[Triangle.B] - P0, Source[Triangle.C] - P0);
		const double SquaredLength = Normal.SquaredLength();
		// A sliver triangle has no dependable normal and is skipped.
		if (SquaredLength < 1e-8)
		{
			continue;
		}
		if (SquaredLength != 1.0)
		{
			Normal /= FMath::Sqrt(SquaredLength);
		}
		// Turning the normal away from the centre makes the support ratio below independent of the
		// triangle's winding.
		if (FVector3d::DotProduct(Normal, P0 - Centre) < 0.0)
		{
			Normal = -Normal;
		}
		const double Offset = FVector3d::DotProduct(Normal, P0 - Centre);
		// The offset divides the ratio below, so a centre lying practically on a face ends the
		// attempt; the negated form also catches a value that is not a number.
		if (!(Offset > 1e-9))
		{
			return false;
		}
		for (const FVector3d& Point : Source)
		{
			CoveringScale = FMath::Max(CoveringScale, FVector3d::DotProduct(Normal, Point - Centre) / Offset);
		}
	}

	auto MakeScaled = [&](double Scale)
	{
		FTWShape Shape;
		Shape.Type = ETWHullType::Convex;
		for (const int32 Vertex : HullVertices)
		{
			Shape.Vertices.Add(Centre + Scale * (Source[Vertex] - Centre));
		}
		return Shape;
	};
	auto IsClear = [&](double Scale) { return Clearance.CountIntrusions(MakeScaled(Scale)) == 0; };

	// CoveringScale starts at 1, so Largest lies between 1 and MaxHullScale. Where the cap
	// applies, the remainder shows up in OutUncovered.
	const double Largest = FMath::Min(CoveringScale, MaxHullScale);
	double Scale = Largest;
	if (!IsClear(Largest))
	{
		// The bisection needs a clear lower end. If the unscaled hull already intrudes, no smaller
		// scale is tried.
		if (!IsClear(1.0))
		{
			return false;
		}
		// Low has always tested clear and High has always intruded, so Low is usable whenever the
		// loop ends, including early on cancellation.
		double Low = 1.0, High = Largest;
		for (int32 Step = 0; Step < ScaleBisectionSteps && !Cancel.ShouldStop(); ++Step)
		{
			const double Mid = 0.5 * (Low + High);
			(IsClear(Mid) ? Low : High) = Mid;
		}
		Scale = Low;
	}

	OutShape = MakeScaled(Scale);
	FTWPreparedShape Prepared;
	FString Error;
	if (!Prepared.Prepare(OutShape, Error))
	{
		return false;
	}
	// Starting from zero and taking the maximum means points with a negative distance do not
	// offset those left outside.
	OutUncovered = 0.0;
	for (const FVector3d& Point : Source)
	{
		OutUncovered = FMath::Max(OutUncovered, Prepared.SignedDistance(Point));
	}
	return true;
}

// Edits Result in place. An unusable result is passed through untouched, so an earlier error or
// cancellation is preserved.
void EnforceCollisionBudgets(FTWCollisionResult& Result, const FTWDecompositionSettings& Settings,
							 const FTWCancellationToken& Cancel, const FTWWalkableClearance* Clearance)
{
	if (!Result.IsUsable())
	{
		return;
	}
	const FTWFitSettings FitSettings = TW::MakeDecompositionFitSettings(Settings);
	const TFunction<bool()> ShouldCancel = [&Cancel]() { return Cancel.ShouldStop(); };

	// Merging runs first so that the re-fit, the primitive choice and the hull count all see the
	// merged elements.
	MergeElements(Result, Settings, Cancel, Clearance, FitSettings, ShouldCancel);

	for (int32 Index = 0; Index < Result.Shapes.Num(); ++Index)
	{
		if (Cancel.ShouldStop())
		{
			Result = MakeCancelledCollisionResult();
			return;
		}
		FTWShape& Element = Result.Shapes[Index];
		if (Element.Type != ETWHullType::Convex && Element.Type != ETWHullType::Cylinder)
		{
			continue;
		}
		FTWShape Refitted;
		// The points are copied because Element is overwritten further down.
		const TArray<FVector3d> Points(Element.Vertices);
		// The fit writes its message straight into Result.Error, so only the shapes remain to be
		// cleared on failure.
		if (!FitShape(Points, ETWHullType::Convex, FitSettings, Refitted, Result.Error, ShouldCancel))
		{
			Result.Shapes.Empty();
			return;
		}
		FString CheckMessage;
		if (!Clearance || Clearance->CheckShape(Refitted, Cancel, CheckMessage))
		{
			// A containing hull that stays clear, or any fitted hull when there is no clearance to
			// respect, is accepted here; the other branch runs only with a clearance, which is why
			// it may dereference the pointer.
			ReplaceKeepingIdentity(Element, MoveTemp(Refitted));
		}
		else if (!KeepElementOutOfClearance(Result, Element, Settings, Cancel, *Clearance, CheckMessage))
		{
			return;
		}
		if (Settings.bPreferPrimitives)
		{
			// Runs on whichever convex the step above left in Element, so the primitive is
			// measured against that and not against the backend's original.
			PreferPrimitive(Element, Settings, Cancel, Clearance, FitSettings, ShouldCancel);
		}
	}

	// Exceeding the budget discards everything instead of dropping surplus hulls, which would
	// leave parts of the mesh without collision.
	if (Result.Shapes.Num() > Settings.MaxHulls)
	{
		FailWithoutShapes(Result, TEXT("Backend exceeded the requested hull budget; no collision was applied."));
		return;
	}
	const int32 Threshold = GetHullCountWarningThreshold();
	// A threshold of zero or less turns the warning off; unlike the budget above, it leaves the
	// shapes in place.
	if (Threshold > 0 && Result.Shapes.Num() > Threshold)
	{
		AddWarningOnce(Result, FString::Printf(TEXT("%d collision elements exceed the warning threshold of %d. Consider a lower "
													"hull budget or merging."),
											   Result.Shapes.Num(), Threshold));
	}
	// Naming comes last, when merges can no longer remove elements, and is not reached by a failed
	// or cancelled run.
	NameCollisionElements(Result.Shapes);
}
} // namespace TW
