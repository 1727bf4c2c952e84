/*
 * Opens a real toolkit on a small grid mesh and checks its menus, banners, statistics and details
 * panel through the texts, states and visibilities that the toolkit returns, without painting a
 * window. Tests set up hulls through the editor, then change the hull data, the preview shapes or
 * the details proxy and ask the toolkit again. Two kinds of state reach beyond a single call: the
 * statistics are cached per frame, so a test advances GFrameCounter after changing shapes, and the
 * warning thresholds live in the shared settings object, so tests that change them put them back.
 */
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Authoring/TWAuthoringData.h"
#include "Core/Bake/TWBakeService.h"
#include "Core/Mesh/TWStaticMeshFixtures.h"
#include "CoreGlobals.h"
#include "Editor/TWHullDetails.h"
#include "Engine/StaticMesh.h"
#include "Framework/MultiBox/MultiBox.h"
#include "Framework/MultiBox/SMultiBoxWidget.h"
#include "Settings/TWSettings.h"
#include "StaticMeshEditor/TWEditorStats.h"
#include "StaticMeshEditor/TWStaticMeshEditorSlateTest.h"
#include "Styling/StyleColors.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// An editor on a 4 x 4 grid (32 triangles).
class FTWEditorPanelsTest : public FTWStaticMeshEditorSlateTest
{
protected:
	void SetUp() override
	{
		FTWStaticMeshEditorSlateTest::SetUp();
		Mesh = TWStaticMeshFixtures::MakeGridMesh(TEXT("SM_Panels"), {4});
		// Without this flag the transaction system does not record the mesh, and edits to it could
		// not be undone.
		Mesh->SetFlags(RF_Transactional);
		// The fixture holds the mesh by a plain pointer that the garbage collector does not see,
		// so rooting keeps it alive until TearDown removes it again.
		Mesh->AddToRoot();
		FTWStaticMeshEditorToolkit::OpenOrFocus(Mesh);
		Editor = FTWStaticMeshEditorToolkit::FindOpenEditor(Mesh);
		// A fatal failure in SetUp makes gtest skip the test body, so the tests may use Editor
		// without checking it.
		ASSERT_TRUE(Editor.IsValid());
	}
	void TearDown() override
	{
		// The fixture's own reference goes first, so it does not keep the toolkit alive through
		// the base class's teardown. The mesh stays rooted until that is done, as an open editor
		// still works on it.
		Editor.Reset();
		FTWStaticMeshEditorSlateTest::TearDown();
		Mesh->RemoveFromRoot();
	}

