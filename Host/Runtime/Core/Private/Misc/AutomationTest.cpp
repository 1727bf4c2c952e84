/*
 * Registers automation tests, runs them by name and collects their events. A test adds itself to
 * the framework singleton on construction and removes itself on destruction. The framework's
 * RunTest finds it and calls Execute, which points CurrentInfo at the caller's result while the
 * test body runs. Failed checks go through Record and become Error events there.
 */
#include "Misc/AutomationTest.h"

int32 FAutomationTestExecutionInfo::GetErrorTotal() const
{
	int32 Errors = 0;
	for (const FAutomationEvent& Event : Events)
	{
		Errors += Event.Type == EAutomationEventType::Error ? 1 : 0;
	}
	return Errors;
}

FAutomationTestBase::FAutomationTestBase(const FString& InName, bool /*bInComplexTask*/) : TestName(InName)
{
	FAutomationTestFramework::Get().RegisterAutomationTest(InName, this);
}

FAutomationTestBase::~FAutomationTestBase()
{
	FAutomationTestFramework::Get().UnregisterAutomationTest(TestName);
}

void FAutomationTestBase::AddError(const FString& InError)
{
	// CurrentInfo is set only during Execute; an event reported at any other time is dropped.
	if (CurrentInfo)
	{
		CurrentInfo->Events.Add({EAutomationEventType::Error, InError});
	}
}

void FAutomationTestBase::AddWarning(const FString& InWarning)
{
	if (CurrentInfo)
	{
		CurrentInfo->Events.Add({EAutomationEventType::Warning, InWarning});
	}
}

void FAutomationTestBase::AddInfo(const FString& InInfo)
{
	if (CurrentInfo)
	{
		CurrentInfo->Events.Add({EAutomationEventType::Info, InInfo});
	}
}

bool FAutomationTestBase::HasAnyErrors() const
{
	return CurrentInfo && CurrentInfo->GetErrorTotal() > 0;
}

// Passes the outcome back so that a test can stop or branch on a failed check. Callers build the
// Failure text even when the check passes.
bool FAutomationTestBase::Record(bool bPassed, const FString& Failure)
{
	if (!bPassed)
	{
		AddError(Failure);
	}
	return bPassed;
}

bool FAutomationTestBase::TestTrue(const FString& What, bool bValue)
{
	return Record(bValue, FString::Printf(TEXT("Expected '%s' to be true."), *What));
}

bool FAutomationTestBase::TestFalse(const FString& What, bool bValue)
{
	return Record(!bValue, FString::Printf(TEXT("Expected '%s' to be false."), *What));
}

bool FAutomationTestBase::TestEqual(const FString& What, int64 Actual, int64 Expected)
{
	return Record(Actual == Expected, FString::Printf(TEXT("Expected '%s' to be %lld, but it was %lld."), *What,
													  (long long)Expected, (long long)Actual));
}

bool FAutomationTestBase::TestEqual(const FString& What, double Actual, double Expected, double Tolerance)
{
	// The tolerance is inclusive: 1.0 against 1.5 passes with 0.5. NaN on either side fails, and
	// so do two equal infinities, whose difference is NaN.
	return Record(
		std::abs(Actual - Expected) <= Tolerance,
		FString::Printf(TEXT("Expected '%s' to be %f, but it was %f within tolerance %f."), *What, Expected, Actual, Tolerance));
}

bool FAutomationTestBase::TestEqual(const FString& What, const FString& Actual, const FString& Expected)
{
	return Record(Actual.Equals(Expected, ESearchCase::CaseSensitive),
				  FString::Printf(TEXT("Expected '%s' to be \"%s\", but it was \"%s\"."), *What, *Expected, *Actual));
}

bool FAutomationTestBase::Execute(const FString& Parameters, FAutomationTestExecutionInfo& OutInfo)
{
	// Clears events left from an earlier run, which would otherwise count against this one.
	OutInfo = FAutomationTestExecutionInfo();
	CurrentInfo = &OutInfo;
	const bool bReturned = RunTest(Parameters);
	// Both conditions matter: a body that returns true after one AddError still fails, while
	// warnings do not affect the result.
	OutInfo.bSuccessful = bReturned && OutInfo.GetErrorTotal() == 0;
	// OutInfo belongs to the caller and may not outlive this call, so the pointer must not stay
	// behind.
	CurrentInfo = nullptr;
	return OutInfo.bSuccessful;
}

FAutomationTestFramework& FAutomationTestFramework::Get()
{
	// Created on demand, because tests that are static objects register during static
	// initialisation. Being complete before such a test's constructor ends, it is also destroyed
	// after that test and can still serve its destructor.
	static FAutomationTestFramework Instance;
	return Instance;
}

bool FAutomationTestFramework::RegisterAutomationTest(const FString& InTestNameToRegister, FAutomationTestBase* InTestToRegister)
{
	for (const FAutomationTestBase* Test : Tests)
	{
		// The first test to take a name keeps it; a later one is refused and not listed.
		if (Test->GetTestName() == InTestNameToRegister)
		{
			return false;
		}
	}
	// Only the pointer is stored, so a test has to stay alive while it is registered.
	Tests.Add(InTestToRegister);
	return true;
}

bool FAutomationTestFramework::UnregisterAutomationTest(const FString& InTestNameToUnregister)
{
	return Tests.RemoveAll([&](const FAutomationTestBase* Test) { return Test->GetTestName() == InTestNameToUnregister; }) > 0;
}

TArray<FString> FAutomationTestFramework::GetTestNames(const FString& Prefix) const
{
	TArray<FString> Names;
	for (const FAutomationTestBase* Test : Tests)
	{
		// Listing and running use the beautified name, whereas registration compares GetTestName.
		const FString Name = Test->GetBeautifiedTestName();
		if (Prefix.IsEmpty() || Name.StartsWith(Prefix, ESearchCase::CaseSensitive))
		{
			Names.Add(Name);
		}
	}
	// Registration order depends on static initialisation order across files; sorting makes the
	// list stable.
	Names.Sort();
	return Names;
}

bool FAutomationTestFramework::RunTest(const FString& TestName, FAutomationTestExecutionInfo& OutInfo, const FString& Parameters)
{
	for (FAutomationTestBase* Test : Tests)
	{
		if (Test->GetBeautifiedTestName().Equals(TestName, ESearchCase::CaseSensitive))
		{
			return Test->Execute(Parameters, OutInfo);
		}
	}
	// An unknown name is reported as an Error event, so the caller sees a reason and no stale
	// result.
	OutInfo = FAutomationTestExecutionInfo();
	OutInfo.Events.Add({EAutomationEventType::Error, FString::Printf(TEXT("No automation test is named '%s'."), *TestName)});
	return false;
}
