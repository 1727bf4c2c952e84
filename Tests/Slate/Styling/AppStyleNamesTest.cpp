// Every application-style name the plug-in's sources look up resolves in the host's application style.
#include "Brushes/SlateImageBrush.h"
#include "Misc/FileHelper.h"
#include "Misc/OutputDeviceCapture.h"
#include "Misc/Paths.h"
#include "Styling/AppStyle.h"
#include "Styling/SlateStyle.h"
#include "Styling/SlateStyleRegistry.h"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace
{
// One style lookup found in a source file: the getter ("GetBrush", "FSlateIcon", "GetWidgetStyle<FButtonStyle>"...),
// the name, and where it was seen.
struct FStyleLookup
{
	std::string Getter;
	std::string Name;
	std::string Where;
	// Where is left out of the order, so a set keeps one entry per getter and name, with the place
	// where it was first found.
	bool operator<(const FStyleLookup& Other) const { return Getter != Other.Getter ? Getter < Other.Getter : Name < Other.Name; }
};

// The plug-in's own style set holds the names under this prefix; every other name comes from the application style.
constexpr const char* PlugInStylePrefix = "Tarnwick.";

// Searches the text by pattern and does not look at which object a getter is called on, so lookups
// on the plug-in's own style are collected too.
std::set<FStyleLookup> CollectLookups(const std::string& Text, const std::string& Where)
{
	// Only names written as string literals match, with or without TEXT(); a call such as
	// GetBrush(Name) is passed over. The raw string needs its own delimiter because the pattern
	// itself contains a closing parenthesis followed by a quote.
	static const std::regex Getter(
		R"re(\b(GetBrush|GetOptionalBrush|GetColor|GetSlateColor|GetMargin|GetFontStyle|GetFloat|GetWidgetStyle\s*<\s*\w+\s*>)\s*\(\s*(?:TEXT\(\s*)?"([^"]+)")re");
	// Requires the application style's set name as first argument, so icons from other style sets
	// are not collected.
	static const std::regex Icon(R"re(FSlateIcon\s*\(\s*FAppStyle::GetAppStyleSetName\(\)\s*,\s*(?:TEXT\(\s*)?"([^"]+)")re");
	std::set<FStyleLookup> Found;
	for (std::sregex_iterator It(Text.begin(), Text.end(), Getter), End; It != End; ++It)
	{
		std::string Kind = (*It)[1];
		// Brings the spellings of a template getter together: "GetWidgetStyle< FButtonStyle >"
		// becomes "GetWidgetStyle<FButtonStyle>", the form that Resolves takes apart.
		Kind.erase(std::remove_if(Kind.begin(), Kind.end(), [](char C) { return C == ' ' || C == '\t'; }), Kind.end());
		Found.insert({Kind, (*It)[2], Where});
	}
	for (std::sregex_iterator It(Text.begin(), Text.end(), Icon), End; It != End; ++It)
		Found.insert({"FSlateIcon", (*It)[1], Where});
	return Found;
}

// Whether the application style holds Name for the getter. Fonts have no optional lookup: a missing font warns once.
bool Resolves(const ISlateStyle& Style, const FStyleLookup& Lookup, FOutputDeviceCapture& Log)
{
	const FName Name(Lookup.Name.c_str());
	const std::string& Kind = Lookup.Getter;
	if (Kind == "GetBrush" || Kind == "GetOptionalBrush" || Kind == "FSlateIcon")
		return Style.GetOptionalBrush(Name, nullptr, nullptr) != nullptr;
	if (Kind == "GetMargin")
	{
		// The getter hands back a reference to the given default when the name is absent.
		// Comparing addresses therefore tells a miss from a stored margin that happens to have the
		// same value.
		static const FMargin Missing(-1.0f);
		return &Style.GetMargin(Name, nullptr, Missing) != &Missing;
	}
	if (Kind == "GetColor")
	{
		static const FLinearColor Missing(-1.0f, -1.0f, -1.0f, -1.0f);
		return &Style.GetColor(Name, nullptr, Missing) != &Missing;
	}
	// This result has no address to compare, so a negative red marks the miss.
	if (Kind == "GetSlateColor")
		return Style.GetSlateColor(Name, nullptr, FSlateColor(FLinearColor(-1.0f, -1.0f, -1.0f, -1.0f))).GetSpecifiedColor().R >=
			   0.0f;
	if (Kind == "GetFloat")
		return Style.GetFloat(Name, nullptr, -12345.0f) != -12345.0f;
	if (Kind == "GetFontStyle")
	{
		// Called just for its warning; the answer is read from the log. Since the warning comes
		// once, the same capture has to stay alive across all lookups, and it must exist before
		// the first of them.
		Style.GetFontStyle(Name);
		return !Log.Contains(*(FString(TEXT("font '")) + Lookup.Name.c_str() + TEXT("'")));
	}
	// GetWidgetStyle<FType>: the type between the angle brackets.
	const size_t Open = Kind.find('<');
	// Drops the opening and closing brackets. For "GetWidgetStyle<FButtonStyle>" Open is 14 and
	// the size 28, so 12 characters are taken from position 15.
	const std::string Type = Kind.substr(Open + 1, Kind.size() - Open - 2);
	return Style.GetWidgetStyleInternal(FName(Type.c_str()), Name, false) != nullptr;
}
} // namespace

TEST(FAppStyle, EveryNameThePlugInLooksUpResolves)
{
	const std::filesystem::path SourceDir(*FPaths::Combine(FPaths::ProjectDir(), TEXT("Source")));
	// Stops here with the path in the message, since iterating over a directory that does not
	// exist would throw.
	ASSERT_TRUE(std::filesystem::is_directory(SourceDir)) << SourceDir;
	std::set<FStyleLookup> Lookups;
	for (const auto& Entry : std::filesystem::recursive_directory_iterator(SourceDir))
	{
		const std::string Extension = Entry.path().extension().string();
		if (!Entry.is_regular_file() || (Extension != ".cpp" && Extension != ".h"))
			continue;
		FString Text;
		ASSERT_TRUE(FFileHelper::LoadFileToString(Text, UTF8_TO_TCHAR(Entry.path().c_str())));
		const std::set<FStyleLookup> Found = CollectLookups(TCHAR_TO_UTF8(*Text), Entry.path().string());
		// A lookup already in the set is not replaced, so a failure names one place even if
		// several files use the name.
		Lookups.insert(Found.begin(), Found.end());
	}
	FOutputDeviceCapture Log;
	for (const FStyleLookup& Lookup : Lookups)
	{
		// rfind with position 0 can only match at the start, which makes this a prefix test.
		if (Lookup.Name.rfind(PlugInStylePrefix, 0) == 0)
			continue;
		// An expectation, not an assertion, so one run reports every unresolved name.
		EXPECT_TRUE(Resolves(FAppStyle::Get(), Lookup, Log)) << Lookup.Getter << " \"" << Lookup.Name << "\" in " << Lookup.Where;
	}
}

TEST(FAppStyle, FindsTheLookupsOfEveryForm)
{
	// Covers plain and TEXT() literals, extra spaces, a template getter and an icon. The final
	// GetBrush(Name) has no literal and must not appear in the result.
	const std::set<FStyleLookup> Found = CollectLookups(R"(
		FAppStyle::Get().GetBrush("Brushes.Panel"); FTWStyle::Get().GetMargin(TEXT("StandardDialog.SlotPadding"));
		FAppStyle::GetFontStyle( "SmallFont" ); Style.GetWidgetStyle< FButtonStyle >("Button");
		FSlateIcon(FAppStyle::GetAppStyleSetName(), "ClassIcon.StaticMesh"); GetBrush(Name);)",
														"fixture");
	std::set<std::string> Names;
	for (const FStyleLookup& Lookup : Found)
		Names.insert(Lookup.Getter + " " + Lookup.Name);
	const std::set<std::string> Expected = {"GetBrush Brushes.Panel", "GetMargin StandardDialog.SlotPadding",
											"GetFontStyle SmallFont", "GetWidgetStyle<FButtonStyle> Button",
											"FSlateIcon ClassIcon.StaticMesh"};
	EXPECT_EQ(Names, Expected);
	FOutputDeviceCapture Log;
	// Two names that do not exist and one that does show that Resolves can give both answers, once
	// through the log and once through the address comparison.
	EXPECT_FALSE(Resolves(FAppStyle::Get(), {"GetFontStyle", "No.Such.Font", ""}, Log));
	EXPECT_FALSE(Resolves(FAppStyle::Get(), {"GetMargin", "No.Such.Margin", ""}, Log));
	EXPECT_TRUE(Resolves(FAppStyle::Get(), {"GetWidgetStyle<FButtonStyle>", "Button", ""}, Log));
}

TEST(FAppStyle, EveryImageBrushNamesAFileOfTheIconSet)
{
	TArray<const FSlateBrush*> Brushes;
	FAppStyle::Get().GetResources(Brushes);
	for (const FSlateBrush* Brush : Brushes)
	{
		// Brushes without an image have no file to look for.
		if (Brush->GetImageType() == ESlateBrushImageType::NoImage)
			continue;
		const FString File = Brush->GetResourceName().ToString();
		EXPECT_TRUE(FPaths::FileExists(File)) << *File;
	}
}

TEST(FSlateStyleSet, AMissingNameWarnsOnceAtTheEndOfTheChain)
{
	FSlateStyleSet Child(TEXT("TestWarnOnce"));
	// With the application style as parent, a name the child lacks is looked up there next.
	Child.SetParentStyleName(FAppStyle::GetAppStyleSetName());
	FSlateStyleRegistry::RegisterSlateStyle(Child);
	FOutputDeviceCapture Log;
	// Three passes over the same names, so a warning repeated on each lookup would be counted
	// three times.
	for (int32 Pass = 0; Pass < 3; ++Pass)
	{
		EXPECT_EQ(Child.GetBrush(TEXT("Test.Missing.Brush")), Child.GetDefaultBrush());
		Child.GetMargin(TEXT("Test.Missing.Margin"));
		Child.GetFontStyle(TEXT("Test.Missing.Font"));
		EXPECT_EQ(Child.GetOptionalBrush(TEXT("Test.Missing.Optional"), nullptr, nullptr), nullptr);
	}
	const TArray<FString> Lines = Log.GetFormattedLines();
	const auto Count = [&Lines](const TCHAR* Needle)
	{
		// Counts lines that contain the text, not occurrences within a line.
		int32 Found = 0;
		for (const FString& Line : Lines)
			Found += Line.Contains(Needle) ? 1 : 0;
		return Found;
	};
	// The message names the parent's style and not TestWarnOnce, which shows that the warning
	// comes from the end of the chain.
	EXPECT_EQ(Count(TEXT("Unable to find brush 'Test.Missing.Brush' in style 'EditorStyle'.")), 1);
	EXPECT_EQ(Count(TEXT("Unable to find margin 'Test.Missing.Margin' in style 'EditorStyle'.")), 1);
	EXPECT_EQ(Count(TEXT("Unable to find font 'Test.Missing.Font'")), 1);
	// An optional lookup reports its miss through the return value alone, without a warning.
	EXPECT_EQ(Count(TEXT("Test.Missing.Optional")), 0);
	// Child is a local variable, so it has to leave the registry before it is destroyed.
	FSlateStyleRegistry::UnRegisterSlateStyle(Child);
}