	// Returns a reference into the mesh's array of hulls. Adding another hull can move the array's
	// elements, so a caller finishes with the reference, or copies the id, before the next call.
	FTWHullDef& AddPanelsHull(const TCHAR* Name, TArray<int32> Ids)
	{
		Editor->AddHull();
		// Relies on AddHull making the new hull the active one.
		FTWHullDef& Hull = *Editor->GetActiveHull();
		Hull.Name = Name;
		Hull.AssignPaint(Editor->GetTriangleSampleMap(), Ids);
		return Hull;
	}
	// One details-panel edit of a property of the proxy, as the property editor makes it.
	void EditDetails(FName PropertyName, TFunctionRef<void(UTWHullDetails&)> Edit)
	{
		UTWHullDetails* Details = Editor->GetHullDetails();
		FProperty* Property = Details->GetClass()->FindPropertyByName(PropertyName);
		// Leaves only this helper. The failure is recorded, but the calling test carries on.
		ASSERT_NE(Property, nullptr);
		// Stays open until the end of the function, so what the toolkit changes in answer to the
		// notifications lands in the same undo step as the edit.
		FScopedTransaction Transaction(FText::FromString(TEXT("Edit Details")));
		Details->PreEditChange(Property);
		Edit(*Details);
		// ValueSet marks a finished edit, as opposed to the interactive changes sent while a
		// slider is dragged.
		FPropertyChangedEvent Event(Property, EPropertyChangeType::ValueSet);
		Details->PostEditChangeProperty(Event);
	}
	// Fills in the sizes of all the types at once, so one helper serves boxes, spheres, capsules
	// and the rest, and a shape has vertices only where a test asks for them.
	static FTWShape MakePanelsShape(ETWHullType Type, int32 Vertices)
	{
		FTWShape Shape;
		Shape.Type = Type;
		Shape.Dimensions = FVector(10.0, 10.0, 10.0);
		Shape.Radius = 5.0;
		Shape.Length = 10.0;
		// The three low bits of the index choose a corner of a 10-unit cube: index 5 gives (10, 0,
		// 10). From index 8 on the corners repeat, which is enough here because the tests use only
		// the number of vertices.
		for (int32 Index = 0; Index < Vertices; ++Index)
			Shape.Vertices.Add(FVector(Index % 2 ? 10.0 : 0.0, Index / 2 % 2 ? 10.0 : 0.0, Index / 4 % 2 ? 10.0 : 0.0));
		return Shape;
	}
	// "Label" per block, "#Heading" for headings, "(off)" after entries that cannot run, "(x)" after checked ones.
	static FString DescribePanelsMenu(const TSharedRef<SWidget>& Menu)
	{
		FString Result;
		for (const TSharedRef<const FMultiBlock>& Block : StaticCastSharedRef<SMultiBoxWidget>(Menu)->GetMultiBox()->GetBlocks())
		{
			// Skipped before the comma is added, so a separator leaves no empty entry in the text.
			if (Block->Type == EMultiBlockType::Separator)
				continue;
			Result += Result.IsEmpty() ? TEXT("") : TEXT(", ");
			if (Block->Type == EMultiBlockType::Heading)
			{
				Result += TEXT("#") + Block->GetLabel().ToString();
				// Headings get no state suffix, since they are not entries to run or check.
				continue;
			}
			Result += Block->GetLabel().ToString();
			// Asked while the text is built, so describing a menu during a stroke shows the state
			// of that moment.
			Result += Block->CanExecute() ? TEXT("") : TEXT(" (off)");
			Result += Block->GetCheckState() == ECheckBoxState::Checked ? TEXT(" (x)") : TEXT("");
		}
		return Result;
	}

	UStaticMesh* Mesh = nullptr;
	TSharedPtr<FTWStaticMeshEditorToolkit> Editor;
};
} // namespace

TEST_F(FTWEditorPanelsTest, TheHullMenuHoldsItsSectionsAndDisablesOnlyCommandEntriesAndBrokenLinksDuringAStroke)
{
	// Only the id is kept, because adding the second hull may move the first.
	const FGuid Source = AddPanelsHull(TEXT("Leg"), {0, 1}).Id;
	FTWHullDef& Mirror = AddPanelsHull(TEXT("Leg_MirrorX"), {6, 7});
	// The link is set by hand, which gives a valid mirror pair without needing geometry that can
	// be mirrored. The mirror is the active hull, so Break Mirror Link starts out enabled.
	Mirror.MirrorOf = Source;
	Mirror.MirrorAxis = ETWMirrorAxis::X;
	const FString Idle = DescribePanelsMenu(Editor->BuildHullContextMenu());
	EXPECT_EQ(Idle, TEXT("#Hull, Duplicate Hull, Delete Hull, Move Up, Move Down, Merge Selected Hulls, Split Connected Regions, "
						 "#Symmetry, Mirror X, Mirror Y, Mirror Z, Break Mirror Link, #Selection, Grow, Shrink"));
	// During the stroke four entries turn off: Duplicate Hull, Break Mirror Link, Grow and Shrink.
	// The others still report that they can run.
	ASSERT_TRUE(Editor->BeginPaintStroke(false));
	EXPECT_EQ(DescribePanelsMenu(Editor->BuildHullContextMenu()),
			  TEXT("#Hull, Duplicate Hull (off), Delete Hull, Move Up, Move Down, Merge Selected Hulls, Split Connected Regions, "
				   "#Symmetry, Mirror X, Mirror Y, Mirror Z, Break Mirror Link (off), #Selection, Grow (off), Shrink (off)"));
	// The stroke has to end here, or it would itself disable the link command and hide what the
	// next checks are about.
	Editor->CancelPaintStroke();

	// A link to no existing hull, and no link at all, leave Break Mirror Link disabled.
	for (const FGuid& Link : {FGuid::NewGuid(), FGuid()})
	{
		Editor->GetActiveHull()->MirrorOf = Link;
		EXPECT_FALSE(Editor->CanBreakActiveHullMirrorLink());
	}
	// With the valid link back the command is enabled again, so the refusals above came from the
	// links and not from a leftover of the stroke.
	Editor->GetActiveHull()->MirrorOf = Source;
	EXPECT_TRUE(Editor->CanBreakActiveHullMirrorLink());

	// The menu's Mirror X mirrors the active hull.
	Editor->SetActiveHullId(Source);
	// Built after the active hull was switched back to the source, so the entry acts on that hull.
	const TSharedRef<SWidget> Menu = Editor->BuildHullContextMenu();
	for (const TSharedRef<const FMultiBlock>& Block : StaticCastSharedRef<SMultiBoxWidget>(Menu)->GetMultiBox()->GetBlocks())
	{
		if (Block->GetLabel().ToString() == TEXT("Mirror X"))
		{
			EXPECT_TRUE(Block->Execute());
		}
	}
	// The grid lies on the positive side of x = 0: its paint has no counterpart there.
	EXPECT_EQ(Editor->GetStatusText().ToString(),
			  TEXT("No mirrored source triangles were found. Wait for the hull's collision to finish generating to mirror its "
				   "geometry off the source surface."));
	// The failed mirror added nothing: there are still the two hulls from the start.
	EXPECT_EQ(Editor->GetHullCount(), 2);
}

