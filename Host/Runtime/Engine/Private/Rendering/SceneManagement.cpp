/*
 * Records lines, points, meshes and solid elements in lists on the draw interface, and builds
 * larger shapes out of them. Wire shapes come down to DrawLine calls, while solid shapes fill an
 * FDynamicMeshBuilder and hand it over together with a material. The current hit proxy id is state
 * shared by these calls: it is stamped on what is recorded after SetHitProxy, so it has to be set
 * before the shape is drawn.
 */
#include "SceneManagement.h"

#include "DynamicMeshBuilder.h"
#include "Math/RotationMatrix.h"
#include "SceneView.h"

void FPrimitiveDrawInterface::SetHitProxy(HHitProxy* HitProxy)
{
	// Null goes back to the default id, so later elements belong to no hit proxy. The counted
	// reference added below keeps a proxy alive while recorded elements still refer to it by id.
	CurrentHitProxyId = HitProxy ? HitProxy->Id : FHitProxyId();
	if (HitProxy)
		HitProxies.Add(TRefCountPtr<HHitProxy>(HitProxy));
}

void FPrimitiveDrawInterface::DrawLine(const FVector& Start, const FVector& End, const FLinearColor& Color,
									   uint8 DepthPriorityGroup, float Thickness, float DepthBias, bool bScreenSpace)
{
	Lines.Add(FRecordedLine{Start, End, Color, DepthPriorityGroup, Thickness, DepthBias, bScreenSpace, CurrentHitProxyId});
}

void FPrimitiveDrawInterface::DrawPoint(const FVector& Position, const FLinearColor& Color, float PointSize,
										uint8 DepthPriorityGroup)
{
	Points.Add(FRecordedPoint{Position, Color, PointSize, DepthPriorityGroup, CurrentHitProxyId});
}

int32 FPrimitiveDrawInterface::DrawMesh(const FMeshBatch& Mesh)
{
	// Returns the number of batches recorded, so a batch without geometry, triangles or material
	// counts as 0 and leaves no entry behind.
	if (!Mesh.Geometry || Mesh.Geometry->GetNumTriangles() == 0 || !Mesh.MaterialRenderProxy)
		return 0;
	FMeshBatch& Added = Meshes.Add_GetRef(Mesh);
	// An id set by the caller on the batch wins over the current one. Only the recorded copy is
	// changed, as Mesh is const.
	if (!Added.BatchHitProxyId.IsValid())
		Added.BatchHitProxyId = CurrentHitProxyId;
	return 1;
}

void FPrimitiveDrawInterface::DrawSolidElement(const FRecordedSolidElement& Element)
{
	SolidElements.Add(Element);
}

void DrawWireBox(FPrimitiveDrawInterface* PDI, const FBox& Box, const FLinearColor& Color, uint8 DepthPriority, float Thickness,
				 float DepthBias, bool bScreenSpace)
{
	// The box is already in world space, so the identity matrix leaves its corners where they are.
	DrawWireBox(PDI, FMatrix::Identity, Box, Color, DepthPriority, Thickness, DepthBias, bScreenSpace);
}

void DrawWireBox(FPrimitiveDrawInterface* PDI, const FMatrix& Matrix, const FBox& Box, const FLinearColor& Color,
				 uint8 DepthPriority, float Thickness, float DepthBias, bool bScreenSpace)
{
	// Each of the three low bits picks Max over Min on one axis: 5 is binary 101 and gives (Max.X,
	// Min.Y, Max.Z). The matrix is applied per corner, so a rotated box keeps its true edges.
	const auto Corner = [&](int32 Bits)
	{
		const FVector P((Bits & 1) ? Box.Max.X : Box.Min.X, (Bits & 2) ? Box.Max.Y : Box.Min.Y,
						(Bits & 4) ? Box.Max.Z : Box.Min.Z);
		const FVector4 W = Matrix.TransformPosition(P);
		return FVector(W.X, W.Y, W.Z);
	};
	// An edge joins two corners that differ in one bit and is drawn only from the corner where
	// that bit is clear. Corner 0 starts three edges and corner 7 none, which gives 12 lines with
	// no edge drawn twice.
	for (int32 Bits = 0; Bits < 8; ++Bits)
		for (int32 Axis = 0; Axis < 3; ++Axis)
			if (!(Bits & (1 << Axis)))
				PDI->DrawLine(Corner(Bits), Corner(Bits | (1 << Axis)), Color, DepthPriority, Thickness, DepthBias, bScreenSpace);
}

