#include "Mode/TWMeshAuthoringTool.h"

#include "Authoring/TWAuthoringData.h"
#include "Commands/TWCommands.h"
#include "CanvasTypes.h"
#include "Core/Mesh/TWStaticMeshFixtures.h"
#include "EdModeInteractiveToolsContext.h"
#include "Editor.h"
#include "EditorModeManager.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "Framework/MultiBox/MultiBox.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "Framework/MultiBox/SMultiBoxWidget.h"
#include "InteractiveToolManager.h"
#include "LevelEditor.h"
#include "Mode/TWEdMode.h"
#include "Mode/TWMeshAuthoringToolBuilder.h"
#include "Mode/TWModeHullChange.h"
#include "Mode/TWModeToolkit.h"
#include "Modules/ModuleManager.h"
#include "PhysicsEngine/BodySetup.h"
#include "Authoring/TWSelectionOverlay.h"
#include "Components/DynamicMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
// The level editor's mode manager, a world with one Static Mesh actor of a 4 x 4 grid (32 triangles, 40 x 40 cm in
// the XY plane) that is selected, and the mode entered.
class FTWMeshAuthoringToolTest : public testing::Test
{
protected:
	void SetUp() override
	{
		FLevelEditorModule& LevelEditor = FModuleManager::LoadModuleChecked<FLevelEditorModule>(TEXT("LevelEditor"));
		ASSERT_TRUE(LevelEditor.GetFirstLevelEditor().IsValid());
		Modes = &LevelEditor.GetFirstLevelEditor()->GetEditorModeManager();
		static int32 WorldCount = 0;
		World = UWorld::CreateWorld(EWorldType::Editor, FName(*FString::Printf(TEXT("AuthoringToolWorld%d"), ++WorldCount)));
		Mesh = TWStaticMeshFixtures::MakeGridMesh(TEXT("AuthoringToolGrid"), {4});
		Actor = World->SpawnActor<AStaticMeshActor>();
		Actor->GetStaticMeshComponent()->SetStaticMesh(Mesh);
		GEditor->SelectNone(false);
		GEditor->SelectActor(Actor, true, true);
		Modes->ActivateMode(UTWEdMode::ModeId);
		Mode = Cast<UTWEdMode>(Modes->GetActiveScriptableMode(UTWEdMode::ModeId));
		ASSERT_NE(Mode, nullptr);
	}
	void TearDown() override
	{
		Modes->DeactivateAllModes();
		GEditor->SelectNone(false);
		GEditor->ResetTransaction(FText::FromString(TEXT("AuthoringToolTest")));
	}
	UTWMeshAuthoringTool* Start(const TCHAR* ToolId)
	{
		EXPECT_TRUE(Mode->GetInteractiveToolsContext()->StartTool(ToolId)) << ToolId;
		return Cast<UTWMeshAuthoringTool>(Mode->GetToolManager()->GetActiveTool(EToolSide::Mouse));
	}
	void End(EToolShutdownType Type) { Mode->GetInteractiveToolsContext()->EndTool(Type); }
	// A ray straight down onto the grid at (X, Y).
	static FRay DownAt(double X, double Y) { return FRay(FVector(X, Y, 100.0), FVector(0.0, 0.0, -1.0)); }

	TSharedRef<FTWModeToolkit> GetToolkit() const
	{
		return StaticCastSharedPtr<FTWModeToolkit>(Mode->GetToolkit()).ToSharedRef();
	}
	// The blocks of a built menu or toolbar: label, then "+" when it can run, "x" when checked; "|" for separators.
	static std::string DescribeModeMenu(const TSharedPtr<SWidget>& Widget)
	{
		FString Result;
		for (const TSharedRef<const FMultiBlock>& Block :
			 StaticCastSharedPtr<SMultiBoxWidget>(Widget)->GetMultiBox()->GetBlocks())
		{
			if (Block->Type == EMultiBlockType::Heading)
				continue;
			Result += Result.IsEmpty() ? TEXT("") : TEXT(", ");
			if (Block->Type == EMultiBlockType::Separator)
			{
				Result += TEXT("|");
				continue;
			}
			Result += Block->GetLabel().ToString();
			Result += Block->CanExecute() ? TEXT("+") : TEXT("");
			Result += Block->GetCheckState() == ECheckBoxState::Checked ? TEXT("x") : TEXT("");
		}
		return TCHAR_TO_UTF8(*Result);
	}
	static const FMultiBlock& FindModeMenuBlock(const TSharedPtr<SWidget>& Widget, const TCHAR* Label)
	{
		for (const TSharedRef<const FMultiBlock>& Block :
			 StaticCastSharedPtr<SMultiBoxWidget>(Widget)->GetMultiBox()->GetBlocks())
			if (Block->GetLabel().ToString() == Label)
				return *Block;
		ADD_FAILURE() << "no block " << Label;
		static const FMultiBlock None;
		return None;
	}

	FEditorModeTools* Modes = nullptr;
	UWorld* World = nullptr;
	UStaticMesh* Mesh = nullptr;
	AStaticMeshActor* Actor = nullptr;
	UTWEdMode* Mode = nullptr;
};
} // namespace

