// FbxStatus: the outcome of an importer or exporter step, a code and a UTF-8 text for the user.
#pragma once

#include <string>

class FbxStatus
{
public:
	enum EStatusCode
	{
		eSuccess = 0,
		eFailure,
		eInsufficientMemory,
		eInvalidParameter,
		eIndexOutOfRange,
		ePasswordError,
		eInvalidFileVersion,
		eInvalidFile,
	};

	EStatusCode GetCode() const { return mCode; }
	bool Error() const { return mCode != eSuccess; }
	void Clear();
	void SetCode(EStatusCode pCode, const char* pErrorMsg);
	// Empty on success.
	const char* GetErrorString() const { return mText.c_str(); }

private:
	EStatusCode mCode = eSuccess;
	std::string mText;
};
