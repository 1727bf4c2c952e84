// What the Static Mesh collision editor tells the user unasked: the budget and stale-paint banners, the list of
// warnings, the notices of a bake by another tool and of a walkable-slope change; and the details panel's edits of
// the active hull: a locked hull reverts, a display-only change keeps the preview, a fit input refits.
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Authoring/TWHullSettingsCopy.h"

#include "Authoring/TWAuthoringData.h"
#include "Editing/TWHullRules.h"
#include "Editor/TWHullDetails.h"
#include "Settings/TWSettings.h"
#include "StaticMeshEditor/TWStaticMeshHullListSource.h"
#include "Styling/AppStyle.h"
#include "UObject/UObjectGlobals.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/STWHullList.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "TarnwickEditor"

namespace
{
// Wait before the refit that follows a panel edit of a fit input; a display-only edit schedules no
// fit and does not use it.
constexpr double DetailsEditLiveFitDelay = 0.25; // [s]

TSharedRef<SWidget> MakeBannerWarningImage()
{
	return SNew(SImage).Image(FAppStyle::GetBrush(TEXT("Icons.WarningWithColor")));
}
} // namespace

// Takes fresh statistics on each call and compares them with the thresholds in the settings. The
// banner's text and its visibility both come through here, so they follow the same numbers.
TArray<FText> FTWStaticMeshEditorToolkit::GetBudgetWarnings() const
{
	const FTWEditorStats Stats = GetEditorStats();
	const UTWSettings* Settings = GetDefault<UTWSettings>();
	return TW::DescribeBudgetWarnings(Stats.ElementCount, Stats.Cost, Settings->HullCountWarningThreshold,
									  double(Settings->CostWarningThreshold));
}

// Gathers the warnings in a fixed order: budget, then the last generation, then the QA state. An
// empty array means there is nothing to warn about.
TArray<FText> FTWStaticMeshEditorToolkit::GetEditorWarnings() const
{
	TArray<FText> Warnings = GetBudgetWarnings();
	for (const FString& Warning : LastGenerationWarnings)
	{
		Warnings.Add(FText::FromString(Warning));
	}
	// Both flags are needed: a walkable-slope change clears bQualityCurrent alone, so
	// bQualityOutOfDate may still be set when there are no current results to call outdated.
	if (bQualityCurrent && bQualityOutOfDate)
	{
		Warnings.Add(LOCTEXT("QualityOutOfDateWarning", "Collision was baked after the last QA run. Run QA again to refresh."));
	}
	return Warnings;
}

FText FTWStaticMeshEditorToolkit::GetBudgetBannerText() const
{
	return TW::JoinTexts(GetBudgetWarnings(), TEXT(" "));
}

EVisibility FTWStaticMeshEditorToolkit::GetBudgetBannerVisibility() const
{
	// Collapsed rather than Hidden, so the banner takes no room in the layout while the list is
	// empty.
	return GetBudgetWarnings().IsEmpty() ? EVisibility::Collapsed : EVisibility::Visible;
}

EVisibility FTWStaticMeshEditorToolkit::GetStaleBannerVisibility() const
{
	return GetStaleHullCount() > 0 ? EVisibility::Visible : EVisibility::Collapsed;
}

FText FTWStaticMeshEditorToolkit::GetStaleBannerText() const
{
	// Only stale hulls count towards either number. Two stale hulls with 3 and 5 unmapped
	// triangles give "2 hulls" and "8 unmapped triangles"; unmapped triangles of a hull that is
	// not stale are left out. Without authoring data both stay 0.
	int32 StaleHulls = 0;
	int32 Unmapped = 0;
	if (const UTWAuthoringData* Data = GetAuthoringData())
	{
		for (const FTWHullDef& Hull : Data->Hulls)
		{
			if (Hull.bStale)
			{
				++StaleHulls;
				Unmapped += Hull.UnmappedTriangleCount;
			}
		}
	}
	return FText::Format(LOCTEXT("StaleBanner", "The source mesh changed and {0} {0}|plural(one=hull,other=hulls) could not "
												"be fully remapped ({1} unmapped {1}|plural(one=triangle,other=triangles)). "
												"Stale hulls are not fitted or baked."),
						 StaleHulls, Unmapped);
}

