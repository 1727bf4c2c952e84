// Feeds random meshes, settings, parallel options and cancellation points to the solver's entry point. Every call must
// return one of the three codes with a terminated message, and leave nothing allocated once the result is freed.
#include "CoACDEntryPoints.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// Reads the input front to back; once it runs out every value is zero.
class FReader
{
public:
	FReader(const uint8_t* InData, size_t InSize) : Data(InData), Size(InSize) {}

	template <typename T> T Read()
	{
		T Value{};
		const size_t Count = Size - Offset < sizeof(T) ? Size - Offset : sizeof(T);
		std::memcpy(&Value, Data + Offset, Count);
		Offset += Count;
		return Value;
	}
	bool IsEmpty() const { return Offset >= Size; }

private:
	const uint8_t* Data;
	size_t Size;
	size_t Offset = 0;
};

// Cancels at a data-chosen consultation, and in any case after a fixed number of them or two seconds, so that every
// run is bounded however much work the settings ask for (the solver polls on every 128th step of its loops, and some
// steps are expensive). The time limit only ends runs that would otherwise be reported as timeouts.
constexpr uint32_t MaxConsultations = 4000;
constexpr std::chrono::seconds MaxRunTime(2);

struct FCancelAfter
{
	uint32_t CancelAt;
	uint32_t Calls = 0;
	std::chrono::steady_clock::time_point Deadline = std::chrono::steady_clock::now() + MaxRunTime;
};

int32 ShouldCancel(void* User)
{
	FCancelAfter& Cancel = *static_cast<FCancelAfter*>(User);
	++Cancel.Calls;
	return Cancel.Calls >= MaxConsultations || (Cancel.CancelAt != 0 && Cancel.Calls >= Cancel.CancelAt) ||
				   std::chrono::steady_clock::now() > Cancel.Deadline
			   ? 1
			   : 0;
}

void Progress(void*, double Fraction, const char* Stage)
{
	if (!(Fraction >= 0.0 && Fraction <= 1.0) || !Stage)
	{
		std::abort();
	}
}

void Message(void*, const char* Text)
{
	if (!Text)
	{
		std::abort();
	}
}

int32 InlineParallelFor(void*, uint32 Count, tw_coacd::WorkFunction Work, void* Job)
{
	for (uint32 Index = 0; Index < Count; ++Index)
	{
		Work(Job, int32(Index));
	}
	return 0;
}

// A box with every corner moved by up to half its size, split into triangles with a data-chosen diagonal per face:
// closed input that reaches the decomposition.
void MakePerturbedBox(FReader& Reader, std::vector<double>& Vertices, std::vector<int32_t>& Indices)
{
	for (int32_t Corner = 0; Corner < 8; ++Corner)
	{
		for (int32_t Axis = 0; Axis < 3; ++Axis)
		{
			const double Base = (Corner >> Axis) & 1 ? 1.0 : 0.0;
			Vertices.push_back(Base + (Reader.Read<int8_t>() / 256.0));
		}
	}
	const int32_t Faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
	for (const auto& F : Faces)
	{
		if (Reader.Read<uint8_t>() & 1)
		{
			Indices.insert(Indices.end(), {F[0], F[1], F[2], F[0], F[2], F[3]});
		}
		else
		{
			Indices.insert(Indices.end(), {F[1], F[2], F[3], F[1], F[3], F[0]});
		}
	}
}

