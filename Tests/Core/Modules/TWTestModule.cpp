// A module in its own shared library. It records each lifecycle call in the log that the test program exports.
#include "Modules/ModuleManager.h"

#include <string>
#include <vector>

extern "C" __attribute__((weak)) std::vector<std::string>* TWTestModuleCallLog();

namespace
{
class FTWTestModule final : public IModuleInterface
{
public:
	void StartupModule() override { Record("StartupModule"); }
	void PostLoadCallback() override { Record("PostLoadCallback"); }
	void PreUnloadCallback() override { Record("PreUnloadCallback"); }
	void ShutdownModule() override { Record("ShutdownModule"); }

private:
	static void Record(const char* Call)
	{
		if (TWTestModuleCallLog)
		{
			TWTestModuleCallLog()->push_back(Call);
		}
	}
};
} // namespace

IMPLEMENT_MODULE(FTWTestModule, TWTestModule)
