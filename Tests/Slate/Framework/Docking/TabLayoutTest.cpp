/*
 * Checks the text form of a tab layout and how it is saved in an ini file. Layouts are built with
 * the FTabManager builders, written with ToString and read with NewFromString, which must refuse
 * damaged text and say why. FLayoutSaveRestore stores that text under the layout's name and falls
 * back to a given default when the stored text cannot be used. No widgets are made here.
 */
#include "Framework/Docking/LayoutService.h"
#include "Framework/Docking/TabManager.h"
#include "HAL/FileManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/OutputDeviceCapture.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

namespace
{
// The tests reach into this tree by index. The area has one horizontal splitter, whose child 0 is
// the viewport stack and child 1 a vertical splitter. In that one, child 0 holds Hulls and child 1
// holds Details and the closed Log. The name is a parameter because saved layouts are looked up by
// it.
TSharedRef<FTabManager::FLayout> MakeEditorLayout(const FName Name = TEXT("Test_Layout_v1"))
{
	// clang-format off
	return FTabManager::NewLayout(Name)
		->AddArea(FTabManager::NewPrimaryArea()->SetOrientation(Orient_Vertical)
			->Split(FTabManager::NewSplitter()->SetOrientation(Orient_Horizontal)->SetSizeCoefficient(0.9f)
				->Split(FTabManager::NewStack()->SetSizeCoefficient(0.7f)->SetHideTabWell(true)->AddTab(TEXT("Test.Viewport"), ETabState::OpenedTab))
				->Split(FTabManager::NewSplitter()->SetOrientation(Orient_Vertical)->SetSizeCoefficient(0.3f)
					->Split(FTabManager::NewStack()->SetSizeCoefficient(0.35f)->AddTab(TEXT("Test.Hulls"), ETabState::OpenedTab))
					->Split(FTabManager::NewStack()->SetSizeCoefficient(0.65f)
						->AddTab(TEXT("Test.Details"), ETabState::OpenedTab)
						->AddTab(TEXT("Test.Log"), ETabState::ClosedTab)
						->SetForegroundTab(FTabId(TEXT("Test.Details")))))));
	// clang-format on
}

// A fresh ini file of its own for one test; removed afterwards.
class FScopedLayoutIni
{
public:
	// Must be constructed inside a running test, because googletest has no current test info
	// outside one. Naming the file after the test keeps two tests from sharing one.
	FScopedLayoutIni()
		: Path(FPaths::ProjectIntermediateDir() + TEXT("Tests/TabLayout/") +
			   ::testing::UnitTest::GetInstance()->current_test_info()->name() + TEXT(".ini"))
	{
		// An aborted run may have left a file behind, and GConfig may still hold its contents, so
		// both are cleared.
		IFileManager::Get().Delete(*Path);
		GConfig->Flush(true, Path);
	}
	~FScopedLayoutIni()
	{
		// The flush comes first, so that nothing GConfig still holds is written back after the
		// file is deleted.
		GConfig->Flush(true, Path);
		IFileManager::Get().Delete(*Path);
	}
	const FString Path;
};
} // namespace