TEST_F(FTWMeshAuthoringToolTest, ModeOffersTheSixToolsForASelectedStaticMesh)
{
	FEditorModeInfo Info;
	ASSERT_TRUE(FEditorModeRegistry::Get().GetModeInfo(UTWEdMode::ModeId, Info));
	EXPECT_EQ(Info.Name.ToString(), TEXT("Tarnwick"));
	EXPECT_EQ(Info.PriorityOrder, 1000000);
	const TMap<FName, TArray<TSharedPtr<FUICommandInfo>>> Palettes = Mode->GetModeCommands();
	ASSERT_EQ(Palettes.Num(), 1);
	const FTWCommands& Commands = FTWCommands::Get();
	EXPECT_EQ(Palettes[TEXT("Collision")], TArray<TSharedPtr<FUICommandInfo>>({Commands.Paint, Commands.Select, Commands.Fit,
																			   Commands.Auto, Commands.Bake, Commands.QA}));
	TSharedPtr<FTWModeToolkit> Toolkit = StaticCastSharedPtr<FTWModeToolkit>(Mode->GetToolkit());
	ASSERT_TRUE(Toolkit.IsValid());
	EXPECT_TRUE(Toolkit->GetInlineContent().IsValid());
	EXPECT_TRUE(Toolkit->GetToolkitCommands()->CanExecuteAction(Commands.Fit.ToSharedRef()));

	// The builder's target: a selected component wins; one without a mesh, or of another class, is skipped.
	AStaticMeshActor* Empty = World->SpawnActor<AStaticMeshActor>();
	AStaticMeshActor* Other = World->SpawnActor<AStaticMeshActor>();
	Other->GetStaticMeshComponent()->SetStaticMesh(Mesh);
	struct FCase
	{
		TArray<AActor*> Actors;
		TArray<UActorComponent*> Components;
		UStaticMeshComponent* Expected;
	};
	const FCase Cases[] = {
		{{Empty, Actor, Other}, {}, Actor->GetStaticMeshComponent()},
		{{Actor}, {Other->GetStaticMeshComponent()}, Other->GetStaticMeshComponent()},
		{{Actor}, {Empty->GetStaticMeshComponent()}, Actor->GetStaticMeshComponent()},
		{{Empty}, {Empty->GetStaticMeshComponent()}, nullptr},
		{{}, {}, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		FToolBuilderState State;
		State.SelectedActors = Case.Actors;
		State.SelectedComponents = Case.Components;
		EXPECT_EQ(UTWMeshAuthoringToolBuilder::FindTargetComponent(State), Case.Expected);
		UTWMeshAuthoringToolBuilder* Builder = NewObject<UTWMeshAuthoringToolBuilder>(GetTransientPackage());
		EXPECT_EQ(Builder->CanBuildTool(State), Case.Expected != nullptr);
	}
	GEditor->SelectNone(false);
	EXPECT_FALSE(Mode->GetInteractiveToolsContext()->CanStartTool(TEXT("TWPaint")));
}

TEST_F(FTWMeshAuthoringToolTest, SetupAcceptAndCancelFollowTheOperation)
{
	struct FCase
	{
		const TCHAR* ToolId;
		int32 Triangles;
		bool bHasAccept;
	};
	const FCase Cases[] = {{TEXT("TWPaint"), 0, true}, {TEXT("TWSelect"), 0, true}, {TEXT("TWFit"), 32, true},
						   {TEXT("TWAuto"), 32, true}, {TEXT("TWBake"), 32, true},	{TEXT("TWQA"), 32, false}};
	for (const FCase& Case : Cases)
	{
		UTWMeshAuthoringTool* Tool = Start(Case.ToolId);
		ASSERT_NE(Tool, nullptr);
		ASSERT_TRUE(Tool->IsSourceReady()) << Case.ToolId;
		ASSERT_EQ(Tool->WorkingHulls.Num(), 1);
		EXPECT_EQ(Tool->WorkingHulls[0].Name, FName(TEXT("Hull_01")));
		EXPECT_EQ(Tool->WorkingHulls[0].Triangles.Num(), Case.Triangles) << Case.ToolId;
		EXPECT_EQ(Tool->WorkingHulls[0].Type == ETWHullType::AutoDecompose, FString(Case.ToolId) == TEXT("TWAuto"));
		EXPECT_EQ(Tool->HasAccept(), Case.bHasAccept);
		EXPECT_EQ(Tool->ActiveHullId, Tool->WorkingHulls[0].Id);
		End(EToolShutdownType::Cancel);
		EXPECT_EQ(TW::FindAuthoringData(Mesh), nullptr) << Case.ToolId;
	}

	// The Fit tool accepts only a current, error-free preview; Accept then stores the working hulls.
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWFit"));
	ASSERT_NE(Tool, nullptr);
	EXPECT_FALSE(Tool->CanAccept());
	// The grid is flat: a sphere fits it, a convex would not.
	Tool->SetHullType({Tool->WorkingHulls[0].Id}, ETWHullType::Sphere);
	Tool->TickJobs();
	Tool->WaitForJob();
	ASSERT_TRUE(Tool->GetLastJobResult().Collision.Error.IsEmpty()) << *Tool->GetLastJobResult().Collision.Error;
	EXPECT_EQ(Tool->GetPreviewShapes().Num(), 1);
	ASSERT_TRUE(Tool->CanAccept());
	const FGuid HullId = Tool->WorkingHulls[0].Id;
	End(EToolShutdownType::Accept);
	const UTWAuthoringData* Data = TW::FindAuthoringData(Mesh);
	ASSERT_NE(Data, nullptr);
	ASSERT_EQ(Data->Hulls.Num(), 1);
	EXPECT_EQ(Data->Hulls[0].Id, HullId);
	EXPECT_EQ(Data->Hulls[0].Triangles.Num(), 32);
	EXPECT_TRUE(Data->bHasSourceFingerprint);

	// Authoring data of a newer schema leaves the tool inert.
	TW::FindAuthoringData(Mesh)->SchemaVersion = UTWAuthoringData::CurrentSchemaVersion + 1;
	Tool = Start(TEXT("TWPaint"));
	ASSERT_NE(Tool, nullptr);
	EXPECT_FALSE(Tool->IsSourceReady());
	EXPECT_FALSE(Tool->CanAccept());
	EXPECT_EQ(Tool->Properties->Status.ToString(), TEXT("Authoring data uses a newer plugin schema and is read-only."));
	End(EToolShutdownType::Cancel);
}

TEST_F(FTWMeshAuthoringToolTest, AcceptAfterTheMeshChangedKeepsTheAssetUnchanged)
{
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWPaint"));
	ASSERT_NE(Tool, nullptr);
	Tool->ExecuteToolAction(ETWModeToolAction::SelectAll);
	ASSERT_TRUE(Tool->CanAccept());
	// The mesh is rebuilt under the tool (a reimport or an edit).
	TWStaticMeshFixtures::FillGrid(*Mesh->CreateMeshDescription(0), 3);
	Mesh->CommitMeshDescription(0);
	Mesh->Build();
	EXPECT_FALSE(Tool->CanAccept());
	TArray<FString> Warnings;
	Mode->GetInteractiveToolsContext()->OnToolWarningMessage.AddLambda([&Warnings](const FText& Text)
																	   { Warnings.Add(Text.ToString()); });
	End(EToolShutdownType::Accept);
	EXPECT_EQ(TW::FindAuthoringData(Mesh), nullptr);
	EXPECT_EQ(Warnings,
			  TArray<FString>({TEXT("The source mesh changed while the tool was active. Reopen the tool to remap paint.")}));
}

TEST_F(FTWMeshAuthoringToolTest, EveryEditIsOneUndoRecordThatExpiresWithTheTool)
{
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWPaint"));
	ASSERT_NE(Tool, nullptr);
	const FGuid First = Tool->WorkingHulls[0].Id;
	Tool->ExecuteToolAction(ETWModeToolAction::AddHull);
	ASSERT_EQ(Tool->WorkingHulls.Num(), 2);
	const FGuid Added = Tool->WorkingHulls[1].Id;
	EXPECT_EQ(Tool->ActiveHullId, Added);
	EXPECT_EQ(Tool->WorkingHulls[1].Name, FName(TEXT("Hull_02")));
	EXPECT_EQ(GEditor->Trans->GetUndoContext().Title.ToString(), TEXT("Add Collision Hull"));

	ASSERT_TRUE(GEditor->UndoTransaction());
	ASSERT_EQ(Tool->WorkingHulls.Num(), 1);
	EXPECT_EQ(Tool->ActiveHullId, First);
	ASSERT_TRUE(GEditor->RedoTransaction());
	ASSERT_EQ(Tool->WorkingHulls.Num(), 2);
	EXPECT_EQ(Tool->WorkingHulls[1].Id, Added);
	EXPECT_EQ(Tool->ActiveHullId, Added);

	// An action that changes nothing records nothing: Clear on an empty hull.
	const int32 Queue = GEditor->Trans->GetQueueLength();
	Tool->ExecuteToolAction(ETWModeToolAction::Clear);
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), Queue);

	// After the tool is gone its records are skipped.
	End(EToolShutdownType::Cancel);
	FTWModeHullChange Change(nullptr, FTWModeHullDelta());
	EXPECT_TRUE(Change.HasExpired(nullptr));
	GEditor->UndoTransaction();
	EXPECT_EQ(TW::FindAuthoringData(Mesh), nullptr);
}