TSharedRef<SWidget> FTWStaticMeshEditorToolkit::MakeBudgetWarningBanner()
{
	const float Gap = FAppStyle::GetMargin(TEXT("StandardDialog.SlotPadding")).Left;
	// Visibility and text are bound to methods, so Slate asks for them again by itself and no code
	// has to refresh the banner when the statistics change.
	return SNew(SHorizontalBox).Visibility(this, &FTWStaticMeshEditorToolkit::GetBudgetBannerVisibility) +
		   SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0.0f, 0.0f, Gap, 0.0f)[MakeBannerWarningImage()] +
		   SHorizontalBox::Slot().FillWidth(1.0f).VAlign(
			   VAlign_Center)[SNew(STextBlock).AutoWrapText(true).Text(this, &FTWStaticMeshEditorToolkit::GetBudgetBannerText)];
}

TSharedRef<SWidget> FTWStaticMeshEditorToolkit::MakeStalePaintBanner()
{
	const FMargin SlotPadding = FAppStyle::GetMargin(TEXT("StandardDialog.SlotPadding"));
	// Takes the action as a member function pointer, so the three buttons share one lifetime
	// guard. The captured this is used only while the banner is built; the click handler keeps
	// just the weak pointer.
	auto MakeButton = [this](const FText& Label, const FText& ToolTip, void (FTWStaticMeshEditorToolkit::*Action)())
	{
		const TWeakPtr<FTWStaticMeshEditorToolkit> WeakThis = StaticCastSharedRef<FTWStaticMeshEditorToolkit>(AsShared());
		return MakeSelectionButton(Label, ToolTip,
								   [WeakThis, Action]
								   {
									   // The pinned pointer keeps the toolkit alive until the
									   // action returns; a click that comes after the toolkit has
									   // gone does nothing.
									   if (const TSharedPtr<FTWStaticMeshEditorToolkit> This = WeakThis.Pin())
									   {
										   (This.Get()->*Action)();
									   }
								   });
	};
	return SNew(SBorder)
		.BorderImage(FAppStyle::GetBrush(TEXT("RoundedWarning")))
		.Padding(FAppStyle::GetMargin(TEXT("StandardDialog.ContentPadding")))
		.Visibility(this, &FTWStaticMeshEditorToolkit::GetStaleBannerVisibility)
			[SNew(SHorizontalBox) +
			 SHorizontalBox::Slot()
				 .AutoWidth()
				 .VAlign(VAlign_Center)
				 .Padding(0.0f, 0.0f, SlotPadding.Left, 0.0f)[MakeBannerWarningImage()] +
			 SHorizontalBox::Slot().FillWidth(1.0f).VAlign(
				 VAlign_Center)[SNew(STextBlock).AutoWrapText(true).Text(this, &FTWStaticMeshEditorToolkit::GetStaleBannerText)] +
			 SHorizontalBox::Slot()
				 .AutoWidth()
				 .VAlign(VAlign_Center)
				 .Padding(SlotPadding)[MakeButton(
					 LOCTEXT("RemapStale", "Remap"),
					 LOCTEXT("RemapStaleTip", "Try to remap stale paint again using the Remap Distance Tolerance from "
											  "Tarnwick settings."),
					 &FTWStaticMeshEditorToolkit::RemapStalePaint)] +
			 SHorizontalBox::Slot()
				 .AutoWidth()
				 .VAlign(VAlign_Center)
				 .Padding(SlotPadding)[MakeButton(
					 LOCTEXT("KeepMapped", "Keep Mapped Triangles"),
					 LOCTEXT("KeepMappedTip", "Accept the partial remap for the active stale hull, or for every stale hull "
											  "when the active hull is not stale. Paint that cannot be mapped is "
											  "discarded. Undoable."),
					 &FTWStaticMeshEditorToolkit::KeepMappedTriangles)] +
			 SHorizontalBox::Slot()
				 .AutoWidth()
				 .VAlign(VAlign_Center)
				 .Padding(SlotPadding)[MakeButton(LOCTEXT("ReviewStale", "Review"),
												  LOCTEXT("ReviewStaleTip", "Select the next stale hull."),
												  &FTWStaticMeshEditorToolkit::SelectNextStaleHull)]];
}

