// The binary interface of the TarnwickCoACD solver module: plain C structures and a table of three entry points.
// The layouts are fixed byte for byte (little-endian, 8-byte pointers) because the editor module binds the table at run
// time and never links against this library.
//
// Ownership: the caller owns every structure it passes in, and the Result record itself. After a call that returns
// DecomposeSucceeded the solver owns Result::Hulls and every hull's Vertices and Indices (allocated with FMemory::Malloc,
// 16-byte aligned) until the caller hands the record to FreeResult. No exception ever leaves an entry point.
#pragma once

#include "CoreTypes.h"

#include <cstddef>

namespace tw_coacd
{
// Return codes of Decompose and DecomposeParallel.
constexpr int32 DecomposeFailed = 0;	// Result::Message holds the reason
constexpr int32 DecomposeSucceeded = 1; // Result holds at least one hull, Message is empty
constexpr int32 DecomposeCancelled = 2; // ShouldCancel answered nonzero; Message is "Collision generation was cancelled."

// The Message of a failure because the input has more connected components than MaxHulls, which a caller may
// answer with a decomposition that merges separate parts.
constexpr const char* ComponentsExceedHullBudgetMessage =
	"The hull budget is smaller than the number of connected components; increase MaxHulls or combine the source geometry.";

// Read only during the call.
struct InputMesh
{
	const double* Vertices; // 3 * VertexCount values: x, y, z of each vertex in turn
	uint64 VertexCount;		// [Limit: 4 .. 2147483647]
	const int32* Indices;	// 3 * TriangleCount vertex indices, one triple per triangle
	uint64 TriangleCount;	// [Limit: 4 .. 2147483647]
};

// Read only during the call.
struct Settings
{
	double Threshold;	  // concavity threshold relative to the whole input's largest extent [Limit: > 0, <= 1]
	int32 MaxHulls;		  // hull budget of the whole solve [Limit: 1 .. 65536]
	int32 Resolution;	  // surface sample resolution of the concavity measure [Limit: 1 .. 1000000]
	int32 MctsNodes;	  // node count of the cutting-plane tree search [Limit: 1 .. 512]
	int32 MctsIterations; // iteration count of the tree search [Limit: 1 .. 100000]
	int32 MctsMaxDepth;	  // depth of the tree search [Limit: 1 .. 16]
	uint32 Seed;		  // seed of the solver's random generators, any value
};

// The record and each function pointer may be null. ShouldCancel may run on several threads at once (it is also
// called from inside work items) and must be thread-safe and cheap; Progress and Message run only on the calling
// thread. A callback must not call a decomposition entry point on the same thread: that call is refused.
struct Callbacks
{
	void* User;														  // passed back as the first argument of every callback
	int32 (*ShouldCancel)(void* User);								  // nonzero asks the solve to stop
	void (*Progress)(void* User, double Fraction, const char* Stage); // 0 to 1, never decreasing within one solve
	void (*Message)(void* User, const char* Text);					  // an advisory note about the solve
};

// Runs one work item; ParallelFor must call it once for every index 0 .. Count - 1, on any threads, in any order.
typedef void (*WorkFunction)(void* Job, int32 Index);

// The pointer may be null: then everything runs on the calling thread.
struct ParallelOptions
{
	uint32 StructSize; // size of the caller's structure in bytes [Limit: >= 24]
	int32 Concurrency; // threads the solve may use, its own included [Limit: 1 .. 256]
	void* User;		   // passed back as the first argument of ParallelFor
	// Required when Concurrency is above 1; returns only when every call of Work has finished. Its result is not read.
	int32 (*ParallelFor)(void* User, uint32 Count, WorkFunction Work, void* Job);
};

// One convex piece; its arrays belong to the Result that holds it.
struct Hull
{
	double* Vertices;	  // 3 * VertexCount values
	uint64 VertexCount;	  // at least 4
	int32* Indices;		  // 3 * TriangleCount indices into this hull's vertices
	uint64 TriangleCount; // at least 4
};

// Must be all zero when passed to a decomposition entry point; FreeResult makes it so again.
struct Result
{
	Hull* Hulls; // HullCount hulls; null when there are none (then HullCount is 0)
	uint64 HullCount;
	char Message[512]; // NUL-terminated plain ASCII text of at most 511 characters; empty after success
};

typedef int32 (*DecomposeFunction)(const InputMesh* Mesh, const Settings* InSettings, const Callbacks* InCallbacks,
								   Result* OutResult);
typedef int32 (*DecomposeParallelFunction)(const InputMesh* Mesh, const Settings* InSettings, const Callbacks* InCallbacks,
										   const ParallelOptions* Parallel, Result* OutResult);
typedef void (*FreeResultFunction)(Result* InOutResult);

// Filled once by FTarnwickCoACDModule::GetApi.
struct Api
{
	DecomposeFunction Decompose;				 // DecomposeParallel without parallel options
	DecomposeParallelFunction DecomposeParallel; // returns DecomposeFailed, DecomposeSucceeded or DecomposeCancelled
	FreeResultFunction FreeResult;				 // null allowed; frees every array and zeroes all 528 bytes
};

static_assert(sizeof(void*) == 8, "The solver's interface assumes 8-byte pointers");

static_assert(sizeof(InputMesh) == 32 && offsetof(InputMesh, Vertices) == 0 && offsetof(InputMesh, VertexCount) == 8 &&
			  offsetof(InputMesh, Indices) == 16 && offsetof(InputMesh, TriangleCount) == 24);
static_assert(sizeof(Settings) == 32 && offsetof(Settings, Threshold) == 0 && offsetof(Settings, MaxHulls) == 8 &&
			  offsetof(Settings, Resolution) == 12 && offsetof(Settings, MctsNodes) == 16 &&
			  offsetof(Settings, MctsIterations) == 20 && offsetof(Settings, MctsMaxDepth) == 24 &&
			  offsetof(Settings, Seed) == 28);
static_assert(sizeof(Callbacks) == 32 && offsetof(Callbacks, User) == 0 && offsetof(Callbacks, ShouldCancel) == 8 &&
			  offsetof(Callbacks, Progress) == 16 && offsetof(Callbacks, Message) == 24);
static_assert(sizeof(ParallelOptions) == 24 && offsetof(ParallelOptions, StructSize) == 0 &&
			  offsetof(ParallelOptions, Concurrency) == 4 && offsetof(ParallelOptions, User) == 8 &&
			  offsetof(ParallelOptions, ParallelFor) == 16);
static_assert(sizeof(Hull) == 32 && offsetof(Hull, Vertices) == 0 && offsetof(Hull, VertexCount) == 8 &&
			  offsetof(Hull, Indices) == 16 && offsetof(Hull, TriangleCount) == 24);
static_assert(sizeof(Result) == 528 && offsetof(Result, Hulls) == 0 && offsetof(Result, HullCount) == 8 &&
			  offsetof(Result, Message) == 16);
static_assert(sizeof(Api) == 24 && offsetof(Api, Decompose) == 0 && offsetof(Api, DecomposeParallel) == 8 &&
			  offsetof(Api, FreeResult) == 16);
} // namespace tw_coacd
