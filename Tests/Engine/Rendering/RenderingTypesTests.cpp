/*
 * Three independent checks of rendering types: material instances that resolve parameters through
 * a chain of parents, hit proxies looked up by id, and view rays made from pixels. The material
 * test stacks an instance on an instance to show which values are inherited and which are
 * overridden. The proxy test holds its proxy in an inner scope, so the same lookup succeeds inside
 * it and returns null after it. The view test sends pixels through a hand-made camera and back.
 */
#include "HitProxies.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "SceneView.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
struct HTestElementProxy : public HHitProxy
{
	DECLARE_HIT_PROXY()
	explicit HTestElementProxy(int32 InIndex) : Index(InIndex) {}
	int32 Index;
};
IMPLEMENT_HIT_PROXY(HTestElementProxy, HHitProxy)

struct HOtherProxy : public HHitProxy
{
	// No object of this type is created; it is the sibling type to which a cast must fail.
	DECLARE_HIT_PROXY()
};
IMPLEMENT_HIT_PROXY(HOtherProxy, HHitProxy)
} // namespace

TEST(MaterialInstanceDynamic, PreviewColourAndSelectionParametersResolveThroughTheParent)
{
	UMaterialInterface::InitDefaultMaterials();
	UMaterial* Translucent =
		LoadObject<UMaterial>(nullptr, TEXT("/Engine/EngineDebugMaterials/M_SimpleUnlitTranslucent.M_SimpleUnlitTranslucent"));
	UMaterial* Selected =
		LoadObject<UMaterial>(nullptr, TEXT("/Engine/EditorMaterials/PhAT_ElemSelectedMaterial.PhAT_ElemSelectedMaterial"));
	// Create returns null for a null parent, as checked below, so a missing asset has to stop the
	// test before an instance is dereferenced.
	ASSERT_NE(Translucent, nullptr);
	ASSERT_NE(Selected, nullptr);
	EXPECT_EQ(UMaterialInstanceDynamic::Create(nullptr, nullptr), nullptr);

	UMaterialInstanceDynamic* Preview = UMaterialInstanceDynamic::Create(Translucent, nullptr);
	Preview->SetVectorParameterValue(TEXT("Color"), FLinearColor(0.2f, 0.4f, 0.6f, 0.3f));
	const FLinearColor PreviewColor = Preview->GetRenderProxy()->GetResolvedColor();
	EXPECT_EQ(PreviewColor, FLinearColor(0.2f, 0.4f, 0.6f, 0.3f));
	EXPECT_TRUE(Preview->GetRenderProxy()->IsTranslucent());
	EXPECT_EQ(Preview->GetMaterial(), Translucent);

	// The selected-element material: colour from "SelectionColor", opacity its alpha times "Opacity".
	UMaterialInstanceDynamic* Selection = UMaterialInstanceDynamic::Create(Selected, nullptr);
	Selection->SetScalarParameterValue(TEXT("Opacity"), 0.5f);
	Selection->SetVectorParameterValue(TEXT("SelectionColor"), FLinearColor(1.0f, 0.0f, 0.0f, 0.8f));
	EXPECT_NEAR(Selection->GetRenderProxy()->GetResolvedColor().A, 0.4f, 1e-6f);
	EXPECT_EQ(Selection->K2_GetScalarParameterValue(TEXT("Opacity")), 0.5f);
	// An instance of an instance reads the values its parent sets unless it sets its own.
	UMaterialInstanceDynamic* Child = UMaterialInstanceDynamic::Create(Selection, nullptr);
	EXPECT_EQ(Child->K2_GetVectorParameterValue(TEXT("SelectionColor")), FLinearColor(1.0f, 0.0f, 0.0f, 0.8f));
	// Only Opacity is overridden, so alpha is the inherited 0.8 times the child's own 1.0; with
	// the parent's 0.5 it would still be 0.4.
	Child->SetScalarParameterValue(TEXT("Opacity"), 1.0f);
	EXPECT_NEAR(Child->GetRenderProxy()->GetResolvedColor().A, 0.8f, 1e-6f);
	// Opaque materials ignore alpha.
	EXPECT_EQ(UMaterial::GetDefaultMaterial(MD_Surface)->GetRenderProxy()->GetResolvedColor().A, 1.0f);
}

