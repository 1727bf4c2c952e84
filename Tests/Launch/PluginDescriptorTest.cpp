#include "PluginDescriptor.h"

#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace
{
FString WriteDescriptor(const char* Name, const char* Json)
{
	const std::filesystem::path Path = std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "_" + Name);
	const FString File(Path.string().c_str());
	EXPECT_TRUE(FFileHelper::SaveStringToFile(FString(Json), *File));
	return File;
}
} // namespace

TEST(FPluginDescriptor, ModulesLoadByPhaseThenInListedOrderAndNoneNeverLoads)
{
	const FString File = WriteDescriptor("TWPhases.uplugin", R"({"FriendlyName": "P", "Modules": [
		{"Name": "Late", "Type": "Editor", "LoadingPhase": "PostEngineInit"},
		{"Name": "Manual", "Type": "Editor", "LoadingPhase": "None"},
		{"Name": "DefaultA", "Type": "Runtime"},
		{"Name": "Early", "Type": "Runtime", "LoadingPhase": "PostConfigInit"},
		{"Name": "DefaultB", "Type": "Runtime", "LoadingPhase": "Default"}]})");
	FPluginDescriptor Descriptor;
	FString Error;
	ASSERT_TRUE(Descriptor.Load(File, Error)) << *Error;
	TArray<FString> Order;
	for (const FPluginModuleDescriptor& Module : Descriptor.GetModulesToLoad())
	{
		Order.Add(Module.Name);
	}
	EXPECT_EQ(Order, (TArray<FString>{TEXT("Early"), TEXT("DefaultA"), TEXT("DefaultB"), TEXT("Late")}));
}

TEST(FPluginDescriptor, BadDescriptorsAreRefusedWithAMessage)
{
	struct FCase
	{
		const char* Json;
		const TCHAR* ExpectedError;
	};
	const FCase Cases[] = {
		{"not json", TEXT("is not a JSON object")},
		{R"({"Modules": [{"Type": "Editor"}]})", TEXT("lists a module without a name")},
		{R"({"Modules": [{"Name": "M", "LoadingPhase": "Sometime"}]})", TEXT("unknown loading phase 'Sometime'")},
		{R"({"Modules": {"Name": "M"}})", TEXT("'Modules' field that is not a list")},
		{R"({"Modules": "TarnwickEditor"})", TEXT("'Modules' field that is not a list")},
		{R"({"Modules": ["TarnwickEditor"]})", TEXT("lists a module that is not an object")},
	};
	for (const FCase& Case : Cases)
	{
		FPluginDescriptor Descriptor;
		FString Error;
		EXPECT_FALSE(Descriptor.Load(WriteDescriptor("TWBad.uplugin", Case.Json), Error)) << Case.Json;
		EXPECT_TRUE(Error.Contains(Case.ExpectedError)) << *Error;
	}
	FPluginDescriptor Descriptor;
	FString Error;
	EXPECT_FALSE(Descriptor.Load(TEXT("/nonexistent/Tarnwick.uplugin"), Error));
	EXPECT_TRUE(Error.Contains(TEXT("could not be read"))) << *Error;
}
