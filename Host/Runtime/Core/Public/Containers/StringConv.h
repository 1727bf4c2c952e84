// Conversions between TCHAR and the narrow encodings. TCHAR already holds UTF-8, so every conversion here is the
// identity: the result points at the argument's own characters and lives only as long as the argument.
#pragma once

#include "HAL/Platform.h"
#include "Misc/CString.h"
#include "Misc/CoreMiscDefines.h"

template <typename ToType, typename FromType> class TStringPointer
{
	static_assert(sizeof(ToType) == sizeof(FromType), "every host character type is one byte");

public:
	explicit TStringPointer(const FromType* InSource) : Source(InSource) {}
	TStringPointer(const FromType* InSource, int32 InLength) : Source(InSource), SourceLength(InLength) {}

	const ToType* Get() const { return reinterpret_cast<const ToType*>(Source); }
	// In characters, without the terminator.
	int32 Length() const { return SourceLength != INDEX_NONE ? SourceLength : (Source ? FCString::Strlen(Source) : 0); }

private:
	const FromType* Source;
	int32 SourceLength = INDEX_NONE;
};

typedef TStringPointer<UTF8CHAR, TCHAR> FTCHARToUTF8;
typedef TStringPointer<TCHAR, UTF8CHAR> FUTF8ToTCHAR;
typedef TStringPointer<ANSICHAR, TCHAR> FTCHARToANSI;
typedef TStringPointer<TCHAR, ANSICHAR> FANSIToTCHAR;

template <typename ToType, typename FromType> TStringPointer<ToType, FromType> StringCast(const FromType* Str)
{
	return TStringPointer<ToType, FromType>(Str);
}

template <typename ToType, typename FromType> TStringPointer<ToType, FromType> StringCast(const FromType* Str, int32 Length)
{
	return TStringPointer<ToType, FromType>(Str, Length);
}

#define TCHAR_TO_UTF8(Str) (FTCHARToUTF8((const TCHAR*)(Str)).Get())
#define UTF8_TO_TCHAR(Str) (FUTF8ToTCHAR((const UTF8CHAR*)(Str)).Get())
#define TCHAR_TO_ANSI(Str) (FTCHARToANSI((const TCHAR*)(Str)).Get())
#define ANSI_TO_TCHAR(Str) (FANSIToTCHAR((const ANSICHAR*)(Str)).Get())
