// Turns a failed check into an exception for the duration of a scope, so tests can assert that a call is refused.
#pragma once

#include "Misc/AssertionMacros.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

struct FCheckFailure : std::runtime_error
{
	using std::runtime_error::runtime_error;
};

class FScopedCheckTrap
{
public:
	FScopedCheckTrap()
	{
		Previous = FDebug::SetAssertHandler([](const FAssertInfo& Info) { throw FCheckFailure(Info.Message); });
	}
	~FScopedCheckTrap() { FDebug::SetAssertHandler(Previous); }

private:
	FDebug::FAssertHandler Previous;
};

// EXPECT_CHECK(statement): the statement must fail a check.
#define EXPECT_CHECK(Statement)                                                                                                  \
	do                                                                                                                           \
	{                                                                                                                            \
		FScopedCheckTrap Trap_;                                                                                                  \
		EXPECT_THROW(Statement, FCheckFailure);                                                                                  \
	} while (0)
