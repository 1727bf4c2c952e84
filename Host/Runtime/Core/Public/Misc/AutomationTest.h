// The engine's automation tests: named tests registered by static objects, listed and run by name or prefix through
// FAutomationTestFramework (the host program's -run=Automation and "Automation RunTests <Prefix>").
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Misc/EnumClassFlags.h"

#include <cmath>
#include <type_traits>

namespace EAutomationTestFlags
{
// Each value is a single bit, so one uint32 holds a test's contexts, requirements and filters
// together. The enum is unscoped, so | works on the values without declared operators and gives an
// integer, not a Type; that is why GetTestFlags returns uint32.
enum Type : uint32
{
	EditorContext = 0x00000001,
	ClientContext = 0x00000002,
	ServerContext = 0x00000004,
	CommandletContext = 0x00000008,
	// Equals 0x0000000F. ANDing a test's flags with it leaves only the context bits, so a new
	// context must be added here as well.
	ApplicationContextMask = EditorContext | ClientContext | ServerContext | CommandletContext,
	NonNullRHI = 0x00000100,
	RequiresUser = 0x00000200,
	SmokeFilter = 0x01000000,
	EngineFilter = 0x02000000,
	ProductFilter = 0x04000000,
	PerfFilter = 0x08000000,
	StressFilter = 0x10000000,
	NegativeFilter = 0x20000000,
	// Equals 0x3F000000, the six filter bits; it shares no bit with ApplicationContextMask, so the
	// two groups can be tested separately.
	FilterMask = SmokeFilter | EngineFilter | ProductFilter | PerfFilter | StressFilter | NegativeFilter
};
} // namespace EAutomationTestFlags

enum class EAutomationEventType : uint8
{
	Info,
	Warning,
	Error
};

struct FAutomationEvent
{
	EAutomationEventType Type = EAutomationEventType::Info;
	FString Message;
};

struct FAutomationTestExecutionInfo
{
	// Starts false, so a result that no run has filled in does not read as a pass.
	bool bSuccessful = false;
	TArray<FAutomationEvent> Events;
	int32 GetErrorTotal() const;
};

class CORE_API FAutomationTestBase
{
public:
	FAutomationTestBase(const FString& InName, bool bInComplexTask);
	virtual ~FAutomationTestBase();

	virtual uint32 GetTestFlags() const = 0;
	// The name a person types to run the test. GetTestName instead returns the string given to the
	// constructor, which is the class name for tests made by the macro below.
	virtual FString GetBeautifiedTestName() const = 0;
	const FString& GetTestName() const { return TestName; }

	void AddError(const FString& InError);
	void AddWarning(const FString& InWarning);
	void AddInfo(const FString& InInfo);
	bool HasAnyErrors() const;

	bool TestTrue(const FString& What, bool bValue);
	bool TestFalse(const FString& What, bool bValue);
	// Returns the outcome so that a test can leave before using a null pointer. The message is
	// formatted before Record is called, so a passing check pays for it too.
	template <typename ValueType> bool TestNotNull(const FString& What, const ValueType* Pointer)
	{
		return Record(Pointer != nullptr, FString::Printf(TEXT("Expected '%s' to be not null."), *What));
	}
	template <typename ValueType> bool TestNull(const FString& What, const ValueType* Pointer)
	{
		return Record(Pointer == nullptr, FString::Printf(TEXT("Expected '%s' to be null."), *What));
	}
	bool TestEqual(const FString& What, int64 Actual, int64 Expected);
	// Also chosen for an integer paired with a double: the template below drops out, and double
	// fits the second type better than int64 does.
	bool TestEqual(const FString& What, double Actual, double Expected, double Tolerance = 1.e-4);
	bool TestEqual(const FString& What, const FString& Actual, const FString& Expected);
	// Two int32 arguments would convert equally well to int64 and to double, which makes the call
	// ambiguous. This exact match settles it for two integral types, even differing ones such as
	// uint8 and int32.
	template <typename ActualType, typename ExpectedType,
			  typename = std::enable_if_t<std::is_integral_v<ActualType> && std::is_integral_v<ExpectedType>>>
	bool TestEqual(const FString& What, ActualType Actual, ExpectedType Expected)
	{
		// With both arguments now int64, the non-template overload is preferred over this
		// template, so the call does not recurse.
		return TestEqual(What, static_cast<int64>(Actual), static_cast<int64>(Expected));
	}

	// Runs the test once, collecting its events; used by the framework.
	bool Execute(const FString& Parameters, FAutomationTestExecutionInfo& OutInfo);

protected:
	virtual bool RunTest(const FString& Parameters) = 0;

private:
	bool Record(bool bPassed, const FString& Failure);
	FString TestName;
	FAutomationTestExecutionInfo* CurrentInfo = nullptr;
};

class CORE_API FAutomationTestFramework
{
public:
	static FAutomationTestFramework& Get();

	bool RegisterAutomationTest(const FString& InTestNameToRegister, FAutomationTestBase* InTestToRegister);
	bool UnregisterAutomationTest(const FString& InTestNameToUnregister);
	// Registered test names (beautified), sorted, that start with the prefix (all for an empty prefix).
	TArray<FString> GetTestNames(const FString& Prefix = FString()) const;
	// Runs one test by its beautified name; false (with an error event) when no such test exists.
	bool RunTest(const FString& TestName, FAutomationTestExecutionInfo& OutInfo, const FString& Parameters = FString());

private:
	FAutomationTestFramework() = default;
	// Plain pointers that own nothing: tests made by the macro are static objects and must not be
	// deleted through this list.
	TArray<FAutomationTestBase*> Tests;
};

// Declares the test class and one static instance of it, but only declares RunTest; the body
// follows the macro as bool TClass::RunTest(const FString& Parameters) { ... }. For FFooTest the
// object is FFooTestAutomationTestInstance, constructed with the text "FFooTest". The instance is
// local to its source file but the class is not, so TClass must be unique across the program.
#define IMPLEMENT_SIMPLE_AUTOMATION_TEST(TClass, PrettyName, TFlags)                                                             \
	class TClass : public FAutomationTestBase                                                                                    \
	{                                                                                                                            \
	public:                                                                                                                      \
		TClass(const FString& InName) : FAutomationTestBase(InName, false) {}                                                    \
		uint32 GetTestFlags() const override { return static_cast<uint32>(TFlags); }                                             \
		FString GetBeautifiedTestName() const override { return TEXT(PrettyName); }                                              \
                                                                                                                                 \
	protected:                                                                                                                   \
		bool RunTest(const FString& Parameters) override;                                                                        \
	};                                                                                                                           \
	namespace                                                                                                                    \
	{                                                                                                                            \
	TClass TClass##AutomationTestInstance(TEXT(#TClass));                                                                        \
	}
