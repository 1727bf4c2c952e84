// How a body answers simple and complex collision queries.
#pragma once

#include "CoreMinimal.h"

enum ECollisionTraceFlag : uint8
{
	CTF_UseDefault = 0,
	CTF_UseSimpleAndComplex = 1,
	CTF_UseSimpleAsComplex = 2,
	CTF_UseComplexAsSimple = 3,
	CTF_MAX,
};
