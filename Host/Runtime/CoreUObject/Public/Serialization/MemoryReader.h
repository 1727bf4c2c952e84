#pragma once

#include "Serialization/MemoryWriter.h"
