// FSceneView: one view of a scene (camera matrices and the pixel rectangle it covers), with projection from world to
// screen and deprojection of a pixel to a world ray. FSceneViewFamily: the views rendered together into one target.
#pragma once

#include "CoreMinimal.h"
#include "Math/IntRect.h"
#include "Math/Matrix.h"
#include "RHIDefinitions.h"
#include "ShowFlags.h"

class FRenderTarget;
class FSceneInterface;
class FSceneViewFamily;
class FViewElementDrawer;

// The matrices of a view. View space: X right, Y up, Z forward.
struct ENGINE_API FViewMatrices
{
	FViewMatrices() = default;
	FViewMatrices(const FVector& InViewOrigin, const FMatrix& InViewRotationMatrix, const FMatrix& InProjectionMatrix);

	const FMatrix& GetViewMatrix() const { return ViewMatrix; }
	const FMatrix& GetInvViewMatrix() const { return InvViewMatrix; }
	const FMatrix& GetProjectionMatrix() const { return ProjectionMatrix; }
	const FMatrix& GetInvProjectionMatrix() const { return InvProjectionMatrix; }
	const FMatrix& GetViewProjectionMatrix() const { return ViewProjectionMatrix; }
	const FMatrix& GetInvViewProjectionMatrix() const { return InvViewProjectionMatrix; }
	const FVector& GetViewOrigin() const { return ViewOrigin; }
	bool IsPerspectiveProjection() const { return ProjectionMatrix.M[3][3] < 1.0; }

private:
	FVector ViewOrigin = FVector::ZeroVector;
	FMatrix ViewMatrix;
	FMatrix InvViewMatrix;
	FMatrix ProjectionMatrix;
	FMatrix InvProjectionMatrix;
	FMatrix ViewProjectionMatrix;
	FMatrix InvViewProjectionMatrix;
};

struct FSceneViewInitOptions
{
	const FSceneViewFamily* ViewFamily = nullptr;
	FVector ViewOrigin = FVector::ZeroVector;
	// World to view axes without the translation (the inverse camera rotation, then the axis swap to view space).
	FMatrix ViewRotationMatrix;
	FMatrix ProjectionMatrix;
	FLinearColor BackgroundColor = FLinearColor::Black;
	float FOV = 90.0f;
	// Draws the view's editor elements after the scene's primitives (may be null).
	FViewElementDrawer* ViewElementDrawer = nullptr;

	void SetViewRectangle(const FIntRect& InViewRect) { ViewRect = InViewRect; }
	const FIntRect& GetViewRect() const { return ViewRect; }

private:
	FIntRect ViewRect;
};

class ENGINE_API FSceneView
{
public:
	explicit FSceneView(const FSceneViewInitOptions& InitOptions);

	const FSceneViewFamily* Family = nullptr;
	FViewMatrices ViewMatrices;
	FVector ViewLocation = FVector::ZeroVector;
	FRotator ViewRotation = FRotator::ZeroRotator;
	// [deg] horizontal field of view of a perspective view.
	float FOV = 90.0f;
	FIntRect UnscaledViewRect;
	FIntRect UnconstrainedViewRect;
	FLinearColor BackgroundColor = FLinearColor::Black;
	FViewElementDrawer* Drawer = nullptr;

	ERHIFeatureLevel::Type GetFeatureLevel() const { return FeatureLevel; }
	bool IsPerspectiveProjection() const { return ViewMatrices.IsPerspectiveProjection(); }
	// The camera forward axis in world space (the third column of the view matrix).
	FVector GetViewDirection() const;

	// Clip-space position (X, Y in [-1, 1] inside the view, W the depth) of a world point.
	FVector4 WorldToScreen(const FVector& WorldPoint) const;
	// Pixel position within the family's target of a screen (clip / W) position, and back.
	bool ScreenToPixel(const FVector4& ScreenPoint, FVector2D& OutPixelLocation) const;
	FVector4 PixelToScreen(float X, float Y, float Z) const;
	// The pixel of a world point; false when it lies behind the camera.
	bool WorldToPixel(const FVector& WorldPoint, FVector2D& OutPixelLocation) const;
	// The world ray through a pixel of this view (see the static form).
	void DeprojectFVector2D(const FVector2D& ScreenPos, FVector& OutWorldOrigin, FVector& OutWorldDirection) const;

	// Pixel of a world point inside ViewRect; false when the point is behind the camera (W <= 0).
	static bool ProjectWorldToScreen(const FVector& WorldPosition, const FIntRect& ViewRect, const FMatrix& ViewProjectionMatrix,
									 FVector2D& OutScreenPos);
	// World ray through a pixel: the pixel position is truncated to whole pixels, as the engine does, so the ray
	// goes through the pixel's top left corner. The origin lies on the near plane; the direction is unit length.
	static void DeprojectScreenToWorld(const FVector2D& ScreenPos, const FIntRect& ViewRect,
									   const FMatrix& InvViewProjectionMatrix, FVector& OutWorldOrigin,
									   FVector& OutWorldDirection);

private:
	ERHIFeatureLevel::Type FeatureLevel = ERHIFeatureLevel::SM5;
};

class ENGINE_API FSceneViewFamily
{
public:
	struct ConstructionValues
	{
		ConstructionValues(const FRenderTarget* InRenderTarget, FSceneInterface* InScene,
						   const FEngineShowFlags& InEngineShowFlags)
			: RenderTarget(InRenderTarget), Scene(InScene), EngineShowFlags(InEngineShowFlags)
		{
		}
		const FRenderTarget* RenderTarget = nullptr;
		FSceneInterface* Scene = nullptr;
		FEngineShowFlags EngineShowFlags;
		double CurrentRealTime = 0.0;
	};

	explicit FSceneViewFamily(const ConstructionValues& CVS);
	virtual ~FSceneViewFamily() = default;

	TArray<const FSceneView*> Views;
	const FRenderTarget* RenderTarget = nullptr;
	FSceneInterface* Scene = nullptr;
	FEngineShowFlags EngineShowFlags;
	double CurrentRealTime = 0.0;
};

// A view family that owns (and deletes) its views.
class ENGINE_API FSceneViewFamilyContext : public FSceneViewFamily
{
public:
	explicit FSceneViewFamilyContext(const ConstructionValues& CVS) : FSceneViewFamily(CVS) {}
	~FSceneViewFamilyContext() override;
};
