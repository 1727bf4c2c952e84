// The host's own automation test: the console and the core ticker work inside a running host.
#include "Containers/Ticker.h"
#include "HAL/IConsoleManager.h"
#include "Misc/AutomationTest.h"
#include "Misc/OutputDeviceCapture.h"

// The macro registers the test under this name, so "Automation RunTests Host." includes it.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FHostConsoleAndTickerTest, "Host.Engine.ConsoleAndTicker",
								 EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FHostConsoleAndTickerTest::RunTest(const FString&)
{
	IConsoleVariable* Variable =
		IConsoleManager::Get().RegisterConsoleVariable(TEXT("host.SelfTest"), 1, TEXT("Self-test variable of the host."));
	FOutputDeviceCapture Reply;
	// The value is set through the text path a typed line takes, not through the variable's own
	// setter.
	IConsoleManager::Get().ProcessUserConsoleInput(TEXT("host.SelfTest 7"), Reply, nullptr);
	TestEqual(TEXT("A console line sets the variable"), Variable->GetInt(), 7);
	// Unregistered last, after the final use of Variable, so that a later run can register the
	// name again.
	IConsoleManager::Get().UnregisterConsoleObject(Variable);

	// A local ticker keeps the host's own tickers from firing during the test.
	FTSTicker Ticker;
	int32 Fired = 0;
	Ticker.AddTicker(TEXT("SelfTest"), 0.0f,
					 [&Fired](float)
					 {
						 ++Fired;
						 // Returning false removes the ticker, so the second Tick finds nothing
						 // and Fired stays 1.
						 return false;
					 });
	Ticker.Tick(0.0f);
	Ticker.Tick(0.0f);
	TestEqual(TEXT("A one-shot ticker fires once"), Fired, 1);
	return true;
}
