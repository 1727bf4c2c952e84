/*
 * Writes small plug-in descriptors to a temporary folder, loads them and checks the order in which
 * modules are to be loaded and the message given for each kind of bad input. Load returns false
 * and fills the error string on failure; GetModulesToLoad is asked only after a load that
 * succeeded.
 */
#include "PluginDescriptor.h"
#include "TWTestTempFolder.h"

#include <gtest/gtest.h>

namespace
{
FString WriteDescriptor(const FTWTestTempFolder& Folder, const char* Name, const char* Json)
{
	return FString(Folder.Write(Name, Json).c_str());
}
} // namespace

TEST(FPluginDescriptor, ModulesLoadByPhaseThenInListedOrderAndNoneNeverLoads)
{
	const FTWTestTempFolder Folder("TWPluginDescriptor");
	// The list is out of phase order on purpose. Early moves to the front and Late to the end,
	// while DefaultA, which names no phase, counts as Default and stays ahead of DefaultB because
	// it is listed first. Manual drops out, so five entries give four names.
	const FString File = WriteDescriptor(Folder, "TWPhases.uplugin", R"({"FriendlyName": "P", "Modules": [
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
	const FTWTestTempFolder Folder("TWPluginDescriptor");
	for (const FCase& Case : Cases)
	{
		// A new descriptor and error string for each case, so a message left by the case before
		// cannot satisfy the check.
		FPluginDescriptor Descriptor;
		FString Error;
		EXPECT_FALSE(Descriptor.Load(WriteDescriptor(Folder, "TWBad.uplugin", Case.Json), Error)) << Case.Json;
		EXPECT_TRUE(Error.Contains(Case.ExpectedError)) << *Error;
	}
	// A path that does not exist has its own message, apart from those for files that were read
	// but have bad contents.
	FPluginDescriptor Descriptor;
	FString Error;
	EXPECT_FALSE(Descriptor.Load(TEXT("/nonexistent/Tarnwick.uplugin"), Error));
	EXPECT_TRUE(Error.Contains(TEXT("could not be read"))) << *Error;
}
