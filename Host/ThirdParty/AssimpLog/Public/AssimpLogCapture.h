// FAssimpLogCapture: listens to assimp's log while one file is read, and keeps the first warning or error that says the
// reader dropped data ("... dropped", "... out of range", a source object or value it failed to read). One capture runs
// at a time in the process; others wait for it.
#pragma once

#include <memory>
#include <string>

class FAssimpLogCapture
{
public:
	FAssimpLogCapture();
	~FAssimpLogCapture();
	FAssimpLogCapture(const FAssimpLogCapture&) = delete;
	FAssimpLogCapture& operator=(const FAssimpLogCapture&) = delete;

	// The first message that said data was dropped, without its line ending; empty when none did.
	const std::string& GetDroppedData() const;

private:
	class FStream;
	std::unique_ptr<FStream> Stream;
	bool bCreatedLogger = false;
};
