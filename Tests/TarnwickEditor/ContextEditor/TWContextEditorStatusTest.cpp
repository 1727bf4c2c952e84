// What the Skeletal Mesh and Geometry Collection editor says after each action, and what its scripting replies:
// a refused action fails with the refusal's text, and the selected-triangle count follows every paint edit.
#include "Async/TaskGraphInterfaces.h"
#include "ContextEditor/TWContextEditorTestUtils.h"
#include "ContextEditor/TWContextJointMenu.h"
#include "Import/SkeletalMeshImportBuilder.h"
#include "Skeletal/TWCharacterTestAssets.h"

using namespace TWContextEditorTest;

namespace
{
// The running test's name goes into the path, so two tests do not share a package: Hero becomes
// /Temp/TWContextStatus_<test name>/Hero. It must be called from inside a running test, because
// there is no current test info otherwise.
FString StatusTestPackage(const TCHAR* Name)
{
	const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
	return FString::Printf(TEXT("/Temp/TWContextStatus_%s/%s"), *FString(Info->name()), Name);
}

USkeletalMesh* MakeStatusTestCharacter()
{
	UPackage* Package = CreatePackage(*StatusTestPackage(TEXT("Hero")));
	// The transactional flag lets changes to the mesh enter the undo history, and the standalone
	// flag keeps it from garbage collection in the editor while nothing refers to it.
	USkeletalMesh* Mesh = NewObject<USkeletalMesh>(Package, TEXT("Hero"), RF_Public | RF_Standalone | RF_Transactional);
	FString Error;
	// A failed build is reported with the builder's own message but does not stop the test, and
	// the mesh is returned all the same.
	EXPECT_TRUE(FSkeletalMeshImportBuilder::Build(Mesh, TW::TestFixtures::MakeArticulatedImportData(), Error)) << *Error;
	return Mesh;
}

FString StatusOf(const TSharedRef<FTWContextEditorToolkit>& Editor)
{
	return Editor->GetStatusText().ToString();
}
} // namespace

// The cases run in order on one editor, and each starts from the paint the previous one left.
TEST(FTWContextEditorStatus, ActionsReplyWhatTheyDidAndTheStatusCountsTheTrianglesNow)
{
	FUndoScope Undo;
	USkeletalMesh* Mesh = MakeStatusTestCharacter();
	const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(Mesh);
	ASSERT_TRUE(Editor->SelectRegionByName(TEXT("upperarm_l")));
	// This is the start of the status alone; for 12 triangles it reads "upperarm_l: 12 selected
	// triangles."
	const auto Counted = [](int32 Count) { return FString::Printf(TEXT("upperarm_l: %d selected triangles."), Count); };
	// A count cannot be negative, so -1 is free to mean any number above zero.
	constexpr int32 SomeTriangles = -1;
	struct FCase
	{
		const TCHAR* What;
		TFunction<bool()> Act;
		bool bReply;
		// A paint edit's status counts the region's triangles after it (SomeTriangles: more than none); a refusal's
		// status is its reason.
		TOptional<int32> Triangles;
		FString Reason;
	};
	// The editor's own actions, as its toolbar, its commands and its scripting run them.
	const int32 Selected = Editor->GetSelectedRegionIndex();
	// The order matters: invert expects 0 because select all ran just before it, and the bake is
	// refused because no fit has been made.
	const FCase Cases[] = {
		{TEXT("bake before a fit"),
		 [Editor] { return Editor->BakeSelected(); },
		 false,
		 {},
		 TEXT("Fit the selected region before baking.")},
		{TEXT("clear"),
		 [Editor, Selected] { return Editor->SetRegionPaint(Selected, ETWRegionPaintAction::Clear); },
		 true,
		 0,
		 {}},
		{TEXT("select all"),
		 [Editor, Selected] { return Editor->SetRegionPaint(Selected, ETWRegionPaintAction::SelectAll); },
		 true,
		 SomeTriangles,
		 {}},
		{TEXT("invert"),
		 [Editor]
		 {
			 // The edit's result is not passed on; the lambda returns true so that it fits the
			 // table, and the count is the real check.
			 Editor->ModifySelection(ETWTriangleSelectionEdit::Invert);
			 return true;
		 },
		 true,
		 0,
		 {}},
		{TEXT("reset"),
		 [Editor, Selected] { return Editor->SetRegionPaint(Selected, ETWRegionPaintAction::Reset); },
		 true,
		 SomeTriangles,
		 {}},
		{TEXT("clear a row without a region"),
		 [Editor] { return Editor->SetRegionPaint(100000, ETWRegionPaintAction::Clear); },
		 false,
		 {},
		 TEXT("Select a weighted bone or rigid piece with mesh geometry.")},
	};
	for (const FCase& Case : Cases)
	{
		// The action runs here, before the status is read, so the text belongs to this case.
		EXPECT_EQ(Case.Act(), Case.bReply) << TCHAR_TO_UTF8(Case.What);
		const std::string Status = TCHAR_TO_UTF8(*StatusOf(Editor));
		// An unset count marks a refusal, whose status must equal the reason exactly, with no
		// triangle count in front.
		if (!Case.Triangles.IsSet())
		{
			EXPECT_EQ(Status, std::string(TCHAR_TO_UTF8(*Case.Reason))) << TCHAR_TO_UTF8(Case.What);
			continue;
		}
		const int32 Count = Editor->GetSelectedTriangleCount();
		if (Case.Triangles.GetValue() == SomeTriangles)
		{
			EXPECT_GT(Count, 0) << TCHAR_TO_UTF8(Case.What);
		}
		else
		{
			EXPECT_EQ(Count, Case.Triangles.GetValue()) << TCHAR_TO_UTF8(Case.What);
		}
		// Searching backwards from position 0 can match at the very start alone, which makes this
		// a starts-with test. More text follows the count in the status.
		EXPECT_EQ(Status.rfind(TCHAR_TO_UTF8(*Counted(Count)), 0), 0u) << TCHAR_TO_UTF8(Case.What) << ": " << Status;
	}
}