void DrawCircle(FPrimitiveDrawInterface* PDI, const FVector& Base, const FVector& X, const FVector& Y, const FLinearColor& Color,
				double Radius, int32 NumSides, uint8 DepthPriority, float Thickness, float DepthBias, bool bScreenSpace)
{
	// The lower bound keeps the division below away from zero and negative counts. With 24 sides
	// the step is 15 degrees.
	const int32 Sides = FMath::Max(NumSides, 2);
	const double AngleDelta = 2.0 * UE_DOUBLE_PI / Sides;
	FVector LastVertex = Base + X * Radius;
	for (int32 SideIndex = 0; SideIndex < Sides; ++SideIndex)
	{
		// Starting at SideIndex + 1 makes the last vertex fall on the full turn, which closes the
		// circle at Base + X * Radius.
		const double Angle = AngleDelta * (SideIndex + 1);
		const FVector Vertex = Base + (X * FMath::Cos(Angle) + Y * FMath::Sin(Angle)) * Radius;
		PDI->DrawLine(LastVertex, Vertex, Color, DepthPriority, Thickness, DepthBias, bScreenSpace);
		LastVertex = Vertex;
	}
}

void DrawWireSphere(FPrimitiveDrawInterface* PDI, const FTransform& Transform, const FLinearColor& Color, double Radius,
					int32 NumSides, uint8 DepthPriority, float Thickness, float DepthBias, bool bScreenSpace)
{
	// Unit axes take only the rotation from the transform, so its scale does not change the
	// circles and Radius alone sets their size.
	const FVector Base = Transform.GetLocation();
	const FVector X = Transform.GetUnitAxis(EAxis::X), Y = Transform.GetUnitAxis(EAxis::Y), Z = Transform.GetUnitAxis(EAxis::Z);
	DrawCircle(PDI, Base, X, Y, Color, Radius, NumSides, DepthPriority, Thickness, DepthBias, bScreenSpace);
	DrawCircle(PDI, Base, X, Z, Color, Radius, NumSides, DepthPriority, Thickness, DepthBias, bScreenSpace);
	DrawCircle(PDI, Base, Y, Z, Color, Radius, NumSides, DepthPriority, Thickness, DepthBias, bScreenSpace);
}

void DrawWireSphere(FPrimitiveDrawInterface* PDI, const FVector& Base, const FLinearColor& Color, double Radius, int32 NumSides,
					uint8 DepthPriority, float Thickness, float DepthBias, bool bScreenSpace)
{
	DrawWireSphere(PDI, FTransform(Base), Color, Radius, NumSides, DepthPriority, Thickness, DepthBias, bScreenSpace);
}

void DrawWireCylinder(FPrimitiveDrawInterface* PDI, const FVector& Base, const FVector& X, const FVector& Y, const FVector& Z,
					  const FLinearColor& Color, double Radius, double HalfHeight, int32 NumSides, uint8 DepthPriority,
					  float Thickness, float DepthBias, bool bScreenSpace)
{
	// The same lower bound as in DrawCircle, for the same division. Base is the middle of the
	// cylinder, and both rims are found by moving HalfHeight along Z, so the length of Z scales
	// the height.
	const int32 Sides = FMath::Max(NumSides, 2);
	const double AngleDelta = 2.0 * UE_DOUBLE_PI / Sides;
	FVector LastVertex = Base + X * Radius;
	for (int32 SideIndex = 0; SideIndex < Sides; ++SideIndex)
	{
		const double Angle = AngleDelta * (SideIndex + 1);
		const FVector Vertex = Base + (X * FMath::Cos(Angle) + Y * FMath::Sin(Angle)) * Radius;
		PDI->DrawLine(LastVertex - Z * HalfHeight, Vertex - Z * HalfHeight, Color, DepthPriority, Thickness, DepthBias,
					  bScreenSpace);
		PDI->DrawLine(LastVertex + Z * HalfHeight, Vertex + Z * HalfHeight, Color, DepthPriority, Thickness, DepthBias,
					  bScreenSpace);
		// The upright is drawn at the starting vertex of the side only, since the next side draws
		// the one at its end. Each side thus adds three lines, and 12 sides give 36.
		PDI->DrawLine(LastVertex - Z * HalfHeight, LastVertex + Z * HalfHeight, Color, DepthPriority, Thickness, DepthBias,
					  bScreenSpace);
		LastVertex = Vertex;
	}
}

