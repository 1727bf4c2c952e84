// The gathering of the level selection and Open Editor: which components count, in which order, and which editors
// open for them.
#include "Components/ChildActorComponent.h"
#include "Components/StaticMeshComponent.h"
#include "ContextEditor/TWContextCommands.h"
#include "ContextEditor/TWContextEditorToolkit.h"
#include "Core/Mesh/TWStaticMeshFixtures.h"
#include "Engine/StaticMeshActor.h"
#include "HAL/IConsoleManager.h"
#include "LevelEditor.h"
#include "Modules/ModuleManager.h"
#include "Misc/OutputDeviceCapture.h"
#include "Misc/OutputDeviceRedirector.h"
#include "Selection.h"
#include "Templates/UnrealTemplate.h"
#include "LevelEditor/TWSelectionTestUtils.h"
#include "Materials/MaterialInterface.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

namespace
{
// Adds static mesh placement to the shared selection level and closes the asset editors that a
// test opened.
class FTWEditorSelectionGatherTest : public TWSelectionTest::FSelectionTestLevel
{
protected:
	void TearDown() override
	{
		// The open editors are listed per toolkit class, not per test, so one left open would
		// spoil the counts that a later test expects.
		for (const TSharedRef<FTWStaticMeshEditorToolkit>& Editor : FTWStaticMeshEditorToolkit::GetOpenEditors())
			Editor->CloseWindow();
		for (const TSharedRef<FTWContextEditorToolkit>& Editor : FTWContextEditorToolkit::GetOpenEditors())
			Editor->CloseWindow();
		// The base class goes last, so the editors close while the level set up by it still
		// exists.
		FSelectionTestLevel::TearDown();
	}
	// The actor is placed but not selected, so each test decides the order of the selection. A
	// null Mesh gives a component without a mesh.
	AStaticMeshActor* PlaceMesh(UStaticMesh* Mesh)
	{
		AStaticMeshActor* Actor = World->SpawnActor<AStaticMeshActor>();
		Actor->GetStaticMeshComponent()->SetStaticMesh(Mesh);
		return Actor;
	}
	// The mesh is rooted so that garbage collection cannot take it while the test holds a plain
	// pointer. The caller has to remove it from the root when done.
	static UStaticMesh* MakeGatherTestMesh(const TCHAR* Name)
	{
		UStaticMesh* Mesh = TWStaticMeshFixtures::MakeGridMesh(Name, {2});
		Mesh->AddToRoot();
		return Mesh;
	}
};
} // namespace

TEST_F(FTWEditorSelectionGatherTest, DirectComponentsComeFirstThenTheActorsOwnComponentsEachOnceWithoutChildActors)
{
	UStaticMesh* Crate = MakeGatherTestMesh(TEXT("SM_GatherCrate"));
	UStaticMesh* Lamp = MakeGatherTestMesh(TEXT("SM_GatherLamp"));
	AStaticMeshActor* First = PlaceMesh(Crate);
	// A second component without a mesh on the same actor: the gathering lists it all the same,
	// while HasSelectedStaticMesh does not count such a component.
	UStaticMeshComponent* Empty = NewObject<UStaticMeshComponent>(First, TEXT("EmptyMesh"));
	Empty->RegisterComponent();
	AStaticMeshActor* Second = PlaceMesh(Crate);
	UChildActorComponent* ChildComponent = NewObject<UChildActorComponent>(Second, TEXT("Lamp"));
	// The class is set before the component is registered, because registration is what spawns the
	// child actor that is fetched next.
	ChildComponent->SetChildActorClass(AStaticMeshActor::StaticClass());
	ChildComponent->RegisterComponent();
	AStaticMeshActor* Child = Cast<AStaticMeshActor>(ChildComponent->GetChildActor());
	ASSERT_NE(Child, nullptr);
	// With a mesh of its own the child would be a full candidate, so its absence from the result
	// can come only from its being a child actor.
	Child->GetStaticMeshComponent()->SetStaticMesh(Lamp);

	// The second actor's component is selected directly, before the actors: it keeps its place in front.
	GEditor->SelectComponent(Second->GetStaticMeshComponent(), true, true);
	GEditor->SelectActor(First, true, true);
	GEditor->SelectActor(Second, true, true);
	// Second's component leads because it was selected directly. First then gives its own two
	// components, and Second adds nothing, since its component is already listed and the child's
	// is left out.
	const TArray<UStaticMeshComponent*> Expected = {Second->GetStaticMeshComponent(), First->GetStaticMeshComponent(), Empty};
	EXPECT_EQ(FTWEditorSelectionActions::GatherSelectedStaticMeshComponents(), Expected);
	TArray<UStaticMeshComponent*> WithChildren;
	Second->GetComponents(WithChildren, true);
	EXPECT_TRUE(WithChildren.Contains(Child->GetStaticMeshComponent())) << "the child actor's mesh is there to be left out";

	// A child actor that is selected itself does count, and it comes last because it joined the
	// selection last.
	GEditor->SelectActor(Child, true, true);
	EXPECT_EQ(FTWEditorSelectionActions::GatherSelectedStaticMeshComponents().Last(), Child->GetStaticMeshComponent());
	Crate->RemoveFromRoot();
	Lamp->RemoveFromRoot();
}

