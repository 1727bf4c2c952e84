/*
 * Decides what kind of file the bytes are and checks an FBX file's structure before a parser gets
 * it. The binary check walks the nested records and proves that each length stays inside its
 * parent; the text check follows braces, strings and array counts in one pass. Both collect the
 * object-to-object connections and hand them to the same hierarchy check, which limits the parent
 * chains. The first problem found ends the check with false and a short reason, worded to fit into
 * a longer sentence.
 */
#include "FbxFileCheck.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{
constexpr char BinarySignature[] = "Kaydara FBX Binary  ";
constexpr size_t BinaryHeaderSize = 27; // signature with its terminator, 0x1A, 0x00 and the 32-bit version

// Lowest byte first: E8 1C 00 00 gives 0x1CE8, which is 7400. Bytes must not exceed 8, the width
// of the result.
uint64_t ReadUnsigned(const uint8_t* Data, size_t Bytes)
{
	uint64_t Value = 0;
	for (size_t Index = 0; Index < Bytes; ++Index)
	{
		Value |= uint64_t(Data[Index]) << (8 * Index);
	}
	return Value;
}

// Walks the node records of one binary file. Version 7500 and later store the record header's three numbers as 64-bit
// values, earlier versions as 32-bit ones.
class FBinaryChecker
{
public:
	FBinaryChecker(const uint8_t* InData, size_t InWordBytes) : Data(InData), WordBytes(InWordBytes) {}

	// The records of one list from Offset up to End, closed by a null record or by End itself.
	bool CheckList(uint64_t Offset, uint64_t End, int Depth, std::string& OutError)
	{
		if (Depth > FbxFileCheck::MaxNestingDepth)
		{
			OutError = "nodes are nested too deeply";
			return false;
		}
		// 13 bytes with 32-bit numbers, 25 with 64-bit ones.
		const uint64_t HeaderBytes = 3 * WordBytes + 1;
		while (Offset < End)
		{
			// Offset is below End here, so the subtraction cannot wrap, and the whole header can
			// be read after this test.
			if (End - Offset < HeaderBytes)
			{
				OutError = "a node record is truncated";
				return false;
			}
			const uint8_t* Record = Data + Offset;
			const uint64_t EndOffset = ReadUnsigned(Record, WordBytes);
			const uint64_t NumProperties = ReadUnsigned(Record + WordBytes, WordBytes);
			const uint64_t PropertyBytes = ReadUnsigned(Record + 2 * WordBytes, WordBytes);
			const uint64_t NameBytes = Record[3 * WordBytes];
			// The null record ends the list; bytes after it, such as a file's footer, are not
			// looked at.
			if (EndOffset == 0 && NumProperties == 0 && PropertyBytes == 0 && NameBytes == 0)
			{
				return true;
			}
			// An end offset at or before the record's own start would make the loop stand still or
			// go back.
			if (EndOffset <= Offset || EndOffset > End)
			{
				OutError = "a node record ends outside its parent";
				return false;
			}
			const uint64_t RecordBytes = EndOffset - Offset;
			// The order matters: the first test ensures that the subtraction in the second does
			// not wrap. Each property has at least its type byte, so a count above the byte length
			// is impossible and would only prolong the loop.
			if (HeaderBytes + NameBytes > RecordBytes || PropertyBytes > RecordBytes - HeaderBytes - NameBytes ||
				NumProperties > PropertyBytes)
			{
				OutError = "a node record's name or properties do not fit in it";
				return false;
			}
			const uint64_t PropertiesStart = Offset + HeaderBytes + NameBytes;
			const uint64_t PropertiesEnd = PropertiesStart + PropertyBytes;
			// What lies between the properties and the end offset is the list of child records,
			// checked one level deeper within this record's bounds.
			if (!CheckProperties(PropertiesStart, PropertiesEnd, NumProperties, OutError) ||
				!CheckList(PropertiesEnd, EndOffset, Depth + 1, OutError))
			{
				return false;
			}
			// Read only after the properties have passed, because ReadConnection uses fixed
			// positions.
			if (NameBytes == 1 && Record[3 * WordBytes + 1] == 'C')
			{
				ReadConnection(PropertiesStart, PropertiesEnd);
			}
			Offset = EndOffset;
		}
		return true;
	}

