// Small shared definitions of Core: the invalid index and the tags that pick special constructors.
#pragma once

#include "HAL/Platform.h"

enum
{
	INDEX_NONE = -1
};

// ForceInit asks a math type to zero itself; ForceInitToZero does the same where both exist.
enum EForceInit
{
	ForceInit,
	ForceInitToZero
};

// NoInit leaves the members of a math type uninitialized.
enum ENoInit
{
	NoInit
};

// InPlace picks the constructor that builds the held value from the following arguments.
enum EInPlace
{
	InPlace
};

#define UE_DEPRECATED(Version, Message) [[deprecated(Message)]]

// Body of a virtual function that a derived class must override but that cannot be abstract (reflected classes
// need to be constructible).
#define PURE_VIRTUAL(Func, ...)                                                                                                  \
	{                                                                                                                            \
		checkf(false, "Pure virtual not implemented (%s)", #Func);                                                               \
		__VA_ARGS__                                                                                                              \
	}