TEST_F(FTWEditorSelectionGatherTest, OnlyAStaticMeshComponentWithAMeshEnablesOpenEditor)
{
	UStaticMesh* Crate = MakeGatherTestMesh(TEXT("SM_GatherEnable"));
	AStaticMeshActor* WithMesh = PlaceMesh(Crate);
	AStaticMeshActor* WithoutMesh = PlaceMesh(nullptr);
	ASkeletalMeshActor* Character = PlaceCharacter(TWSelectionTest::MakeCharacter(TEXT("Hero")), false);
	AGeometryCollectionActor* Wall = PlaceWall(TWSelectionTest::MakeWall(TEXT("Wall")), false);
	struct FCase
	{
		const TCHAR* Name;
		TArray<AActor*> Selection;
		bool bStaticMesh;
		bool bSkeletal;
		bool bCollection;
	};
	// The third case separates a component without a mesh from no component at all. The last case
	// puts the empty mesh actor first, so a check that stopped at the first static mesh component
	// would wrongly answer false.
	const FCase Cases[] = {
		{TEXT("nothing"), {}, false, false, false},
		{TEXT("a mesh actor"), {WithMesh}, true, false, false},
		{TEXT("a mesh actor without a mesh"), {WithoutMesh}, false, false, false},
		{TEXT("a character only"), {Character}, false, true, false},
		{TEXT("a wall only"), {Wall}, false, false, true},
		{TEXT("all four"), {WithoutMesh, Character, Wall, WithMesh}, true, true, true},
	};
	for (const FCase& Case : Cases)
	{
		// Without this the actors of the previous case would stay selected, since each SelectActor
		// call adds to the selection.
		GEditor->SelectNone(false);
		for (AActor* Actor : Case.Selection)
			GEditor->SelectActor(Actor, true, true);
		EXPECT_EQ(FTWEditorSelectionActions::HasSelectedStaticMesh(), Case.bStaticMesh) << Case.Name;
		EXPECT_EQ(!FTWEditorSelectionActions::GatherSelectedSkeletalMeshComponents().IsEmpty(), Case.bSkeletal) << Case.Name;
		EXPECT_EQ(!FTWEditorSelectionActions::GatherSelectedGeometryCollectionComponents().IsEmpty(), Case.bCollection)
			<< Case.Name;
	}
	Crate->RemoveFromRoot();
}

TEST_F(FTWEditorSelectionGatherTest, OpenEditorOpensOneEditorPerAssetStaticMeshEditorsFirstAndFocusesThemAfterwards)
{
	// The toolkits opened below need the default materials and their command set, and TCommands
	// has to be registered before it can be looked up.
	UMaterialInterface::InitDefaultMaterials();
	TCommands<FTWContextCommands>::Register();
	UStaticMesh* Crate = MakeGatherTestMesh(TEXT("SM_GatherOpen"));
	USkeletalMesh* Hero = TWSelectionTest::MakeCharacter(TEXT("Hero"));
	UGeometryCollection* Wall = TWSelectionTest::MakeWall(TEXT("Wall"));
	// The character and the wall come before the two crates in the selection; the crate still opens first.
	PlaceCharacter(Hero);
	PlaceWall(Wall);
	// Two actors share one mesh and a third has none, so three selected static mesh actors must
	// lead to a single static mesh editor.
	GEditor->SelectActor(PlaceMesh(Crate), true, true);
	GEditor->SelectActor(PlaceMesh(Crate), true, true);
	GEditor->SelectActor(PlaceMesh(nullptr), true, true);

	FTWEditorSelectionActions::OpenEditorForSelection();
	// The count is asserted, not just expected, because the next line indexes the array.
	ASSERT_EQ(FTWStaticMeshEditorToolkit::GetOpenEditors().Num(), 1);
	const TSharedRef<FTWStaticMeshEditorToolkit> CrateEditor = FTWStaticMeshEditorToolkit::GetOpenEditors()[0];
	EXPECT_EQ(CrateEditor->GetMesh(), Crate);
	const TArray<TSharedRef<FTWContextEditorToolkit>> ContextEditors = FTWContextEditorToolkit::GetOpenEditors();
	ASSERT_EQ(ContextEditors.Num(), 2);
	EXPECT_EQ(ContextEditors[0]->GetEditedAsset(), Hero);
	EXPECT_EQ(ContextEditors[1]->GetEditedAsset(), Wall);
	// Less or equal, since two editors opened right after each other can get the same time stamp.
	EXPECT_LE(CrateEditor->GetOpenTime(), ContextEditors[0]->GetOpenTime());

	// The second call finds all three editors open. The crate is selected through two actors, yet
	// its editor gains one focus and not two.
	const int32 Focus = CrateEditor->GetFocusCount();
	FTWEditorSelectionActions::OpenEditorForSelection();
	EXPECT_EQ(FTWStaticMeshEditorToolkit::GetOpenEditors().Num(), 1);
	EXPECT_EQ(FTWContextEditorToolkit::GetOpenEditors().Num(), 2);
	EXPECT_EQ(CrateEditor->GetFocusCount(), Focus + 1);

	GEditor->SelectNone(false);
	FTWEditorSelectionActions::OpenEditorForSelection();
	EXPECT_EQ(CrateEditor->GetFocusCount(), Focus + 1) << "an empty selection opens nothing";
	Crate->RemoveFromRoot();
}

