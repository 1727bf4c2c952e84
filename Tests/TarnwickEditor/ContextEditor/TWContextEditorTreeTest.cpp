// The context editor's joint types and their menu, the command table with its chords and enable rules, the
// collision details hooks and the mirrored fit copy.
#include "Async/TaskGraphInterfaces.h"
#include "ContextEditor/TWContextEditorTestUtils.h"
#include "ContextEditor/TWContextJointMenu.h"
#include "Editor/TWContextSettings.h"
#include "Editor/TWHullDetails.h"
#include "Framework/Commands/UICommandList.h"
#include "GenericPlatform/GenericApplication.h"
#include "IDetailsView.h"
#include "Skeletal/TWCharacterTestAssets.h"
#include "UObject/UnrealType.h"

using namespace TWContextEditorTest;

namespace
{
// With tasks run on the calling thread, a fit has done its work when FitSelected returns. Its
// result still waits for the next Tick, so one Tick is enough in these tests and no waiting loop
// is needed.
struct FTreeTestInlineTasks
{
	FTreeTestInlineTasks() { FTaskGraphInterface::SetRunInlineForTesting(true); }
	// This switches inline running off instead of restoring an earlier value, so two of these
	// scopes must not be nested.
	~FTreeTestInlineTasks() { FTaskGraphInterface::SetRunInlineForTesting(false); }
};

// Edit receives a rule that has its pattern and otherwise default values, so a case states just
// what differs. It is called unconditionally, and an empty function is not allowed; a plain rule
// passes an empty lambda.
FTWBoneRule MakeTreeTestRule(const TCHAR* Pattern, TFunction<void(FTWBoneRule&)> Edit)
{
	FTWBoneRule Rule;
	Rule.Pattern = Pattern;
	Edit(Rule);
	return Rule;
}

// The result refers into Entries, so the array must outlive it. Separators share the empty label,
// so searching for that would give the first of them.
const FTWJointMenuEntry& FindJointMenuEntry(const TArray<FTWJointMenuEntry>& Entries, const TCHAR* Label)
{
	const FTWJointMenuEntry* Entry =
		Entries.FindByPredicate([Label](const FTWJointMenuEntry& Candidate) { return Candidate.Label.ToString() == Label; });
	// A label missing from the menu stops the run here instead of dereferencing null.
	check(Entry);
	return *Entry;
}
} // namespace

// The text is chosen in steps: a matching rule decides if there is one, and the bone's name is
// consulted when no rule matches.
TEST(FTWContextEditorTree, JointTypeTextFollowsTheRuleThenTheBoneName)
{
	UTWCharacterGenerationSettings* Settings = NewObject<UTWCharacterGenerationSettings>(GetTransientPackage());
	Settings->BoneRules = {
		MakeTreeTestRule(TEXT("tail_*"), [](FTWBoneRule& Rule) { Rule.bGetsBody = false; }),
		MakeTreeTestRule(TEXT("lowerarm_l"),
						 [](FTWBoneRule& Rule)
						 {
							 // The role alone would read "Elbow". Custom limits are set too and go
							 // first, so the text names the joint kind, "Fixed".
							 Rule.Role = ETWJointRole::Elbow;
							 Rule.bCustomLimits = true;
							 Rule.Kind = ETWJointKind::Fixed;
						 }),
		MakeTreeTestRule(TEXT("pouch"), [](FTWBoneRule&) {}),
		MakeTreeTestRule(TEXT("flap"), [](FTWBoneRule& Rule) { Rule.Role = ETWJointRole::Knee; }),
	};
	struct FCase
	{
		const UTWCharacterGenerationSettings* Settings;
		const TCHAR* Bone;
		const TCHAR* Text;
	};
	// A matching rule without a role gives "Plain" for pouch instead of falling back to the name.
	// LeftForeArm matches no pattern and is recognised by name, and holster matches neither, so
	// its text is empty. Without settings the name still works, as for head.
	const FCase Cases[] = {
		{Settings, TEXT("tail_03"), TEXT("No body")},	{Settings, TEXT("lowerarm_l"), TEXT("Fixed")},
		{Settings, TEXT("pouch"), TEXT("Plain")},		{Settings, TEXT("flap"), TEXT("Knee")},
		{Settings, TEXT("LeftForeArm"), TEXT("Elbow")}, {Settings, TEXT("holster"), TEXT("")},
		{nullptr, TEXT("head"), TEXT("Head")},
	};
	for (const FCase& Case : Cases)
		EXPECT_EQ(TW::GetJointTypeText(Case.Settings, Case.Bone).ToString(), Case.Text) << Case.Bone;
	// No settings means no rule and not an error, which the name-only case above relies on.
	EXPECT_EQ(TW::FindBoneRuleForBone(nullptr, TEXT("tail_03")), nullptr);
}

