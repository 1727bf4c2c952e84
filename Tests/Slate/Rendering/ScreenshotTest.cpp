/*
 * Renders small widget trees through the software renderer and checks the resulting pixels, by
 * stored reference pictures and by single pixels whose colour follows from the layout. Most tests
 * open a window with the fixture, which also lays it out, and then take a screenshot of the window
 * or of one widget. Further tests cover the cases where no picture can be taken, the PNG round
 * trip that the reference pictures depend on, and the loading of the application style's brushes.
 */
#include "Brushes/SlateImageBrush.h"
#include "ImageUtils.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "SlateReferenceImage.h"
#include "SlateTestFixture.h"
#include "Styling/AppStyle.h"
#include "Styling/CoreStyle.h"
#include "Widgets/Colors/SColorBlock.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SSeparator.h"
#include "Widgets/Notifications/SProgressBar.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
// Draws the element kinds that have no widget of their own: lines, a spline, a gradient and custom triangles.
class SPrimitiveCanvas : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SPrimitiveCanvas) {}
	SLATE_END_ARGS()
	void Construct(const FArguments&) {}

protected:
	// The coordinates in OnPaint are written for this size and do not adapt to another, so change
	// both together.
	virtual FVector2D ComputeDesiredSize(float) const override { return FVector2D(96.0, 32.0); }
	// Returns the highest layer it drew on, so that the caller can place later elements above it.
	virtual int32 OnPaint(const FPaintArgs&, const FGeometry& Geometry, const FSlateRect&, FSlateWindowElementList& Out, int32 LayerId,
						  const FWidgetStyle&, bool) const override
	{
		// The stops are positions inside the 32 by 32 square and differ only in X, so red at 0
		// runs to blue at 32.
		FSlateDrawElement::MakeGradient(Out, LayerId, Geometry.ToPaintGeometry(FVector2D(0.0, 0.0), FVector2D(32.0, 32.0)),
										{FSlateGradientStop(FVector2D(0.0, 0.0), FLinearColor(1.0f, 0.0f, 0.0f)),
										 FSlateGradientStop(FVector2D(32.0, 0.0), FLinearColor(0.0f, 0.0f, 1.0f))},
										Orient_Horizontal);
		FSlateDrawElement::MakeLines(Out, LayerId, Geometry.ToPaintGeometry(),
									 {FVector2D(36.0, 30.0), FVector2D(48.0, 2.0), FVector2D(60.0, 30.0)}, ESlateDrawEffect::None,
									 FLinearColor(1.0f, 1.0f, 0.0f), true, 2.0f);
		// Each end point is followed by its tangent. Both tangents point upwards, which bends the
		// curve instead of giving a straight line from (62, 30) to (94, 2).
		FSlateDrawElement::MakeSpline(Out, LayerId, Geometry.ToPaintGeometry(), FVector2D(62.0, 30.0), FVector2D(0.0, -60.0),
									  FVector2D(94.0, 2.0), FVector2D(0.0, -60.0), 2.0f, ESlateDrawEffect::None, FLinearColor(0.0f, 1.0f, 1.0f));
		TArray<FSlateVertex> Vertices;
		// Custom vertices come without a paint geometry, so they must be given in absolute
		// coordinates. Only the origin goes through the transform; the corner offsets are added
		// afterwards and stay unscaled, so the triangle is 12 pixels wide at any scale.
		const FVector2D Origin = Geometry.LocalToAbsolute(FVector2D(64.0, 20.0));
		for (const FVector2D& Corner : {FVector2D(0.0, 0.0), FVector2D(12.0, 0.0), FVector2D(6.0, 10.0)})
		{
			FSlateVertex& Vertex = Vertices.AddDefaulted_GetRef();
			Vertex.Position = FVector2f(float(Origin.X + Corner.X), float(Origin.Y + Corner.Y));
			Vertex.Color = FColor(255, 0, 255, 255);
		}
		// One layer up, so that the triangle covers the spline where they overlap. The empty
		// resource handle means no texture, leaving just the vertex colour.
		FSlateDrawElement::MakeCustomVerts(Out, LayerId + 1, FSlateResourceHandle(), Vertices, {0, 1, 2});
		return LayerId + 1;
	}
};

} // namespace