TEST_F(FTWEditorSelectionGatherTest, TheLevelCommandsPlaceEachKindAndAddToTheSelectionWhenAsked)
{
	// The level editor's module holds the commands.
	FModuleManager::LoadModuleChecked<FLevelEditorModule>(TEXT("LevelEditor"));
	// The commands run in GWorld, so the test level takes its place for this scope; the guard puts
	// the former world back even when an assertion returns early.
	TGuardValue<UWorld*> LevelWorld(GWorld, World);
	UStaticMesh* Crate = MakeGatherTestMesh(TEXT("SM_GatherCommand"));
	const USkeletalMesh* Hero = TWSelectionTest::MakeCharacter(TEXT("Hero"));
	const UGeometryCollection* Wall = TWSelectionTest::MakeWall(TEXT("Wall"));
	const FString HeroPath = Hero->GetPathName();
	const FString WallPath = Wall->GetPathName();
	// The capture has to exist before the commands run, because their outcome is checked through
	// the log lines.
	FOutputDeviceCapture Log;
	// Three commands place an actor and three are refused. Add and add show that the keyword
	// ignores case. The refusals are a wall path given for a skeletal mesh, a missing path, and
	// two coordinates where three are needed.
	for (const FString& Command : TArray<FString>{
			 TEXT("Level.PlaceSkeletalMesh ") + HeroPath + TEXT(" 10 20 30"),
			 TEXT("Level.PlaceGeometryCollection ") + WallPath + TEXT(" Add"),
			 TEXT("Level.PlaceStaticMesh ") + Crate->GetPathName() + TEXT(" add"), TEXT("Level.PlaceSkeletalMesh ") + WallPath,
			 TEXT("Level.PlaceGeometryCollection"), TEXT("Level.PlaceStaticMesh ") + HeroPath + TEXT(" 1 2")})
		IConsoleManager::Get().ProcessUserConsoleInput(*Command, *GLog, nullptr);

	EXPECT_TRUE(Log.HasLine(TEXT("LogLevelEditorCommands: Display: Placed Hero at X=10.000 Y=20.000 Z=30.000 and selected it.")));
	// Without coordinates the actor lands at the origin, and Add still parses directly after the
	// path.
	EXPECT_TRUE(Log.HasLine(
		TEXT("LogLevelEditorCommands: Display: Placed Wall at X=0.000 Y=0.000 Z=0.000 and added it to the selection.")));
	// An asset of another class is reported just like a path with no asset. The path itself is
	// well formed, so this is a different message from the usage line.
	EXPECT_TRUE(Log.HasLine(
		*(TEXT("LogLevelEditorCommands: Warning: Level.PlaceSkeletalMesh: no Skeletal Mesh at ") + WallPath + TEXT("."))));
	EXPECT_TRUE(
		Log.HasLine(TEXT("LogLevelEditorCommands: Warning: Usage: Level.PlaceGeometryCollection <ObjectPath> [X Y Z] [Add]")));
	EXPECT_TRUE(Log.HasLine(TEXT("LogLevelEditorCommands: Warning: Usage: Level.PlaceStaticMesh <ObjectPath> [X Y Z] [Add]")));
	// Exactly the three accepted commands placed an actor; a refused one leaves nothing behind in
	// the level.
	ASSERT_EQ(World->GetActors().Num(), 3);
	// All three are selected because the second and the third command asked to add. Without the
	// keyword, each would have replaced the selection before it.
	EXPECT_EQ(GEditor->GetSelectedActors()->Num(), 3);
	EXPECT_EQ(FTWEditorSelectionActions::GatherSelectedSkeletalMeshComponents()[0]->GetSkeletalMeshAsset(), Hero);
	EXPECT_EQ(FTWEditorSelectionActions::GatherSelectedGeometryCollectionComponents()[0]->GetRestCollection(), Wall);
	EXPECT_TRUE(FTWEditorSelectionActions::HasSelectedStaticMesh());
	Crate->RemoveFromRoot();
}
