/*
 * Listens on assimp's process-wide logger for as long as a capture object lives. Construction
 * takes a lock and then attaches a stream, which tests incoming messages for phrases about lost
 * data and keeps the first match. Destruction detaches the stream before releasing the lock.
 */
#include "AssimpLogCapture.h"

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
	// Going through unsigned char matters: tolower is undefined for negative char values.
	std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char C) { return char(std::tolower(C)); });
	for (const char* Phrase : {"dropped", "out of range", "out-of-range", "failed to read source object", "failed to parse"})
	{
		if (Text.find(Phrase) != std::string::npos)
		{
			return true;
		}
	}
	return false;
}
} // namespace

class FAssimpLogCapture::FStream : public Assimp::LogStream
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
	// Released only after the capture's destructor body, so detaching and kill() run under it.
	// Never nest captures on one thread: std::mutex can't be relocked.
	std::unique_lock<std::mutex> Lock{LoggerMutex()};
};

FAssimpLogCapture::FAssimpLogCapture() : Stream(std::make_unique<FStream>())
{
	if (Assimp::DefaultLogger::isNullLogger())
	{
		Assimp::DefaultLogger::create(nullptr, Assimp::Logger::NORMAL, 0);
		bCreatedLogger = true;
	}
	Assimp::DefaultLogger::get()->attachStream(Stream.get(), Assimp::Logger::Warn | Assimp::Logger::Err);
}

FAssimpLogCapture::~FAssimpLogCapture()
{
	// Must precede kill(), which deletes streams still attached, while Stream owns this one.
	Assimp::DefaultLogger::get()->detachStream(Stream.get(), Assimp::Logger::Warn | Assimp::Logger::Err);
	if (bCreatedLogger)
		Assimp::DefaultLogger::kill();
}

const std::string& FAssimpLogCapture::GetDroppedData() const
{
	return Stream->First;
}
