/*
 * Implements the camera, drawing and mouse input of an editor viewport. Input goes to the mode
 * tools first; whatever they do not consume becomes a click or a camera drag that orbits, looks,
 * zooms or pans. The camera is a location, a rotation and a look-at point, and the camera moves
 * keep the last one in step because orbiting, zooming and panning all measure from it. Drawing
 * builds a scene view from that state, hands it to the renderer and then draws the canvas on top.
 * Viewport may be null, so its users check it or fall back to a small default size.
 */
#include "EditorViewportClient.h"

#include "CanvasTypes.h"
#include "EditorModeManager.h"
#include "Engine/World.h"
#include "Math/PerspectiveMatrix.h"
#include "Math/RotationMatrix.h"
#include "PreviewScene.h"
#include "RendererInterface.h"
#include "SceneInterface.h"

DEFINE_LOG_CATEGORY_STATIC(LogEditorViewport, Log, All);

namespace
{
// Floor for the camera's distance to its look-at point. Zoom multiplies the distance, so a
// distance of zero could never grow again.
constexpr double MinLookAtDistance = 1.0;
// Kept short of 90 degrees, where the view is vertical and yaw can no longer be told from roll.
constexpr double MaxPitch = 89.0;
// [px] pointer travel below which a press and release is a click.
constexpr double ClickDragThreshold = 3.0;
// [px] of Alt + right drag per zoom step.
constexpr double PixelsPerZoomStep = 10.0;

// World axes to the renderer's view axes (X right, Y up, Z forward).
const FMatrix ViewAxisSwap(FPlane(0, 0, 1, 0), FPlane(1, 0, 0, 0), FPlane(0, 1, 0, 0), FPlane(0, 0, 0, 1));
} // namespace

// Derives the location from the rotation already stored, so a new rotation must be set before this
// call.
void FViewportCameraTransform::SetViewLocationForOrbiting(const FVector& LookAtPoint, double DistanceToCamera)
{
	const FVector Forward = FRotationMatrix(ViewRotation).GetScaledAxis(EAxis::X);
	ViewLocation = LookAtPoint - Forward * DistanceToCamera;
	LookAt = LookAtPoint;
}

FEditorViewportClient::FEditorViewportClient(FEditorModeTools* InModeTools, FPreviewScene* InPreviewScene,
											 const TWeakPtr<SEditorViewport>& InEditorViewportWidget)
	: EngineShowFlags(ESFIM_Editor), PreviewScene(InPreviewScene), ModeTools(InModeTools),
	  EditorViewportWidget(InEditorViewportWidget)
{
	ViewTransformPerspective.SetRotation(FRotator(-15.0, -90.0, 0.0));
	// With pitch -15 and yaw -90 the forward axis is about (0, -0.97, -0.26), which puts the
	// camera near (0, 966, 259), looking down at the origin.
	ViewTransformPerspective.SetViewLocationForOrbiting(FVector::ZeroVector, 1000.0);
	ViewTransformOrthographic = ViewTransformPerspective;
}

FEditorViewportClient::~FEditorViewportClient() = default;

void FEditorViewportClient::SetLookAtLocation(const FVector& LookAt, bool bRecalculateView)
{
	GetViewTransform().SetLookAt(LookAt);
	if (bRecalculateView)
	{
		const FVector ToLookAt = LookAt - GetViewLocation();
		// A look-at point on top of the camera gives no direction to turn to, so the old rotation
		// stays.
		if (!ToLookAt.IsNearlyZero())
			SetViewRotation(FRotationMatrix::MakeFromX(ToLookAt).ToQuat().Rotator());
	}
}

void FEditorViewportClient::SetViewLocationForOrbiting(const FVector& LookAtPoint, float DistanceToCamera)
{
	GetViewTransform().SetViewLocationForOrbiting(LookAtPoint, FMath::Max(double(DistanceToCamera), MinLookAtDistance));
}

void FEditorViewportClient::SetViewportType(ELevelViewportType InViewportType)
{
	ViewportType = InViewportType;
	Invalidate();
}

double FEditorViewportClient::GetLookAtDistance() const
{
	return FMath::Max((GetLookAtLocation() - GetViewLocation()).Size(), MinLookAtDistance);
}

