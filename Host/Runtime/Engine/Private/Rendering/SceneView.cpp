/*
 * Holds the matrices of a view and converts points between world, screen and pixel space. The
 * constructor derives the combined matrices and their inverses once, and the projection methods
 * then read them. Screen space runs from -1 to 1 with Y up, whereas pixels run down from the top
 * left of the view rectangle, so each conversion flips Y. A view family context owns its views and
 * deletes them at the end.
 */
#include "SceneView.h"

#include "Math/PerspectiveMatrix.h"

FViewMatrices::FViewMatrices(const FVector& InViewOrigin, const FMatrix& InViewRotationMatrix, const FMatrix& InProjectionMatrix)
	: ViewOrigin(InViewOrigin), ProjectionMatrix(InProjectionMatrix)
{
	FMatrix Translation;
	Translation.M[3][0] = -InViewOrigin.X;
	Translation.M[3][1] = -InViewOrigin.Y;
	Translation.M[3][2] = -InViewOrigin.Z;
	// Points are row vectors, so the leftmost matrix applies first: the camera is moved to the
	// origin and then the world is turned around it. The other order would rotate the translation
	// as well.
	ViewMatrix = Translation * InViewRotationMatrix;
	InvViewMatrix = ViewMatrix.Inverse();
	InvProjectionMatrix = ProjectionMatrix.Inverse();
	ViewProjectionMatrix = ViewMatrix * ProjectionMatrix;
	// The inverse of a product is the product of the inverses in reverse order, so the two already
	// computed are reused.
	InvViewProjectionMatrix = InvProjectionMatrix * InvViewMatrix;
}

FSceneView::FSceneView(const FSceneViewInitOptions& InitOptions)
	: Family(InitOptions.ViewFamily),
	  ViewMatrices(InitOptions.ViewOrigin, InitOptions.ViewRotationMatrix, InitOptions.ProjectionMatrix),
	  ViewLocation(InitOptions.ViewOrigin), FOV(InitOptions.FOV), UnscaledViewRect(InitOptions.GetViewRect()),
	  UnconstrainedViewRect(InitOptions.GetViewRect()), BackgroundColor(InitOptions.BackgroundColor),
	  Drawer(InitOptions.ViewElementDrawer)
{
	// The view rotation matrix is the inverse camera rotation followed by the swap to view axes; undo the swap to
	// recover the camera's rotator.
	const FMatrix& R = InitOptions.ViewRotationMatrix;
	// The columns of the view rotation hold the camera axes in world space: column 0 is right, 1
	// is up and 2 is forward. The matrix built below takes them as rows in the order forward,
	// right, up.
	const FVector Forward(R.M[0][2], R.M[1][2], R.M[2][2]);
	const FVector Right(R.M[0][0], R.M[1][0], R.M[2][0]);
	const FVector Up(R.M[0][1], R.M[1][1], R.M[2][1]);
	ViewRotation = FMatrix(Forward, Right, Up, FVector::ZeroVector).ToQuat().Rotator();
}

FVector FSceneView::GetViewDirection() const
{
	// Column 2 turns a world point into view depth, so it is the forward axis; the translation
	// sits in row 3 and does not affect it.
	const FMatrix& V = ViewMatrices.GetViewMatrix();
	return FVector(V.M[0][2], V.M[1][2], V.M[2][2]);
}

FVector4 FSceneView::WorldToScreen(const FVector& WorldPoint) const
{
	return ViewMatrices.GetViewProjectionMatrix().TransformFVector4(FVector4(WorldPoint.X, WorldPoint.Y, WorldPoint.Z, 1.0));
}

bool FSceneView::ScreenToPixel(const FVector4& ScreenPoint, FVector2D& OutPixelLocation) const
{
	// A point with W at or below 0 is not in front of the camera, and dividing by W would mirror
	// it into view. The output is left untouched in that case.
	if (ScreenPoint.W <= 0.0)
		return false;
	const double InvW = 1.0 / ScreenPoint.W;
	const double Y = ScreenPoint.Y * InvW;
	// For a rectangle of 800 by 600 at the origin, screen (0.5, 0.5) with W 1 gives X = 0.75 * 800
	// = 600 and Y = 0.25 * 600 = 150.
	OutPixelLocation = FVector2D(UnscaledViewRect.Min.X + (0.5 + ScreenPoint.X * InvW * 0.5) * UnscaledViewRect.Width(),
								 UnscaledViewRect.Min.Y + (0.5 - Y * 0.5) * UnscaledViewRect.Height());
	return true;
}