TEST_F(FTWMeshAuthoringToolTest, ActionsFollowTheirEnableRules)
{
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWPaint"));
	ASSERT_NE(Tool, nullptr);
	using EAction = ETWModeToolAction;
	const EAction All[] = {EAction::AddHull, EAction::DuplicateHull, EAction::DeleteHull, EAction::MirrorX, EAction::MirrorY,
						   EAction::MirrorZ, EAction::SelectAll,	 EAction::Clear,	  EAction::Invert,	EAction::Grow,
						   EAction::Shrink,	 EAction::Recompute,	 EAction::FitAll,	  EAction::Cancel,	EAction::Split};
	const auto Enabled = [&]()
	{
		FString Bits;
		for (const EAction Action : All)
			Bits += Tool->CanExecuteToolAction(Action) ? TEXT("1") : TEXT("0");
		return Bits;
	};
	struct FStep
	{
		const TCHAR* What;
		TFunction<void()> Change;
		const TCHAR* Expected;
	};
	const FStep Steps[] = {
		{TEXT("empty unlocked hull"), [] {}, TEXT("111111111111100")},
		{TEXT("two painted regions"), [&] { Tool->ExecuteToolAction(EAction::SelectAll); }, TEXT("111111111111101")},
		{TEXT("stale hull"), [&] { Tool->WorkingHulls[0].bStale = true; }, TEXT("111000111111100")},
		{TEXT("locked hull"),
		 [&]
		 {
			 Tool->WorkingHulls[0].bStale = false;
			 Tool->WorkingHulls[0].bLocked = true;
		 },
		 TEXT("110000000000100")},
	};
	for (const FStep& Step : Steps)
	{
		Step.Change();
		EXPECT_EQ(Enabled(), Step.Expected) << Step.What;
	}
	// A refused action on a locked hull says why.
	Tool->ExecuteToolAction(EAction::Grow);
	EXPECT_EQ(Tool->Properties->Status.ToString(),
			  TEXT("Hull_01 is locked. Unlock it in the Hull List to edit, paint or refit it."));
	End(EToolShutdownType::Cancel);
}

