// DynamicTlsExitCheck <DynamicTlsModule.so>: the main thread's dynamic thread-local block of a loaded library is
// placed 16 bytes into a page, where malloc puts a chunk that starts a page, and the program ends with the
// sanitizer's exit leak check; it passes when that check runs to its end. The block's place is steered: the
// allocator reuses the chunk freed last, so the program frees one chunk that starts 16 bytes into a page right before
// the library's first access allocates the block. Exit code 2 when the block could not be placed so.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Freed chunks go back to the allocator at once, so the next allocation of their size reuses them.
extern "C" const char* __asan_default_options()
{
	return "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
}

namespace
{
constexpr std::uintptr_t PageSize = 4096;
constexpr std::uintptr_t ChunkHeaderSize = 16;
// The block's size in DynamicTlsModule.cpp.
constexpr std::size_t BlockSize = 24;
// Chunks of the block's size that may be taken before one starts 16 bytes into a page.
constexpr int MaxChunks = 100000;
} // namespace

int main(int Argc, char** Argv)
{
	if (Argc != 2)
	{
		std::fprintf(stderr, "Usage: DynamicTlsExitCheck <DynamicTlsModule.so>\n");
		return 2;
	}
	void* Library = dlopen(Argv[1], RTLD_NOW);
	if (!Library)
	{
		std::fprintf(stderr, "%s\n", dlerror());
		return 2;
	}
	const auto Touch = reinterpret_cast<char* (*)()>(dlsym(Library, "TWTouchDynamicTlsBlock"));
	if (!Touch)
	{
		std::fprintf(stderr, "%s\n", dlerror());
		return 2;
	}
	std::vector<void*> Taken;
	Taken.reserve(MaxChunks);
	void* Placed = nullptr;
	while (!Placed && int(Taken.size()) < MaxChunks)
	{
		void* Chunk = std::malloc(BlockSize);
		if (reinterpret_cast<std::uintptr_t>(Chunk) % PageSize == ChunkHeaderSize)
		{
			Placed = Chunk;
		}
		else
		{
			Taken.push_back(Chunk);
		}
	}
	std::free(Placed);
	const char* Block = Touch();
	for (void* Chunk : Taken)
	{
		std::free(Chunk);
	}
	if (!Placed || Block != Placed)
	{
		std::fprintf(stderr, "The thread-local block is at %p, not at the chunk %p that starts 16 bytes into a page.\n",
					 static_cast<const void*>(Block), Placed);
		return 2;
	}
	std::printf("The thread-local block is at %p, 16 bytes into a page.\n", static_cast<const void*>(Block));
	return 0;
}
