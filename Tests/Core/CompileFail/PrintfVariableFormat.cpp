// Must not compile: FString::Printf takes its format as a string literal only.
#include "Containers/UnrealString.h"

FString DescribeCount(const TCHAR* Format, int32 Count)
{
	return FString::Printf(Format, Count);
}
