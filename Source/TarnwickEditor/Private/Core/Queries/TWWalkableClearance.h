// FTWWalkableClearance: sampled free space above the walkable surfaces of a mesh, as spheres (a point and a clearance
// radius each) that collision must stay out of, and the checks that tell whether a collision shape intrudes into them.
// The generation pipeline fills the record from a mesh and the walkable fields of FTWDecompositionSettings; the
// checks only read it, so one record may be tested from several tasks at once.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWShape.h"
#include "TWCancellationToken.h"

struct FTWMesh;
struct FTWDecompositionSettings;

struct FTWWalkableClearance
{
	TArray<FVector3d> Points; // sample points in the mesh's space [cm]
	TArray<double> Radii;	  // per point [cm]: the sphere of this radius around the point must stay free of collision
	TArray<int32> Order;	  // sample indices sorted by point X ascending, equal X by index ascending
	TArray<double> SortedX;	  // SortedX[k] = Points[Order[k]].X, ascending
	double MaxRadius = 0.0;	  // [cm] the largest radius; 0 without samples

	// All four arrays have one entry per sample. Without samples nothing is protected and every check passes.
	bool IsEmpty() const { return Points.IsEmpty(); }

	// Replaces the record with samples of the free space above the walkable triangles of Mesh: centres at probe heights
	// above four points of every walkable triangle (an even stride through them when there are more candidates than
	// WalkableMaxSamples), kept when a vertical ray from the surface reaches them, they lie outside every closed shell
	// (winding number), farther than WalkableClearanceTolerance from the mesh and in front of open surfaces; each radius
	// is the distance to the mesh minus the tolerance, at most NegativeSpaceRadius. True with an empty record when
	// bProtectWalkableClearance is off (the mesh is not even validated) or nothing qualifies. False with the mesh's
	// validation message, "Invalid walkable-clearance settings.", the triangle tree's message, or "Walkable clearance
	// cancelled." (the token is polled before every 1024th triangle and every 64th candidate); after a false result
	// the record is not to be used. Mesh is only read.
	bool Sample(const FTWMesh& Mesh, const FTWDecompositionSettings& Settings, const FTWCancellationToken& Cancel,
				FString& OutError);

	// True when the shape intrudes into no sample's sphere by more than 1e-5 cm. False with the shape's preparation
	// message, with "Walkable clearance cancelled." when the token says stop (polled once per 64 candidates), or with
	// the intrusion text naming the intruded sample of lowest index. OutError is emptied first.
	bool CheckShape(const FTWShape& Shape, const FTWCancellationToken& Cancel, FString& OutError) const;

	// CheckShape on each shape in order; the first failure ends the loop with that shape's error.
	bool CheckShapes(const TArray<FTWShape>& Shapes, const FTWCancellationToken& Cancel, FString& OutError) const;

	// Number of intruded samples, -1 when the shape cannot be prepared. OutDeepest (may be null) receives the deepest
	// intrusion [cm], 0 when none. Never polls for cancellation.
	int32 CountIntrusions(const FTWShape& Shape, double* OutDeepest = nullptr) const;

	// Appends a sphere (a protected point and its radius [cm]); the X index is stale until RebuildIndex.
	void AddSphere(const FVector3d& Center, double Radius);
	// Rebuilds Order, SortedX and MaxRadius from Points and Radii: ascending X, equal X by index, X values that are not
	// numbers last; MaxRadius is 0 without samples or when every radius is below 0.
	void RebuildIndex();
	// Calls Visitor with each sample index whose X lies in [LowX - MaxRadius, HighX + MaxRadius], in ascending X, until it
	// returns false.
	void VisitXRange(double LowX, double HighX, TFunctionRef<bool(int32)> Visitor) const;
};

namespace TW
{
// Samples a fresh record of Mesh, then checks each shape in order; the first failure (of sampling or of a shape)
// leaves its message in OutError. True for an empty shape list when sampling succeeds.
bool CheckShapesAgainstWalkableClearance(const FTWMesh& Mesh, const TArray<FTWShape>& Shapes,
										 const FTWDecompositionSettings& Settings, const FTWCancellationToken& Cancel,
										 FString& OutError);
} // namespace TW