namespace
{
// Half of a circle from Base + X * Radius through Base + Y * Radius to Base - X * Radius.
void DrawHalfCircle(FPrimitiveDrawInterface* PDI, const FVector& Base, const FVector& X, const FVector& Y,
					const FLinearColor& Color, double Radius, int32 NumSides, uint8 DepthPriority, float Thickness,
					float DepthBias, bool bScreenSpace)
{
	// NumSides counts a full circle, so half of it keeps the segment length equal to that of
	// DrawCircle: 24 gives 12 segments of 15 degrees each. A count of 0 or 1 still yields one
	// segment.
	const int32 Sides = FMath::Max(NumSides / 2, 1);
	const double AngleDelta = UE_DOUBLE_PI / Sides;
	FVector LastVertex = Base + X * Radius;
	for (int32 SideIndex = 0; SideIndex < Sides; ++SideIndex)
	{
		const double Angle = AngleDelta * (SideIndex + 1);
		const FVector Vertex = Base + (X * FMath::Cos(Angle) + Y * FMath::Sin(Angle)) * Radius;
		PDI->DrawLine(LastVertex, Vertex, Color, DepthPriority, Thickness, DepthBias, bScreenSpace);
		LastVertex = Vertex;
	}
}

FVector3f ToFloat(const FVector& V)
{
	return FVector3f(float(V.X), float(V.Y), float(V.Z));
}

ERHIFeatureLevel::Type FeatureLevelOf(const FPrimitiveDrawInterface* PDI)
{
	// A missing interface or view falls back to SM5, so the mesh builders can be constructed
	// without either.
	return PDI && PDI->View ? PDI->View->GetFeatureLevel() : ERHIFeatureLevel::SM5;
}

// A latitude-longitude grid of unit-sphere points: NumRings + 1 rows from the south pole (-Z) to the north pole,
// NumSides + 1 columns (the seam repeated). Rows in [FirstRow, LastRow] are emitted; ZOffset(Row) shifts a row.
template <typename FOffset>
void AddSphereGrid(FDynamicMeshBuilder& Builder, const FMatrix& ToWorld, int32 NumSides, int32 NumRings, FOffset ZOffset,
				   int32 FirstRow, int32 LastRow)
{
	// Indices are offset by the vertices already present, which lets a second grid be appended to
	// the same builder, as DrawCapsule does.
	const int32 Base = Builder.GetNumVertices();
	for (int32 Row = FirstRow; Row <= LastRow; ++Row)
	{
		// Polar runs from -90 to +90 degrees. With NumRings 4, row 0 is the south pole, row 2 the
		// equator and row 4 the north pole.
		const double Polar = UE_DOUBLE_PI * Row / NumRings - UE_DOUBLE_PI / 2.0;
		for (int32 Column = 0; Column <= NumSides; ++Column)
		{
			// Column NumSides lands on the same point as column 0 but has texture coordinate 1
			// instead of 0, so the texture does not run backwards across the last quad.
			const double Azimuth = 2.0 * UE_DOUBLE_PI * Column / NumSides;
			const FVector Unit(FMath::Cos(Polar) * FMath::Cos(Azimuth), FMath::Cos(Polar) * FMath::Sin(Azimuth),
							   FMath::Sin(Polar));
			// The offset is added in unit-sphere space, before the matrix, so any scale in ToWorld
			// applies to it too. A caller with a world distance has to divide by that scale first.
			const FVector4 W = ToWorld.TransformPosition(Unit + FVector(0, 0, ZOffset(Row)));
			Builder.AddVertex(FDynamicMeshVertex(FVector3f(float(W.X), float(W.Y), float(W.Z)), FVector3f(1, 0, 0), ToFloat(Unit),
												 FVector2f(float(Column) / NumSides, float(Row) / NumRings), FColor::White));
		}
	}
	// Rows restart at 0 here, because indices depend on the rows emitted and not on FirstRow. With
	// NumSides 4 the stride is 5, so the quad at row 1, column 2 has A = Base + 7, B = Base + 8, C
	// = Base + 12 and D = Base + 13.
	const int32 Stride = NumSides + 1;
	for (int32 Row = 0; Row < LastRow - FirstRow; ++Row)
		for (int32 Column = 0; Column < NumSides; ++Column)
		{
			const uint32 A = Base + Row * Stride + Column, B = A + 1, C = A + Stride, D = C + 1;
			// B lies east of A and C lies north of it, so this order makes the front face point
			// away from the centre. Swapping two indices would turn the surface inside out.
			Builder.AddTriangle(A, D, B);
			Builder.AddTriangle(A, C, D);
		}
}
} // namespace

