// ON_SCOPE_EXIT { ... }; runs the block when the enclosing scope ends, however it ends.
#pragma once

#include "HAL/Platform.h"

#include <utility>

namespace ScopeExitSupport
{
template <typename FuncType> class TScopeGuard
{
public:
	explicit TScopeGuard(FuncType&& InFunc) : Func(std::move(InFunc)) {}
	~TScopeGuard() { Func(); }
	TScopeGuard(const TScopeGuard&) = delete;
	TScopeGuard& operator=(const TScopeGuard&) = delete;

private:
	FuncType Func;
};

struct FScopeGuardSyntaxSupport
{
	template <typename FuncType> TScopeGuard<FuncType> operator+(FuncType&& InFunc)
	{
		// Returned as a prvalue, which C++17 builds directly in the caller's variable; the guard
		// can't be copied, so Func runs once.
		return TScopeGuard<FuncType>(std::forward<FuncType>(InFunc));
	}
};
} // namespace ScopeExitSupport

// Ends at the lambda's parameter list, so the user's braces become its body. Captures are by
// reference: the block sees locals as they are at scope exit.
#define ON_SCOPE_EXIT const auto PREPROCESSOR_JOIN(ScopeGuard_, __LINE__) = ::ScopeExitSupport::FScopeGuardSyntaxSupport() + [&]()