TEST_F(FTWMeshAuthoringToolTest, BrushStrokePaintsUnderTheCursorAndRecordsOneStep)
{
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWPaint"));
	ASSERT_NE(Tool, nullptr);
	Tool->BrushProperties->Radius = 4.0;
	Tool->BrushProperties->Falloff = 0.0;
	const FInputDeviceRay Press(DownAt(5.0, 5.0));
	ASSERT_TRUE(Tool->CanBeginClickDragSequence(Press).bHit);
	Tool->OnClickPress(Press);
	Tool->OnClickDrag(FInputDeviceRay(DownAt(25.0, 5.0)));
	const int32 Queue = GEditor->Trans->GetQueueLength();
	Tool->OnClickRelease(FInputDeviceRay(DownAt(25.0, 5.0)));
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), Queue + 1);
	EXPECT_EQ(GEditor->Trans->GetUndoContext().Title.ToString(), TEXT("Paint Collision Triangles"));
	const TArray<int32> Painted = Tool->WorkingHulls[0].Triangles;
	EXPECT_FALSE(Painted.IsEmpty());
	EXPECT_LT(Painted.Num(), 32);

	// A press that misses the mesh starts nothing; an erase stroke with Shift removes the paint again.
	EXPECT_FALSE(Tool->CanBeginClickDragSequence(FInputDeviceRay(DownAt(500.0, 500.0))).bHit);
	Tool->OnUpdateModifierState(1, true);
	Tool->OnClickPress(Press);
	Tool->OnClickDrag(FInputDeviceRay(DownAt(25.0, 5.0)));
	Tool->OnClickRelease(FInputDeviceRay(DownAt(25.0, 5.0)));
	Tool->OnUpdateModifierState(1, false);
	EXPECT_TRUE(Tool->WorkingHulls[0].Triangles.IsEmpty());
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Tool->WorkingHulls[0].Triangles, Painted);

	// The wheel's step: ten steps up from 10 cm.
	Tool->BrushProperties->Radius = 10.0;
	for (int32 Step = 0; Step < 10; ++Step)
		Tool->OnMouseWheelScrollUp(FInputDeviceRay(DownAt(0, 0)));
	EXPECT_NEAR(Tool->BrushProperties->Radius, 25.937, 1e-3);
	EXPECT_EQ(Tool->Properties->Status.ToString(), TEXT("Brush radius: 25.94 cm"));
	End(EToolShutdownType::Cancel);
}

TEST_F(FTWMeshAuthoringToolTest, SplitMergeAndTheirUndoThroughTheTool)
{
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWSelect"));
	ASSERT_NE(Tool, nullptr);
	Tool->ExecuteToolAction(ETWModeToolAction::SelectAll);
	Tool->ExecuteToolAction(ETWModeToolAction::AddHull);
	Tool->SetActiveHull(Tool->WorkingHulls[0].Id);
	// The whole grid is one region.
	Tool->ExecuteToolAction(ETWModeToolAction::Split);
	EXPECT_EQ(Tool->Properties->Status.ToString(), TEXT("The hull has only one connected region."));
	EXPECT_EQ(Tool->WorkingHulls.Num(), 2);

	Tool->WorkingHulls[1].AssignPaint(TW::BuildTriangleSampleMap(Tool->GetAuthoringMesh()), TArray<int32>({0}));
	const TArray<FGuid> Ids = {Tool->WorkingHulls[0].Id, Tool->WorkingHulls[1].Id};
	ASSERT_TRUE(Tool->CanMergeHulls(Ids));
	Tool->MergeHulls(Ids);
	ASSERT_EQ(Tool->WorkingHulls.Num(), 1);
	EXPECT_EQ(GEditor->Trans->GetUndoContext().Title.ToString(), TEXT("Merge Collision Hulls"));
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Tool->WorkingHulls.Num(), 2);

	// Mirror of a hull painted on the left half across X finds the right half (the grid spans 0..40 in X, so only a
	// mesh symmetric about the origin mirrors onto itself: here nothing is found).
	Tool->SetActiveHull(Tool->WorkingHulls[0].Id);
	Tool->ExecuteToolAction(ETWModeToolAction::MirrorX);
	EXPECT_EQ(Tool->WorkingHulls.Num(), 2);
	EXPECT_EQ(Tool->Properties->Status.ToString(),
			  TEXT("No mirrored source triangles were found. Wait for the hull's collision to finish generating to mirror its "
				   "geometry off the source surface."));
	End(EToolShutdownType::Cancel);
}