TEST(FTabManagerLayout, ALayoutReadsBackFromItsTextUnchanged)
{
	const TSharedRef<FTabManager::FLayout> Layout = MakeEditorLayout();
	const FString Text = Layout->ToString();
	EXPECT_FALSE(Text.Contains(TEXT("\n"))) << "the text form is one line";
	FString Error;
	const TSharedPtr<FTabManager::FLayout> Read = FTabManager::FLayout::NewFromString(Text, &Error);
	ASSERT_TRUE(Read.IsValid()) << *Error;
	EXPECT_EQ(Read->GetLayoutName(), FName(TEXT("Test_Layout_v1")));
	// Comparing the second text with the first also covers the fields that are not checked one by
	// one below.
	EXPECT_EQ(Read->ToString(), Text);

	// The layout hands out its primary area as a weak pointer, so Read has to stay alive while the
	// area is used.
	const TSharedPtr<FTabManager::FArea> Area = Read->GetPrimaryArea().Pin();
	ASSERT_TRUE(Area.IsValid());
	EXPECT_EQ(Area->GetOrientation(), Orient_Vertical);
	const TSharedPtr<FTabManager::FSplitter> Split = Area->GetChildNodes()[0]->AsSplitter();
	ASSERT_TRUE(Split.IsValid());
	EXPECT_FLOAT_EQ(Split->GetSizeCoefficient(), 0.9f);
	const TSharedPtr<FTabManager::FStack> Viewport = Split->GetChildNodes()[0]->AsStack();
	ASSERT_TRUE(Viewport.IsValid());
	EXPECT_TRUE(Viewport->IsTabWellHidden());
	// Child 1 of the horizontal splitter is the vertical one, and its child 1 is the stack with
	// Details and Log.
	const TSharedPtr<FTabManager::FStack> Details = Split->GetChildNodes()[1]->AsSplitter()->GetChildNodes()[1]->AsStack();
	ASSERT_TRUE(Details.IsValid());
	ASSERT_EQ(Details->GetTabs().Num(), 2);
	// The closed tab keeps its place and its state, which lets it be reopened where it was.
	EXPECT_EQ(Details->GetTabs()[1], FTabManager::FTab(FTabId(TEXT("Test.Log")), ETabState::ClosedTab));
	EXPECT_EQ(Details->GetForegroundTab(), FTabId(TEXT("Test.Details")));
}

