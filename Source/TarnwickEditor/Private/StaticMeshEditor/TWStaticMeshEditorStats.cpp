// The stats strip under the Static Mesh collision editor's viewport: hull and element counts, vertices, the cost with
// its meter, the last generation, the warnings and the status line, every value bound to the editor's state. The
// statistics are computed at most once per engine frame.
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Authoring/TWAuthoringData.h"
#include "CoreGlobals.h"
#include "Settings/TWSettings.h"
#include "Styling/AppStyle.h"
#include "UObject/UObjectGlobals.h"
#include "Styling/StyleColors.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SSeparator.h"
#include "Widgets/Notifications/SProgressBar.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

// Turns the editor's state into the texts, the meter and the warning sign of the strip. The
// widgets are built once by BuildStatsPanel and bound to the getters, which Slate calls again as
// it updates, so nothing has to push new values to them. The numbers come from GetEditorStats,
// which keeps one result per frame for the getters to share. Backend, warnings and status are read
// from what the last generation and the edit commands left behind.
#define LOCTEXT_NAMESPACE "TarnwickEditor"

FTWEditorStats FTWStaticMeshEditorToolkit::GetEditorStats() const
{
	// Several bound getters ask for the statistics in one frame, and the first call computes them
	// for the others. An edit made later in the same frame shows up in the next one.
	if (StatsCacheFrame == int64(GFrameCounter))
	{
		return StatsCache;
	}
	const UTWAuthoringData* Data = GetAuthoringData();
	// Counts the preview shapes held by the editor, so the numbers follow the latest fit and not
	// what is stored on the mesh. Without authoring data the default statistics are cached in the
	// same way.
	StatsCache = Data ? TW::ComputeEditorStats(Data->Hulls, HullPreviewShapes) : FTWEditorStats();
	StatsCacheFrame = int64(GFrameCounter);
	return StatsCache;
}

FText FTWStaticMeshEditorToolkit::GetStatsHullsText() const
{
	return FText::Format(LOCTEXT("StatsHulls", "Hulls: {0}"), GetEditorStats().HullCount);
}

FText FTWStaticMeshEditorToolkit::GetStatsElementsText() const
{
	// One copy supplies both counts, so they stem from the same computation.
	const FTWEditorStats Stats = GetEditorStats();
	return FText::Format(LOCTEXT("StatsElements", "Convex: {0}  Primitive: {1}"), Stats.ConvexCount, Stats.PrimitiveCount);
}

FText FTWStaticMeshEditorToolkit::GetStatsVerticesText() const
{
	return FText::Format(LOCTEXT("StatsVertices", "Vertices: {0}"), GetEditorStats().VertexCount);
}

FText FTWStaticMeshEditorToolkit::GetStatsCostText() const
{
	return FText::Format(LOCTEXT("StatsCost", "Cost: {0}"), TW::FormatFixed(GetEditorStats().Cost, 1));
}

FText FTWStaticMeshEditorToolkit::GetStatsBackendText() const
{
	// Until a generation has been recorded, the backend and the solve time below have no meaning
	// and are not read.
	if (!bHasLastGeneration)
	{
		return LOCTEXT("StatsNoBackend", "Not Generated");
	}
	return FText::Format(LOCTEXT("StatsBackend", "{0}  {1} s"), TW::GetBackendDisplayName(LastBackendUsed),
						 TW::FormatFixed(LastSolveSeconds, 3));
}

FText FTWStaticMeshEditorToolkit::GetStatsWarningsText() const
{
	// The plural form is chosen by the number: 1 gives "1 Warning" and 3 gives "3 Warnings".
	return FText::Format(LOCTEXT("StatsWarnings", "{0} {0}|plural(one=Warning,other=Warnings)"), GetEditorWarnings().Num());
}

FText FTWStaticMeshEditorToolkit::GetStatsWarningsToolTip() const
{
	return TW::JoinTexts(GetEditorWarnings(), TEXT("\n"));
}