void FEditorViewportClient::FocusViewportOnBox(const FBox& BoundingBox, bool)
{
	if (!BoundingBox.IsValid)
		return;
	const FVector Center = BoundingBox.GetCenter();
	// Half the box's diagonal, the radius of a sphere around the box, so the fit holds from every
	// view direction. The floor of 1 keeps a single-point box from giving distance zero.
	const double Radius = FMath::Max(BoundingBox.GetExtent().Size(), 1.0);
	if (IsPerspective())
	{
		const FIntPoint Size = Viewport ? Viewport->GetSizeXY() : FIntPoint(0, 0);
		const double Aspect = Size.X > 0 && Size.Y > 0 ? double(Size.X) / double(Size.Y) : 1.0;
		const double HalfX = FMath::DegreesToRadians(double(ViewFOV) * 0.5);
		// ViewFOV is horizontal, so the vertical half angle follows from the aspect: 90 degrees at
		// 2:1 gives atan(1 / 2), about 26.6 degrees.
		const double HalfY = std::atan(std::tan(HalfX) / Aspect);
		// At Radius / sin(half angle) the sphere just touches the frustum's sides, and the
		// narrower angle decides. A radius of 100 at 26.6 degrees gives a distance of about 224.
		GetViewTransform().SetViewLocationForOrbiting(Center, Radius / std::sin(FMath::Min(HalfX, HalfY)));
	}
	else
	{
		GetViewTransform().SetViewLocationForOrbiting(Center, FMath::Max(GetLookAtDistance(), Radius * 2.0));
		const FIntPoint Size = Viewport ? Viewport->GetSizeXY() : FIntPoint(1, 1);
		// Makes the sphere's diameter span the shorter side, then converts to the view's full
		// width. Radius 100 in an 800 by 400 viewport is 0.5 units per pixel, so the width becomes
		// 400.
		SetOrthoZoom(float(2.0 * Radius / FMath::Max(1, FMath::Min(Size.X, Size.Y)) * FMath::Max(1, Size.X)));
	}
	Invalidate();
}

FLinearColor FEditorViewportClient::GetBackgroundColor() const
{
	return FLinearColor(0.04f, 0.04f, 0.045f, 1.0f);
}

// The new view is added to ViewFamily. Both callers here pass an FSceneViewFamilyContext, which
// deletes its views when it leaves scope, so the returned pointer must not be kept.
FSceneView* FEditorViewportClient::CalcSceneView(FSceneViewFamily* ViewFamily, const int32)
{
	const FIntPoint Size = Viewport ? Viewport->GetSizeXY() : FIntPoint(1, 1);
	const double Width = FMath::Max(1, Size.X), Height = FMath::Max(1, Size.Y);
	FSceneViewInitOptions Options;
	Options.ViewFamily = ViewFamily;
	Options.SetViewRectangle(FIntRect(0, 0, int32(Width), int32(Height)));
	Options.ViewOrigin = GetViewLocation();
	// Holds rotation only, as the location travels in ViewOrigin. The camera's forward axis (1, 0,
	// 0) comes out of the swap as (0, 0, 1), the renderer's depth axis.
	Options.ViewRotationMatrix = FInverseRotationMatrix(GetViewRotation()) * ViewAxisSwap;
	Options.FOV = ViewFOV;
	Options.BackgroundColor = GetBackgroundColor();
	// Makes the renderer call back into the Draw overload that takes a PDI, which is how the mode
	// tools get to draw in the scene.
	Options.ViewElementDrawer = this;
	if (IsPerspective())
	{
		// The same half angle serves both axes, and the Width / Height multiplier scales the
		// vertical one, so ViewFOV stays horizontal. Equal near and far arguments put the far
		// plane at infinity.
		const double HalfFOV = FMath::DegreesToRadians(double(ViewFOV) * 0.5);
		Options.ProjectionMatrix =
			FReversedZPerspectiveMatrix(HalfFOV, HalfFOV, 1.0, Width / Height, NearClipPlane, NearClipPlane);
	}
	else
	{
		// Orthographic views look along the camera's forward axis; OrthoZoom is the view's width in world units.
		const double HalfWidth = OrthoZoom * 0.5, HalfHeight = HalfWidth * Height / Width;
		const double HalfWorld = 1048576.0;
		// The origin comes from the look-at point, not the stored location, so an orthographic
		// view only shifts when the look-at point moves.
		Options.ViewOrigin = GetLookAtLocation() - FRotationMatrix(GetViewRotation()).GetScaledAxis(EAxis::X) * HalfWorld;
		Options.ProjectionMatrix = FReversedZOrthoMatrix(HalfWidth, HalfHeight, 0.5 / HalfWorld, HalfWorld);
	}
	FSceneView* View = new FSceneView(Options);
	ViewFamily->Views.Add(View);
	return View;
}

void FEditorViewportClient::Draw(FViewport* InViewport, FCanvas* Canvas)
{
	if (!InViewport || !Canvas)
		return;
	Viewport = InViewport;
	FSceneViewFamilyContext ViewFamily(
		FSceneViewFamily::ConstructionValues(Canvas->GetRenderTarget(), GetScene(), EngineShowFlags));
	FSceneView* View = CalcSceneView(&ViewFamily);
	if (IRendererModule* Renderer = GetRendererModulePtr())
		Renderer->BeginRenderingViewFamily(Canvas, &ViewFamily);
	else
		UE_LOG(LogEditorViewport, Error, TEXT("The Renderer module is not available; the viewport cannot draw its scene"));
	DrawCanvas(*InViewport, *View, *Canvas);
}