	// Object-to-object connections (child id, parent id) seen so far.
	const std::vector<std::pair<int64_t, int64_t>>& GetLinks() const { return Links; }

private:
	// A connection record of checked properties: "OO", child id, parent id.
	void ReadConnection(uint64_t Offset, uint64_t End)
	{
		const uint8_t* At = Data + Offset;
		const uint64_t Bytes = End - Offset;
		// 'S', a 4-byte length and "OO" take 7 bytes; each id is an 'L' and 8 bytes. That puts the
		// ids at 8 and 17 and needs 25 bytes in total. Connections of another form are ignored,
		// not rejected.
		if (Bytes < 7 + 2 * 9 || At[0] != 'S' || ReadUnsigned(At + 1, 4) != 2 || At[5] != 'O' || At[6] != 'O' || At[7] != 'L' ||
			At[16] != 'L')
		{
			return;
		}
		Links.emplace_back(static_cast<int64_t>(ReadUnsigned(At + 8, 8)), static_cast<int64_t>(ReadUnsigned(At + 17, 8)));
	}

	// Steps over Count properties by their type codes. They must fill the range exactly, as the
	// child records start where it ends.
	bool CheckProperties(uint64_t Offset, uint64_t End, uint64_t Count, std::string& OutError)
	{
		for (uint64_t Index = 0; Index < Count; ++Index)
		{
			if (Offset >= End)
			{
				OutError = "a property lies outside its node record";
				return false;
			}
			const char Type = static_cast<char>(Data[Offset++]);
			uint64_t Bytes = 0;
			switch (Type)
			{
				case 'C':
				case 'B':
					Bytes = 1;
					break;
				case 'Y':
					Bytes = 2;
					break;
				case 'I':
				case 'F':
					Bytes = 4;
					break;
				case 'D':
				case 'L':
					Bytes = 8;
					break;
				case 'S':
				case 'R':
					if (End - Offset < 4)
					{
						OutError = "a string property is truncated";
						return false;
					}
					// The length may be anything up to 32 bits; the comparison after the switch
					// rejects one that runs past the end.
					Bytes = 4 + ReadUnsigned(Data + Offset, 4);
					break;
				case 'b':
				case 'c':
				case 'i':
				case 'f':
				case 'd':
				case 'l':
					// Offset still points at the array header, and the size returned in Bytes
					// includes these 12 bytes.
					if (!CheckArray(Type, Offset, End, Bytes, OutError))
					{
						return false;
					}
					break;
				default:
					OutError = "a property has an unknown type";
					return false;
			}
			if (Bytes > End - Offset)
			{
				OutError = "a property lies outside its node record";
				return false;
			}
			Offset += Bytes;
		}
		if (Offset != End)
		{
			OutError = "a node record's property length does not match its properties";
			return false;
		}
		return true;
	}

	// Array header: element count, encoding (0 raw, 1 zlib) and the stored length.
	bool CheckArray(char Type, uint64_t Offset, uint64_t End, uint64_t& OutBytes, std::string& OutError) const
	{
		if (End - Offset < 12)
		{
			OutError = "an array property is truncated";
			return false;
		}
		const uint64_t Count = ReadUnsigned(Data + Offset, 4);
		const uint64_t Encoding = ReadUnsigned(Data + Offset + 4, 4);
		const uint64_t StoredBytes = ReadUnsigned(Data + Offset + 8, 4);
		const uint64_t ElementBytes = Type == 'b' || Type == 'c' ? 1 : (Type == 'i' || Type == 'f' ? 4 : 8);
		// Both factors are small enough for 64 bits: at most 2^32 - 1 elements of 8 bytes.
		const uint64_t RawBytes = Count * ElementBytes;
		// Deflate cannot compress by more than about 1032 to 1.
		const bool bFits = Encoding == 0 ? RawBytes == StoredBytes : (Encoding == 1 && RawBytes <= StoredBytes * 1032 + 64);
		if (!bFits || RawBytes > FbxFileCheck::MaxArrayBytes)
		{
			OutError = "an array property's element count does not match its data";
			return false;
		}
		OutBytes = 12 + StoredBytes;
		return true;
	}

	const uint8_t* Data;
	uint64_t WordBytes;
	std::vector<std::pair<int64_t, int64_t>> Links;
};

