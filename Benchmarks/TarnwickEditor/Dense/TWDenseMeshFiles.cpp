/*
 * Writes the OBJ inputs of the dense benchmarks on first request and hands back their paths. Both
 * getters build the path from the mesh kind and the requested triangle count, write the geometry
 * through a file writer that numbers vertices as it goes, and skip the writing when the path
 * already exists. Building a path also creates the scratch folder and mounts its content
 * directory, so either getter can be called first.
 */
#include "TWDenseMeshFiles.h"

#include "Misc/PackageName.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <unistd.h>

namespace
{
constexpr double DenseFilesPi = 3.14159265358979323846;

struct FDenseObjWriter
{
	std::FILE* File = nullptr;
	int64 Vertices = 0;

	explicit FDenseObjWriter(const std::string& Path) : File(std::fopen(Path.c_str(), "w")) { check(File); }
	~FDenseObjWriter() { check(std::fclose(File) == 0); }
	int64 Vertex(double X, double Y, double Z)
	{
		std::fprintf(File, "v %.6f %.6f %.6f\n", X, Y, Z);
		// OBJ indices start at 1, so the count after the increment is the index of the vertex just
		// written.
		return ++Vertices;
	}
	void Face(int64 A, int64 B, int64 C) { std::fprintf(File, "f %lld %lld %lld\n", (long long)A, (long long)B, (long long)C); }
};

// Rings around the main axis, segments around the tube; vertex (r, s) at index r * Segments + s + 1.
void WriteDenseTorus(const std::string& Path, int32 Rings, int32 Segments)
{
	FDenseObjWriter Writer(Path);
	for (int32 R = 0; R < Rings; ++R)
	{
		const double U = 2.0 * DenseFilesPi * R / Rings;
		for (int32 S = 0; S < Segments; ++S)
		{
			const double V = 2.0 * DenseFilesPi * S / Segments;
			const double Radius = 100.0 + 35.0 * std::cos(V);
			Writer.Vertex(Radius * std::cos(U), Radius * std::sin(U), 35.0 * std::sin(V));
		}
	}
	// The modulo joins the last ring and segment to the first, which closes the torus without
	// duplicate vertices.
	auto At = [&](int32 R, int32 S) { return int64(R % Rings) * Segments + (S % Segments) + 1; };
	for (int32 R = 0; R < Rings; ++R)
	{
		for (int32 S = 0; S < Segments; ++S)
		{
			Writer.Face(At(R, S), At(R + 1, S), At(R + 1, S + 1));
			Writer.Face(At(R, S), At(R + 1, S + 1), At(R, S + 1));
		}
	}
}

// A sphere of 24 segments and 16 stacks without its top stack (an open shell), with the seam at segment 0 split.
void WriteDenseShell(FDenseObjWriter& Writer, double X, double Y, double Z, double Radius)
{
	constexpr int32 Segments = 24;
	constexpr int32 Stacks = 16;
	// Face indices count through the whole file, so each shell starts after the vertices of those
	// before it.
	const int64 First = Writer.Vertices + 1;
	for (int32 T = 1; T < Stacks; ++T)
	{
		const double Polar = DenseFilesPi * T / Stacks;
		for (int32 S = 0; S <= Segments; ++S)
		{
			// The extra column repeats segment 0 turned by 2e-5 rad: at the largest radius of 40
			// the gap is at most 0.0008, still visible in six printed decimals.
			const double Azimuth = 2.0 * DenseFilesPi * S / Segments + (S == Segments ? 2e-5 : 0.0);
			Writer.Vertex(X + Radius * std::sin(Polar) * std::cos(Azimuth), Y + Radius * std::sin(Polar) * std::sin(Azimuth),
						  Z - Radius * std::cos(Polar));
		}
	}
	const int64 Pole = Writer.Vertex(X, Y, Z - Radius);
	auto At = [&](int32 T, int32 S) { return First + int64(T - 1) * (Segments + 1) + S; };
	for (int32 S = 0; S < Segments; ++S)
	{
		Writer.Face(Pole, At(1, S + 1), At(1, S));
		// Stops at ring 15, whose upper edge stays open: 24 pole triangles and 14 * 48 side
		// triangles make 696.
		for (int32 T = 1; T + 1 < Stacks; ++T)
		{
			Writer.Face(At(T, S), At(T, S + 1), At(T + 1, S + 1));
			Writer.Face(At(T, S), At(T + 1, S + 1), At(T + 1, S));
		}
	}
}

std::string DenseFilePath(const char* Kind, int32 TriangleCount)
{
	return std::string(*TWDenseBenchmark::GetScratchFolder()) + "/" + Kind + std::to_string(TriangleCount) + ".obj";
}
} // namespace

namespace TWDenseBenchmark
{
FString GetScratchFolder()
{
	static const FString Folder = []
	{
		const std::filesystem::path Root =
			std::filesystem::temp_directory_path() / ("TarnwickDenseBenchmark" + std::to_string(::getpid()));
		std::filesystem::create_directories(Root / "Content");
		FPackageName::RegisterMountPoint(TEXT("/Game/"), FString((Root / "Content").string().c_str()) + TEXT("/"));
		return FString(Root.string().c_str());
	}();
	return Folder;
}

FString GetTorusFile(int32 TriangleCount)
{
	const std::string Path = DenseFilePath("Torus", TriangleCount);
	if (!std::filesystem::exists(Path))
	{
		// Two triangles per quad and twice as many rings as segments give 4 * Segments^2: 100000
		// yields 158 segments and 99856 triangles.
		const int32 Segments = FMath::Max(3, int32(std::lround(std::sqrt(TriangleCount / 4.0))));
		WriteDenseTorus(Path, 2 * Segments, Segments);
	}
	return FString(Path.c_str());
}

FString GetShellsFile(int32 TriangleCount)
{
	const std::string Path = DenseFilePath("Shells", TriangleCount);
	if (!std::filesystem::exists(Path))
	{
		FDenseObjWriter Writer(Path);
		std::mt19937 Random(48);
		std::uniform_real_distribution<double> Place(-500.0, 500.0);
		std::uniform_real_distribution<double> Size(8.0, 40.0);
		for (int32 Shell = 0; Shell < FMath::Max(1, TriangleCount / 696); ++Shell)
		{
			// Separate declarations fix the order of the draws; as call arguments their order
			// would be unspecified.
			const double X = Place(Random), Y = Place(Random), Z = Place(Random);
			WriteDenseShell(Writer, X, Y, Z, Size(Random));
		}
	}
	return FString(Path.c_str());
}
} // namespace TWDenseBenchmark
