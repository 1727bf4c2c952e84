// FRenderTarget, FViewport and FViewportClient: a surface the renderer draws views into, and the client that decides
// what is drawn and handles the viewport's input. The host keeps each viewport's picture in memory: BGRA colour, the
// hit proxy id and the triangle index (within its batch) of every pixel.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "HitProxies.h"
#include "InputCoreTypes.h"
#include "Math/IntPoint.h"
#include "Math/IntRect.h"

class FCanvas;
class FViewport;
class FViewportClient;
class UWorld;

// The pixels a renderer writes. Rows top to bottom; every array has Size.X * Size.Y entries once drawn.
struct FRenderTargetPixels
{
	FIntPoint Size = FIntPoint(0, 0);
	TArray<FColor> Color;
	TArray<uint32> HitProxyIds;
	// 1 + the triangle index within the batch that covers the pixel; 0 where no triangle does.
	TArray<uint32> PrimitiveIds;
};

class ENGINE_API FRenderTarget
{
public:
	virtual ~FRenderTarget() = default;
	virtual FIntPoint GetSizeXY() const = 0;
	virtual float GetDisplayGamma() const { return 2.2f; }
	// Copies the colour pixels of Rect (the whole target when Rect is empty); false before anything was drawn or when
	// Rect leaves the target.
	bool ReadPixels(TArray<FColor>& OutImageData, FIntRect InRect = FIntRect(0, 0, 0, 0));

	FRenderTargetPixels& GetPixels() { return Pixels; }
	const FRenderTargetPixels& GetPixels() const { return Pixels; }

protected:
	FRenderTargetPixels Pixels;
};

struct FInputKeyEventArgs
{
	FInputKeyEventArgs(FViewport* InViewport, int32 InControllerId, FKey InKey, EInputEvent InEvent,
					   float InAmountDepressed = 1.0f, bool bInIsTouchEvent = false)
		: Viewport(InViewport), ControllerId(InControllerId), Key(InKey), Event(InEvent), AmountDepressed(InAmountDepressed),
		  bIsTouchEvent(bInIsTouchEvent)
	{
	}
	FViewport* Viewport = nullptr;
	int32 ControllerId = 0;
	FKey Key;
	EInputEvent Event = IE_Pressed;
	float AmountDepressed = 1.0f;
	bool bIsTouchEvent = false;
};

class ENGINE_API FViewport : public FRenderTarget
{
public:
	explicit FViewport(FViewportClient* InViewportClient);
	~FViewport() override;

	FViewportClient* GetClient() const { return ViewportClient; }
	FIntPoint GetSizeXY() const override { return SizeX == 0 && SizeY == 0 ? FIntPoint(0, 0) : FIntPoint(SizeX, SizeY); }

	// Marks the picture and the hit proxy map out of date; the next Draw (or hit proxy query) renders again.
	void Invalidate();
	void InvalidateDisplay() { bDisplayDirty = true; }
	void InvalidateHitProxy() { bHitProxiesDirty = true; }
	bool IsDisplayDirty() const { return bDisplayDirty; }

	// Renders the client's views through a canvas into this viewport's pixels (nothing while the size is zero).
	void Draw(bool bShouldPresent = true);
	// The live hit proxy under a pixel (null outside the viewport or where none was drawn). Renders first when the
	// hit proxy map is out of date.
	HHitProxy* GetHitProxy(int32 X, int32 Y);
	void GetHitProxyMap(FIntRect InRect, TArray<HHitProxy*>& OutMap);
	// Hit proxy ids of Rect as colours (FHitProxyId's encoding).
	void GetRawHitProxyData(FIntRect InRect, TArray<FColor>& OutRawHitProxyData);
	// The triangle index within its batch of the triangle drawn at a pixel, or INDEX_NONE (host query).
	int32 GetHitPrimitiveIndex(int32 X, int32 Y);

	virtual bool KeyState(FKey /*Key*/) const { return false; }
	virtual int32 GetMouseX() const { return MouseX; }
	virtual int32 GetMouseY() const { return MouseY; }
	void GetMousePos(FIntPoint& OutMousePos) const { OutMousePos = FIntPoint(GetMouseX(), GetMouseY()); }
	virtual bool HasMouseCapture() const { return false; }
	virtual bool HasFocus() const { return false; }
	virtual bool IsForegroundWindow() const { return true; }
	// Scale of the viewport's pixels against Slate units (1 on this host's screens).
	virtual float GetDPIScale() const { return 1.0f; }
	// How many times the viewport was rendered.
	int32 GetDrawCount() const { return DrawCount; }
	// The canvas whose items are painted over the viewport's picture by its widget, emptied at every render; null for a
	// viewport without one.
	virtual FCanvas* GetDebugCanvas() { return nullptr; }

	// The viewport's pixel size; invalidates the picture when it changes.
	void SetSizeXY(uint32 InSizeX, uint32 InSizeY);

protected:
	FViewportClient* ViewportClient;
	int32 MouseX = -1;
	int32 MouseY = -1;

private:
	uint32 SizeX = 0;
	uint32 SizeY = 0;
	bool bDisplayDirty = true;
	bool bHitProxiesDirty = true;
	int32 DrawCount = 0;
};

class ENGINE_API FViewportClient
{
public:
	virtual ~FViewportClient() = default;

	virtual void Draw(FViewport*, FCanvas*) {}
	virtual void RedrawRequested(FViewport* Viewport);
	virtual UWorld* GetWorld() const { return nullptr; }
	virtual bool InputKey(const FInputKeyEventArgs&) { return false; }
	// A change of an axis (MouseX, MouseY, MouseWheelAxis) by Delta [px or wheel steps].
	virtual bool InputAxis(FViewport* /*Viewport*/, int32 /*ControllerId*/, FKey /*Key*/, float /*Delta*/, float /*DeltaTime*/,
						   int32 /*NumSamples*/ = 1, bool /*bGamepad*/ = false)
	{
		return false;
	}
	// The mouse moved over the viewport while no button holds the capture.
	virtual void MouseMove(FViewport* /*Viewport*/, int32 /*X*/, int32 /*Y*/) {}
	// The mouse moved while the viewport has the capture (a button is held).
	virtual void CapturedMouseMove(FViewport* /*InViewport*/, int32 /*InMouseX*/, int32 /*InMouseY*/) {}
	virtual void MouseEnter(FViewport* /*Viewport*/, int32 /*X*/, int32 /*Y*/) {}
	virtual void MouseLeave(FViewport* /*Viewport*/) {}
	virtual void ReceivedFocus(FViewport* /*Viewport*/) {}
	virtual void LostFocus(FViewport* /*Viewport*/) {}
	virtual bool IsOrtho() const { return false; }
};