// Reacts to bakes the toolkit did not start itself. Bake raises bBakingInProgress around its call
// to the bake service, so a notification during that call is dropped here and cannot mark the
// results as outdated.
void FTWStaticMeshEditorToolkit::OnCollisionBaked(UStaticMesh* BakedMesh)
{
	if (BakedMesh != Mesh || bBakingInProgress)
	{
		return;
	}
	// The QA results are kept and only marked: bQualityCurrent stays true, so the overlays go on
	// drawing until QA runs again. Without current results there is nothing to mark, and the
	// status line is left alone.
	if (bQualityCurrent)
	{
		bQualityOutOfDate = true;
		StatusText = LOCTEXT("BakedElsewhere", "Collision on this mesh was baked by another tool. QA results may be out of "
											   "date; run QA again to refresh.");
	}
	RedrawViewport();
}

// Carries an edit from the details proxy to the stored hull. The panel changes HullDetails->Hull,
// a separate definition, so until this method copies it over the authoring data is untouched and
// the edit can still be refused.
void FTWStaticMeshEditorToolkit::OnHullDetailsChanged(FName PropertyName)
{
	bPreviewDirty = true;
	if (PropertyName == TEXT("WalkableSlope"))
	{
		// This stops DrawCollisionPreview from drawing the QA overlays, which were computed with
		// the old slope.
		bQualityCurrent = false;
		StatusText = LOCTEXT("WalkableSlopeChanged", "Walkable slope changed. Run QA to refresh the slope preview.");
	}
	FTWHullDef* Active = GetActiveHull();
	if (PropertyName == TEXT("Hull") && Active && HullDetails)
	{
		if (TW::IsLockedHullEdit(*Active, HullDetails->Hull))
		{
			// Copying the stored settings back over the proxy undoes the edit in the panel; the
			// stored hull was never written.
			TW::CopyHullSettings(*Active, HullDetails->Hull);
			ShowLockedHullNotice(*Active);
			return;
		}
		// Must be compared before the copy below, which makes the two lock states equal. The panel
		// refresh is only requested here, not carried out inside the change callback.
		if (HullDetails->Hull.bLocked != Active->bLocked)
		{
			bDetailsRefreshPending = true;
		}
		// The proxy holds the hull's settings without its paint, which the panel does not edit.
		FTWHullDef Old, Now;
		// Old has to be taken before the proxy overwrites the hull. Old and Now both pass through
		// CopyHullSettings, so the comparison sees the same set of fields on each side.
		TW::CopyHullSettings(*Active, Old);
		TW::CopyHullSettings(HullDetails->Hull, *Active);
		// Whatever Id the copy brought along, the hull keeps its own: previews, preview materials
		// and the active selection are looked up by it.
		Active->Id = ActiveHullId;
		TW::CopyHullSettings(*Active, Now);
		if (TW::HasSameFitInputs(Old, Now))
		{
			// The fitted shapes still suit the hull, so they are restamped from it, as after a
			// rename, instead of being fitted again.
			RestampHullPreviewShapes(*Active);
			bPreviewDirty = true;
		}
		else
		{
			const FGuid Id = Active->Id;
			// The old results go at once, so they cannot pass for the edited hull's while the
			// delayed fit is pending.
			InvalidateHullResults(Id);
			ScheduleLiveFit({Id}, DetailsEditLiveFitDelay);
		}
		GetAuthoringData()->MarkPackageDirty();
		RefreshHullList();
	}
	RedrawViewport();
}

namespace TW
{
// Joins through plain strings, so the result no longer follows a change of language; callers build
// it anew when they need it. "A." and "B." with a space give "A. B."; a single text gets no
// separator, and an empty view gives an empty text.
FText JoinTexts(TConstArrayView<FText> Texts, const TCHAR* Separator)
{
	TArray<FString> Lines;
	for (const FText& Text : Texts)
	{
		Lines.Add(Text.ToString());
	}
	return FText::FromString(FString::Join(Lines, Separator));
}

bool IsLockedHullEdit(const FTWHullDef& Stored, const FTWHullDef& Edited)
{
	if (!Stored.bLocked)
	{
		return false;
	}
	// The lock flag is ignored so that a locked hull can be unlocked from the panel. An edit that
	// clears only bLocked returns false and goes through; one that also changes another setting
	// returns true, and the caller reverts all of it, the unlocking included.
	static const FName Ignored[] = {TEXT("bLocked"), TEXT("Id")};
	return !TW::HaveSameHullSettings(Stored, Edited, Ignored);
}
} // namespace TW

#undef LOCTEXT_NAMESPACE
