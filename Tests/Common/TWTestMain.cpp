#include <clocale>

#include <gtest/gtest.h>

int main(int Argc, char** Argv)
{
	// Number parsing and printing never depend on the locale.
	std::setlocale(LC_ALL, "C");
	testing::InitGoogleTest(&Argc, Argv);
	return RUN_ALL_TESTS();
}