EVisibility FTWStaticMeshEditorToolkit::GetStatsWarningsVisibility() const
{
	// Collapsed takes the icon and the text out of the layout, so the status line gains their
	// space. Hidden would leave a gap.
	return GetEditorWarnings().IsEmpty() ? EVisibility::Collapsed : EVisibility::Visible;
}

TOptional<float> FTWStaticMeshEditorToolkit::GetCostMeterPercent() const
{
	// The result is optional because SProgressBar tells an unset value from 0: unset shows its
	// moving, indeterminate bar, and 0 shows an empty one.
	return TW::GetCostFraction(GetEditorStats().Cost, GetDefault<UTWSettings>()->CostWarningThreshold);
}

FSlateColor FTWStaticMeshEditorToolkit::GetCostMeterColor() const
{
	const double Threshold = GetDefault<UTWSettings>()->CostWarningThreshold;
	// The colour changes strictly above the threshold. With a threshold of 50, a cost of 50 keeps
	// the primary colour and 50.5 gets the warning colour. A threshold of 0 or less turns the
	// warning colour off.
	return Threshold > 0.0 && GetEditorStats().Cost > Threshold ? FStyleColors::Warning : FStyleColors::Primary;
}

FText FTWStaticMeshEditorToolkit::GetCostMeterToolTip() const
{
	// The threshold is read when the tooltip is evaluated, so a changed setting shows without
	// rebuilding the panel.
	return FText::Format(LOCTEXT("CostMeterTip", "Estimated cost against the Cost Warning Threshold ({0}) in Tarnwick settings."),
						 TW::FormatFixed(GetDefault<UTWSettings>()->CostWarningThreshold, 1));
}

FText FTWStaticMeshEditorToolkit::GetStatusTextValue() const
{
	return StatusText;
}

