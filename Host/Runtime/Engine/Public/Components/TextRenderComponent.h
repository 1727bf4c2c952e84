// UTextRenderComponent: a line of text placed in the level, drawn as filled glyph outlines (Roboto, shaped like the
// editor's text). The text lies in the component's Y-Z plane and reads from its +X side: it runs along -Y, and Z is up.
// WorldSize is the height of a line of text [cm]; the alignments place the line around the component's origin.
#pragma once

#include "Components/PrimitiveComponent.h"
#include "Internationalization/Text.h"
#include "Math/Color.h"
#include "TextRenderComponent.generated.h"

UENUM()
enum EHorizTextAligment : int32
{
	EHTA_Left,
	EHTA_Center,
	EHTA_Right,
};

UENUM()
enum EVerticalTextAligment : int32
{
	EVRTA_TextTop,
	EVRTA_TextCenter,
	EVRTA_TextBottom,
	EVRTA_QuadTop,
};

UCLASS()
class ENGINE_API UTextRenderComponent : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	// Text only shows; it never collides or affects navigation.
	UTextRenderComponent();
	void SetText(const FText& Value);
	void SetWorldSize(float Value);
	void SetTextRenderColor(FColor Value);
	FPrimitiveSceneProxy* CreateSceneProxy() override;
	FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;

	UPROPERTY(EditAnywhere, Category = "Text")
	FText Text;

	// [cm] [Limit: >= 0]
	UPROPERTY(EditAnywhere, Category = "Text")
	float WorldSize = 26.0f;

	UPROPERTY(EditAnywhere, Category = "Text")
	FColor TextRenderColor = FColor::White;

	// Unlit and white by default, so the text shows in its colour.
	UPROPERTY(EditAnywhere, Category = "Text")
	TObjectPtr<UMaterialInterface> TextMaterial;

	// An EHorizTextAligment value.
	UPROPERTY(EditAnywhere, Category = "Text")
	int32 HorizontalAlignment = EHTA_Left;

	// An EVerticalTextAligment value.
	UPROPERTY(EditAnywhere, Category = "Text")
	int32 VerticalAlignment = EVRTA_TextBottom;
};