TEST_F(FTWMeshAuthoringToolTest, ADetailsEditPendingAtAnUndoBecomesTheStepThatUndoReverts)
{
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWPaint"));
	ASSERT_NE(Tool, nullptr);
	Tool->ExecuteToolAction(ETWModeToolAction::AddHull);
	FProperty* HullProperty = UTWModeToolProperties::StaticClass()->FindPropertyByName(TEXT("Hull"));
	ASSERT_NE(HullProperty, nullptr);
	const auto EditName = [&](const TCHAR* Name)
	{
		Tool->Properties->Hull.Name = Name;
		Tool->OnPropertyModified(Tool->Properties, HullProperty);
	};
	// A run of two panel edits, still open when the user presses Undo.
	EditName(TEXT("Renamed"));
	EditName(TEXT("RenamedAgain"));
	ASSERT_TRUE(Tool->HasPendingSettingsEdit());
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_FALSE(Tool->HasPendingSettingsEdit());
	ASSERT_EQ(Tool->WorkingHulls.Num(), 2);
	EXPECT_EQ(Tool->WorkingHulls[1].Name, FName(TEXT("Hull_02")));
	EXPECT_EQ(GEditor->Trans->GetRedoContext().Title.ToString(), TEXT("Edit Collision Hull Settings"));
	ASSERT_TRUE(GEditor->RedoTransaction());
	EXPECT_EQ(Tool->WorkingHulls[1].Name, FName(TEXT("RenamedAgain")));
	ASSERT_TRUE(GEditor->UndoTransaction());
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Tool->WorkingHulls.Num(), 1);

	// A redo with an edit pending records the edit, which discards what was undone: nothing is redone.
	ASSERT_TRUE(GEditor->RedoTransaction());
	EditName(TEXT("Pending"));
	EXPECT_FALSE(GEditor->RedoTransaction());
	EXPECT_EQ(Tool->WorkingHulls[1].Name, FName(TEXT("Pending")));
	EXPECT_EQ(GEditor->Trans->GetUndoContext().Title.ToString(), TEXT("Edit Collision Hull Settings"));
	End(EToolShutdownType::Cancel);
}

TEST_F(FTWMeshAuthoringToolTest, AFailedBakeAtAcceptWritesNothingAndClosesItsTransaction)
{
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWBake"));
	ASSERT_NE(Tool, nullptr);
	Tool->SetHullType({Tool->WorkingHulls[0].Id}, ETWHullType::Sphere);
	Tool->TickJobs();
	Tool->WaitForJob();
	ASSERT_TRUE(Tool->CanAccept());
	// Authoring data of a newer version appears on the mesh after Setup: the bake must refuse to rewrite it.
	UTWAuthoringData* Data = TW::FindOrAddAuthoringData(Mesh);
	Data->SchemaVersion = UTWAuthoringData::CurrentSchemaVersion + 1;
	const int32 SpheresBefore = Mesh->GetBodySetup() ? Mesh->GetBodySetup()->AggGeom.SphereElems.Num() : 0;
	const int32 Queue = GEditor->Trans->GetQueueLength();
	TArray<FString> Warnings;
	Mode->GetInteractiveToolsContext()->OnToolWarningMessage.AddLambda([&Warnings](const FText& Text)
																	   { Warnings.Add(Text.ToString()); });
	End(EToolShutdownType::Accept);
	EXPECT_FALSE(GEditor->IsTransactionActive());
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), Queue);
	EXPECT_TRUE(Data->Hulls.IsEmpty());
	EXPECT_FALSE(Data->bHasSourceFingerprint);
	EXPECT_EQ(Mesh->GetBodySetup() ? Mesh->GetBodySetup()->AggGeom.SphereElems.Num() : 0, SpheresBefore);
	ASSERT_EQ(Warnings.Num(), 1);
	EXPECT_TRUE(Warnings[0].StartsWith(TEXT("The collision authoring data on this mesh was saved by a newer version")))
		<< *Warnings[0];
}

