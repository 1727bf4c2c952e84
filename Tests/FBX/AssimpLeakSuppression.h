// Debian's assimp 5.2 leaks the partly built token tree and document when its FBX parser rejects a file (the parser's
// constructors throw without releasing what they allocated), and the stream of a glTF buffer file it refuses.
// LeakSanitizer is told to ignore allocations made inside libassimp.so.5, so that leaks of our own code still fail a
// sanitizer run; the list is scripts/lsan.supp's, for binaries run without scripts/test. Include in exactly one source
// file of a binary.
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
	return "leak:libassimp.so.5\n";
}
#endif
