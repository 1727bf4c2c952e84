/*
 * Drives the module manager through loading, lookup, unloading and shutdown with two modules: one
 * linked into this program and one in a shared library. The library's module appends its lifecycle
 * calls to a log that lives here, so the tests check the order of calls by comparing strings. The
 * manager and the log outlast a single test, so a test that compares the log clears it first, and
 * modules are unloaded again before a test ends.
 */
#include "Modules/ModuleManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The module in libTWTestModule.so records its lifecycle calls here; the program exports the symbol.
extern "C" __attribute__((visibility("default"))) std::vector<std::string>* TWTestModuleCallLog()
{
	// A function-local static is built on the first call, so the log exists whichever side asks
	// for it first.
	static std::vector<std::string> Log;
	return &Log;
}

namespace
{
std::vector<std::string>& Calls()
{
	return *TWTestModuleCallLog();
}
} // namespace

namespace
{
class FStaticTestModule final : public IModuleInterface
{
public:
	// Static, so a test can read the count without knowing the concrete type behind the
	// IModuleInterface pointer.
	static int32 Startups;
	void StartupModule() override { ++Startups; }
};
int32 FStaticTestModule::Startups = 0;
} // namespace

IMPLEMENT_MODULE(FStaticTestModule, TWStaticTestModule)

TEST(FModuleManager, LoadsAModuleFromItsSharedLibraryByNameAndShutsItDownOnUnload)
{
	FModuleManager& Manager = FModuleManager::Get();
	Calls().clear();
	ASSERT_TRUE(Manager.ModuleExists(TEXT("TWTestModule")));
	IModuleInterface* Module = Manager.LoadModule(TEXT("TWTestModule"));
	ASSERT_NE(Module, nullptr);
	EXPECT_TRUE(Manager.IsModuleLoaded(TEXT("twtestmodule"))); // names compare without case
	EXPECT_EQ(Manager.LoadModule(TEXT("TWTestModule")), Module) << "a second load returns the loaded module";
	EXPECT_EQ(Calls(), (std::vector<std::string>{"StartupModule", "PostLoadCallback"}));

	EXPECT_TRUE(Manager.UnloadModule(TEXT("TWTestModule")));
	EXPECT_FALSE(Manager.IsModuleLoaded(TEXT("TWTestModule")));
	// The two load entries are still there because the log was cleared only at the start, so this
	// also shows that PreUnloadCallback runs before ShutdownModule.
	EXPECT_EQ(Calls(), (std::vector<std::string>{"StartupModule", "PostLoadCallback", "PreUnloadCallback", "ShutdownModule"}));

	// The library was closed; loading again opens it anew.
	ASSERT_NE(Manager.LoadModule(TEXT("TWTestModule")), nullptr);
	EXPECT_TRUE(Manager.UnloadModule(TEXT("TWTestModule")));
}

TEST(FModuleManager, ModuleLinkedIntoTheProgramLoadsWithoutALibrary)
{
	// The shutdown test starts this module too, so the count is zeroed to make the expected 1
	// independent of test order.
	FStaticTestModule::Startups = 0;
	IModuleInterface* Module = FModuleManager::Get().LoadModule(TEXT("TWStaticTestModule"));
	ASSERT_NE(Module, nullptr);
	EXPECT_EQ(FStaticTestModule::Startups, 1);
	EXPECT_EQ(FModuleManager::GetModulePtr<IModuleInterface>(TEXT("TWStaticTestModule")), Module);
	EXPECT_TRUE(FModuleManager::Get().UnloadModule(TEXT("TWStaticTestModule")));
}

TEST(FModuleManager, MissingOrFailingModulesReturnNullWithTheReason)
{
	FModuleManager& Manager = FModuleManager::Get();
	EModuleLoadResult Reason = EModuleLoadResult::Success;
	EXPECT_EQ(Manager.LoadModuleWithFailureReason(TEXT("TWNoSuchModule"), Reason), nullptr);
	EXPECT_EQ(Reason, EModuleLoadResult::FileNotFound);
	EXPECT_FALSE(Manager.ModuleExists(TEXT("TWNoSuchModule")));

	Manager.SetModuleLoadFailureForTesting(TEXT("TWTestModule"), true);
	EXPECT_EQ(Manager.LoadModule(TEXT("TWTestModule")), nullptr);
	EXPECT_FALSE(Manager.IsModuleLoaded(TEXT("TWTestModule")));
	// The forced failure goes by module name, so it is switched off before the same library is
	// expected to load again.
	Manager.SetModuleLoadFailureForTesting(TEXT("TWTestModule"), false);
	EXPECT_NE(Manager.LoadModule(TEXT("TWTestModule")), nullptr);
	EXPECT_TRUE(Manager.UnloadModule(TEXT("TWTestModule")));
}

TEST(FModuleManager, ShutdownUnloadsInReverseOrderOfLoading)
{
	FModuleManager& Manager = FModuleManager::Get();
	Calls().clear();
	ASSERT_NE(Manager.LoadModule(TEXT("TWStaticTestModule")), nullptr);
	ASSERT_NE(Manager.LoadModule(TEXT("TWTestModule")), nullptr);
	const TArray<FName> Order = Manager.GetLoadedModuleNames();
	// Other modules may have been loaded earlier, so only the last two places are compared.
	ASSERT_GE(Order.Num(), 2);
	EXPECT_EQ(Order[Order.Num() - 2], FName(TEXT("TWStaticTestModule")));
	EXPECT_EQ(Order.Last(), FName(TEXT("TWTestModule")));
	Manager.UnloadModulesAtShutdown();
	EXPECT_FALSE(Manager.IsModuleLoaded(TEXT("TWTestModule")));
	EXPECT_FALSE(Manager.IsModuleLoaded(TEXT("TWStaticTestModule")));
	// FStaticTestModule writes nothing to the log, so this checks the library's module alone.
	EXPECT_EQ(Calls().back(), "ShutdownModule");
}