TEST_F(FTWEditorPanelsTest, TheSelectionModeMenuChecksTheInteractionAndIsDisabledOnlyDuringAStroke)
{
	AddPanelsHull(TEXT("Hull"), {0});
	UTWHullDetails* Details = Editor->GetHullDetails();
	Details->Interaction = ETWSelectionInteraction::Brush;
	// Painting is off while the interaction is Brush, which separates the two: the check mark must
	// depend on the interaction alone.
	Details->bPaintEnabled = false;
	EXPECT_EQ(
		DescribePanelsMenu(Editor->BuildSelectionMenu()),
		TEXT("#Selection Mode, Brush (x), Triangle, Connected, Box, Lasso, Material Slot, UV Island, Polygroup, #Selection, "
			 "Grow, Shrink, Invert, Clear Painted Triangles"))
		<< "the check follows the interaction even with painting off";
	// This one menu is kept to the end of the test. Its entries are asked again after each change,
	// which shows that they report the current state and not the state in which the menu was
	// built.
	const TSharedRef<SWidget> Menu = Editor->BuildSelectionMenu();
	const TArray<TSharedRef<const FMultiBlock>>& Blocks = StaticCastSharedRef<SMultiBoxWidget>(Menu)->GetMultiBox()->GetBlocks();
	auto Find = [&Blocks](const TCHAR* Label)
	{
		const TSharedRef<const FMultiBlock>* Found = Blocks.FindByPredicate([Label](const TSharedRef<const FMultiBlock>& Block)
																			{ return Block->GetLabel().ToString() == Label; });
		// Null when no entry has the label, which is why the first lookup is asserted before
		// anything is read from it.
		return Found ? TSharedPtr<const FMultiBlock>(*Found) : nullptr;
	};
	ASSERT_TRUE(Find(TEXT("Box")).IsValid());
	EXPECT_EQ(Find(TEXT("Box"))->GetToolTip().ToString(), TEXT("Drag a box marquee."));
	EXPECT_EQ(Find(TEXT("Box"))->UserInterfaceActionType, EUserInterfaceActionType::RadioButton);
	// Brush is already the interaction, so the visible effect of choosing it is that painting
	// turns on.
	ASSERT_TRUE(Find(TEXT("Brush"))->Execute());
	EXPECT_TRUE(Details->bPaintEnabled);
	ASSERT_TRUE(Find(TEXT("Box"))->Execute());
	EXPECT_EQ(Details->Interaction, ETWSelectionInteraction::Box);
	EXPECT_EQ(Find(TEXT("Box"))->GetCheckState(), ECheckBoxState::Checked);

	ASSERT_TRUE(Editor->BeginPaintStroke(false));
	EXPECT_FALSE(Find(TEXT("Triangle"))->CanExecute());
	EXPECT_FALSE(Find(TEXT("Invert"))->CanExecute());
	Editor->CancelPaintStroke();
	EXPECT_TRUE(Find(TEXT("Triangle"))->CanExecute());
}

