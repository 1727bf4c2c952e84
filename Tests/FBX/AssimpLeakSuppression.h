// Debian's assimp 5.2 leaks the partly built token tree and document when its FBX parser rejects a file (the parser's
// constructors throw without releasing what they allocated). LeakSanitizer is told to ignore allocations made inside
// libassimp, so that leaks of our own code still fail a sanitizer run. Include in exactly one source file of a binary.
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
	return "leak:libassimp.so\n";
}
#endif