FVector4 FSceneView::PixelToScreen(float X, float Y, float Z) const
{
	// Reverses ScreenToPixel for W 1: in the same 800 by 600 rectangle, pixel (600, 150) gives
	// (0.5, 0.5).
	const double SX = -1.0 + 2.0 * (X - UnscaledViewRect.Min.X) / UnscaledViewRect.Width();
	const double SY = 1.0 - 2.0 * (Y - UnscaledViewRect.Min.Y) / UnscaledViewRect.Height();
	return FVector4(SX, SY, Z, 1.0);
}

bool FSceneView::WorldToPixel(const FVector& WorldPoint, FVector2D& OutPixelLocation) const
{
	return ScreenToPixel(WorldToScreen(WorldPoint), OutPixelLocation);
}

void FSceneView::DeprojectFVector2D(const FVector2D& ScreenPos, FVector& OutWorldOrigin, FVector& OutWorldDirection) const
{
	DeprojectScreenToWorld(ScreenPos, UnscaledViewRect, ViewMatrices.GetInvViewProjectionMatrix(), OutWorldOrigin,
						   OutWorldDirection);
}

bool FSceneView::ProjectWorldToScreen(const FVector& WorldPosition, const FIntRect& ViewRect, const FMatrix& ViewProjectionMatrix,
									  FVector2D& OutScreenPos)
{
	const FVector4 Result =
		ViewProjectionMatrix.TransformFVector4(FVector4(WorldPosition.X, WorldPosition.Y, WorldPosition.Z, 1.0));
	if (Result.W <= 0.0)
		return false;
	const double RHW = 1.0 / Result.W;
	const double NormalizedX = Result.X * RHW / 2.0 + 0.5;
	const double NormalizedY = 1.0 - Result.Y * RHW / 2.0 - 0.5;
	OutScreenPos = FVector2D(NormalizedX * ViewRect.Width() + ViewRect.Min.X, NormalizedY * ViewRect.Height() + ViewRect.Min.Y);
	return true;
}

void FSceneView::DeprojectScreenToWorld(const FVector2D& ScreenPos, const FIntRect& ViewRect,
										const FMatrix& InvViewProjectionMatrix, FVector& OutWorldOrigin,
										FVector& OutWorldDirection)
{
	// Positions are cut to whole pixels, so 10.2 and 10.7 produce the same ray.
	const int32 PixelX = FMath::TruncToInt(ScreenPos.X);
	const int32 PixelY = FMath::TruncToInt(ScreenPos.Y);
	const double NormalizedX = double(PixelX - ViewRect.Min.X) / double(ViewRect.Width());
	const double NormalizedY = double(PixelY - ViewRect.Min.Y) / double(ViewRect.Height());
	const double ScreenSpaceX = (NormalizedX - 0.5) * 2.0;
	const double ScreenSpaceY = ((1.0 - NormalizedY) - 0.5) * 2.0;
	// Reversed depth: 1 is the near plane; 0.01 lies far along the ray.
	const FVector4 RayStartProjectionSpace(ScreenSpaceX, ScreenSpaceY, 1.0, 1.0);
	// With an infinite far plane, depth 0 would unproject to a point at infinity, so the end point
	// stays short of it.
	const FVector4 RayEndProjectionSpace(ScreenSpaceX, ScreenSpaceY, 0.01, 1.0);
	const FVector4 HGRayStartWorldSpace = InvViewProjectionMatrix.TransformFVector4(RayStartProjectionSpace);
	const FVector4 HGRayEndWorldSpace = InvViewProjectionMatrix.TransformFVector4(RayEndProjectionSpace);
	FVector RayStartWorldSpace(HGRayStartWorldSpace.X, HGRayStartWorldSpace.Y, HGRayStartWorldSpace.Z);
	FVector RayEndWorldSpace(HGRayEndWorldSpace.X, HGRayEndWorldSpace.Y, HGRayEndWorldSpace.Z);
	// Unprojected points are homogeneous and need the division by W to become positions; a zero W
	// leaves the value undivided.
	if (HGRayStartWorldSpace.W != 0.0)
		RayStartWorldSpace /= HGRayStartWorldSpace.W;
	if (HGRayEndWorldSpace.W != 0.0)
		RayEndWorldSpace /= HGRayEndWorldSpace.W;
	OutWorldOrigin = RayStartWorldSpace;
	OutWorldDirection = (RayEndWorldSpace - RayStartWorldSpace).GetSafeNormal();
}

FSceneViewFamily::FSceneViewFamily(const ConstructionValues& CVS)
	: RenderTarget(CVS.RenderTarget), Scene(CVS.Scene), EngineShowFlags(CVS.EngineShowFlags), CurrentRealTime(CVS.CurrentRealTime)
{
}

FSceneViewFamilyContext::~FSceneViewFamilyContext()
{
	// The views have to be allocated with new and must not be deleted by anyone else.
	for (const FSceneView* View : Views)
		delete View;
}
