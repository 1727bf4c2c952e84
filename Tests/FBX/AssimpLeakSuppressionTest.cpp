// The leak suppressions name only the frames where Debian's assimp leaks on its own error paths: a scene that our code
// takes from an importer and never frees is allocated inside the library too, and must still be reported.
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>

namespace
{
// The scene's address is kept only in this masked form, so that LeakSanitizer's scan of memory finds no pointer to it.
constexpr uintptr_t AddressMask = 0x5A5A5A5A5A5A5A5Aull;

[[gnu::noinline]] uintptr_t ImportAndForgetScene()
{
	static const char Obj[] = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
	Assimp::Importer Importer;
	if (!Importer.ReadFileFromMemory(Obj, sizeof(Obj) - 1, aiProcess_ValidateDataStructure, "obj"))
	{
		return 0;
	}
	return reinterpret_cast<uintptr_t>(Importer.GetOrphanedScene()) ^ AddressMask;
}

// Overwrites the stack below the caller, where copies of the scene's address may be left.
[[gnu::noinline]] void ClearStack()
{
	volatile char Scratch[16384];
	std::memset(const_cast<char*>(Scratch), 0, sizeof(Scratch));
}
} // namespace
#endif

TEST(AssimpLeakSuppression, ASceneTakenFromTheImporterAndNeverFreedIsReported)
{
#if !defined(__SANITIZE_ADDRESS__)
	GTEST_SKIP() << "leaks are checked in the sanitizer build";
#else
	ASSERT_EQ(__lsan_do_recoverable_leak_check(), 0) << "a leak was reported before the planted one";
	const uintptr_t Hidden = ImportAndForgetScene();
	ASSERT_NE(Hidden, 0u);
	ClearStack();
	EXPECT_EQ(__lsan_do_recoverable_leak_check(), 1) << "the scene that was never freed was suppressed";
	delete reinterpret_cast<aiScene*>(Hidden ^ AddressMask);
#endif
}
