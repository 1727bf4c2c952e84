/*
 * Streams compound types in both directions through one operator each: the value is turned into a
 * simpler form, streamed, and turned back when loading.
 */
#include "Serialization/Archive.h"


FArchive& FArchive::operator<<(bool& V)
{
	// A bool takes four bytes in the stream, and any nonzero word loads as true.
	uint32 Word = V ? 1 : 0;
	*this << Word;
	V = Word != 0;
	return *this;
}

FArchive& FArchive::operator<<(FString& String)
{
	int32 Len = String.Len();
	*this << Len;
	if (IsLoading())
	{
		// The length is checked before memory is reserved for it: a length of 50 with 10 bytes
		// left sets the error and empties the string.
		if (Len < 0 || (TotalSize() > 0 && Len > TotalSize() - Tell()))
		{
			SetError();
			String.Empty();
			return *this;
		}
		std::string Bytes(size_t(Len), '\0');
		Serialize(Bytes.data(), Len);
		String = FString(Bytes.c_str());
	}
	else
		Serialize(const_cast<TCHAR*>(*String), Len);
	return *this;
}

FArchive& FArchive::operator<<(FName& Name)
{
	FString Text = Name.ToString();
	*this << Text;
	if (IsLoading())
		Name = FName(*Text);
	return *this;
}

FArchive& FArchive::operator<<(FText& Text)
{
	FString String = Text.ToString();
	*this << String;
	if (IsLoading())
		Text = FText::FromString(String);
	return *this;
}

// A byte stream has no way to name an object.
FArchive& FArchive::operator<<(UObject*& Object)
{
	if (IsLoading())
		Object = nullptr;
	SetError();
	return *this;
}