TEST_F(FTWEditorPanelsTest, TheStaleBannerCountsStaleHullsAndTheirUnmappedTriangles)
{
	// Without any hull there is nothing stale, and the banner takes up no space.
	EXPECT_EQ(Editor->GetStaleBannerVisibility(), EVisibility::Collapsed);
	struct FCase
	{
		TArray<int32> Unmapped; // per stale hull
		const TCHAR* Text;
	};
	const FCase Cases[] = {
		{{1},
		 TEXT("The source mesh changed and 1 hull could not be fully remapped (1 unmapped triangle). Stale hulls are not "
			  "fitted or baked.")},
		{{3, 4},
		 TEXT("The source mesh changed and 2 hulls could not be fully remapped (7 unmapped triangles). Stale hulls are not "
			  "fitted or baked.")},
	};
	for (const FCase& Case : Cases)
	{
		AddPanelsHull(TEXT("Fresh"), {0});
		// Keeps the first hull and drops the rest. In the second case the array holds the old
		// fresh hull, the old stale one and the new fresh one, and is cut back to the first, so
		// stale hulls of one case do not count in the next.
		TW::FindAuthoringData(Mesh)->Hulls.SetNum(1);
		for (const int32 Count : Case.Unmapped)
		{
			FTWHullDef& Hull = AddPanelsHull(TEXT("Stale"), {1});
			Hull.bStale = true;
			Hull.UnmappedTriangleCount = Count;
		}
		// The counts are summed over the stale hulls, 3 + 4 = 7 in the second case, and the
		// wording changes between singular and plural. The fresh hull is not counted.
		EXPECT_EQ(Editor->GetStaleBannerText().ToString(), Case.Text);
		EXPECT_EQ(Editor->GetStaleBannerVisibility(), EVisibility::Visible);
	}
}

TEST_F(FTWEditorPanelsTest, BudgetWarningsFillTheBannerAndTheStatsCountAndCollapseBothWithoutAny)
{
	UTWSettings* Settings = GetMutableDefault<UTWSettings>();
	// The settings are the class's default object, shared by all tests in the process, so the old
	// values are kept and written back at the end.
	const int32 SavedHulls = Settings->HullCountWarningThreshold;
	const double SavedCost = Settings->CostWarningThreshold;
	FTWHullDef& Hull = AddPanelsHull(TEXT("Hull"), {0});
	// Two boxes make two elements at a cost of 1.0 each, 2.0 in total.
	Editor->SetHullPreviewShapes(Hull, {MakePanelsShape(ETWHullType::Box, 0), MakePanelsShape(ETWHullType::Box, 0)});
	Settings->HullCountWarningThreshold = 2;
	Settings->CostWarningThreshold = 150.0;
	// Moves to a new frame so the statistics are computed from the shapes just set, not taken from
	// this frame's cache.
	++GFrameCounter;
	EXPECT_TRUE(Editor->GetBudgetWarnings().IsEmpty()) << "an element count equal to the threshold warns of nothing";
	EXPECT_EQ(Editor->GetBudgetBannerVisibility(), EVisibility::Collapsed);
	EXPECT_EQ(Editor->GetStatsWarningsVisibility(), EVisibility::Collapsed);

	// No new frame is needed from here on: the shape counts may stay cached, but the thresholds
	// are compared anew on each call. Now 2 > 1 and 2.0 > 1.5, so both warnings appear.
	Settings->HullCountWarningThreshold = 1;
	Settings->CostWarningThreshold = 1.5;
	EXPECT_EQ(Editor->GetBudgetBannerText().ToString(),
			  TEXT("2 collision elements exceed the warning threshold of 1. Estimated cost 2.0 exceeds the warning threshold of "
				   "1.5."));
	EXPECT_EQ(Editor->GetBudgetBannerVisibility(), EVisibility::Visible);
	EXPECT_EQ(Editor->GetStatsWarningsText().ToString(), TEXT("2 Warnings"));
	// Raising the cost threshold takes away one of the two, which leaves the element count and the
	// singular wording.
	Settings->CostWarningThreshold = 150.0;
	EXPECT_EQ(Editor->GetStatsWarningsText().ToString(), TEXT("1 Warning"));
	EXPECT_EQ(Editor->GetStatsWarningsToolTip().ToString(), TEXT("2 collision elements exceed the warning threshold of 1."));
	Settings->HullCountWarningThreshold = SavedHulls;
	Settings->CostWarningThreshold = SavedCost;
}