// Longest chain of parents over the object connections; false for a chain above the limit or a cycle, which the
// parser would follow into unbounded recursion.
bool CheckHierarchy(const std::vector<std::pair<int64_t, int64_t>>& Links, std::string& OutError)
{
	std::unordered_map<int64_t, int64_t> Parent;
	for (const std::pair<int64_t, int64_t>& Link : Links)
	{
		// emplace keeps the first parent given for a child.
		Parent.emplace(Link.first, Link.second);
	}
	// Finished depths are kept, so no part of a chain is walked twice. With the links 3 to 2, 2 to
	// 1 and 1 to 0, starting at 3 gives the path 3, 2, 1 and the depths 3, 2, 1; a later start at
	// 4 below 3 stops at once with Base 3 and gets 4.
	std::unordered_map<int64_t, int> Depth;
	std::vector<int64_t> Path;
	std::unordered_set<int64_t> OnPath;
	for (const std::pair<const int64_t, int64_t>& Start : Parent)
	{
		Path.clear();
		OnPath.clear();
		int Base = 0;
		for (int64_t Current = Start.first;;)
		{
			if (const auto Known = Depth.find(Current); Known != Depth.end())
			{
				Base = Known->second;
				break;
			}
			const auto Up = Parent.find(Current);
			// An id without a parent, such as the scene root 0, ends the chain and counts as depth
			// 0.
			if (Up == Parent.end())
			{
				break;
			}
			// Meeting an id again within the same walk means a cycle; without this test the loop
			// would go on until the depth limit and report the wrong reason.
			if (!OnPath.insert(Current).second)
			{
				OutError = "objects are connected in a cycle";
				return false;
			}
			Path.push_back(Current);
			if (Base + static_cast<int>(Path.size()) > FbxFileCheck::MaxHierarchyDepth)
			{
				OutError = "the node hierarchy is too deep";
				return false;
			}
			Current = Up->second;
		}
		for (size_t Index = 0; Index < Path.size(); ++Index)
		{
			const int Value = Base + static_cast<int>(Path.size() - Index);
			// Needed besides the test in the walk, because Base becomes known only when the walk
			// meets a finished chain.
			if (Value > FbxFileCheck::MaxHierarchyDepth)
			{
				OutError = "the node hierarchy is too deep";
				return false;
			}
			Depth[Path[Index]] = Value;
		}
	}
	return true;
}

// Connections of an ASCII file: lines `C: "OO",child,parent`.
std::vector<std::pair<int64_t, int64_t>> ReadAsciiLinks(const uint8_t* Data, size_t Size)
{
	std::vector<std::pair<int64_t, int64_t>> Links;
	const char* Text = reinterpret_cast<const char*>(Data);
	const char* End = Text + Size;
	const auto SkipSpaces = [End](const char* At)
	{
		while (At < End && (*At == ' ' || *At == '\t'))
		{
			++At;
		}
		return At;
	};
	// Moves At behind the number, so the caller continues at the next comma. from_chars skips no
	// white space, hence the SkipSpaces before each call.
	const auto ReadId = [End](const char*& At, int64_t& OutId)
	{
		const std::from_chars_result Parsed = std::from_chars(At, End, OutId);
		At = Parsed.ptr;
		return Parsed.ec == std::errc();
	};
	for (const char* Line = Text; Line < End;)
	{
		const char* LineEnd = static_cast<const char*>(std::memchr(Line, '\n', static_cast<size_t>(End - Line)));
		// The last line may lack a newline.
		LineEnd = LineEnd ? LineEnd : End;
		const char* At = SkipSpaces(Line);
		int64_t Child = 0;
		int64_t Parent = 0;
		// Length is tested before the bytes are compared, here and below. A line that does not fit
		// the pattern is passed over without an error.
		if (LineEnd - At > 7 && std::memcmp(At, "C:", 2) == 0)
		{
			At = SkipSpaces(At + 2);
			if (LineEnd - At > 5 && std::memcmp(At, "\"OO\"", 4) == 0)
			{
				At = SkipSpaces(At + 4);
				if (At < LineEnd && *At == ',' && ReadId(At = SkipSpaces(At + 1), Child))
				{
					At = SkipSpaces(At);
					if (At < LineEnd && *At == ',' && ReadId(At = SkipSpaces(At + 1), Parent))
					{
						Links.emplace_back(Child, Parent);
					}
				}
			}
		}
		Line = LineEnd + 1;
	}
	return Links;
}

