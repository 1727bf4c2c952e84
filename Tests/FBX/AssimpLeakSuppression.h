// Debian's assimp 5.2 keeps the stream of a glTF buffer file it refuses. LeakSanitizer is told to ignore that
// allocation by the exported function that makes it, so that every other leak, a scene our code forgets to free
// included, still fails a sanitizer run; the list is scripts/lsan.supp's, for binaries run without scripts/test.
// Include in exactly one source file of a binary.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define TW_LEAK_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TW_LEAK_SANITIZER 1
#endif
#endif

#if defined(TW_LEAK_SANITIZER)
extern "C" const char* __lsan_default_suppressions()
{
	return "leak:Assimp::DefaultIOSystem::Open\n";
}
#endif
