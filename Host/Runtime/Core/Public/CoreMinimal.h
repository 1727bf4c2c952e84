// The engine's everyday header: basic types, containers, strings, math, smart pointers, delegates and logging.
#pragma once

#include "CoreTypes.h"
#include "HAL/UnrealMemory.h"
