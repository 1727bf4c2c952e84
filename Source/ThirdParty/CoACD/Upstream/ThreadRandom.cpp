/*
 * Hands each thread its own generator, so callers share no state.
 */
#include "ThreadRandom.h"

namespace tw_coacd
{
std::mt19937& ThreadRandom()
{
	thread_local std::mt19937 Generator;
	return Generator;
}
} // namespace tw_coacd
