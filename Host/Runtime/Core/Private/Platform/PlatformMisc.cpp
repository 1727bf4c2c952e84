/*
 * Answers questions about the processor and the process environment. Processor counts come from
 * the scheduler's affinity mask and the topology entries under /sys, and are computed once, so
 * later affinity changes go unnoticed. Processor names come from the cpuid instruction on x86,
 * with /proc/cpuinfo as the fallback.
 */
#include "HAL/PlatformMisc.h"

#include "Misc/AssertionMacros.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sched.h>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace
{
int32 CountAllowedLogicalProcessors()
{
	// The affinity mask, not the machine's processor count: a container or taskset may restrict the process.
	cpu_set_t Set;
	CPU_ZERO(&Set);
	if (sched_getaffinity(0, sizeof(Set), &Set) == 0)
	{
		const int Count = CPU_COUNT(&Set);
		if (Count > 0)
		{
			return Count;
		}
	}
	// Reached when the mask cannot be read, for instance because the kernel's mask is larger than
	// cpu_set_t. The result is at least 1, so callers can divide by it or size pools with it.
	const long Online = sysconf(_SC_NPROCESSORS_ONLN);
	return Online > 0 ? static_cast<int32>(Online) : 1;
}

int32 CountAllowedPhysicalCores()
{
	cpu_set_t Set;
	CPU_ZERO(&Set);
	if (sched_getaffinity(0, sizeof(Set), &Set) != 0)
	{
		return CountAllowedLogicalProcessors();
	}
	// A physical core is one (package, core id) pair among the processors the process may run on.
	std::set<std::pair<std::string, std::string>> Cores;
	// Sibling hardware threads share a pair and collapse in the set: 8 allowed processors on 4
	// two-way cores give 4. The package id is part of the pair because core ids can repeat between
	// packages.
	for (int Cpu = 0; Cpu < CPU_SETSIZE; ++Cpu)
	{
		if (!CPU_ISSET(Cpu, &Set))
		{
			continue;
		}
		const std::string Topology = "/sys/devices/system/cpu/cpu" + std::to_string(Cpu) + "/topology/";
		std::ifstream PackageFile(Topology + "physical_package_id");
		std::ifstream CoreFile(Topology + "core_id");
		std::string Package;
		std::string Core;
		if (!(PackageFile >> Package) || !(CoreFile >> Core))
		{
			// One unreadable entry abandons the whole count, since a partial set would report too
			// few cores.
			return CountAllowedLogicalProcessors();
		}
		Cores.emplace(Package, Core);
	}
	return Cores.empty() ? 1 : static_cast<int32>(Cores.size());
}

// Returns the value of the first line that starts with Field, without the single space after the
// colon, or an empty string if there is none.
std::string ReadCpuInfoField(const char* Field)
{
	std::ifstream CpuInfo("/proc/cpuinfo");
	std::string Line;
	while (std::getline(CpuInfo, Line))
	{
		if (Line.rfind(Field, 0) == 0)
		{
			const size_t Colon = Line.find(':');
			if (Colon != std::string::npos)
			{
				return Line.substr(Colon + 1 + (Colon + 1 < Line.size() && Line[Colon + 1] == ' ' ? 1 : 0));
			}
		}
	}
	return std::string();
}
} // namespace

int32 FPlatformMisc::NumberOfCores()
{
	static const int32 Count = CountAllowedPhysicalCores();
	return Count;
}

int32 FPlatformMisc::NumberOfCoresIncludingHyperthreads()
{
	static const int32 Count = CountAllowedLogicalProcessors();
	return Count;
}

int32 FPlatformMisc::NumberOfWorkerThreadsToSpawn()
{
	const int32 Cores = NumberOfCoresIncludingHyperthreads();
	// Leaves one processor for the thread that hands out the work: 8 gives 7, while 2 and 1 both
	// give 1.
	return Cores > 2 ? Cores - 1 : 1;
}

FString FPlatformMisc::GetCPUBrand()
{
#if defined(__x86_64__) || defined(__i386__)
	unsigned int Registers[12] = {};
	// The brand text is spread over three extended leaves of 16 bytes each, 48 in all, so the
	// highest of them must be supported before any is read.
	if (__get_cpuid_max(0x80000000u, nullptr) >= 0x80000004u)
	{
		for (unsigned int Leaf = 0; Leaf < 3; ++Leaf)
		{
			__get_cpuid(0x80000002u + Leaf, &Registers[Leaf * 4], &Registers[Leaf * 4 + 1], &Registers[Leaf * 4 + 2],
						&Registers[Leaf * 4 + 3]);
		}
		// The extra zeroed byte ends the text even if all 48 bytes are used.
		char Brand[sizeof(Registers) + 1] = {};
		std::memcpy(Brand, Registers, sizeof(Registers));
		if (Brand[0] != '\0')
		{
			return FString(Brand);
		}
	}
#endif
	const std::string Model = ReadCpuInfoField("model name");
	return Model.empty() ? FString(TEXT("Unknown")) : FString(Model.c_str());
}

FString FPlatformMisc::GetCPUVendor()
{
#if defined(__x86_64__) || defined(__i386__)
	unsigned int MaxLeaf = 0;
	unsigned int Registers[3] = {};
	// The vendor text lies in EBX, EDX, ECX order, hence the swapped last two indices.
	if (__get_cpuid(0, &MaxLeaf, &Registers[0], &Registers[2], &Registers[1]))
	{
		char Vendor[sizeof(Registers) + 1] = {};
		std::memcpy(Vendor, Registers, sizeof(Registers));
		return FString(Vendor);
	}
#endif
	const std::string Vendor = ReadCpuInfoField("vendor_id");
	return Vendor.empty() ? FString(TEXT("Unknown")) : FString(Vendor.c_str());
}

const TCHAR* FPlatformMisc::GetSystemErrorMessage(TCHAR* OutBuffer, int32 BufferCount, int32 Error)
{
	check(OutBuffer && BufferCount > 0);
	// Zero means the calling thread's current errno, so call this before anything else can change
	// it.
	const char* Text = std::strerror(Error == 0 ? errno : Error);
	// Long messages are cut to leave room for the terminator: a buffer of 8 holds at most 7
	// characters.
	const size_t Length = std::min(std::strlen(Text), static_cast<size_t>(BufferCount - 1));
	std::memcpy(OutBuffer, Text, Length);
	OutBuffer[Length] = '\0';
	return OutBuffer;
}

FString FPlatformMisc::GetEnvironmentVariable(const TCHAR* VariableName)
{
	const char* Value = VariableName ? std::getenv(VariableName) : nullptr;
	// An unset variable and an empty one both give an empty string.
	return FString(Value ? Value : "");
}