void DrawWireCapsule(FPrimitiveDrawInterface* PDI, const FVector& Base, const FVector& X, const FVector& Y, const FVector& Z,
					 const FLinearColor& Color, double Radius, double HalfHeight, int32 NumSides, uint8 DepthPriority,
					 float Thickness, float DepthBias, bool bScreenSpace)
{
	const FVector Origin = Base;
	const FVector XAxis = X.GetSafeNormal(), YAxis = Y.GetSafeNormal(), ZAxis = Z.GetSafeNormal();
	// HalfHeight includes the round caps, so the straight part is what remains after Radius: 50
	// and 20 leave 30. The minimum of 1 keeps the two ends in order when Radius reaches or exceeds
	// HalfHeight, and the drawn capsule is then taller than asked.
	const double HalfAxis = FMath::Max(HalfHeight - Radius, 1.0);
	const FVector TopEnd = Origin + HalfAxis * ZAxis;
	const FVector BottomEnd = Origin - HalfAxis * ZAxis;
	DrawCircle(PDI, TopEnd, XAxis, YAxis, Color, Radius, NumSides, DepthPriority, Thickness, DepthBias, bScreenSpace);
	DrawCircle(PDI, BottomEnd, XAxis, YAxis, Color, Radius, NumSides, DepthPriority, Thickness, DepthBias, bScreenSpace);
	DrawHalfCircle(PDI, TopEnd, YAxis, ZAxis, Color, Radius, NumSides, DepthPriority, Thickness, DepthBias, bScreenSpace);
	DrawHalfCircle(PDI, TopEnd, XAxis, ZAxis, Color, Radius, NumSides, DepthPriority, Thickness, DepthBias, bScreenSpace);
	// Negating ZAxis makes the lower arcs bulge downward; each half circle starts and ends on the
	// rim drawn above, where the side lines also meet.
	DrawHalfCircle(PDI, BottomEnd, YAxis, -ZAxis, Color, Radius, NumSides, DepthPriority, Thickness, DepthBias, bScreenSpace);
	DrawHalfCircle(PDI, BottomEnd, XAxis, -ZAxis, Color, Radius, NumSides, DepthPriority, Thickness, DepthBias, bScreenSpace);
	for (const FVector& Side : {XAxis, -XAxis, YAxis, -YAxis})
		PDI->DrawLine(TopEnd + Radius * Side, BottomEnd + Radius * Side, Color, DepthPriority, Thickness, DepthBias,
					  bScreenSpace);
}

void DrawBox(FPrimitiveDrawInterface* PDI, const FMatrix& BoxToWorld, const FVector& Radii,
			 const FMaterialRenderProxy* MaterialRenderProxy, uint8 DepthPriorityGroup)
{
	// Each face gets four vertices of its own, 24 in all, because a corner shared by three faces
	// could not hold three different normals.
	FDynamicMeshBuilder Builder(FeatureLevelOf(PDI));
	for (int32 Axis = 0; Axis < 3; ++Axis)
		for (int32 Sign = -1; Sign <= 1; Sign += 2)
		{
			// Face of the box along Axis at Sign, spanned by U and V; its triangles wind so that the engine's
			// front-face normal (V2 - V0) x (V1 - V0) points outward.
			FVector Normal(0, 0, 0), U(0, 0, 0), V(0, 0, 0);
			Normal[Axis] = Sign;
			U[(Axis + 1) % 3] = 1;
			// Giving V the sign of the face makes U x V equal Normal on both sides of the axis.
			// For Axis 0 and Sign -1, U is (0, 1, 0) and V is (0, 0, -1), whose cross product is
			// (-1, 0, 0). One winding then serves all six faces.
			V[(Axis + 2) % 3] = Sign;
			const int32 First = Builder.GetNumVertices();
			for (int32 Corner = 0; Corner < 4; ++Corner)
			{
				// Corners go round the face as (-,-), (+,-), (+,+), (-,+), so the diagonal from 0
				// to 2 splits it into the two triangles below.
				const double SU = (Corner == 1 || Corner == 2) ? 1 : -1, SV = Corner >= 2 ? 1 : -1;
				// Radii are half extents, multiplied per component before the transform, so the
				// box spans -Radii to +Radii in its own space.
				const FVector Local = (Normal + U * SU + V * SV) * Radii;
				const FVector4 W = BoxToWorld.TransformPosition(Local);
				Builder.AddVertex(FDynamicMeshVertex(FVector3f(float(W.X), float(W.Y), float(W.Z)), ToFloat(U), ToFloat(Normal),
													 FVector2f(float(SU > 0), float(SV > 0)), FColor::White));
			}
			Builder.AddTriangle(First, First + 2, First + 1);
			Builder.AddTriangle(First, First + 3, First + 2);
		}
	// The vertices were moved to world space above, so a second transform here would apply
	// BoxToWorld twice.
	Builder.Draw(PDI, FMatrix::Identity, MaterialRenderProxy, DepthPriorityGroup);
}

