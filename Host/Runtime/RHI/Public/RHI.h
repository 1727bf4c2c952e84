// Global state of the rendering hardware interface.
#pragma once

#include "RHIDefinitions.h"

// The highest feature level the renderer supports.
inline ERHIFeatureLevel::Type GMaxRHIFeatureLevel = ERHIFeatureLevel::SM5;
