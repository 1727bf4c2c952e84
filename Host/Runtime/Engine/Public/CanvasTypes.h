// FCanvas: 2D drawing over a render target. Items are kept in order and drawn over the target's rendered pixels by
// Flush_GameThread (cairo; text in the Roboto face).
#pragma once

#include "CanvasItem.h"
#include "CoreMinimal.h"
#include "Math/Color.h"
#include "Math/Vector2D.h"
#include "Templates/UniquePtr.h"

class FRenderTarget;
class UWorld;

class ENGINE_API FCanvas
{
public:
	enum ECanvasDrawMode
	{
		CDM_DeferDrawing,
		CDM_ImmediateDrawing
	};

	FCanvas(FRenderTarget* InRenderTarget, void* InHitProxyConsumer, UWorld* InWorld, int32 InFeatureLevel,
			ECanvasDrawMode DrawMode = CDM_DeferDrawing, float InDPIScale = 1.0f);
	~FCanvas();

	FRenderTarget* GetRenderTarget() const { return RenderTarget; }
	float GetDPIScale() const { return DPIScale; }
	void DrawItem(FCanvasItem& Item) { Item.Draw(this); }
	void DrawItem(FCanvasItem& Item, const FVector2D& InPosition) { Item.Draw(this, InPosition); }
	void DrawTile(double X, double Y, double SizeX, double SizeY, const FLinearColor& Color);
	void Clear(const FLinearColor& Color);
	// Draws the kept items over the target's pixels and forgets them.
	void Flush_GameThread(bool bForce = false);

	// What the items record (host; read by the items' Draw and by Flush_GameThread).
	struct FElement
	{
		enum EKind : uint8
		{
			KindLine,
			KindBox,
			KindTile,
			KindText,
			KindClear
		};
		EKind Kind = KindLine;
		FVector2D A = FVector2D::ZeroVector;
		FVector2D B = FVector2D::ZeroVector;
		FLinearColor Color = FLinearColor::White;
		float Thickness = 1.0f;
		FString Text;
		float FontSize = 10.0f;
		bool bCentreX = false;
		bool bCentreY = false;
		bool bShadow = false;
		FLinearColor ShadowColor = FLinearColor::Black;
	};
	void AddElement(FElement&& Element);
	// Forgets the kept items without drawing them.
	void DiscardItems() { Elements.Reset(); }
	const TArray<FElement>& GetElements() const { return Elements; }

private:
	FRenderTarget* RenderTarget;
	float DPIScale;
	ECanvasDrawMode DrawMode;
	TArray<FElement> Elements;
};