TEST_F(FTWMeshAuthoringToolTest, SetupRemapsPaintOfAChangedMeshWithoutAnUndoStep)
{
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWPaint"));
	ASSERT_NE(Tool, nullptr);
	Tool->ExecuteToolAction(ETWModeToolAction::SelectAll);
	End(EToolShutdownType::Accept);
	const UTWAuthoringData* Data = TW::FindAuthoringData(Mesh);
	ASSERT_NE(Data, nullptr);
	const TArray<int32> Stored = Data->Hulls[0].Triangles;
	// The mesh grows to 5 x 5 cells: the stored paint no longer matches it.
	TWStaticMeshFixtures::FillGrid(*Mesh->CreateMeshDescription(0), 5);
	Mesh->CommitMeshDescription(0);
	Mesh->Build();
	const int32 Queue = GEditor->Trans->GetQueueLength();
	const FText Title = GEditor->Trans->GetUndoContext().Title;
	Tool = Start(TEXT("TWPaint"));
	ASSERT_NE(Tool, nullptr);
	ASSERT_TRUE(Tool->IsSourceReady());
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), Queue);
	EXPECT_EQ(GEditor->Trans->GetUndoContext().Title.ToString(), Title.ToString());
	// The working copy follows the new mesh; the asset keeps what Accept stored.
	EXPECT_NE(Tool->WorkingHulls[0].Triangles, Stored);
	EXPECT_FALSE(Tool->WorkingHulls[0].Triangles.IsEmpty());
	EXPECT_EQ(Data->Hulls[0].Triangles, Stored);
	End(EToolShutdownType::Cancel);
}

TEST_F(FTWMeshAuthoringToolTest, HullToolbarAndMenusReachTheActiveToolOnly)
{
	const TSharedRef<FTWModeToolkit> Toolkit = GetToolkit();
	const TSharedRef<FUICommandList> List = Toolkit->GetToolkitCommands();
	const FTWCommands& Commands = FTWCommands::Get();
	const TCHAR* QAOnly = TEXT("Available in the QA tool, which measures the collision these displays show.");
	// No tool: every hull button and toggle is disabled and unchecked; the Preview combo still opens.
	EXPECT_EQ(DescribeModeMenu(Toolkit->MakeHullToolbar()),
			  "Add Hull, Duplicate Hull, Delete Hull, Mirror Hull, Fit All, Preview+");
	EXPECT_EQ(DescribeModeMenu(Toolkit->MakePreviewMenu()),
			  "Collision, Paint Overlay, |, Distance Heatmap, Walkable Faces, Overlap Pairs");
	EXPECT_FALSE(List->CanExecuteAction(Commands.Accept.ToSharedRef()));

	UTWMeshAuthoringTool* Tool = Start(TEXT("TWPaint"));
	ASSERT_NE(Tool, nullptr);
	// The preview set carries over between the mode's tools: start from known flags.
	Tool->PreviewProperties->bShowDistanceHeatmap = false;
	Tool->PreviewProperties->bShowOverlapPairs = false;
	EXPECT_EQ(DescribeModeMenu(Toolkit->MakeHullToolbar()),
			  "Add Hull+, Duplicate Hull+, Delete Hull+, Mirror Hull+, Fit All+, Preview+");
	const TSharedRef<SWidget> Preview = Toolkit->MakePreviewMenu();
	EXPECT_EQ(DescribeModeMenu(Preview), "Collision+x, Paint Overlay+x, |, Distance Heatmap, Walkable Faces, Overlap Pairs");
	EXPECT_EQ(FindModeMenuBlock(Preview, TEXT("Walkable Faces")).GetToolTip().ToString(), QAOnly);
	ASSERT_TRUE(List->ExecuteAction(Commands.ToggleCollision.ToSharedRef()));
	EXPECT_FALSE(Tool->PreviewProperties->bShowCollision);
	EXPECT_FALSE(List->IsChecked(Commands.ToggleCollision.ToSharedRef()));
	// Outside the QA tool the QA toggles neither run nor change the flag.
	List->ExecuteAction(Commands.ToggleHeatmap.ToSharedRef());
	EXPECT_FALSE(Tool->PreviewProperties->bShowDistanceHeatmap);
	EXPECT_EQ(DescribeModeMenu(Toolkit->MakeMirrorMenu()), "Mirror Along X+, Mirror Along Y+, Mirror Along Z+");
	List->ExecuteAction(Commands.ToggleCollision.ToSharedRef());

	// The context menu of three hulls, the active one not among them, merges exactly those three.
	Tool->ExecuteToolAction(ETWModeToolAction::AddHull);
	Tool->ExecuteToolAction(ETWModeToolAction::AddHull);
	Tool->ExecuteToolAction(ETWModeToolAction::AddHull);
	ASSERT_EQ(Tool->WorkingHulls.Num(), 4);
	const TArray<FGuid> Three = {Tool->WorkingHulls[0].Id, Tool->WorkingHulls[1].Id, Tool->WorkingHulls[2].Id};
	const FGuid Fourth = Tool->WorkingHulls[3].Id;
	Tool->WorkingHulls[1].bLocked = true;
	const TSharedPtr<SWidget> Locked = Toolkit->FillHullMenu(Three);
	EXPECT_EQ(DescribeModeMenu(Locked), TEXT("Duplicate Hull+, Mirror+, Merge Selected Hulls, Split Connected Regions, "
											 "Convert Type+, Delete Hull+"));
	Tool->WorkingHulls[1].bLocked = false;
	FindModeMenuBlock(Toolkit->FillHullMenu(Three), TEXT("Merge Selected Hulls")).Execute();
	ASSERT_EQ(Tool->WorkingHulls.Num(), 2);
	EXPECT_EQ(Tool->WorkingHulls[0].Id, Three[0]);
	EXPECT_EQ(Tool->WorkingHulls[1].Id, Fourth);

	// Convert Type: one Box hull shows Box checked; two hulls check nothing; a locked hull alone disables every entry.
	Tool->SetHullType({Fourth}, ETWHullType::Box);
	struct FCase
	{
		TArray<FGuid> Ids;
		bool bLockFirst;
		const char* Expected;
	};
	const FCase Cases[] = {
		{{Fourth}, false, "Convex+, Box+x, Sphere+, Capsule+, Cylinder+, Auto Decompose+"},
		{{Three[0], Fourth}, false, "Convex+, Box+, Sphere+, Capsule+, Cylinder+, Auto Decompose+"},
		{{Three[0], Fourth}, true, "Convex+, Box+, Sphere+, Capsule+, Cylinder+, Auto Decompose+"},
		{{Three[0]}, true, "Convexx, Box, Sphere, Capsule, Cylinder, Auto Decompose"},
	};
	for (const FCase& Case : Cases)
	{
		Tool->WorkingHulls[0].bLocked = Case.bLockFirst;
		FMenuBuilder Menu(true, List);
		Toolkit->FillConvertTypeMenu(Menu, Case.Ids);
		EXPECT_EQ(DescribeModeMenu(Menu.MakeWidget()), Case.Expected);
	}
	End(EToolShutdownType::Cancel);

	// The QA tool offers its three displays, the heat map on from the start, each with its own name as tooltip.
	Tool = Start(TEXT("TWQA"));
	ASSERT_NE(Tool, nullptr);
	const TSharedRef<SWidget> QAPreview = Toolkit->MakePreviewMenu();
	EXPECT_EQ(DescribeModeMenu(QAPreview),
			  "Collision+x, Paint Overlay+x, |, Distance Heatmap+x, Walkable Faces+, Overlap Pairs+");
	EXPECT_EQ(FindModeMenuBlock(QAPreview, TEXT("Walkable Faces")).GetToolTip().ToString(), TEXT("Walkable Faces"));
	ASSERT_TRUE(List->ExecuteAction(Commands.ToggleWalkable.ToSharedRef()));
	EXPECT_TRUE(Tool->PreviewProperties->bShowWalkableFaces);
	List->ExecuteAction(Commands.ToggleWalkable.ToSharedRef());
	Tool->PreviewProperties->bShowOverlapPairs = true;
	End(EToolShutdownType::Cancel);
}