// Only Text is lowered, so Suffix must be given in lower case.
bool EndsWithNoCase(const std::string& Text, const char* Suffix)
{
	const size_t Length = std::strlen(Suffix);
	if (Text.size() < Length)
	{
		return false;
	}
	for (size_t Index = 0; Index < Length; ++Index)
	{
		if (std::tolower(static_cast<unsigned char>(Text[Text.size() - Length + Index])) != Suffix[Index])
		{
			return false;
		}
	}
	return true;
}
} // namespace

EFbxFileKind FbxFileCheck::DetectKind(const std::string& FileName, const uint8_t* Data, size_t Size)
{
	// The content decides before the name: a binary FBX file called "a.obj" is still BinaryFbx.
	// sizeof counts the terminator, so 21 bytes are compared, including the NUL in the file.
	if (Size >= sizeof(BinarySignature) && std::memcmp(Data, BinarySignature, sizeof(BinarySignature)) == 0)
	{
		return EFbxFileKind::BinaryFbx;
	}
	if (EndsWithNoCase(FileName, ".fbx"))
	{
		return EFbxFileKind::AsciiFbx;
	}
	if (EndsWithNoCase(FileName, ".obj"))
	{
		return EFbxFileKind::Obj;
	}
	return EFbxFileKind::Unknown;
}

bool FbxFileCheck::CheckBinary(const uint8_t* Data, size_t Size, std::string& OutError)
{
	// Bytes 0 to 20 are the signature that DetectKind compares, so this starts at 21; the version
	// follows at 23.
	if (Size < BinaryHeaderSize || Data[21] != 0x1A || Data[22] != 0x00)
	{
		OutError = "the binary header is truncated";
		return false;
	}
	const uint64_t Version = ReadUnsigned(Data + 23, 4);
	FBinaryChecker Checker(Data, Version >= 7500 ? 8 : 4);
	return Checker.CheckList(BinaryHeaderSize, Size, 0, OutError) && CheckHierarchy(Checker.GetLinks(), OutError);
}

// Braces, semicolons and asterisks count only outside strings and comments. A string ends at the
// next quote, a comment at the end of its line.
bool FbxFileCheck::CheckAscii(const uint8_t* Data, size_t Size, std::string& OutError)
{
	int Depth = 0;
	bool bInString = false;
	bool bInComment = false;
	for (size_t Index = 0; Index < Size; ++Index)
	{
		const char Char = static_cast<char>(Data[Index]);
		if (Char == '\0')
		{
			OutError = "the text holds a NUL byte";
			return false;
		}
		if (bInComment)
		{
			bInComment = Char != '\n';
		}
		else if (bInString)
		{
			bInString = Char != '"';
		}
		else if (Char == '"')
		{
			bInString = true;
		}
		else if (Char == ';')
		{
			bInComment = true;
		}
		else if (Char == '{' && ++Depth > MaxNestingDepth)
		{
			OutError = "nodes are nested too deeply";
			return false;
		}
		else if (Char == '}' && --Depth < 0)
		{
			OutError = "a closing brace has no node to close";
			return false;
		}
		else if (Char == '*')
		{
			// "*N { a: ... }": N values need at least N characters of what follows.
			uint64_t Count = 0;
			size_t Digit = Index + 1;
			// Stopping once Count exceeds Size keeps a long row of digits from overflowing; the
			// value is then already too large for the test below. Index does not move, so the
			// digits are passed again as plain characters.
			while (Digit < Size && std::isdigit(static_cast<unsigned char>(Data[Digit])) && Count <= Size)
			{
				Count = Count * 10 + static_cast<uint64_t>(Data[Digit] - '0');
				++Digit;
			}
			if (Count > Size - Index)
			{
				OutError = "an array claims more values than the file holds";
				return false;
			}
		}
	}
	if (Depth != 0)
	{
		OutError = "a node is not closed";
		return false;
	}
	// Runs last, on a text whose braces are known to balance.
	return CheckHierarchy(ReadAsciiLinks(Data, Size), OutError);
}