// Menu entries carry an Edit function. The test takes those functions from the table and gives
// them to SetJointType, as a menu choice would.
TEST(FTWContextEditorTree, TheJointTypeMenuIsOneTableWhoseEntriesWriteOneRulePerBone)
{
	FUndoScope Undo;
	const TArray<FTWJointMenuEntry> Entries = TW::GetJointTypeMenuEntries();
	TArray<FString> Labels;
	for (const FTWJointMenuEntry& Entry : Entries)
		Labels.Add(Entry.Label.ToString());
	// Order is part of the check: detection, 13 body joints, four joint kinds and the entry for no
	// body, with empty labels as the separators between the groups.
	const TArray<FString> Expected = {TEXT("Detect From Name"),
									  TEXT(""),
									  TEXT("Pelvis"),
									  TEXT("Spine"),
									  TEXT("Neck"),
									  TEXT("Head"),
									  TEXT("Clavicle"),
									  TEXT("Shoulder"),
									  TEXT("Elbow"),
									  TEXT("Wrist"),
									  TEXT("Hip"),
									  TEXT("Knee"),
									  TEXT("Ankle"),
									  TEXT("Toe"),
									  TEXT("Finger"),
									  TEXT(""),
									  TEXT("Hinge That Opens"),
									  TEXT("Cone (45 Degrees)"),
									  TEXT("Sliding (Tentacle)"),
									  TEXT("Fixed"),
									  TEXT(""),
									  TEXT("No Body")};
	EXPECT_EQ(Labels, Expected);
	EXPECT_EQ(FindJointMenuEntry(Entries, TEXT("Elbow")).Tooltip.ToString(), TEXT("Forearm: hinge that only bends forward."));
	EXPECT_TRUE(FindJointMenuEntry(Entries, TEXT("Hinge That Opens")).bHingeSubmenu);
	const TArray<FTWJointMenuEntry> Hinges = TW::GetHingeDirectionMenuEntries();
	// Entries 1 and 4 are indexed later, so a wrong size must end the test.
	ASSERT_EQ(Hinges.Num(), 6);
	EXPECT_EQ(Hinges[4].Tooltip.ToString(), TEXT("Away from the middle of the character, as a spider's leg lifts."));

	const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(TWCharacterTestAssets::MakeArticulatedMesh());
	UTWCharacterGenerationSettings* Settings = Editor->GetCharacterSettings();
	const FName Bone = TEXT("lowerarm_l");
	// Both patterns match lowerarm_l, and the earlier rule decides, so the text is "No body"
	// although the wildcard asks for a wrist.
	Settings->BoneRules = {MakeTreeTestRule(TEXT("LOWERARM_L"), [](FTWBoneRule& Rule) { Rule.bGetsBody = false; }),
						   MakeTreeTestRule(TEXT("lowerarm_*"), [](FTWBoneRule& Rule) { Rule.Role = ETWJointRole::Wrist; })};
	EXPECT_EQ(TW::GetJointTypeText(Settings, Bone).ToString(), TEXT("No body"));
	// A cone starts from the rule defaults, so the bone gets its body back.
	Editor->SetJointType(Settings, Bone, FindJointMenuEntry(Entries, TEXT("Cone (45 Degrees)")).Edit);
	// Two rules before and two after: the bone's own rule was replaced, and the wildcard was left
	// alone. The new rule must also stay ahead of the wildcard, or the next text would read
	// "Wrist".
	ASSERT_EQ(Settings->BoneRules.Num(), 2) << "the rule named like the bone (any case) was replaced";
	EXPECT_EQ(TW::GetJointTypeText(Settings, Bone).ToString(), TEXT("Cone"));
	Editor->SetJointType(Settings, Bone, Hinges[1].Edit);
	// The second hinge entry writes into the same rule at index 0 and leaves no second rule for
	// the bone.
	EXPECT_EQ(Settings->BoneRules[0].Kind, ETWJointKind::Hinge);
	EXPECT_EQ(Settings->BoneRules[0].BendDirection, ETWBendDirection::Backward);
	// Detect removes only the bone's own rule; the wildcard still decides the text.
	Editor->SetJointType(Settings, Bone, FindJointMenuEntry(Entries, TEXT("Detect From Name")).Edit);
	// Removing the bone's rule leaves the wildcard alone, so detection from the name is not
	// reached and "Wrist" comes from that rule.
	ASSERT_EQ(Settings->BoneRules.Num(), 1);
	EXPECT_EQ(TW::GetJointTypeText(Settings, Bone).ToString(), TEXT("Wrist"));
	ASSERT_TRUE(GEditor->UndoTransaction());
	// One undo takes back the removal and nothing more, so the count goes from 1 to 2.
	EXPECT_EQ(Settings->BoneRules.Num(), 2) << "each choice is one Set Joint Type step";
}

