// LargeBlockSanitizerCheck leak|use-after-free: a fault in a large block of FMemory, which the sanitizer run must
// report as it reports one in any other block: a block of 64 MiB that is never freed (reported by the exit leak check),
// or a read of one after it was freed. Freed large blocks of the same size go before it, so a cache that kept them
// would hand one of them out. The program ends normally only when the sanitizer misses the fault.
#include "HAL/UnrealMemory.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>

namespace
{
constexpr SIZE_T BlockBytes = SIZE_T(64) << 20;
// Keeps the compiler from dropping the allocations and the read.
void* volatile Sink = nullptr;
} // namespace

int main(int Argc, char** Argv)
{
	const bool bLeak = Argc == 2 && std::strcmp(Argv[1], "leak") == 0;
	const bool bUseAfterFree = Argc == 2 && std::strcmp(Argv[1], "use-after-free") == 0;
	if (!bLeak && !bUseAfterFree)
	{
		std::fprintf(stderr, "Usage: LargeBlockSanitizerCheck leak|use-after-free\n");
		return 2;
	}
	for (int Round = 0; Round < 4; ++Round)
	{
		void* Block = FMemory::Malloc(BlockBytes);
		std::memset(Block, Round, BlockBytes);
		FMemory::Free(Block);
	}
	if (bUseAfterFree)
	{
		uint8* Block = static_cast<uint8*>(FMemory::Malloc(BlockBytes));
		std::memset(Block, 7, BlockBytes);
		FMemory::Free(Block);
		Sink = reinterpret_cast<void*>(uintptr_t(Block[BlockBytes / 2]));
	}
	else
	{
		// On a thread of its own, so that no copy of the block's address is left in the main thread's registers or
		// stack, which the leak check scans.
		std::thread([]() { std::memset(FMemory::Malloc(BlockBytes), 7, BlockBytes); }).join();
	}
	std::printf("The sanitizer did not report the fault.\n");
	return 0;
}
