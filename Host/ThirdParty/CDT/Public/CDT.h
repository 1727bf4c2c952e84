// Constrained Delaunay triangulation: the library's main include.
#pragma once

#include "CDTUtils.h"
#include "Triangulation.h"