TEST_F(FTWEditorPanelsTest, ABakeElsewhereWithoutCurrentQualityResultsOnlyRedraws)
{
	AddPanelsHull(TEXT("Hull"), {0});
	const FString Status = Editor->GetStatusText().ToString();
	UStaticMesh* Other = TWStaticMeshFixtures::MakeGridMesh(TEXT("SM_PanelsOther"), {1});
	for (UStaticMesh* Baked : {Mesh, Other})
	{
		// Sends the notification without baking anything, once for the edited mesh and once for
		// another. With no quality results to go out of date, neither may touch the status line.
		FTWBakeService::OnCollisionBaked.Broadcast(Baked);
		EXPECT_EQ(Editor->GetStatusText().ToString(), Status);
		EXPECT_FALSE(Editor->IsQualityOutOfDate());
	}
}

TEST_F(FTWEditorPanelsTest, DetailsEditsRevertOnALockedHullRestampDisplayChangesAndRefitFitInputs)
{
	FTWHullDef& Added = AddPanelsHull(TEXT("Hull"), {0, 1});
	// The hull is looked up by this copied id from here on, so no check depends on a reference
	// into the array.
	const FGuid Id = Added.Id;
	Editor->SetHullPreviewShapes(Added, {MakePanelsShape(ETWHullType::Box, 0)});
	// The helper wrote the name and paint directly to the hull, so the proxy has to be loaded
	// again before it is edited. Otherwise an edit could write old values back.
	Editor->RefreshHullDetails();

	// A display-only change keeps the preview and stamps it with the new name.
	EditDetails(TEXT("Hull"), [](UTWHullDetails& Details) { Details.Hull.Name = TEXT("Seat"); });
	ASSERT_TRUE(Editor->GetHullPreviewShapes().Contains(Id));
	EXPECT_EQ(Editor->GetHullPreviewShapes()[Id][0].Name, FName(TEXT("Seat")));
	EXPECT_EQ(Editor->FindHull(Id)->Name, FName(TEXT("Seat")));

	// A fit input drops the preview and schedules a live fit of the hull.
	EditDetails(TEXT("Hull"), [](UTWHullDetails& Details) { Details.Hull.Type = ETWHullType::Sphere; });
	// The preview still showed a box, which no longer matches the chosen sphere.
	EXPECT_FALSE(Editor->GetHullPreviewShapes().Contains(Id));
	EXPECT_EQ(Editor->FindHull(Id)->Type, ETWHullType::Sphere);
	EXPECT_TRUE(Editor->IsLiveFitPending());
	EXPECT_TRUE(Editor->GetLiveFitHullIds().Contains(Id));

	// An id edited in the proxy never reaches the hull.
	EditDetails(TEXT("Hull"), [](UTWHullDetails& Details) { Details.Hull.Id = FGuid::NewGuid(); });
	// The hull is still found under its old id, on which its preview and its mirror links depend.
	EXPECT_NE(Editor->FindHull(Id), nullptr);

	Editor->SetHullLocked(Id, true);
	// A copy and not a pointer, so it still holds the state before the edit when the two are
	// compared.
	const FTWHullDef Locked = *Editor->FindHull(Id);
	EditDetails(TEXT("Hull"), [](UTWHullDetails& Details) { Details.Hull.Fit.MaxVertices = 12; });
	// Compares the two structs property by property, so a change to any reflected field would be
	// noticed, not just the vertex limit that was edited.
	EXPECT_TRUE(FTWHullDef::StaticStruct()->CompareScriptStruct(Editor->FindHull(Id), &Locked)) << "the locked hull is kept";
	EXPECT_EQ(Editor->GetHullDetails()->Hull.Fit.MaxVertices, Locked.Fit.MaxVertices) << "the proxy shows it again";
	EXPECT_EQ(Editor->GetStatusText().ToString(), TEXT("Seat is locked. Unlock it in the Hull List to edit, paint or refit it."));

	EditDetails(TEXT("Hull"), [](UTWHullDetails& Details) { Details.Hull.bLocked = false; });
	EXPECT_FALSE(Editor->FindHull(Id)->bLocked) << "unlocking through the details panel passes";
	// The panel is not rebuilt within the edit's own notification. The refresh is marked as
	// pending and the next tick carries it out.
	EXPECT_TRUE(Editor->IsDetailsRefreshPending());
	Editor->Tick(0.0f);
	EXPECT_FALSE(Editor->IsDetailsRefreshPending());

	// This property belongs to the proxy itself and not to the hull, so it fits nothing again and
	// instead makes the quality results out of date.
	EditDetails(TEXT("WalkableSlope"), [](UTWHullDetails& Details) { Details.WalkableSlope = 30.0; });
	EXPECT_EQ(Editor->GetStatusText().ToString(), TEXT("Walkable slope changed. Run QA to refresh the slope preview."));
	EXPECT_FALSE(Editor->IsQualityCurrent());
}