void FEditorViewportClient::Draw(const FSceneView* View, FPrimitiveDrawInterface* PDI)
{
	// The active modes and their tools draw into every view of their mode manager.
	if (ModeTools)
		ModeTools->Render(View, Viewport, PDI);
}

void FEditorViewportClient::Invalidate(bool, bool bInvalidateHitProxies)
{
	if (!Viewport)
		return;
	// Hit proxies are what clicks are tested against; keeping the cached ones is cheaper when only
	// the picture is out of date.
	if (bInvalidateHitProxies)
		Viewport->Invalidate();
	else
		Viewport->InvalidateDisplay();
}

void FEditorViewportClient::RedrawRequested(FViewport* InViewport)
{
	if (InViewport)
		InViewport->Draw();
}

UWorld* FEditorViewportClient::GetWorld() const
{
	return PreviewScene ? PreviewScene->GetWorld() : GWorld;
}

FSceneInterface* FEditorViewportClient::GetScene() const
{
	if (PreviewScene)
		return PreviewScene->GetScene();
	const UWorld* World = GetWorld();
	return World ? World->Scene : nullptr;
}

bool FEditorViewportClient::InputKey(const FInputKeyEventArgs& EventArgs)
{
	const FKey Key = EventArgs.Key;
	if (ModeTools && ModeTools->InputKey(this, EventArgs.Viewport ? EventArgs.Viewport : Viewport, Key, EventArgs.Event))
		return true;
	// A double click arrives in place of the second press, so it must set the button state too or
	// the following release would be ignored.
	const bool bPressed = EventArgs.Event == IE_Pressed || EventArgs.Event == IE_DoubleClick;
	const bool bReleased = EventArgs.Event == IE_Released;
	if (Key == EKeys::MouseScrollUp || Key == EKeys::MouseScrollDown)
	{
		if (bPressed)
			Zoom(Key == EKeys::MouseScrollUp ? 1.0 : -1.0);
		return true;
	}
	if (Key == EKeys::LeftMouseButton || Key == EKeys::RightMouseButton || Key == EKeys::MiddleMouseButton)
	{
		bool& bDown = Key == EKeys::LeftMouseButton ? bLeftDown : Key == EKeys::RightMouseButton ? bRightDown : bMiddleDown;
		if (bPressed)
		{
			bDown = true;
			// Travel is counted from the latest press of any of the three buttons.
			DragDistance = 0.0;
		}
		else if (bReleased && bDown)
		{
			bDown = false;
			FViewport* ClickViewport = EventArgs.Viewport ? EventArgs.Viewport : Viewport;
			// Travel adds up absolute movement, so 2 px right and 2 px back count as 4 and make a
			// drag, although the pointer ends where it began.
			if (DragDistance < ClickDragThreshold && ClickViewport)
			{
				const int32 HitX = ClickViewport->GetMouseX(), HitY = ClickViewport->GetMouseY();
				HHitProxy* HitProxy = ClickViewport->GetHitProxy(HitX, HitY);
				FSceneViewFamilyContext ViewFamily(
					FSceneViewFamily::ConstructionValues(ClickViewport, GetScene(), EngineShowFlags));
				FSceneView* View = CalcSceneView(&ViewFamily);
				// The mouse position can be negative outside the viewport and would wrap to a huge
				// number as unsigned, hence the clamp to zero.
				ProcessClick(*View, HitProxy, Key, IE_Released, uint32(FMath::Max(0, HitX)), uint32(FMath::Max(0, HitY)));
			}
		}
		return true;
	}
	return false;
}

bool FEditorViewportClient::InputAxis(FViewport* InViewport, int32 ControllerId, FKey Key, float Delta, float DeltaTime, int32,
									  bool)
{
	// Movement that a mode consumes neither moves the camera nor adds to DragDistance.
	if (ModeTools && ModeTools->InputAxis(this, InViewport ? InViewport : Viewport, ControllerId, Key, Delta, DeltaTime))
		return true;
	if (Key != EKeys::MouseX && Key != EKeys::MouseY)
		return false;
	DragDistance += FMath::Abs(double(Delta));
	const double DeltaX = Key == EKeys::MouseX ? Delta : 0.0;
	const double DeltaY = Key == EKeys::MouseY ? Delta : 0.0;
	FViewport* Target = InViewport ? InViewport : Viewport;
	const bool bAlt = Target && (Target->KeyState(EKeys::LeftAlt) || Target->KeyState(EKeys::RightAlt));
	// The order sets the priority: Alt + right has to be tested before plain right, or it would
	// look around instead of zooming. A left drag without Alt or the orbit camera falls through to
	// the later buttons.
	if (bLeftDown && (bAlt || bUsingOrbitCamera))
		Orbit(DeltaX, DeltaY);
	else if (bRightDown && bAlt)
		Zoom((DeltaX + DeltaY) / PixelsPerZoomStep);
	else if (bRightDown)
		Look(DeltaX, DeltaY);
	else if (bMiddleDown)
		Pan(DeltaX, DeltaY);
	else
		return false;
	Invalidate();
	return true;
}