TEST_F(FTWMeshAuthoringToolTest, TheQAToolMeasuresItsShapesUntilTheNextEdit)
{
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWQA"));
	ASSERT_NE(Tool, nullptr);
	// Two spheres over the whole grid overlap each other; a pair index past the new pairs falls back to all pairs.
	Tool->SetHullType({Tool->WorkingHulls[0].Id}, ETWHullType::Sphere);
	Tool->ExecuteToolAction(ETWModeToolAction::DuplicateHull);
	ASSERT_EQ(Tool->WorkingHulls.Num(), 2);
	Tool->PreviewProperties->OverlapPairIndex = 3;
	Tool->TickJobs();
	Tool->WaitForJob();
	ASSERT_TRUE(Tool->GetLastJobResult().Collision.Error.IsEmpty()) << *Tool->GetLastJobResult().Collision.Error;
	ASSERT_TRUE(Tool->IsQualityResultCurrent()) << *Tool->Properties->Status.ToString();
	EXPECT_EQ(Tool->GetQualityShapes().Num(), 2);
	EXPECT_EQ(Tool->GetQualityGeoms().Num(), 2);
	EXPECT_TRUE(Tool->GetQualityWalkableFaces().IsValid());
	EXPECT_EQ(Tool->PreviewProperties->OverlapPairIndex, -1);
	const FString Status = Tool->Properties->Status.ToString();
	EXPECT_TRUE(Status.StartsWith(TEXT("Sampled distance ")) && Status.Contains(TEXT(" cm | 1 overlapping pairs | Cost ")))
		<< *Status;
	TArray<FString> Lines;
	Tool->PreviewProperties->QualityReport.ParseIntoArray(Lines, TEXT("\n"));
	ASSERT_EQ(Lines.Num(), 2) << *Tool->PreviewProperties->QualityReport;
	EXPECT_TRUE(Lines[0].StartsWith(TEXT("Sampled Hausdorff: ")) && Lines[0].Contains(TEXT("Overlap pairs: 1."))) << *Lines[0];
	EXPECT_TRUE(Lines[1].StartsWith(TEXT("Overlap 0: ")) && Lines[1].Contains(TEXT(" [0] / ")) && Lines[1].EndsWith(TEXT(" [1]")))
		<< *Lines[1];
	// The QA tool has no Accept step; its results stop being current at the next edit.
	EXPECT_FALSE(Tool->HasAccept());
	Tool->SetHullType({Tool->WorkingHulls[1].Id}, ETWHullType::Box);
	EXPECT_FALSE(Tool->IsQualityResultCurrent());
	End(EToolShutdownType::Completed);
	EXPECT_EQ(TW::FindAuthoringData(Mesh), nullptr);
}