// Calls the rule directly with a hull before and after an edit, without going through the editor's
// details panel.
TEST_F(FTWEditorPanelsTest, TheLockedEditTestPassesOnlyAnUnlock)
{
	FTWHullDef Stored;
	Stored.bLocked = true;
	struct FCase
	{
		const TCHAR* Label;
		TFunction<void(FTWHullDef&)> Edit;
		bool bLockedStored;
		bool bRefused;
	};
	// An edit is refused when the stored hull is locked, stays locked and differs in something
	// other than its id. The fit setting shows that the comparison reaches into nested structs,
	// and the last case that the stored lock is what counts.
	const FCase Cases[] = {
		{TEXT("unlock"), [](FTWHullDef& Hull) { Hull.bLocked = false; }, true, false},
		{TEXT("unchanged"), [](FTWHullDef&) {}, true, false},
		{TEXT("id only"), [](FTWHullDef& Hull) { Hull.Id = FGuid::NewGuid(); }, true, false},
		{TEXT("colour"), [](FTWHullDef& Hull) { Hull.Color = FLinearColor::Red; }, true, true},
		{TEXT("nested fit setting"), [](FTWHullDef& Hull) { Hull.Fit.MaxVertices = 9; }, true, true},
		{TEXT("colour of an unlocked hull"), [](FTWHullDef& Hull) { Hull.Color = FLinearColor::Red; }, false, false},
	};
	for (const FCase& Case : Cases)
	{
		FTWHullDef Base = Stored;
		Base.bLocked = Case.bLockedStored;
		// Copied from Base, so the two differ in nothing but what the case's edit does.
		FTWHullDef Edited = Base;
		Case.Edit(Edited);
		EXPECT_EQ(TW::IsLockedHullEdit(Base, Edited), Case.bRefused) << Case.Label;
	}
}

