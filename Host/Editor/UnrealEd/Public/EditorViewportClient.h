// FEditorViewportClient: the client of an editor viewport: a camera (location, rotation, look-at point, field of view),
// the show flags, the scene of a preview scene, and mouse and keyboard camera control.
//
// Camera rules (perspective views):
// - Orbit: Alt + left drag (or any left drag while the orbit camera is on) turns the camera around the look-at point
//   by OrbitDegreesPerPixel per pixel: yaw with the horizontal motion, pitch with the vertical one (up raises the
//   camera; pitch stays within +-89 degrees); the distance to the look-at point is kept.
// - Zoom: each mouse wheel step towards the screen (up) moves the camera to ZoomStepFactor of its distance to the
//   look-at point (down divides by it); Alt + right drag does the same per 10 pixels. The distance stays >= 1 cm.
// - Pan: middle drag moves camera and look-at point along the view's right and up axes so the look-at plane follows
//   the pointer.
// - Look: right drag without Alt turns the camera in place (yaw and pitch as in orbit); the look-at point stays in
//   front of the camera at the same distance.
// - FocusViewportOnBox keeps the rotation and puts the box's bounding sphere inside the narrower of the two view
//   angles, centred on the look-at point.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "SceneManagement.h"
#include "SceneView.h"
#include "ShowFlags.h"
#include "UObject/GCObject.h"
#include "UnrealClient.h"

class FCanvas;
class FEditorModeTools;
class FPreviewScene;
class FSceneInterface;
class FSceneViewFamily;
class SEditorViewport;

enum ELevelViewportType : int32
{
	LVT_OrthoXY = 0,
	LVT_OrthoXZ = 1,
	LVT_OrthoYZ = 2,
	LVT_Perspective = 3,
	LVT_OrthoFreelook = 4,
	LVT_OrthoNegativeXY = 5,
	LVT_OrthoNegativeXZ = 6,
	LVT_OrthoNegativeYZ = 7,
	LVT_MAX,
	LVT_None = 255,
};

// The camera of a viewport client.
struct FViewportCameraTransform
{
	const FVector& GetLocation() const { return ViewLocation; }
	const FRotator& GetRotation() const { return ViewRotation; }
	const FVector& GetLookAt() const { return LookAt; }
	void SetLocation(const FVector& Position) { ViewLocation = Position; }
	void SetRotation(const FRotator& Rotation) { ViewRotation = Rotation; }
	void SetLookAt(const FVector& InLookAt) { LookAt = InLookAt; }
	// The camera moves so that it looks at LookAtPoint from DistanceToCamera [cm] along its current rotation.
	void SetViewLocationForOrbiting(const FVector& LookAtPoint, double DistanceToCamera);

private:
	FVector ViewLocation = FVector::ZeroVector;
	FRotator ViewRotation = FRotator::ZeroRotator;
	FVector LookAt = FVector::ZeroVector;
};

class UNREALED_API FEditorViewportClient : public FViewportClient, public FViewElementDrawer, public FGCObject
{
public:
	// InModeTools and InPreviewScene may be null and must outlive the client.
	explicit FEditorViewportClient(FEditorModeTools* InModeTools, FPreviewScene* InPreviewScene = nullptr,
								   const TWeakPtr<SEditorViewport>& InEditorViewportWidget = nullptr);
	~FEditorViewportClient() override;

	// Camera: perspective and orthographic views keep a camera each; these act on the camera of the current type.
	void SetViewLocation(const FVector& NewLocation) { GetViewTransform().SetLocation(NewLocation); }
	void SetViewRotation(const FRotator& NewRotation) { GetViewTransform().SetRotation(NewRotation); }
	FVector GetViewLocation() const { return GetViewTransform().GetLocation(); }
	FRotator GetViewRotation() const { return GetViewTransform().GetRotation(); }
	void SetLookAtLocation(const FVector& LookAt, bool bRecalculateView = false);
	const FVector& GetLookAtLocation() const { return GetViewTransform().GetLookAt(); }
	void SetViewLocationForOrbiting(const FVector& LookAtPoint, float DistanceToCamera = 256.0f);
	FViewportCameraTransform& GetViewTransform()
	{
		return IsPerspective() ? ViewTransformPerspective : ViewTransformOrthographic;
	}
	const FViewportCameraTransform& GetViewTransform() const
	{
		return IsPerspective() ? ViewTransformPerspective : ViewTransformOrthographic;
	}
	void SetViewportType(ELevelViewportType InViewportType);
	ELevelViewportType GetViewportType() const { return ViewportType; }
	bool IsPerspective() const { return ViewportType == LVT_Perspective; }
	bool IsOrtho() const override { return !IsPerspective(); }
	float GetOrthoZoom() const { return OrthoZoom; }
	void SetOrthoZoom(float InOrthoZoom) { OrthoZoom = FMath::Max(InOrthoZoom, 1.0f); }
	// Frames Box (see the camera rules). A box that is not valid leaves the camera alone.
	virtual void FocusViewportOnBox(const FBox& BoundingBox, bool bInstant = false);
	void ToggleOrbitCamera(bool bEnableOrbitCamera) { bUsingOrbitCamera = bEnableOrbitCamera; }
	bool ShouldOrbitCamera() const { return bUsingOrbitCamera; }

