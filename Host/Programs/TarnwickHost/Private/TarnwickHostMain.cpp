#include "CoreTypes.h"

#include <clocale>
#include <cstdio>
#include <cstring>

int main(int Argc, char** Argv)
{
	std::setlocale(LC_ALL, "C");
	for (int Index = 1; Index < Argc; ++Index)
	{
		if (std::strcmp(Argv[Index], "-version") == 0)
		{
			std::printf("tarnwick 0.1 (host for Unreal Engine 5.6 plug-in Tarnwick), built with g++ %d.%d\n", __GNUC__,
				__GNUC_MINOR__);
			return 0;
		}
	}
	std::fprintf(stderr, "Error: nothing to run. Usage: tarnwick -version\n");
	return 1;
}
