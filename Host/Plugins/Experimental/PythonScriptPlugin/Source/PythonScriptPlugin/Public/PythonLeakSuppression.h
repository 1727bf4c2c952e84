// CPython keeps a few of its own interpreter-lifetime allocations past Py_FinalizeEx (Debian's libpython carries no
// symbols, so LeakSanitizer can name them only by the library). LeakSanitizer is told to ignore allocations made
// inside libpython, so that leaks of our own code, the wrappers included, still fail a sanitizer run. Include in
// exactly one source file of every program that starts Python.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions()
{
	return "leak:libpython3.11.so.1.0\n";
}
#endif
