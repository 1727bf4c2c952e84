// Config properties in ini files: <ProjectSaved>/Config/LinuxEditor/<ConfigName>.ini, one [/Script/<Module>.<Class>]
// section per class, one Key=Value line per property in the engine's text form.
#include "UObject/Class.h"

#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "UObject/UnrealType.h"
#include "Logging/LogMacros.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <fstream>
#include <iterator>
#include <sstream>
#include <map>
#include <string>
#include <vector>

DEFINE_LOG_CATEGORY_STATIC(LogConfig, Log, All);

namespace
{
struct FIniSection
{
	std::string Name;
	std::vector<std::pair<std::string, std::string>> Entries;
};

// The file's text: UTF-8, or UTF-16 with its byte-order mark as the engine's ini files may be. Empty, with the reason in
// OutProblem, when the file exists but is not text (a folder, unreadable, or mostly control bytes).
std::string ReadIniText(const std::string& Path, std::string& OutProblem)
{
	std::error_code Ec;
	if (!std::filesystem::exists(Path, Ec))
		return std::string();
	std::ifstream In(Path, std::ios::binary);
	if (!In || std::filesystem::is_directory(Path, Ec))
	{
		OutProblem = "cannot be read";
		return std::string();
	}
	const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
	const bool bUtf16 = Bytes.size() >= 2 && ((uint8(Bytes[0]) == 0xFF && uint8(Bytes[1]) == 0xFE) ||
											  (uint8(Bytes[0]) == 0xFE && uint8(Bytes[1]) == 0xFF));
	FString Text;
	if (bUtf16 && FFileHelper::LoadFileToString(Text, Path.c_str()))
		return std::string(*Text);
	// A stray NUL inside a value is that value's problem; a file full of control bytes is not an ini file at all.
	const size_t Control = size_t(
		std::count_if(Bytes.begin(), Bytes.end(), [](char C) { return uint8(C) < 0x20 && C != '\t' && C != '\r' && C != '\n'; }));
	if (bUtf16 || Control * 16 > Bytes.size())
	{
		OutProblem = "is not a text file";
		return std::string();
	}
	return Bytes;
}

// The sections of the file. With Warn, every problem is logged: a file that is not text, or a section header without
// its closing bracket (the lines up to the next header then belong to no section).
std::vector<FIniSection> ReadIni(const std::string& Path, bool bWarn, const std::string& ForSection = std::string())
{
	std::vector<FIniSection> Sections;
	std::string Problem;
	std::istringstream In(ReadIniText(Path, Problem));
	if (!Problem.empty() && bWarn)
		UE_LOG(LogConfig, Warning, TEXT("%s %s; the config values of [%s] keep their defaults"), Path.c_str(), Problem.c_str(),
			   ForSection.c_str());
	std::string Line;
	int32 LineNumber = 0;
	bool bInUnclosed = false;
	while (std::getline(In, Line))
	{
		++LineNumber;
		while (!Line.empty() && (Line.back() == '\r' || Line.back() == ' '))
			Line.pop_back();
		if (Line.empty() || Line[0] == ';' || Line[0] == '#')
			continue;
		if (Line.front() == '[')
		{
			bInUnclosed = Line.back() != ']';
			if (bInUnclosed && bWarn)
				UE_LOG(LogConfig, Warning, TEXT("%s: line %d: the section header '%s' is not closed; its values are ignored"),
					   Path.c_str(), LineNumber, Line.c_str());
			if (!bInUnclosed)
				Sections.push_back({Line.substr(1, Line.size() - 2), {}});
			continue;
		}
		if (bInUnclosed)
			continue;
		const size_t Eq = Line.find('=');
		if (Eq == std::string::npos || Sections.empty())
			continue;
		Sections.back().Entries.emplace_back(Line.substr(0, Eq), Line.substr(Eq + 1));
	}
	return Sections;
}

bool WriteIni(const std::string& Path, const std::vector<FIniSection>& Sections)
{
	std::error_code Ec;
	std::filesystem::create_directories(std::filesystem::path(Path).parent_path(), Ec);
	std::ofstream Out(Path, std::ios::trunc);
	for (const FIniSection& Section : Sections)
	{
		Out << "[" << Section.Name << "]\n";
		for (const auto& [Key, Value] : Section.Entries)
			Out << Key << "=" << Value << "\n";
		Out << "\n";
	}
	return static_cast<bool>(Out);
}

// Why Text cannot become the value of Property (empty when it can). The value is imported into a scratch copy
// first, so a refused value leaves the property as it was; OutValue receives the imported value.
std::string CheckValue(const FProperty* Property, const std::string& Text, UObject* Owner, void* OutValue)
{
	if (Text.find('\0') != std::string::npos)
		return "holds a NUL character";
	const TCHAR* End = Property->ImportText_Direct(Text.c_str(), OutValue, Owner, PPF_None);
	if (!End)
		return "is not a valid value";
	while (*End == ' ' || *End == '\t')
		++End;
	if (*End)
		return "has text after the value";
	const FEnumProperty* EnumProp = CastField<FEnumProperty>(Property);
	if (EnumProp &&
		!EnumProp->GetEnum()->IsValidEnumValue(EnumProp->GetUnderlyingProperty()->GetSignedIntPropertyValue(OutValue)))
		return "is not a value of " + std::string(*EnumProp->GetEnum()->GetName());
	const FByteProperty* ByteProp = CastField<FByteProperty>(Property);
	if (ByteProp && ByteProp->Enum && !ByteProp->Enum->IsValidEnumValue(*static_cast<const uint8*>(OutValue)))
		return "is not a value of " + std::string(*ByteProp->Enum->GetName());
	return std::string();
}

// Reads one Key=Value into Property, or keeps the current value with a warning that says why.
void ImportConfigValue(UObject* Object, FProperty* Property, const std::string& Path, const std::string& SectionName,
					   const std::string& Key, const std::string& Text)
{
	void* Value = Property->ContainerPtrToValuePtr(Object);
	const std::align_val_t Align{size_t(std::max(Property->GetMinAlignment(), 1))};
	void* Scratch = ::operator new(size_t(Property->GetElementSize()), Align);
	Property->InitializeValue(Scratch);
	Property->CopyCompleteValue(Scratch, Value);
	const std::string Problem = CheckValue(Property, Text, Object, Scratch);
	if (Problem.empty())
		Property->CopyCompleteValue(Value, Scratch);
	Property->DestroyValue(Scratch);
	::operator delete(Scratch, Align);
	if (Problem.empty())
		return;
	FString Kept;
	Property->ExportTextItem_Direct(Kept, Value, nullptr, Object, PPF_None);
	std::string Shown = Text;
	std::replace(Shown.begin(), Shown.end(), '\0', ' ');
	UE_LOG(LogConfig, Warning, TEXT("%s: [%s] %s=%s %s; %s keeps its value %s"), Path.c_str(), SectionName.c_str(), Key.c_str(),
		   Shown.c_str(), Problem.c_str(), Key.c_str(), *Kept);
}

std::string ConfigFile(const UClass* Class)
{
	return std::string(*FPaths::ProjectSavedDir()) + "Config/LinuxEditor/" + std::string(*Class->GetConfigName()) + ".ini";
}
} // namespace