void DrawSphere(FPrimitiveDrawInterface* PDI, const FVector& Center, const FRotator& Orientation, const FVector& Radii,
				int32 NumSides, int32 NumRings, const FMaterialRenderProxy* MaterialRenderProxy, uint8 DepthPriority,
				bool bDisableBackfaceCulling)
{
	// Fewer than three sides or two rings would enclose no volume, and zero would divide by zero
	// in the grid.
	const int32 Sides = FMath::Max(NumSides, 3), Rings = FMath::Max(NumRings, 2);
	FMatrix ToWorld = FRotationMatrix(Orientation);
	// Points are row vectors, so row N holds the image of local axis N. Scaling whole rows
	// stretches the sphere along its own axes before it is rotated, while row 3 carries the
	// translation and stays unscaled.
	for (int32 Row = 0; Row < 3; ++Row)
		for (int32 Col = 0; Col < 3; ++Col)
			ToWorld.M[Row][Col] *= Radii[Row];
	ToWorld.M[3][0] = Center.X;
	ToWorld.M[3][1] = Center.Y;
	ToWorld.M[3][2] = Center.Z;
	FDynamicMeshBuilder Builder(FeatureLevelOf(PDI));
	AddSphereGrid(
		Builder, ToWorld, Sides, Rings, [](int32) { return 0.0; }, 0, Rings);
	Builder.Draw(PDI, FMatrix::Identity, MaterialRenderProxy, DepthPriority, bDisableBackfaceCulling);
}

void DrawCylinder(FPrimitiveDrawInterface* PDI, const FVector& Base, const FVector& XAxis, const FVector& YAxis,
				  const FVector& ZAxis, double Radius, double HalfHeight, uint32 Sides,
				  const FMaterialRenderProxy* MaterialRenderProxy, uint8 DepthPriority)
{
	// The cast comes before the comparison, so an unsigned count too large for int32 turns
	// negative and ends up as 3.
	const int32 NumSides = FMath::Max(int32(Sides), 3);
	FDynamicMeshBuilder Builder(FeatureLevelOf(PDI));
	const auto Ring = [&](int32 Index)
	{
		const double A = 2.0 * UE_DOUBLE_PI * Index / NumSides;
		return XAxis * FMath::Cos(A) + YAxis * FMath::Sin(A);
	};
	const auto Add = [&](const FVector& P, const FVector& N)
	{ return Builder.AddVertex(FDynamicMeshVertex(ToFloat(P), ToFloat(XAxis), ToFloat(N), FVector2f(0, 0), FColor::White)); };
	for (int32 Index = 0; Index < NumSides; ++Index)
	{
		// Every side adds ten vertices and four triangles: a wall quad, a top wedge and a bottom
		// wedge. The rim points are repeated because the wall needs radial normals and the caps
		// need axial ones. For 12 sides that is 120 vertices and 48 triangles.
		const FVector A = Ring(Index), B = Ring(Index + 1);
		const int32 V0 = Add(Base + A * Radius - ZAxis * HalfHeight, A), V1 = Add(Base + B * Radius - ZAxis * HalfHeight, B);
		const int32 V2 = Add(Base + B * Radius + ZAxis * HalfHeight, B), V3 = Add(Base + A * Radius + ZAxis * HalfHeight, A);
		Builder.AddTriangle(V0, V2, V1);
		Builder.AddTriangle(V0, V3, V2);
		const int32 Top = Add(Base + ZAxis * HalfHeight, ZAxis), T0 = Add(Base + A * Radius + ZAxis * HalfHeight, ZAxis),
					T1 = Add(Base + B * Radius + ZAxis * HalfHeight, ZAxis);
		// The top wedge runs T1 then T0 and the bottom one B0 then B1; the orders are opposite so
		// that one faces along +ZAxis and the other along -ZAxis.
		Builder.AddTriangle(Top, T1, T0);
		const int32 Bottom = Add(Base - ZAxis * HalfHeight, -ZAxis), B0 = Add(Base + A * Radius - ZAxis * HalfHeight, -ZAxis),
					B1 = Add(Base + B * Radius - ZAxis * HalfHeight, -ZAxis);
		Builder.AddTriangle(Bottom, B0, B1);
	}
	Builder.Draw(PDI, FMatrix::Identity, MaterialRenderProxy, DepthPriority);
}