TEST_F(FTWEditorPanelsTest, StatsCountShapesOfCurrentHullsOncePerFrameAndMeterTheCost)
{
	FTWHullDef& Painted = AddPanelsHull(TEXT("Painted"), {0});
	// The cylinder has 8 vertices and is counted as convex, so this hull brings two convex
	// elements and one primitive.
	Editor->SetHullPreviewShapes(Painted, {MakePanelsShape(ETWHullType::Cylinder, 8), MakePanelsShape(ETWHullType::Box, 0),
										   MakePanelsShape(ETWHullType::Convex, 16)});
	FTWHullDef& Stale = AddPanelsHull(TEXT("Stale"), {1});
	Editor->SetHullPreviewShapes(Stale, {MakePanelsShape(ETWHullType::Sphere, 0)});
	Stale.bStale = true;
	FTWHullDef& Imported = AddPanelsHull(TEXT("Imported"), {});
	// An imported hull has no paint and no preview. Its shapes are stored in the hull itself and
	// are counted from there.
	Imported.ImportedShapes = {MakePanelsShape(ETWHullType::Capsule, 0)};

	const FTWEditorStats Stats = TW::ComputeEditorStats(TW::FindAuthoringData(Mesh)->Hulls, Editor->GetHullPreviewShapes());
	EXPECT_EQ(Stats.HullCount, 3);
	EXPECT_EQ(Stats.StaleHullCount, 1);
	// Three shapes of the painted hull and one imported capsule. The stale hull adds to the hull
	// counts, but its sphere is left out.
	EXPECT_EQ(Stats.ElementCount, 4) << "the stale hull's shapes count nowhere";
	EXPECT_EQ(Stats.ConvexCount, 2);
	EXPECT_EQ(Stats.PrimitiveCount, 2);
	EXPECT_EQ(Stats.VertexCount, 24);
	// A shape costs 1 plus an eighth of its vertex count: cylinder 2, box 1, convex 3 and capsule
	// 1, which makes 7.
	EXPECT_DOUBLE_EQ(Stats.Cost, (1.0 + 8.0 / 8.0) + 1.0 + (1.0 + 16.0 / 8.0) + 1.0);

	++GFrameCounter;
	EXPECT_EQ(Editor->GetStatsHullsText().ToString(), TEXT("Hulls: 3"));
	EXPECT_EQ(Editor->GetStatsElementsText().ToString(), TEXT("Convex: 2  Primitive: 2"));
	EXPECT_EQ(Editor->GetStatsVerticesText().ToString(), TEXT("Vertices: 24"));
	EXPECT_EQ(Editor->GetStatsCostText().ToString(), TEXT("Cost: 7.0"));
	EXPECT_EQ(Editor->GetStatsBackendText().ToString(), TEXT("Not Generated"));
	// Takes the capsule away, yet the text stays the same until the frame counter moves on. No
	// hull was added since, so the reference is still good.
	Imported.ImportedShapes.Reset();
	EXPECT_EQ(Editor->GetStatsElementsText().ToString(), TEXT("Convex: 2  Primitive: 2")) << "cached for the frame";
	++GFrameCounter;
	EXPECT_EQ(Editor->GetStatsElementsText().ToString(), TEXT("Convex: 2  Primitive: 1"));

	UTWSettings* Settings = GetMutableDefault<UTWSettings>();
	const double Saved = Settings->CostWarningThreshold;
	struct FCase
	{
		double Threshold;
		float Percent;
		bool bWarning;
	};
	// Without the capsule the cost is 6. A threshold of 6 fills the meter without a warning, since
	// only a higher cost warns. A threshold of 5 gives 1.2, which is cut to 1, with a warning. A
	// threshold of 12 gives 0.5. Zero and negative thresholds leave the meter empty and switch the
	// warning off.
	const FCase Cases[] = {{6.0, 1.0f, false}, {5.0, 1.0f, true}, {12.0, 0.5f, false}, {0.0, 0.0f, false}, {-1.0, 0.0f, false}};
	for (const FCase& Case : Cases)
	{
		Settings->CostWarningThreshold = Case.Threshold;
		EXPECT_FLOAT_EQ(Editor->GetCostMeterPercent().GetValue(), Case.Percent) << Case.Threshold;
		EXPECT_EQ(Editor->GetCostMeterColor() == FStyleColors::Warning, Case.bWarning) << Case.Threshold;
	}
	Settings->CostWarningThreshold = 150.0;
	EXPECT_EQ(Editor->GetCostMeterToolTip().ToString(),
			  TEXT("Estimated cost against the Cost Warning Threshold (150.0) in Tarnwick settings."));
	Settings->CostWarningThreshold = Saved;
	// A cost that is not finite gives an empty meter, so neither infinity nor NaN reaches the
	// progress bar as a fraction.
	EXPECT_EQ(TW::GetCostFraction(std::numeric_limits<double>::infinity(), 10.0), 0.0f);
	EXPECT_EQ(TW::GetCostFraction(std::numeric_limits<double>::quiet_NaN(), 10.0), 0.0f);
}