FString UObject::GetDefaultConfigFilename() const
{
	return FString(ConfigFile(GetClass()).c_str());
}

void UObject::LoadConfig(UClass* ConfigClass, const TCHAR* Filename)
{
	UClass* Class = ConfigClass ? ConfigClass : GetClass();
	if (Class->GetConfigName().IsEmpty())
		return;
	const std::string Path = Filename ? std::string(Filename) : ConfigFile(Class);
	const std::string SectionName(*Class->GetConfigSection());
	const std::vector<FIniSection> Sections = ReadIni(Path, true, SectionName);
	for (const FIniSection& Section : Sections)
	{
		if (Section.Name != SectionName)
			continue;
		for (const auto& [Key, Value] : Section.Entries)
		{
			FProperty* Property = Class->FindPropertyByName(FName(Key.c_str()));
			if (!Property || !Property->HasAnyPropertyFlags(CPF_Config))
				continue;
			ImportConfigValue(this, Property, Path, SectionName, Key, Value);
		}
	}
}

void UObject::SaveConfig()
{
	UClass* Class = GetClass();
	if (Class->GetConfigName().IsEmpty())
		return;
	const std::string Path = ConfigFile(Class);
	const std::string SectionName(*Class->GetConfigSection());
	std::vector<FIniSection> Sections = ReadIni(Path, false);
	FIniSection* Section = nullptr;
	for (FIniSection& S : Sections)
		if (S.Name == SectionName)
			Section = &S;
	if (!Section)
	{
		Sections.push_back({SectionName, {}});
		Section = &Sections.back();
	}
	for (FProperty* Property : Class->GetAllProperties())
	{
		if (!Property->HasAnyPropertyFlags(CPF_Config))
			continue;
		FString Text;
		Property->ExportText_InContainer(0, Text, this, nullptr, this, PPF_None);
		const std::string Key(*Property->GetName());
		bool bFound = false;
		for (auto& Entry : Section->Entries)
			if (Entry.first == Key)
			{
				Entry.second = *Text;
				bFound = true;
			}
		if (!bFound)
			Section->Entries.emplace_back(Key, *Text);
	}
	if (!WriteIni(Path, Sections))
		UE_LOG(LogConfig, Error, TEXT("Cannot write %s"), Path.c_str());
}
