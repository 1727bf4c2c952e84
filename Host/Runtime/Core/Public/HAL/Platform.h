// Fundamental platform types of the host layer. TCHAR is char and holds UTF-8; TEXT("x") is "x".
#pragma once

#include <cstddef>
#include <cstdint>

// Sets the platform and build switches as constants and supplies the integer, character and
// compiler-attribute names that the other headers build on. All of it is settled at compile time.
#define PLATFORM_LINUX 1
#define PLATFORM_WINDOWS 0
#define PLATFORM_64BITS 1

typedef std::uint8_t uint8;
typedef std::uint16_t uint16;
typedef std::uint32_t uint32;
// On 64-bit Linux std::uint64_t is unsigned long, a distinct type of equal size, so a uint64* does
// not convert to a std::uint64_t*.
typedef unsigned long long uint64;
typedef std::int8_t int8;
typedef std::int16_t int16;
typedef std::int32_t int32;
typedef signed long long int64;
typedef char ANSICHAR;
typedef char TCHAR;
typedef char UTF8CHAR;
typedef std::size_t SIZE_T;
typedef std::ptrdiff_t SSIZE_T;
typedef std::uintptr_t UPTRINT;
typedef std::intptr_t PTRINT;

#define TEXT(x) x
#define FORCEINLINE inline __attribute__((always_inline))
#define FORCENOINLINE __attribute__((noinline))
#define DLLEXPORT __attribute__((visibility("default")))
#define DLLIMPORT __attribute__((visibility("default")))
#define UE_NODISCARD [[nodiscard]]
// The !! turns a nonzero value such as 4 into 1, the value the builtin compares with.
#define LIKELY(x) __builtin_expect(!!(x), 1)
#define UNLIKELY(x) __builtin_expect(!!(x), 0)
#define PREPROCESSOR_TO_STRING_INNER(x) #x
// The second macro level expands x before # quotes it; directly, __LINE__ would give "__LINE__".
#define PREPROCESSOR_TO_STRING(x) PREPROCESSOR_TO_STRING_INNER(x)
#define PREPROCESSOR_JOIN_INNER(a, b) a##b
#define PREPROCESSOR_JOIN(a, b) PREPROCESSOR_JOIN_INNER(a, b)

// "File.cpp:123" of the place where it is written.
#define UE_SOURCE_LOCATION TEXT(__FILE__ ":" PREPROCESSOR_TO_STRING(__LINE__))

#define WITH_EDITOR 1
#define WITH_EDITORONLY_DATA 1
#define UE_BUILD_SHIPPING 0
#define DO_CHECK 1