class SlateScreenshot : public FSlateTestFixture
{
};

TEST_F(SlateScreenshot, AWindowOfStandardWidgetsMatchesItsReferencePicture)
{
	// Kept so that the button can be fetched from its slot after the window has been laid out.
	TSharedPtr<SVerticalBox> Column;
	// clang-format off
	TSharedRef<SWidget> Content = SNew(SBorder).Padding(8.0f)
	[
		SAssignNew(Column, SVerticalBox)
		+ SVerticalBox::Slot().AutoHeight()
		[
			SNew(STextBlock).Text(FText::FromString(TEXT("Tarnwick collision"))).Font(FCoreStyle::GetDefaultFontStyle("Bold", 12.0f))
		]
		+ SVerticalBox::Slot().AutoHeight().Padding(0.0f, 4.0f)
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot().AutoWidth().Padding(0.0f, 0.0f, 4.0f, 0.0f)[SNew(SColorBlock).Color(FLinearColor(1.0f, 0.0f, 0.0f))]
			+ SHorizontalBox::Slot().AutoWidth().Padding(0.0f, 0.0f, 4.0f, 0.0f)[SNew(SColorBlock).Color(FLinearColor(0.0f, 1.0f, 0.0f)).CornerRadius(FVector4(4.0, 4.0, 4.0, 4.0))]
			+ SHorizontalBox::Slot().AutoWidth().Padding(0.0f, 0.0f, 4.0f, 0.0f)[SNew(SCheckBox).IsChecked(ECheckBoxState::Checked)]
			+ SHorizontalBox::Slot().AutoWidth().Padding(0.0f, 0.0f, 4.0f, 0.0f)[SNew(SImage).Image(FAppStyle::GetBrush("Icons.WarningWithColor"))]
			+ SHorizontalBox::Slot().AutoWidth()[SNew(SImage).Image(FAppStyle::GetBrush("ClassIcon.StaticMesh"))]
		]
		+ SVerticalBox::Slot().AutoHeight().Padding(0.0f, 2.0f)[SNew(SBox).HeightOverride(6.0f)[SNew(SProgressBar).Percent(0.6f)]]
		+ SVerticalBox::Slot().AutoHeight().Padding(0.0f, 4.0f)[SNew(SSeparator)]
		+ SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Left)[SNew(SButton).Text(FText::FromString(TEXT("Apply")))]
		+ SVerticalBox::Slot().AutoHeight().Padding(0.0f, 4.0f)[SNew(SEditableTextBox).Text(FText::FromString(TEXT("UCX_Crate_00")))]
		+ SVerticalBox::Slot().AutoHeight()[SNew(SPrimitiveCanvas)]
	];
	// clang-format on
	TSharedRef<SWindow> Window = OpenWindow(Content, FVector2D(200.0, 196.0));
	TArray<FColor> Pixels;
	FIntVector Size;
	ASSERT_TRUE(App().TakeScreenshot(Window, Pixels, Size));
	// The client size given to OpenWindow comes back as the pixel size, with Z unused and zero.
	EXPECT_EQ(Size, FIntVector(200, 196, 0));
	TW::ExpectMatchesReference(TEXT("StandardWidgets"), Pixels, Size);

	// A widget's picture is its rectangle of the window's.
	const TSharedRef<SWidget> Button = Column->GetSlot(4).GetWidget();
	// The button is slot 4 counted from zero, after the title, the icon row, the progress bar and
	// the separator. A slot inserted above it shifts that index. The rectangle is in screen space,
	// which matches window pixels because the window opens at (0, 0).
	const FSlateRect Rect = RectOf(Button);
	TArray<FColor> ButtonPixels;
	FIntVector ButtonSize;
	ASSERT_TRUE(App().TakeScreenshot(Button, ButtonPixels, ButtonSize));
	// Each edge is rounded before subtracting, which can differ from rounding the width: edges at
	// 8.4 and 50.6 give 51 - 8 = 43, while the width of 42.2 would round to 42.
	ASSERT_EQ(ButtonSize, FIntVector(FMath::RoundToInt32(Rect.Right) - FMath::RoundToInt32(Rect.Left),
									 FMath::RoundToInt32(Rect.Bottom) - FMath::RoundToInt32(Rect.Top), 0));
	const int32 Left = FMath::RoundToInt32(Rect.Left), Top = FMath::RoundToInt32(Rect.Top);
	// Compares pixel (1, 1) of the button with the same spot in the window. Rows are stored one
	// after another, so with Left 9 and Top 120 the window index would be 121 * 200 + 10 = 24210.
	EXPECT_EQ(ButtonPixels[ButtonSize.X + 1], Pixels[(Top + 1) * Size.X + Left + 1]);
}