TEST_F(FTWMeshAuthoringToolTest, TheHUDOutlinesAnOpenBoxOrLassoDrag)
{
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWSelect"));
	ASSERT_NE(Tool, nullptr);
	const FLinearColor HullColor = Tool->WorkingHulls[0].Color;
	const auto Outline = [Tool](ETWSelectionInteraction Interaction, TArray<FVector2D> Points, float DPIScale)
	{
		Tool->BrushProperties->Interaction = Interaction;
		Tool->OnClickPress(FInputDeviceRay(DownAt(5.0, 5.0), Points[0]));
		for (int32 Index = 1; Index < Points.Num(); ++Index)
			Tool->OnClickDrag(FInputDeviceRay(DownAt(5.0, 5.0), Points[Index]));
		FCanvas Canvas(nullptr, nullptr, nullptr, 0, FCanvas::CDM_DeferDrawing, DPIScale);
		Tool->DrawHUD(&Canvas, nullptr);
		Tool->OnTerminateDragSequence();
		return Canvas.GetElements();
	};
	// A lasso of three points closes into a triangle; the lines are in canvas units.
	const TArray<FCanvas::FElement> Lasso =
		Outline(ETWSelectionInteraction::Lasso, {FVector2D(10, 10), FVector2D(50, 10), FVector2D(30, 40)}, 2.0f);
	ASSERT_EQ(Lasso.Num(), 3);
	EXPECT_EQ(Lasso[1].A, FVector2D(25, 5));
	EXPECT_EQ(Lasso[2].A, FVector2D(15, 20));
	EXPECT_EQ(Lasso[2].B, FVector2D(5, 5));
	EXPECT_EQ(Lasso[0].Color, HullColor);
	// A box keeps its first and last point and draws the rectangle they span; a box of one point is one dot.
	const TArray<FCanvas::FElement> Box =
		Outline(ETWSelectionInteraction::Box, {FVector2D(10, 10), FVector2D(20, 20), FVector2D(50, 30)}, 1.0f);
	ASSERT_EQ(Box.Num(), 4);
	EXPECT_EQ(Box[0].B, FVector2D(50, 10));
	EXPECT_EQ(Box[2].B, FVector2D(10, 30));
	const TArray<FCanvas::FElement> Dot = Outline(ETWSelectionInteraction::Box, {FVector2D(10, 10)}, 1.0f);
	ASSERT_EQ(Dot.Num(), 1);
	EXPECT_EQ(Dot[0].A, Dot[0].B);
	// A brush stroke draws nothing.
	EXPECT_TRUE(Outline(ETWSelectionInteraction::Brush, {FVector2D(10, 10)}, 1.0f).IsEmpty());
	End(EToolShutdownType::Cancel);
}

TEST_F(FTWMeshAuthoringToolTest, TheSurfaceOverlaysLiveInTheTargetsWorldFromSetupToShutdown)
{
	UTWMeshAuthoringTool* Tool = Start(TEXT("TWPaint"));
	ASSERT_NE(Tool, nullptr);
	UDynamicMeshComponent* Surface = Tool->SurfaceOverlay;
	ASSERT_TRUE(IsValid(Surface));
	ASSERT_TRUE(IsValid(Tool->WalkableComponent));
	EXPECT_EQ(Surface->GetWorld(), World);
	EXPECT_TRUE(Surface->IsRegistered());
	EXPECT_TRUE(Surface->GetComponentTransform().Equals(Actor->GetStaticMeshComponent()->GetComponentTransform()));
	// The paint overlay follows the active hull's triangles, and shows nothing once the paint display is off.
	Tool->ExecuteToolAction(ETWModeToolAction::SelectAll);
	Tool->RefreshSurfaceOverlays();
	Tool->GetPaintOverlay()->FlushPendingRebuilds();
	EXPECT_EQ(Tool->GetPaintOverlay()->GetHighlightedTriangleCount(), 32);
	Tool->TogglePreviewOption(1);
	Tool->RefreshSurfaceOverlays();
	Tool->GetPaintOverlay()->FlushPendingRebuilds();
	EXPECT_EQ(Tool->GetPaintOverlay()->GetHighlightedTriangleCount(), 0);
	Tool->TogglePreviewOption(1);
	End(EToolShutdownType::Cancel);
	EXPECT_FALSE(Surface->IsRegistered());
	EXPECT_EQ(Tool->SurfaceOverlay, nullptr);
	EXPECT_EQ(Tool->GetPaintOverlay(), nullptr);
}
