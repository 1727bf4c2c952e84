// Log categories: a name and a runtime verbosity that every thread may read and change.
#pragma once

#include "Logging/LogVerbosity.h"
#include "UObject/NameTypes.h"

#include <atomic>

struct CORE_API FLogCategoryBase
{
	FLogCategoryBase(const TCHAR* CategoryName, ELogVerbosity::Type InDefaultVerbosity,
					 ELogVerbosity::Type InCompileTimeVerbosity);
	FLogCategoryBase(const FLogCategoryBase&) = delete;
	FLogCategoryBase& operator=(const FLogCategoryBase&) = delete;

	// True when lines of VerbosityLevel are not shown. Fatal is never suppressed.
	bool IsSuppressed(ELogVerbosity::Type VerbosityLevel) const
	{
		const ELogVerbosity::Type Level = ELogVerbosity::Type(VerbosityLevel & ELogVerbosity::VerbosityMask);
		return Level != ELogVerbosity::Fatal && Level > Verbosity.load(std::memory_order_relaxed);
	}

	const FName& GetCategoryName() const { return CategoryFName; }
	ELogVerbosity::Type GetVerbosity() const { return Verbosity.load(std::memory_order_relaxed); }
	ELogVerbosity::Type GetCompileTimeVerbosity() const { return CompileTimeVerbosity; }

	// Changes the runtime verbosity, clamped to the compile-time verbosity.
	void SetVerbosity(ELogVerbosity::Type NewVerbosity);
	// Restores the verbosity the category was defined with.
	void ResetToDefault() { SetVerbosity(DefaultVerbosity); }

private:
	std::atomic<ELogVerbosity::Type> Verbosity;
	const ELogVerbosity::Type DefaultVerbosity;
	const ELogVerbosity::Type CompileTimeVerbosity;
	const FName CategoryFName;
};

template <ELogVerbosity::Type InDefaultVerbosity, ELogVerbosity::Type InCompileTimeVerbosity>
struct FLogCategory : public FLogCategoryBase
{
	static constexpr ELogVerbosity::Type CompileTimeVerbosity = InCompileTimeVerbosity;

	explicit FLogCategory(const TCHAR* InCategoryName)
		: FLogCategoryBase(InCategoryName, InDefaultVerbosity, InCompileTimeVerbosity)
	{
	}
};