void FEditorViewportClient::MouseMove(FViewport* InViewport, int32 X, int32 Y)
{
	if (ModeTools)
		ModeTools->MouseMove(this, InViewport ? InViewport : Viewport, X, Y);
}

void FEditorViewportClient::CapturedMouseMove(FViewport* InViewport, int32 InMouseX, int32 InMouseY)
{
	if (ModeTools)
		ModeTools->CapturedMouseMove(this, InViewport ? InViewport : Viewport, InMouseX, InMouseY);
}

// Turns the camera around a fixed look-at point: the rotation changes first, then the location is
// recomputed from it at the old distance.
void FEditorViewportClient::Orbit(double DeltaX, double DeltaY)
{
	const double Distance = GetLookAtDistance();
	FRotator Rotation = GetViewRotation();
	Rotation.Yaw = FRotator::NormalizeAxis(Rotation.Yaw + DeltaX * OrbitDegreesPerPixel);
	Rotation.Pitch = FMath::Clamp(Rotation.Pitch - DeltaY * OrbitDegreesPerPixel, -MaxPitch, MaxPitch);
	SetViewRotation(Rotation);
	GetViewTransform().SetViewLocationForOrbiting(GetLookAtLocation(), Distance);
}

void FEditorViewportClient::Look(double DeltaX, double DeltaY)
{
	const double Distance = GetLookAtDistance();
	FRotator Rotation = GetViewRotation();
	Rotation.Yaw = FRotator::NormalizeAxis(Rotation.Yaw + DeltaX * OrbitDegreesPerPixel);
	Rotation.Pitch = FMath::Clamp(Rotation.Pitch + DeltaY * OrbitDegreesPerPixel, -MaxPitch, MaxPitch);
	SetViewRotation(Rotation);
	// The camera stays put, so the look-at point swings along at the same distance. Otherwise the
	// next orbit would jump back to the old point.
	GetViewTransform().SetLookAt(GetViewLocation() + FRotationMatrix(Rotation).GetScaledAxis(EAxis::X) * Distance);
}

void FEditorViewportClient::Zoom(double Steps)
{
	if (IsPerspective())
	{
		// Steps are an exponent, so each one changes the distance by the same ratio and equal
		// steps in and out cancel, unless the minimum distance was reached.
		const double Distance = FMath::Max(GetLookAtDistance() * std::pow(double(ZoomStepFactor), Steps), MinLookAtDistance);
		GetViewTransform().SetViewLocationForOrbiting(GetLookAtLocation(), Distance);
	}
	else
		SetOrthoZoom(float(OrthoZoom * std::pow(double(ZoomStepFactor), Steps)));
	Invalidate();
}

void FEditorViewportClient::Pan(double DeltaX, double DeltaY)
{
	const FIntPoint Size = Viewport ? Viewport->GetSizeXY() : FIntPoint(1, 1);
	// World size of one pixel at the look-at distance, so the point there follows the pointer. At
	// 90 degrees, distance 1000 and 1000 px width it is 2 units.
	const double WorldPerPixel =
		IsPerspective()
			? 2.0 * GetLookAtDistance() * std::tan(FMath::DegreesToRadians(double(ViewFOV) * 0.5)) / FMath::Max(1, Size.X)
			: double(OrthoZoom) / FMath::Max(1, Size.X);
	const FRotationMatrix Axes(GetViewRotation());
	const FVector Move = (Axes.GetScaledAxis(EAxis::Y) * -DeltaX + Axes.GetScaledAxis(EAxis::Z) * -DeltaY) * WorldPerPixel;
	SetViewLocation(GetViewLocation() + Move);
	// Moving both points by the same amount keeps the viewing direction and the orbit distance.
	GetViewTransform().SetLookAt(GetLookAtLocation() + Move);
}

void FEditorViewportClient::SetViewMode(EViewModeIndex InViewModeIndex)
{
	ViewModeIndex = InViewModeIndex;
	// Both wireframe modes set the one flag; any other mode clears it.
	EngineShowFlags.SetWireframe(InViewModeIndex == VMI_Wireframe || InViewModeIndex == VMI_BrushWireframe);
	Invalidate();
}
