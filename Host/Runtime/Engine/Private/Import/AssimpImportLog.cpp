#include "AssimpImportLog.h"

#include <assimp/DefaultLogger.hpp>
#include <assimp/LogStream.hpp>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace
{
// assimp's logger is one object for the process.
std::mutex& LoggerMutex()
{
	static std::mutex Mutex;
	return Mutex;
}

bool SaysDataWasDropped(std::string Text)
{
	std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char C) { return char(std::tolower(C)); });
	return Text.find("dropped") != std::string::npos || Text.find("out of range") != std::string::npos ||
		   Text.find("out-of-range") != std::string::npos;
}
} // namespace

class FAssimpImportLog::FStream : public Assimp::LogStream
{
public:
	void write(const char* Message) override
	{
		if (First.empty() && Message && SaysDataWasDropped(Message))
		{
			First = Message;
			while (!First.empty() && (First.back() == '\n' || First.back() == '\r'))
				First.pop_back();
		}
	}
	std::string First;
	std::unique_lock<std::mutex> Lock{LoggerMutex()};
};

FAssimpImportLog::FAssimpImportLog() : Stream(std::make_unique<FStream>())
{
	if (Assimp::DefaultLogger::isNullLogger())
	{
		Assimp::DefaultLogger::create(nullptr, Assimp::Logger::NORMAL, 0);
		bCreatedLogger = true;
	}
	Assimp::DefaultLogger::get()->attachStream(Stream.get(), Assimp::Logger::Warn | Assimp::Logger::Err);
}

FAssimpImportLog::~FAssimpImportLog()
{
	Assimp::DefaultLogger::get()->detachStream(Stream.get(), Assimp::Logger::Warn | Assimp::Logger::Err);
	if (bCreatedLogger)
		Assimp::DefaultLogger::kill();
}

bool FAssimpImportLog::CheckNothingDropped(const FString& Filename, FString& OutError) const
{
	if (Stream->First.empty())
	{
		return true;
	}
	OutError = FString::Printf(TEXT("Source file '%s' is damaged: %s"), *Filename, Stream->First.c_str());
	return false;
}
