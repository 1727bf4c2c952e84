// Source files of dense meshes for the benchmarks, written once per process into a scratch folder: a closed torus
// made of a grid of quads (two triangles each), and a mesh as users have them from a scan or a kit-bash: many open
// shells, each with its UV seam split (the seam's copies lie under 0.001 cm apart, beyond the clean-up's weld
// tolerance), placed at random.
#pragma once

#include "Containers/UnrealString.h"

namespace TWDenseBenchmark
{
// An OBJ file of a torus of about TriangleCount triangles (2 * rings * segments, rings = 2 * segments).
FString GetTorusFile(int32 TriangleCount);
// An OBJ file of open shells of 696 triangles each, as many as make about TriangleCount triangles.
FString GetShellsFile(int32 TriangleCount);
// The scratch folder the files are written to (a project folder with a Content/ mounted as /Game/).
FString GetScratchFolder();
} // namespace TWDenseBenchmark