TSharedRef<SWidget> FTWStaticMeshEditorToolkit::BuildStatsPanel()
{
	const FMargin SlotPadding = FAppStyle::GetMargin(TEXT("StandardDialog.SlotPadding"));
	const float Half = SlotPadding.Left * 0.5f;
	const FMargin SeparatorPadding(Half, 0.0f, Half, 0.0f);
	// A widget can have one parent only, so the lambda makes a new separator for each gap instead
	// of sharing one.
	auto Separator = []() -> TSharedRef<SWidget> { return SNew(SSeparator).Orientation(Orient_Vertical); };
	// Takes a pointer to a const getter and binds it with CreateSP, which holds the toolkit
	// weakly. A strip that outlives the editor therefore does not call into a destroyed object.
	auto StatText = [this](FText (FTWStaticMeshEditorToolkit::*Getter)() const, const FText& ToolTip)
	{ return TW::MakeStatText(TAttribute<FText>::CreateSP(this, Getter), ToolTip); };

	// The entries sit left to right with automatic width, except for the meter and the status
	// line, which divide the remaining width by their fill weights. With 0.15 against 1.0 the
	// meter gets 0.15 / 1.15, about 13 percent. The status text is clipped at its bounds, so a
	// long message does not draw outside its slot, and its tooltip uses the same getter to show
	// the full text.
	return SNew(SBorder)
		.BorderImage(FAppStyle::GetBrush(TEXT("ToolPanel.GroupBorder")))
		.Padding(FAppStyle::GetMargin(TEXT("Menu.Label.ContentPadding")))
			[SNew(SHorizontalBox) +
			 SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)[StatText(
				 &FTWStaticMeshEditorToolkit::GetStatsHullsText, LOCTEXT("StatsHullsTip", "Collision hulls on this mesh"))] +
			 SHorizontalBox::Slot().AutoWidth().Padding(SeparatorPadding)[Separator()] +
			 SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)[StatText(
				 &FTWStaticMeshEditorToolkit::GetStatsElementsText,
				 LOCTEXT("StatsElementsTip", "Fitted Convex Elements and primitive (box, sphere, capsule) elements"))] +
			 SHorizontalBox::Slot().AutoWidth().Padding(SeparatorPadding)[Separator()] +
			 SHorizontalBox::Slot().AutoWidth().VAlign(
				 VAlign_Center)[StatText(&FTWStaticMeshEditorToolkit::GetStatsVerticesText,
										 LOCTEXT("StatsVerticesTip", "Total vertices of the fitted Convex Elements"))] +
			 SHorizontalBox::Slot().AutoWidth().Padding(SeparatorPadding)[Separator()] +
			 SHorizontalBox::Slot()
				 .AutoWidth()
				 .VAlign(VAlign_Center)
				 .Padding(0.0f, 0.0f, SlotPadding.Left, 0.0f)[StatText(
					 &FTWStaticMeshEditorToolkit::GetStatsCostText,
					 LOCTEXT("StatsCostTip", "Relative cost estimate (primitive = 1, convex grows with vertex count). Not "
											 "measured physics time."))] +
			 SHorizontalBox::Slot().FillWidth(0.15f).VAlign(VAlign_Center)
				 [SNew(SProgressBar)
					  .Style(FAppStyle::Get(), TEXT("ProgressBar"))
					  .Percent(this, &FTWStaticMeshEditorToolkit::GetCostMeterPercent)
					  .FillColorAndOpacity(this, &FTWStaticMeshEditorToolkit::GetCostMeterColor)
					  .ToolTipText(TAttribute<FText>::CreateSP(this, &FTWStaticMeshEditorToolkit::GetCostMeterToolTip))] +
			 SHorizontalBox::Slot().AutoWidth().Padding(SeparatorPadding)[Separator()] +
			 SHorizontalBox::Slot().AutoWidth().VAlign(
				 VAlign_Center)[StatText(&FTWStaticMeshEditorToolkit::GetStatsBackendText,
										 LOCTEXT("StatsBackendTip", "Backend and solve time of the last generation"))] +
			 SHorizontalBox::Slot().AutoWidth().Padding(SeparatorPadding)[Separator()] +
			 SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
				 [SNew(SHorizontalBox)
					  .Visibility(this, &FTWStaticMeshEditorToolkit::GetStatsWarningsVisibility)
					  .ToolTipText(TAttribute<FText>::CreateSP(this, &FTWStaticMeshEditorToolkit::GetStatsWarningsToolTip)) +
				  SHorizontalBox::Slot()
					  .AutoWidth()
					  .VAlign(VAlign_Center)
					  .Padding(0.0f, 0.0f, SlotPadding.Left,
							   0.0f)[SNew(SImage).Image(FAppStyle::GetBrush(TEXT("Icons.WarningWithColor")))] +
				  SHorizontalBox::Slot().AutoWidth().VAlign(
					  VAlign_Center)[SNew(STextBlock).Text(this, &FTWStaticMeshEditorToolkit::GetStatsWarningsText)]] +
			 SHorizontalBox::Slot()
				 .FillWidth(1.0f)
				 .VAlign(VAlign_Center)
				 .Padding(SlotPadding)[SNew(STextBlock)
										   .Clipping(EWidgetClipping::ClipToBounds)
										   .Text(this, &FTWStaticMeshEditorToolkit::GetStatusTextValue)
										   .ToolTipText(TAttribute<FText>::CreateSP(
											   this, &FTWStaticMeshEditorToolkit::GetStatusTextValue))]];
}

namespace TW
{
// The text is an attribute and may be bound to a getter, while the tooltip is fixed when the
// widget is made.
TSharedRef<STextBlock> MakeStatText(const TAttribute<FText>& Text, const FText& ToolTip)
{
	return SNew(STextBlock).Text(Text).ToolTipText(ToolTip);
}
} // namespace TW

#undef LOCTEXT_NAMESPACE