TEST(HitProxy, IdsFindLiveProxiesAndCastsCheckTheType)
{
	// Declared outside the block because the id has to outlive the proxy it names.
	FHitProxyId Id;
	{
		TRefCountPtr<HHitProxy> Proxy(new HTestElementProxy(7));
		Id = Proxy->Id;
		ASSERT_TRUE(Id.IsValid());
		EXPECT_EQ(FHitProxyId(Id.GetColor()), Id);
		HHitProxy* Found = GetHitProxyById(Id);
		ASSERT_EQ(Found, Proxy.GetReference());
		ASSERT_NE(HitProxyCast<HTestElementProxy>(Found), nullptr);
		EXPECT_EQ(HitProxyCast<HTestElementProxy>(Found)->Index, 7);
		EXPECT_EQ(HitProxyCast<HOtherProxy>(Found), nullptr);
		EXPECT_NE(HitProxyCast<HHitProxy>(Found), nullptr);
	}
	EXPECT_EQ(GetHitProxyById(Id), nullptr);
	EXPECT_EQ(GetHitProxyById(FHitProxyId()), nullptr);
	EXPECT_EQ(HitProxyCast<HTestElementProxy>(nullptr), nullptr);
}

TEST(SceneView, DeprojectionTruncatesToThePixelCornerAndProjectionInvertsIt)
{
	const FIntRect Rect(0, 0, 200, 100);
	// Each row is the image of a world axis: X becomes view depth, Y points right and Z up, so the
	// camera looks along +X.
	const FMatrix View = FMatrix(FPlane(0, 0, 1, 0), FPlane(1, 0, 0, 0), FPlane(0, 1, 0, 0), FPlane(0, 0, 0, 1));
	FSceneViewInitOptions Options;
	Options.SetViewRectangle(Rect);
	Options.ViewRotationMatrix = View;
	// Clip W is the view depth and clip Z the constant 10, so depth after the divide is 10 /
	// distance. The Y scale of 2 matches the 200 by 100 rectangle.
	Options.ProjectionMatrix = FMatrix(FPlane(1, 0, 0, 0), FPlane(0, 2, 0, 0), FPlane(0, 0, 0, 1), FPlane(0, 0, 10, 0));
	const FSceneView SceneView(Options);
	struct FCase
	{
		FVector2D Position;
		FVector2D Corner;
	};
	const FCase Cases[] = {{{10.0, 20.0}, {10.0, 20.0}}, {{10.9, 20.5}, {10.0, 20.0}}, {{199.99, 0.2}, {199.0, 0.0}}};
	for (const FCase& Case : Cases)
	{
		FVector Origin, Direction, CornerOrigin, CornerDirection;
		SceneView.DeprojectFVector2D(Case.Position, Origin, Direction);
		SceneView.DeprojectFVector2D(Case.Corner, CornerOrigin, CornerDirection);
		EXPECT_TRUE(Origin.Equals(CornerOrigin, 1e-9));
		EXPECT_TRUE(Direction.Equals(CornerDirection, 1e-9));
		EXPECT_NEAR(Direction.Size(), 1.0, 1e-9);
		FVector2D Pixel;
		// Every point in front of the camera on one ray shares a pixel, so the 500 is arbitrary.
		// Pixel (10, 20) is (-0.9, 0.6) after the divide, a ray along (1, -0.9, 0.3) before
		// normalising.
		ASSERT_TRUE(FSceneView::ProjectWorldToScreen(Origin + Direction * 500.0, Rect,
													 SceneView.ViewMatrices.GetViewProjectionMatrix(), Pixel));
		EXPECT_NEAR(Pixel.X, Case.Corner.X, 1e-6);
		EXPECT_NEAR(Pixel.Y, Case.Corner.Y, 1e-6);
	}
	// Behind the camera nothing projects.
	FVector2D Pixel;
	// X = -100 gives a clip W of -100.
	EXPECT_FALSE(
		FSceneView::ProjectWorldToScreen(FVector(-100, 0, 0), Rect, SceneView.ViewMatrices.GetViewProjectionMatrix(), Pixel));
}