// Raw vertices and indices, so validation sees anything: non-finite values, bad indices, odd shapes.
void MakeRawMesh(FReader& Reader, std::vector<double>& Vertices, std::vector<int32_t>& Indices)
{
	const uint32_t VertexCount = Reader.Read<uint8_t>() % 40;
	const uint32_t TriangleCount = Reader.Read<uint8_t>() % 60;
	const bool bRawDoubles = Reader.Read<uint8_t>() & 1;
	for (uint32_t Index = 0; Index < VertexCount * 3; ++Index)
	{
		Vertices.push_back(bRawDoubles ? Reader.Read<double>() : Reader.Read<int8_t>() / 16.0);
	}
	for (uint32_t Index = 0; Index < TriangleCount * 3; ++Index)
	{
		Indices.push_back(int32_t(Reader.Read<uint8_t>()) % int32_t(VertexCount + 2) - 1);
	}
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	FReader Reader(Data, Size);
	const uint8_t Mode = Reader.Read<uint8_t>();

	// Settings mostly in small valid ranges so every run stays short, now and then out of range.
	tw_coacd::Settings Settings;
	const bool bWildSettings = (Mode & 0x80) != 0;
	Settings.Threshold = bWildSettings ? Reader.Read<double>() : 0.01 + (Reader.Read<uint8_t>() / 255.0);
	Settings.MaxHulls = bWildSettings ? Reader.Read<int32_t>() : 1 + Reader.Read<uint8_t>() % 8;
	Settings.Resolution = bWildSettings ? Reader.Read<int32_t>() : 1 + Reader.Read<uint8_t>() % 200;
	Settings.MctsNodes = bWildSettings ? Reader.Read<int32_t>() : 1 + Reader.Read<uint8_t>() % 4;
	Settings.MctsIterations = bWildSettings ? Reader.Read<int32_t>() : 1 + Reader.Read<uint8_t>() % 4;
	Settings.MctsMaxDepth = bWildSettings ? Reader.Read<int32_t>() : 1 + Reader.Read<uint8_t>() % 2;
	Settings.Seed = Reader.Read<uint32_t>();
	// Wild settings that happen to be valid would make unbounded runs; keep those small too.
	if (bWildSettings && (Settings.Resolution > 2000 || Settings.MctsIterations > 8 || Settings.MctsNodes > 8))
	{
		Settings.Resolution = -1;
	}

	FCancelAfter Cancel{uint32_t(Reader.Read<uint8_t>())};
	const tw_coacd::Callbacks Callbacks{&Cancel, &ShouldCancel, &Progress, &Message};
	const tw_coacd::Callbacks CancelOnly{&Cancel, &ShouldCancel, nullptr, nullptr};
	tw_coacd::ParallelOptions Parallel{uint32_t(16 + Reader.Read<uint8_t>() % 16), int32(Reader.Read<uint8_t>() % 6), nullptr,
									   (Mode & 0x40) ? nullptr : &InlineParallelFor};

	std::vector<double> Vertices;
	std::vector<int32_t> Indices;
	if (Mode & 1)
	{
		MakePerturbedBox(Reader, Vertices, Indices);
	}
	else
	{
		MakeRawMesh(Reader, Vertices, Indices);
	}
	const tw_coacd::InputMesh Mesh{Vertices.empty() ? nullptr : Vertices.data(), Vertices.size() / 3,
								   Indices.empty() ? nullptr : Indices.data(), Indices.size() / 3};

	tw_coacd::Result Result{};
	const int32 Code = (Mode & 2) ? tw_coacd::DecomposeParallel(&Mesh, &Settings, &Callbacks, &Parallel, &Result)
								  : tw_coacd::Decompose(&Mesh, &Settings, (Mode & 4) ? &CancelOnly : &Callbacks, &Result);
	if (Code < 0 || Code > 2 || std::memchr(Result.Message, 0, sizeof(Result.Message)) == nullptr)
	{
		std::abort();
	}
	if ((Code == 1) != (Result.Hulls != nullptr) || (Code == 1 && Result.Message[0] != 0))
	{
		std::abort();
	}
	for (uint64 H = 0; H < Result.HullCount; ++H)
	{
		const tw_coacd::Hull& Hull = Result.Hulls[H];
		for (uint64 I = 0; I < Hull.TriangleCount * 3; ++I)
		{
			if (Hull.Indices[I] < 0 || uint64(Hull.Indices[I]) >= Hull.VertexCount)
			{
				std::abort();
			}
		}
	}
	tw_coacd::FreeResult(&Result);
	return 0;
}
