/*
 * Drives the common viewport toolbar as a user would: opens the Show menu, clicks an entry, and
 * checks both the client's flag and the rendered picture. A test widget supplies the scene, the
 * client and the toolbar, while the test compares pixels read before and after the click.
 */
#include "Framework/MultiBox/SMenuEntryBlock.h"
#include "Framework/MultiBox/SToolBarButtonBlock.h"
#include "SCommonEditorViewportToolbarBase.h"
#include "SEditorViewport.h"
#include "ShowFlags.h"
#include "SlateTestFixture.h"
#include "ViewportTestScene.h"
#include "WidgetTreeSearch.h"

#include "Engine/World.h"
#include "UObject/UObjectGlobals.h"

using namespace TWViewportTest;

namespace
{
// An editor viewport showing the bumpy sphere, with the common toolbar over it.
class STestToolbarViewport : public SEditorViewport, public ICommonEditorViewportToolbarInfoProvider
{
public:
	SLATE_BEGIN_ARGS(STestToolbarViewport) {}
	SLATE_END_ARGS()

	void Construct(const FArguments& /*InArgs*/)
	{
		Mesh = MakeBumpySphere(50.0, 16, 8);
		Mesh->AddToRoot();
		Component = NewObject<UStaticMeshComponent>(PreviewScene.GetWorld());
		Component->SetStaticMesh(Mesh);
		PreviewScene.AddComponent(Component, FTransform::Identity);
		// The base Construct calls the overrides that make the client and toolbar, so it comes
		// after the scene is filled.
		SEditorViewport::Construct(SEditorViewport::FArguments().ViewportSize(FVector2D(160.0, 120.0)));
	}
	~STestToolbarViewport() override { Mesh->RemoveFromRoot(); }

	TSharedRef<SEditorViewport> GetViewportWidget() override { return SharedThis(this); }
	// An empty extender leaves the toolbar with its standard entries.
	TSharedPtr<FExtender> GetExtenders() const override { return MakeShared<FExtender>(); }
	void OnFloatingButtonClicked() override {}

protected:
	TSharedRef<FEditorViewportClient> MakeEditorViewportClient() override
	{
		const TSharedRef<FTestViewportClient> NewClient = MakeShared<FTestViewportClient>(nullptr, &PreviewScene);
		NewClient->SetViewRotation(FRotator(-20.0, 30.0, 0.0));
		NewClient->SetViewLocationForOrbiting(FVector::ZeroVector, 180.0f);
		return NewClient;
	}
	TSharedPtr<SWidget> MakeViewportToolbar() override { return SNew(SCommonEditorViewportToolbarBase, SharedThis(this)); }

private:
	FPreviewScene PreviewScene;
	UStaticMesh* Mesh = nullptr;
	UStaticMeshComponent* Component = nullptr;
};

class FViewportToolbarTest : public FSlateTestFixture
{
};

// Arrays of different length start at the larger length, and mismatches in the shared part are
// added: lengths 4 and 6 with one mismatch give 7. Two empty arrays give 0.
int32 CountToolbarPixelDifferences(const TArray<FColor>& A, const TArray<FColor>& B)
{
	int32 Different = A.Num() == B.Num() ? 0 : FMath::Max(A.Num(), B.Num());
	for (int32 Index = 0; Index < FMath::Min(A.Num(), B.Num()); ++Index)
		Different += A[Index] != B[Index] ? 1 : 0;
	return Different;
}
} // namespace

TEST_F(FViewportToolbarTest, TheShowMenuTogglesAShowFlagAndTheNextFrameDrawsTheChange)
{
	ExpectRendererAvailable();
	const TSharedRef<STestToolbarViewport> Viewport = SNew(STestToolbarViewport);
	const TSharedRef<SWindow> Window = OpenWindow(Viewport, FVector2D(160.0, 120.0));
	// One frame: Slate paints the window, which renders the viewport when it is invalidated.
	const auto DrawFrame = [&]()
	{
		// The window's own pixels are dropped; drawing it is what makes the viewport render, and
		// the scene is then read from the viewport itself.
		TArray<FColor> WindowPixels;
		FIntPoint WindowSize;
		EXPECT_TRUE(App().DrawWindow(Window, WindowPixels, WindowSize));
		TArray<FColor> Pixels;
		EXPECT_TRUE(Viewport->GetSceneViewport()->ReadPixels(Pixels));
		return Pixels;
	};
	FEditorViewportClient& Client = *Viewport->GetViewportClient();
	const int32 MeshEdges = FEngineShowFlags::FindIndexByName(TEXT("MeshEdges"));
	ASSERT_NE(MeshEdges, INDEX_NONE);
	// Starting from a known off state means that the later click must turn the flag on.
	Client.EngineShowFlags.SetMeshEdges(false);
	Viewport->GetSceneViewport()->Invalidate();
	const TArray<FColor> Before = DrawFrame();

	const TSharedPtr<SToolBarButtonBlock> Show = FindWidgetByLabel<SToolBarButtonBlock>(Viewport, TEXT("Show"));
	ASSERT_TRUE(Show.IsValid()) << "the toolbar has no Show button";
	Click(CenterOf(Show.ToSharedRef()));
	ASSERT_EQ(App().GetMenuWindows().Num(), 1) << "the Show button opens one menu";
	const TSharedRef<SWindow> Menu = App().GetMenuWindows()[0];
	// Every show flag is listed, checked as the client's flags are.
	for (int32 Index = 0; Index < FEngineShowFlags::Num(); ++Index)
	{
		const TSharedPtr<SMenuEntryBlock> Entry = FindWidgetByLabel<SMenuEntryBlock>(Menu, FEngineShowFlags::GetFlagName(Index));
		ASSERT_TRUE(Entry.IsValid()) << *FEngineShowFlags::GetFlagName(Index);
		// Comparing the two booleans catches a wrongly checked entry as well as a wrongly
		// unchecked one.
		EXPECT_EQ(Entry->GetCheckState() == ECheckBoxState::Checked, Client.EngineShowFlags.GetSingleFlag(Index))
			<< *FEngineShowFlags::GetFlagName(Index);
	}
	// The entry is clicked in the menu window held since it opened, after the loop has compared
	// the untouched states.
	Click(CenterOf(FindWidgetByLabel<SMenuEntryBlock>(Menu, TEXT("MeshEdges")).ToSharedRef()));
	EXPECT_TRUE(Client.EngineShowFlags.MeshEdges);
	EXPECT_FALSE(App().AnyMenusVisible()) << "the menu closes after a selection";

	// Unlike the first frame, nothing here calls Invalidate: the menu action itself has to cause
	// the redraw, or After would match Before.
	const TArray<FColor> After = DrawFrame();
	// Without this guard, an empty first picture against a full second one would count every pixel
	// as different and could pass.
	ASSERT_GT(Before.Num(), 0);
	EXPECT_GT(CountToolbarPixelDifferences(Before, After), 50) << "the next frame draws the mesh edges";
}