// The menu follows the selected row: a row without a region gives no widget at all, not an empty
// menu.
TEST(FTWContextEditorTree, TheContextMenuOpensOnRegionsOnly)
{
	FUndoScope Undo;
	const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(TWCharacterTestAssets::MakeArticulatedMesh());
	// A new editor starts with a region selected, so the menu is available without a click.
	EXPECT_TRUE(Editor->MakeTreeContextMenu().IsValid());
	// The row is searched for rather than fixed by index; the loop keeps the last item whose key
	// has no region.
	int32 Unweighted = INDEX_NONE;
	for (const TPair<int32, TSharedPtr<FTWContextTreeItem>>& Entry : Editor->GetTreeItems())
		if (!Editor->GetRegions().Contains(Entry.Key))
			Unweighted = Entry.Key;
	ASSERT_NE(Unweighted, INDEX_NONE) << "the fixture has a bone without weighted triangles";
	// The handler is called directly, in place of a click on the row in the tree.
	Editor->OnRegionSelectionChanged(Editor->GetTreeItems()[Unweighted], ESelectInfo::Direct);
	EXPECT_FALSE(Editor->MakeTreeContextMenu().IsValid());
}

// The test walks the spec table for the chords, then asks the toolkits' own command lists what may
// run: first idle, then during a fit.
TEST(FTWContextEditorTree, EveryCommandHasItsChordAndItsEnableRuleFromOneTable)
{
	FUndoScope Undo;
	FTreeTestInlineTasks Inline;
	// Get needs registered commands, and this line runs before the first MakeEditor, which would
	// have registered them.
	RegisterContextCommands();
	const FTWContextCommands& Commands = FTWContextCommands::Get();
	const TArray<FTWContextCommandSpec> Specs = FTWContextCommands::GetCommandSpecs();
	ASSERT_EQ(Specs.Num(), 18);
	for (const FTWContextCommandSpec& Spec : Specs)
	{
		// The spec holds a pointer to a member, so this reads the command field that belongs to
		// the row.
		const TSharedPtr<FUICommandInfo>& Command = Commands.*Spec.Command;
		ASSERT_TRUE(Command.IsValid()) << Spec.Name;
		EXPECT_EQ(Command->GetDefaultChord(EMultipleKeyBindingIndex::Primary), Spec.Chord) << Spec.Name;
	}

	const TSharedRef<FTWContextEditorToolkit> Character = MakeEditor(TWCharacterTestAssets::MakeArticulatedMesh());
	const TSharedRef<FTWContextEditorToolkit> Wall = MakeEditor(TWCharacterTestAssets::MakeWall());
	// Names come out in table order and go through the real enable check, so a command that was
	// never bound would be missing here.
	const auto Enabled = [&Commands](const TSharedRef<FTWContextEditorToolkit>& Editor)
	{
		TArray<FName> Names;
		for (const FTWContextCommandSpec& Spec : FTWContextCommands::GetCommandSpecs())
			if (Editor->GetToolkitCommands()->CanExecuteAction((Commands.*Spec.Command).ToSharedRef()))
				Names.Add(Spec.Name);
		return Names;
	};
	const TArray<FName> Views = {TEXT("TogglePaint"), TEXT("ToggleCollision"), TEXT("ToggleSolidCollision"),
								 TEXT("TogglePaintOverlay")};
	// The list is taken by value, so adding the four view toggles does not change the caller's
	// array. They belong to every expected set, because they stay enabled in each state tested.
	const auto With = [&Views](TArray<FName> All)
	{
		All.Append(Views);
		All.Sort(FNameLexicalLess());
		return All;
	};
	// Both sides are sorted by spelling, so the comparison is about which commands are enabled and
	// not about their order.
	const auto Sorted = [](TArray<FName> Names)
	{
		Names.Sort(FNameLexicalLess());
		return Names;
	};
	const TArray<FName> Editing = {TEXT("FitSelected"),	 TEXT("BakeSelected"), TEXT("SelectAll"), TEXT("ClearPaint"),
								   TEXT("ResetPaint"),	 TEXT("Invert"),	   TEXT("Grow"),	  TEXT("Shrink"),
								   TEXT("ToggleHidden"), TEXT("ToggleLocked")};
	TArray<FName> IdleCharacter = Editing;
	// An idle character enables 10 editing commands, these two and four view toggles, 16 of 18.
	// The other two are the piece generator and Cancel, which has nothing to cancel.
	IdleCharacter.Append({TEXT("GenerateCharacter"), TEXT("CopyToMirroredBone")});
	EXPECT_EQ(Sorted(Enabled(Character)), With(IdleCharacter));
	TArray<FName> IdleWall = Editing;
	// The wall swaps the two character commands for its own generator: 10 + 1 + 4 = 15.
	IdleWall.Add(TEXT("GenerateAllPieces"));
	EXPECT_EQ(Sorted(Enabled(Wall)), With(IdleWall));

	// While a fit runs only Cancel, the region toggles and the view toggles act; Escape cancels it.
	Character->FitSelected();
	// The work itself has run inline, but the job counts as pending until a Tick takes its result.
	// That gap is what the next checks use.
	ASSERT_TRUE(Character->IsJobPending());
	// Seven commands remain: these three and the four view toggles. Fit, bake and the paint edits
	// are off until the job ends.
	EXPECT_EQ(Sorted(Enabled(Character)), With(TArray<FName>({TEXT("Cancel"), TEXT("ToggleHidden"), TEXT("ToggleLocked")})));
	// The call returns true when the key found an enabled command, so this covers the binding and
	// the enable rule together.
	EXPECT_TRUE(Character->GetToolkitCommands()->ProcessCommandBindings(EKeys::Escape, FModifierKeysState(), false));
	// The cancellation is noticed in Tick, which drops the finished result and sets the status
	// compared below.
	Character->Tick(0.0f);
	EXPECT_EQ(Character->GetStatusText().ToString(), TEXT("Fit cancelled or source changed; no collision was applied."));

	// Ctrl+Enter bakes the fitted region.
	Character->FitSelected();
	// The fit has to be taken over by a Tick first; until then the job is pending and the bake is
	// disabled.
	Character->Tick(0.0f);
	// The third flag is the left Ctrl key. The others stay false, since a further modifier would
	// make a different chord.
	const FModifierKeysState Ctrl(false, false, true, false, false, false, false, false, false);
	EXPECT_TRUE(Character->GetToolkitCommands()->ProcessCommandBindings(EKeys::Enter, Ctrl, false));
	EXPECT_NE(Character->GetTargetPhysicsAsset(), nullptr);
}