TEST_F(SlateScreenshot, ClippingLayersAndScaleShapeThePicture)
{
	// A box that clips a child wider than itself, an overlay whose second slot covers the first, at scale 2.
	App().SetApplicationScale(2.0f);
	// The images receive the brush's address, so it is static to outlast the widgets.
	static const FSlateBrush Solid;
	// clang-format off
	TSharedRef<SWidget> Content = SNew(SOverlay)
		+ SOverlay::Slot()[SNew(SImage).Image(&Solid).ColorAndOpacity(FLinearColor(0.0f, 0.0f, 1.0f))]
		+ SOverlay::Slot().HAlign(HAlign_Left).VAlign(VAlign_Top).Padding(4.0f)
		[
			SNew(SBox).WidthOverride(10.0f).HeightOverride(10.0f).Clipping(EWidgetClipping::ClipToBounds)
			[
				SNew(SBox).WidthOverride(40.0f)[SNew(SImage).Image(&Solid).ColorAndOpacity(FLinearColor(1.0f, 0.0f, 0.0f))]
			]
		];
	// clang-format on
	TSharedRef<SWindow> Window = OpenWindow(Content, FVector2D(64.0, 32.0));
	TArray<FColor> Pixels;
	FIntVector Size;
	ASSERT_TRUE(App().TakeScreenshot(Window, Pixels, Size));
	// The window size is not multiplied by the scale: 64 by 32 pixels hold 32 by 16 layout units.
	// The assertion also guards the indexing below.
	ASSERT_EQ(Size, FIntVector(64, 32, 0));
	auto At = [&](int32 X, int32 Y) { return Pixels[Y * Size.X + X]; };
	EXPECT_EQ(At(2, 2), FColor(0, 0, 255, 255));	// blue outside the clip
	EXPECT_EQ(At(10, 10), FColor(255, 0, 0, 255));	// red inside: 4 units in at scale 2 is 8 pixels
	// The last red column: the box ends at (4 + 10) * 2 = 28, so it covers pixels 8 to 27.
	EXPECT_EQ(At(27, 10), FColor(255, 0, 0, 255));
	EXPECT_EQ(At(29, 10), FColor(0, 0, 255, 255));	// the red child is cut at 14 units
	EXPECT_EQ(At(60, 30), FColor(0, 0, 255, 255));
	// Tolerance 0 asks for an exact match in red, green and blue, unlike the default of 16.
	TW::ExpectMatchesReference(TEXT("ClippingAtScale2"), Pixels, Size, 0);
}

