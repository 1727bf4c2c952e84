// Config properties in ini files: <ProjectSaved>/Config/LinuxEditor/<ConfigName>.ini, one [/Script/<Module>.<Class>]
// section per class, one Key=Value line per property in the engine's text form.
#include "UObject/Class.h"

#include "Misc/Paths.h"
#include "Logging/LogMacros.h"

#include <filesystem>
#include <fstream>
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

std::vector<FIniSection> ReadIni(const std::string& Path)
{
	std::vector<FIniSection> Sections;
	std::ifstream In(Path);
	std::string Line;
	while (std::getline(In, Line))
	{
		while (!Line.empty() && (Line.back() == '\r' || Line.back() == ' '))
			Line.pop_back();
		if (Line.empty() || Line[0] == ';' || Line[0] == '#')
			continue;
		if (Line.front() == '[' && Line.back() == ']')
		{
			Sections.push_back({Line.substr(1, Line.size() - 2), {}});
			continue;
		}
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
	for (const FIniSection& Section : ReadIni(Path))
	{
		if (Section.Name != SectionName)
			continue;
		for (const auto& [Key, Value] : Section.Entries)
		{
			FProperty* Property = Class->FindPropertyByName(FName(Key.c_str()));
			if (!Property || !Property->HasAnyPropertyFlags(CPF_Config))
				continue;
			if (!Property->ImportText_InContainer(Value.c_str(), this, this, PPF_None))
				UE_LOG(LogConfig, Warning, TEXT("%s: cannot read %s=%s from [%s]; the value is kept"), Path.c_str(), Key.c_str(),
					   Value.c_str(), SectionName.c_str());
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
	std::vector<FIniSection> Sections = ReadIni(Path);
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