TEST(FTabManagerLayout, BuildersKeepSizeCoefficientsPositiveAndFinite)
{
	// NaN and infinity are listed because a test for values of zero or less would let both
	// through. A refused value gives the default of 1.
	for (const float Bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
	{
		EXPECT_EQ(FTabManager::NewStack()->SetSizeCoefficient(Bad)->GetSizeCoefficient(), 1.0f) << Bad;
		EXPECT_EQ(FTabManager::NewSplitter()->SetSizeCoefficient(Bad)->GetSizeCoefficient(), 1.0f) << Bad;
	}
}

TEST(FTabManagerLayout, DamagedOrForeignTextIsRefusedWithAReason)
{
	// The cases are made from a good layout or from the templates below, which have one %s each
	// for what goes inside. The raw strings must have the writer's exact spelling, without spaces
	// after the colons. Otherwise a Replace finds nothing, the text stays valid and the case
	// fails.
	const FString Good = MakeEditorLayout()->ToString();
	const FString Stack = TEXT(R"({"Type":"Stack","SizeCoefficient":1,"HideTabWell":false,"ForegroundTab":"","Tabs":[%s]})");
	const FString Area = TEXT(R"({"Type":"Area","SizeCoefficient":1,"Orientation":"Orient_Vertical","Nodes":[%s]})");
	const FString Layout = TEXT(R"({"Type":"Layout","Version":1,"Name":"L","Areas":[%s]})");
	const FString Tab = TEXT(R"({"TabId":"A","TabState":"OpenedTab"})");
	auto Fill = [](const FString& Template, const FString& Inner) { return Template.Replace(TEXT("%s"), *Inner); };
	// Puts a node into an area and the area into a layout, so the node is the only part that
	// differs between cases.
	auto InArea = [&](const FString& Node) { return Fill(Layout, Fill(Area, Node)); };
	auto StackOf = [&](const FString& Tabs) { return Fill(Stack, Tabs); };
	FString Deep = StackOf(Tab);
	// Wraps a valid stack in 40 splitters. Each level is correct on its own, so only the depth can
	// be the reason for refusing it.
	for (int32 Level = 0; Level < 40; ++Level)
	{
		Deep = Fill(TEXT(R"({"Type":"Splitter","SizeCoefficient":1,"Orientation":"Orient_Horizontal","Nodes":[%s]})"), Deep);
	}
	struct FCase
	{
		const TCHAR* Name;
		FString Text;
	};
	// The share cases change the stack before it is put into the area, so the area's own
	// coefficient stays 1 and the fault is in the inner node. The orientation case replaces after
	// wrapping, since only the area has that field. The value 1e300 fits a double but not a float,
	// so it must be refused before it is narrowed.
	const FCase Cases[] = {
		{TEXT("empty"), TEXT("")},
		{TEXT("not JSON"), TEXT("Tarnwick_StaticMesh_v2")},
		{TEXT("truncated"), Good.Left(Good.Len() / 2)},
		{TEXT("an array"), TEXT("[]")},
		{TEXT("another type"), TEXT(R"({"Type":"Window","Version":1,"Name":"L","Areas":[]})")},
		{TEXT("another version"), Good.Replace(TEXT("\"Version\":1"), TEXT("\"Version\":2"))},
		{TEXT("version as text"), Good.Replace(TEXT("\"Version\":1"), TEXT("\"Version\":\"1\""))},
		{TEXT("no areas"), TEXT(R"({"Type":"Layout","Version":1,"Name":"L","Areas":[]})")},
		{TEXT("no name"), TEXT(R"({"Type":"Layout","Version":1,"Name":"","Areas":[{}]})")},
		{TEXT("area is a stack"), Fill(Layout, StackOf(Tab))},
		{TEXT("area is a number"), Fill(Layout, TEXT("7"))},
		{TEXT("unknown node"), InArea(TEXT(R"({"Type":"Sidebar","SizeCoefficient":1})"))},
		{TEXT("nested area"), InArea(Fill(Area, StackOf(Tab)))},
		{TEXT("zero share"), InArea(StackOf(Tab).Replace(TEXT("\"SizeCoefficient\":1"), TEXT("\"SizeCoefficient\":0")))},
		{TEXT("negative share"), InArea(StackOf(Tab).Replace(TEXT("\"SizeCoefficient\":1"), TEXT("\"SizeCoefficient\":-0.5")))},
		{TEXT("huge share"), InArea(StackOf(Tab).Replace(TEXT("\"SizeCoefficient\":1"), TEXT("\"SizeCoefficient\":1e300")))},
		{TEXT("share as text"), InArea(StackOf(Tab).Replace(TEXT("\"SizeCoefficient\":1"), TEXT("\"SizeCoefficient\":\"big\"")))},
		{TEXT("unknown orientation"), InArea(StackOf(Tab)).Replace(TEXT("Orient_Vertical"), TEXT("Orient_Diagonal"))},
		{TEXT("nodes not an array"),
		 Fill(Layout, TEXT(R"({"Type":"Area","SizeCoefficient":1,"Orientation":"Orient_Vertical","Nodes":{}})"))},
		{TEXT("tab without id"), InArea(StackOf(TEXT(R"({"TabState":"OpenedTab"})")))},
		{TEXT("tab with empty id"), InArea(StackOf(TEXT(R"({"TabId":"","TabState":"OpenedTab"})")))},
		{TEXT("unknown tab state"), InArea(StackOf(TEXT(R"({"TabId":"A","TabState":"Floating"})")))},
		{TEXT("tab is a number"), InArea(StackOf(TEXT("3")))},
		{TEXT("tab listed twice"), InArea(StackOf(Tab + TEXT(",") + Tab))},
		{TEXT("tab in two stacks"), InArea(StackOf(Tab) + TEXT(",") + StackOf(Tab))},
		{TEXT("stack without tabs field"), InArea(TEXT(R"({"Type":"Stack","SizeCoefficient":1,"HideTabWell":false})"))},
		{TEXT("nested too deeply"), InArea(Deep)},
	};
	for (const FCase& Case : Cases)
	{
		FString Error;
		EXPECT_FALSE(FTabManager::FLayout::NewFromString(Case.Text, &Error).IsValid()) << Case.Name;
		// The caller logs or shows this text, so a refusal without a reason is a failure too.
		EXPECT_FALSE(Error.IsEmpty()) << Case.Name;
	}
	FString Error;
	// The unchanged template must be accepted. This shows that the cases above fail because of
	// their change and not because of a mistake in the templates.
	EXPECT_TRUE(FTabManager::FLayout::NewFromString(InArea(StackOf(Tab)), &Error).IsValid()) << *Error;
}

TEST(FLayoutSaveRestore, ASavedLayoutIsReadBackFromTheFileByName)
{
	const FScopedLayoutIni Ini;
	const TSharedRef<FTabManager::FLayout> Default = MakeEditorLayout();
	// Shared references compare by object, so this expects the very same default layout back and
	// not an equal copy.
	EXPECT_EQ(FLayoutSaveRestore::LoadFromConfig(Ini.Path, Default), Default) << "nothing saved yet";

	// Has the default's name but other contents, because the name alone decides which entry is
	// read.
	const TSharedRef<FTabManager::FLayout> Changed =
		FTabManager::NewLayout(TEXT("Test_Layout_v1"))
			->AddArea(
				FTabManager::NewPrimaryArea()->Split(FTabManager::NewStack()->AddTab(TEXT("Test.Hulls"), ETabState::OpenedTab)));
	ASSERT_TRUE(FLayoutSaveRestore::SaveToConfig(Ini.Path, Changed));
	EXPECT_TRUE(FPaths::FileExists(Ini.Path));
	// Read from the file, not from memory.
	GConfig->Flush(true, Ini.Path);
	const TSharedRef<FTabManager::FLayout> Loaded = FLayoutSaveRestore::LoadFromConfig(Ini.Path, Default);
	// Another object than the default, so the fallback was not taken. The text comparison then
	// shows that it is the saved layout.
	EXPECT_NE(Loaded, Default);
	EXPECT_EQ(Loaded->ToString(), Changed->ToString());
	// Another layout name has its own entry.
	EXPECT_EQ(FLayoutSaveRestore::LoadFromConfig(Ini.Path, MakeEditorLayout(TEXT("Other_v1")))->ToString(),
			  MakeEditorLayout(TEXT("Other_v1"))->ToString());
}

TEST(FLayoutSaveRestore, ADamagedOrOutdatedSavedLayoutFallsBackToTheDefaultWithAWarning)
{
	const FScopedLayoutIni Ini;
	const TSharedRef<FTabManager::FLayout> Default = MakeEditorLayout();
	const FString Good = Default->ToString();
	// In order: JSON that stops early, another format version, a sound layout whose own name
	// differs from its entry, and bare backslashes, which also test the escaping of ini values.
	const FString Damaged[] = {
		TEXT("{\"Type\":\"Layout\""),
		Good.Replace(TEXT("\"Version\":1"), TEXT("\"Version\":0")),
		MakeEditorLayout(TEXT("Test_Layout_v0"))->ToString(), // stored under this name, but another layout
		TEXT("\\\\\\"),
	};
	for (const FString& Text : Damaged)
	{
		// Writes the entry directly, since SaveToConfig takes a layout object and could not
		// produce such text.
		GConfig->SetString(FLayoutSaveRestore::GetLayoutSectionName(), TEXT("Test_Layout_v1"), *Text, Ini.Path);
		// Passing true also drops the cached copy, so the load below has to read the text from the
		// file.
		ASSERT_TRUE(GConfig->Flush(true, Ini.Path));
		// A new capture for each text, so an earlier round's warning cannot satisfy the check.
		FOutputDeviceCapture Log;
		EXPECT_EQ(FLayoutSaveRestore::LoadFromConfig(Ini.Path, Default), Default) << *Text;
		EXPECT_TRUE(Log.Contains(TEXT("The saved layout Test_Layout_v1"))) << *Text;
	}
}