	// Drawing
	void Draw(FViewport* InViewport, FCanvas* Canvas) override;
	// View elements: the engine's editor drawing of the view (nothing on this host); subclasses add theirs.
	void Draw(const FSceneView* View, FPrimitiveDrawInterface* PDI) override;
	// Canvas drawing after the scene is rendered.
	virtual void DrawCanvas(FViewport& /*InViewport*/, FSceneView& /*View*/, FCanvas& /*Canvas*/) {}
	// A view of the camera for the viewport's size, added to ViewFamily (which owns it).
	virtual FSceneView* CalcSceneView(FSceneViewFamily* ViewFamily, const int32 StereoViewIndex = INDEX_NONE);
	virtual FLinearColor GetBackgroundColor() const;
	virtual void Tick(float /*DeltaSeconds*/) {}
	// Marks the viewport's picture (and hit proxies) out of date.
	void Invalidate(bool bInvalidateChildViews = true, bool bInvalidateHitProxies = true);
	void RedrawRequested(FViewport* InViewport) override;
	// The preview scene's world, else the editor's world (GWorld).
	UWorld* GetWorld() const override;
	// The scene drawn: the preview scene's, else the world's.
	virtual FSceneInterface* GetScene() const;
	FPreviewScene* GetPreviewScene() const { return PreviewScene; }
	FEditorModeTools* GetModeTools() const { return ModeTools; }
	bool IsRealtime() const { return bIsRealtime; }
	// The wireframe modes turn the Wireframe show flag on, the others off.
	void SetViewMode(EViewModeIndex InViewModeIndex);
	EViewModeIndex GetViewMode() const { return ViewModeIndex; }
	void SetRealtime(bool bInRealtime) { bIsRealtime = bInRealtime; }

	// Input: the mode tools get each event first (InputKey, InputAxis, mouse moves and captured moves); what they do
	// not handle is camera control as the rules above say; a left click without a drag goes to ProcessClick.
	bool InputKey(const FInputKeyEventArgs& EventArgs) override;
	bool InputAxis(FViewport* InViewport, int32 ControllerId, FKey Key, float Delta, float DeltaTime, int32 NumSamples = 1,
				   bool bGamepad = false) override;
	void MouseMove(FViewport* InViewport, int32 X, int32 Y) override;
	void CapturedMouseMove(FViewport* InViewport, int32 InMouseX, int32 InMouseY) override;
	// A click on HitProxy (null for the background) at pixel (HitX, HitY).
	virtual void ProcessClick(FSceneView& /*View*/, HHitProxy* /*HitProxy*/, FKey /*Key*/, EInputEvent /*Event*/, uint32 /*HitX*/,
							  uint32 /*HitY*/)
	{
	}

	void AddReferencedObjects(FReferenceCollector& /*Collector*/) override {}
	FString GetReferencerName() const override { return TEXT("FEditorViewportClient"); }

	// [deg] horizontal field of view of perspective views.
	float ViewFOV = 90.0f;
	// [cm] distance of the near clipping plane.
	float NearClipPlane = 10.0f;
	// [deg per px]
	float OrbitDegreesPerPixel = 0.25f;
	// [Limit: (0, 1)] fraction of the look-at distance kept per wheel step.
	float ZoomStepFactor = 0.9f;
	FEngineShowFlags EngineShowFlags;
	FViewport* Viewport = nullptr;

protected:
	FPreviewScene* PreviewScene;
	FEditorModeTools* ModeTools;
	TWeakPtr<SEditorViewport> EditorViewportWidget;

private:
	void Orbit(double DeltaX, double DeltaY);
	void Look(double DeltaX, double DeltaY);
	void Zoom(double Steps);
	void Pan(double DeltaX, double DeltaY);
	double GetLookAtDistance() const;

protected:
	FViewportCameraTransform ViewTransformPerspective;
	FViewportCameraTransform ViewTransformOrthographic;

private:
	ELevelViewportType ViewportType = LVT_Perspective;
	float OrthoZoom = 10000.0f;
	bool bUsingOrbitCamera = false;
	bool bIsRealtime = false;
	EViewModeIndex ViewModeIndex = VMI_Lit;
	// Pointer travel [px] since the button went down, to tell a click from a drag.
	double DragDistance = 0.0;
	bool bLeftDown = false;
	bool bRightDown = false;
	bool bMiddleDown = false;
};