TEST_F(SlateScreenshot, ScreenshotsFailWithoutARendererOrOutsideAnyWindow)
{
	// Never put into a window, so there is no window picture to cut it from.
	TSharedRef<SWidget> Orphan = SNew(SBox);
	TArray<FColor> Pixels;
	FIntVector Size;
	EXPECT_FALSE(App().TakeScreenshot(Orphan, Pixels, Size));
	EXPECT_EQ(Size, FIntVector(0, 0, 0));
	// This one is in a window, but being collapsed it takes up no area that could be captured.
	TSharedRef<SBox> Collapsed = SNew(SBox).Visibility(EVisibility::Collapsed);
	OpenWindow(Collapsed, FVector2D(50.0, 50.0));
	EXPECT_FALSE(App().TakeScreenshot(Collapsed, Pixels, Size));

	// Replaces the application that SetUp made. App() looks up the current instance on every call,
	// so OpenWindow works with the new one, and TearDown later shuts that one down.
	FSlateApplication::Shutdown();
	FSlateApplication::Create(); // no renderer this time
	TSharedRef<SWindow> Window = OpenWindow(SNew(SBox), FVector2D(50.0, 50.0));
	EXPECT_EQ(App().GetRenderer(), nullptr);
	EXPECT_FALSE(App().TakeScreenshot(Window, Pixels, Size));
}

TEST(FImageUtils, PngKeepsBgraPixelsAndRefusesBadInput)
{
	TArray<FColor> Pixels;
	for (int32 Index = 0; Index < 6; ++Index)
	{
		// The channels differ from each other, so swapped red and blue would show: index 5 gives
		// (200, 105, 35).
		Pixels.Add(FColor(uint8(Index * 40), uint8(255 - Index * 30), uint8(Index * 7), 255));
	}
	TArray64<uint8> Png;
	FImageUtils::PNGCompressImageArray(3, 2, Pixels, Png);
	ASSERT_GT(Png.Num(), 8);
	TArray<FColor> Read;
	int32 Width = 0, Height = 0;
	FString Error;
	ASSERT_TRUE(FImageUtils::PNGDecompressImage(Png, Read, Width, Height, Error));
	EXPECT_EQ(Width, 3);
	EXPECT_EQ(Height, 2);
	EXPECT_EQ(Read, Pixels);

	// Asks for 8 pixels but supplies 6. Png still holds the earlier result, so finding it empty
	// shows that a refused call clears its output.
	FImageUtils::PNGCompressImageArray(4, 2, Pixels, Png); // size and pixels disagree
	EXPECT_TRUE(Png.IsEmpty());
	FImageUtils::PNGCompressImageArray(0, 0, TArray<FColor>(), Png);
	EXPECT_TRUE(Png.IsEmpty());
	// Starts like a PNG but ends before any image data.
	TArray<uint8> Truncated = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0};
	EXPECT_FALSE(FImageUtils::PNGDecompressImage(Truncated, Read, Width, Height, Error));
	EXPECT_FALSE(Error.IsEmpty());
	// Read held six pixels from the successful decode, so a failed one must clear it.
	EXPECT_TRUE(Read.IsEmpty());
}

TEST_F(SlateScreenshot, EveryBrushOfTheAppStyleLoadsAnImage)
{
	TArray<const FSlateBrush*> Brushes;
	FAppStyle::Get().GetResources(Brushes);
	// Keeps the loop from passing just because the style returned few or no brushes.
	ASSERT_GT(Brushes.Num(), 20);
	for (const FSlateBrush* Brush : Brushes)
	{
		EXPECT_TRUE(App().GetRenderer()->GetResourceHandle(*Brush).IsValid()) << *Brush->GetResourceName().ToString();
	}
	// The default brush of a style (the checkerboard) is a PNG.
	EXPECT_TRUE(App().GetRenderer()->GetResourceHandle(*FAppStyle::Get().GetDefaultBrush()).IsValid());
	// The counter-check: a brush whose file does not exist must give an invalid handle, otherwise
	// the checks above would prove nothing.
	const FSlateVectorImageBrush Missing(FPaths::EngineContentDir() / TEXT("Slate/NoSuchIcon.svg"), FVector2D(16.0, 16.0));
	EXPECT_FALSE(App().GetRenderer()->GetResourceHandle(Missing).IsValid());
}