// The details object is shared with another editor, so part of its properties is filtered out
// here. The second half of the test separates view switches from edits of the hull.
TEST(FTWContextEditorTree, TheCollisionDetailsHideTheStaticMeshEditorsBrushAndAHullEditDiscardsThePreview)
{
	FUndoScope Undo;
	FTreeTestInlineTasks Inline;
	const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(TWCharacterTestAssets::MakeArticulatedMesh());
	struct FCase
	{
		const TCHAR* Property;
		bool bVisible;
	};
	const FCase Cases[] = {{TEXT("bReplaceAllCollision"), false},
						   {TEXT("bLiveFit"), false},
						   {TEXT("bMirrorX"), false},
						   {TEXT("bMirrorY"), false},
						   {TEXT("bMirrorZ"), false},
						   {TEXT("Falloff"), false},
						   {TEXT("bConnectedOnly"), false},
						   {TEXT("Hull"), true},
						   {TEXT("BrushRadius"), true},
						   {TEXT("bShowCollision"), true},
						   {TEXT("QualityReport"), true}};
	// The filter receives the property together with the objects being shown, so the query is
	// built as the details view would build it.
	const TArray<TWeakObjectPtr<UObject>> Objects = {Editor->GetHullDetails()};
	for (const FCase& Case : Cases)
	{
		const FProperty* Property = UTWHullDetails::StaticClass()->FindPropertyByName(Case.Property);
		ASSERT_NE(Property, nullptr) << Case.Property;
		EXPECT_EQ(Editor->IsDetailsPropertyVisible(FPropertyAndParent(*Property, {}, Objects)), Case.bVisible) << Case.Property;
	}

	const int32 Region = Editor->GetSelectedRegionIndex();
	Editor->FitSelected();
	Editor->Tick(0.0f);
	// One capsule is previewed. The checks below need a preview that can be lost, so the test ends
	// if there is none.
	ASSERT_EQ(Editor->GetPreviewShapeCount(Region), 1);
	const uint64 Serial = Editor->GetEditSerial();
	// The handler is given the name of the changed property directly, as no details panel takes
	// part in the test.
	Editor->HandleHullDetailsChanged(TEXT("bShowCollision"));
	EXPECT_EQ(Editor->GetPreviewShapeCount(Region), 1) << "a view switch keeps the preview";
	EXPECT_EQ(Editor->GetEditSerial(), Serial);
	// The paint is copied before the edit, because the details object holds settings without
	// paint; writing it back whole would empty the region.
	const FTWHullDef PaintBefore = TWTest::CopyPaint(*Editor->GetSelectedHull());
	// With empty paint the later comparison would pass even if the paint had been lost.
	ASSERT_FALSE(PaintBefore.Triangles.IsEmpty());
	Editor->GetHullDetails()->Hull.Type = ETWHullType::Sphere;
	// Changing the details object does not reach the region by itself; this call carries the
	// settings across.
	Editor->HandleHullDetailsChanged(TEXT("Hull"));
	EXPECT_EQ(Editor->GetSelectedHull()->Type, ETWHullType::Sphere) << "the edit went back to the region";
	EXPECT_TRUE(Editor->GetSelectedHull()->HasSamePaintState(PaintBefore)) << "the region keeps its paint";
	// The preview was fitted as a capsule and no longer fits a sphere, so it is dropped from 1 to
	// 0 and not kept as something to bake.
	EXPECT_EQ(Editor->GetPreviewShapeCount(Region), 0);
	EXPECT_GT(Editor->GetEditSerial(), Serial);
}

