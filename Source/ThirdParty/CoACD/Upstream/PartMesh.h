// The one geometry record of the decomposition core: the loaded input, every part made by a cut and every
// convex hull. Coordinates are doubles; after normalisation every part lives in the frame where the input's
// largest extent spans [-1, 1], and the tolerances of these operations are absolute values in that frame.
#pragma once

#include "CutPlane.h"
#include "GeometryHelpers.h"

#include <string>
#include <vector>

namespace tw_coacd
{
class PartMesh
{
public:
	// Axis-aligned bounds: min X, max X, min Y, max Y, min Z, max Z. Meaningful only after Load, Normalize,
	// Denormalize or AlignToPrincipalAxes; hulls, combine and sampling leave it as it is.
	std::array<double, 6> Bounds{};
	// Mean of the points; written only by the principal-axes step.
	Vec3 Centroid{};
	// Principal-axes frame (row-major; its columns are the principal directions).
	Matrix3 Rotation{};
	std::vector<Vec3> Points;
	// Corner indices into Points; never checked here, every producer keeps them in range.
	std::vector<Triangle> Triangles;

	PartMesh() = default;

	// Appends the points and triangles (taken over) and sets Bounds from the points. Always true.
	bool Load(std::vector<Vec3> InPoints, std::vector<Triangle> InTriangles);
	// Maps the points into the unit cube by the largest extent (which must be > 0); returns the old Bounds.
	std::array<double, 6> Normalize();
	// Undoes Normalize with the bounds it returned and restores Bounds from them. Does not poll.
	void Denormalize(const std::array<double, 6>& SavedBounds);
	// Fills Centroid and Rotation, rotates the points into the principal frame, recomputes Bounds.
	Matrix3 AlignToPrincipalAxes();
	// Fills Centroid and Rotation only.
	void ComputePrincipalAxes();
	// Replaces every point p by M p.
	void Rotate(const Matrix3& M);

	// Clears Out's points and triangles and fills them with the convex hull of this part's points, wound
	// outwards. Method "box": the box of Bounds; "ch": single-precision quickhull unless bForceExact, falling
	// back to the exact hull; any other text: the exact integer-coordinate hull.
	void ComputeHull(PartMesh& Out, const std::string& Method, bool bForceExact) const;
	void ComputeBoxHull(PartMesh& Out) const;
	void ComputeQuickHull(PartMesh& Out) const;
	void ComputeExactHull(PartMesh& Out) const;

	double SurfaceArea() const;
	// Signed enclosed volume: positive for a closed surface wound outwards.
	double Volume() const;
	// This part is a hull: true when one of its faces has all of Other on its far side (band 1e-8); OutPlane
	// is then that face's unit-normal plane.
	bool FindSeparatingFace(const PartMesh& Other, CutPlane& OutPlane) const;
	// Appends quasi-random (Halton) surface samples and, for each, the index of its triangle. With a non-zero
	// AreaScale the budget becomes max(1000, area / AreaScale * Budget). With bSkipOnPlane, triangles whose
	// corners all lie within 0.001 of Plane get no samples.
	void SampleSurface(std::vector<Vec3>& OutPoints, std::vector<int32_t>& OutTriangles, uint32_t SeedBase, uint64_t Budget,
					   double AreaScale, bool bSkipOnPlane, const CutPlane& Plane) const;
	// Samples this part and Other with the budget shared by area, leaving out their shared face when found;
	// Other's triangle indices are shifted so that they address Combine(this, Other).
	void SamplePairSurfaces(const PartMesh& Other, std::vector<Vec3>& OutPoints, std::vector<int32_t>& OutTriangles,
							uint32_t SeedBase, uint64_t Budget) const;
	// Out (empty on entry) = this part's points and triangles, then Other's with indices shifted. Bounds unset.
	void Combine(const PartMesh& Other, PartMesh& Out) const;

	// Debug writers: Wavefront OBJ of the part, truncating the file.
	void WriteObj(const std::string& FileName) const;
	bool IsCoplanar() const;
	void ClearGeometry();
	std::vector<Vec3> SubsamplePoints(size_t Count) const;
	// Pair sampling without triangle indices; afterwards both parts' geometry is emptied and released.
	void SamplePairPoints(PartMesh& Other, std::vector<Vec3>& OutPoints, uint32_t SeedBase, uint64_t Budget);
	// Eigenvectors of the point covariance about the mean (Centroid untouched).
	void ComputeAxes(Matrix3& OutAxes) const;
};

void WritePointsObj(const std::string& FileName, const std::vector<Vec3>& Points);

// Rotates (when bAlignedToPrincipalAxes) and denormalises every part with the saved bounds.
void RecoverParts(std::vector<PartMesh>& Parts, const std::array<double, 6>& SavedBounds, const Matrix3& Rotation,
				  bool bAlignedToPrincipalAxes);
} // namespace tw_coacd