// Tasks are not run inline here, and nothing ticks the editor before the checks, so the job is
// still pending when painting is tried.
TEST(FTWContextEditorStatus, PaintingWhileAJobRunsIsRefusedWithAReason)
{
	FUndoScope Undo;
	USkeletalMesh* Mesh = MakeStatusTestCharacter();
	const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(Mesh);
	ASSERT_TRUE(Editor->SelectRegionByName(TEXT("upperarm_l")));
	Editor->GenerateAll(false);
	ASSERT_TRUE(Editor->IsJobPending());
	EXPECT_FALSE(Editor->BeginPaintStroke());
	EXPECT_EQ(StatusOf(Editor), TEXT("A job is running. Wait for it to finish or press Cancel before painting."));
	// The whole-region edit is refused like the brush stroke, so neither way can change paint
	// under a running job.
	EXPECT_FALSE(Editor->SetRegionPaint(Editor->GetSelectedRegionIndex(), ETWRegionPaintAction::Clear));
	Editor->CancelJobs();
	// Cancelling may leave the job pending for a while; ticking until it has gone keeps the test
	// from ending with work in flight.
	while (Editor->IsJobPending())
		Editor->Tick(0.0f);
}

// Names compare without regard to case, so a label built from a name could show the spelling
// registered first, such as "pelvis" for "Pelvis".
TEST(FTWContextEditorStatus, JointTypeEntriesAreCapitalisedWhateverTheBoneNamesAre)
{
	// Bones named in lower case put those spellings into the name table first.
	const FName Bones[] = {TEXT("pelvis"), TEXT("spine"), TEXT("head"), TEXT("neck"), TEXT("hip")};
	(void)Bones;
	for (const FTWJointMenuEntry& Entry : TW::GetJointTypeMenuEntries())
	{
		const FString Label = Entry.Label.ToString();
		// Separators have empty labels, and reading the first character of one would be out of
		// range.
		if (!Label.IsEmpty())
		{
			EXPECT_TRUE(FChar::IsUpper(Label[0])) << TCHAR_TO_UTF8(*Label);
		}
	}
}