// Three refusals surround the one copy that works: no fit yet, a locked partner, and a bone
// without a partner.
TEST(FTWContextEditorTree, CopyFitToMirroredBoneMirrorsThePreviewAndTheSettingsOntoThePartner)
{
	FUndoScope Undo;
	FTreeTestInlineTasks Inline;
	USkeletalMesh* Mesh = TWCharacterTestAssets::MakeArticulatedMesh();
	const TSharedRef<FTWContextEditorToolkit> Editor = MakeEditor(Mesh);
	// Bones are looked up by name, so the test does not depend on their order in the skeleton. The
	// region ids are these same indices.
	const int32 Left = Mesh->GetRefSkeleton().FindBoneIndex(TEXT("upperarm_l"));
	const int32 Right = Mesh->GetRefSkeleton().FindBoneIndex(TEXT("upperarm_r"));
	ASSERT_TRUE(Editor->SelectRegionById(Left));

	// Nothing has been fitted, so there is no shape to mirror and the copy is refused.
	Editor->CopyFitToMirroredBone();
	EXPECT_EQ(Editor->GetStatusText().ToString(),
			  TEXT("Fit or generate collision for this bone before copying it to the opposite side."));
	// The default is 0.0, so 1.5 shows whether settings travel with the shape. It is set before
	// the fit, so the preview is made with it.
	Editor->GetDraftData()->Hulls[Left].Fit.Inflate = 1.5;
	Editor->FitSelected();
	Editor->Tick(0.0f);
	ASSERT_EQ(Editor->GetPreviewShapeCount(Left), 1);

	// The lock on the target is what refuses the copy; the source is ready at this point, with its
	// one preview shape.
	Editor->SetRegionLocked(Right, true);
	Editor->CopyFitToMirroredBone();
	EXPECT_EQ(Editor->GetStatusText().ToString(), TEXT("upperarm_r is locked or stale. Unlock it or clear its paint first."));
	// The refused copy leaves no half-finished preview on the right arm.
	EXPECT_EQ(Editor->GetPreviewShapeCount(Right), 0);
	Editor->SetRegionLocked(Right, false);

	Editor->CopyFitToMirroredBone();
	EXPECT_EQ(Editor->GetStatusText().ToString(),
			  TEXT("Copied the fit to upperarm_r. Review the preview, then Bake to write it."));
	// The next lines take element 0 of both previews, so the count must be checked first.
	ASSERT_EQ(Editor->GetPreviewShapeCount(Right), 1);
	// Both references point into the stored previews and are used up before the undo, which may
	// replace them.
	const FTWShape& Source = Editor->GetPreviewShapes()[Left][0];
	const FTWShape& Mirrored = Editor->GetPreviewShapes()[Right][0];
	EXPECT_EQ(Mirrored.Type, ETWHullType::Capsule);
	// The mirrored shape carries the partner's hull id. With the source's id it would refer to the
	// left arm's hull.
	EXPECT_EQ(Mirrored.HullId, Editor->GetDraftData()->Hulls[Right].Id);
	// Mirroring changes the place and direction of a capsule but not its size, so radius and
	// length must be equal.
	EXPECT_NEAR(Mirrored.Radius, Source.Radius, 1e-6);
	EXPECT_NEAR(Mirrored.Length, Source.Length, 1e-6);
	// The fixture's arms mirror across Y = 0 in component space.
	const FVector SourceCentre = Editor->GetRegions()[Left].Transform.TransformPosition(Source.Transform.GetTranslation());
	const FVector MirroredCentre = Editor->GetRegions()[Right].Transform.TransformPosition(Mirrored.Transform.GetTranslation());
	// The shapes are stored in two different region frames, so both centres are brought to
	// component space before comparing. A left centre at (x, y, z) must give (x, -y, z) on the
	// right.
	EXPECT_TRUE(MirroredCentre.Equals(FVector(SourceCentre.X, -SourceCentre.Y, SourceCentre.Z), 1e-3));
	EXPECT_EQ(Editor->GetDraftData()->Hulls[Right].Fit.Inflate, 1.5);
	// The copy is one undo step; taking it back returns the partner's Inflate from 1.5 to 0.0.
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Editor->GetDraftData()->Hulls[Right].Fit.Inflate, 0.0) << "undo restores the partner's settings";

	// The spine has no side in its name, so no partner can be found, and the status explains which
	// names are paired.
	ASSERT_TRUE(Editor->SelectRegionByName(TEXT("spine")));
	Editor->CopyFitToMirroredBone();
	EXPECT_EQ(Editor->GetStatusText().ToString(), TEXT("This bone has no left or right counterpart. Names ending _l/_r or .L/.R, "
													   "or containing Left/Right, are paired."));
}