void DrawCapsule(FPrimitiveDrawInterface* PDI, const FMatrix& CapsuleToWorld, double Radius, double HalfLength, int32 NumSides,
				 const FMaterialRenderProxy* MaterialRenderProxy, uint8 DepthPriority)
{
	const int32 Sides = FMath::Max(NumSides, 4);
	const int32 Rings = Sides / 2 * 2; // even, so the equator is a row that both caps share
	FMatrix ToWorld = CapsuleToWorld;
	// Only the three axis rows are scaled, so the capsule's position in row 3 is kept.
	for (int32 Row = 0; Row < 3; ++Row)
		for (int32 Col = 0; Col < 3; ++Col)
			ToWorld.M[Row][Col] *= Radius;
	// The grid offset is scaled by Radius through ToWorld, so it is divided by Radius here:
	// HalfLength 30 and Radius 20 give 1.5, which becomes 30 again. HalfLength is the straight
	// part without the caps, unlike HalfHeight in DrawWireCapsule.
	const double Shift = Radius > 0.0 ? HalfLength / Radius : 0.0;
	FDynamicMeshBuilder Builder(FeatureLevelOf(PDI));
	// The lower half moved down and the upper half moved up; the quads between the two equator rows form the side.
	AddSphereGrid(
		Builder, ToWorld, Sides, Rings, [&](int32 Row) { return Row <= Rings / 2 ? -Shift : Shift; }, 0, Rings / 2);
	// Starting again at the equator row emits it a second time, now shifted up, which gives the
	// side quads their upper edge.
	AddSphereGrid(
		Builder, ToWorld, Sides, Rings, [&](int32) { return Shift; }, Rings / 2, Rings);
	const int32 Stride = Sides + 1;
	// These are absolute indices and hold only because the builder was empty before the two grids.
	// With 8 sides and 8 rings the stride is 9: the lower half fills vertices 0 to 44, its equator
	// starts at 36 and the upper one at 45.
	const uint32 LowerEquator = uint32((Rings / 2) * Stride), UpperEquator = uint32((Rings / 2 + 1) * Stride);
	for (int32 Column = 0; Column < Sides; ++Column)
	{
		const uint32 A = LowerEquator + Column, B = A + 1, C = UpperEquator + Column, D = C + 1;
		Builder.AddTriangle(A, D, B);
		Builder.AddTriangle(A, C, D);
	}
	Builder.Draw(PDI, FMatrix::Identity, MaterialRenderProxy, DepthPriority);
}

void DrawConvex(FPrimitiveDrawInterface* PDI, const FMatrix& LocalToWorld, TConstArrayView<FVector> Vertices,
				TConstArrayView<int32> Indices, const FMaterialRenderProxy* MaterialRenderProxy, uint8 DepthPriority)
{
	FDynamicMeshBuilder Builder(FeatureLevelOf(PDI));
	// The bound on Index + 2 leaves out one or two indices at the end that do not form a whole
	// triangle.
	for (int32 Index = 0; Index + 2 < Indices.Num(); Index += 3)
	{
		const int32 A = Indices[Index], B = Indices[Index + 1], C = Indices[Index + 2];
		// A triangle with an index outside Vertices is skipped alone, and the rest of the hull is
		// still drawn.
		if (A < 0 || B < 0 || C < 0 || A >= Vertices.Num() || B >= Vertices.Num() || C >= Vertices.Num())
			continue;
		// The engine's front-face normal.
		const FVector Normal = ((Vertices[C] - Vertices[A]) ^ (Vertices[B] - Vertices[A])).GetSafeNormal();
		// Corners are copied per triangle so that each face has its own flat normal.
		const int32 First = Builder.GetNumVertices();
		for (const int32 Corner : {A, B, C})
			Builder.AddVertex(FDynamicMeshVertex(ToFloat(Vertices[Corner]), FVector3f(1, 0, 0), ToFloat(Normal), FVector2f(0, 0),
												 FColor::White));
		Builder.AddTriangle(First, First + 1, First + 2);
	}
	// The vertices are still in local space here, unlike those of the shapes above, so the
	// transform is passed on to Draw.
	Builder.Draw(PDI, LocalToWorld, MaterialRenderProxy, DepthPriority);
}
