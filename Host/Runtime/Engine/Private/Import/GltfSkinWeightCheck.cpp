/*
 * Checks the skinning data of a glTF or GLB file before import, so that damaged weights, joints or
 * bind matrices are refused with a readable reason. Check loads the JSON, walks the nodes that
 * have both a mesh and a skin, and tests each skin's bind matrices and then each mesh's weights
 * and joints. Data is reached from accessor to buffer view to buffer, with every range tested
 * before a pointer is formed. A step that fails writes Reason and returns false, and Check turns
 * that into the error text.
 */
#include "GltfSkinWeightCheck.h"

#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace
{
using FGltfJson = nlohmann::json;

constexpr uint32 GlbMagic = 0x46546C67;		  // "glTF"
constexpr uint32 GlbJsonChunk = 0x4E4F534A;	  // "JSON"
constexpr uint32 GlbBinaryChunk = 0x004E4942; // "BIN\0"
constexpr uint32 GltfFloat = 5126;
constexpr uint32 GltfUnsignedByte = 5121;
constexpr uint32 GltfUnsignedShort = 5123;
// Exporters write weights a rounding step above 1; anything further is not a weight.
constexpr double GltfWeightLimit = 1.0 + 1e-3;
// More vertices than this in one accessor is not a mesh the importer can hold.
constexpr uint64 GltfMaxCount = uint64(1) << 31;

// The caller must make sure that four bytes exist at At. Copying avoids an unaligned read, and the
// value is taken in the machine's byte order.
uint32 ReadGlbWord(const TArray<uint8>& Bytes, int64 At)
{
	uint32 Value = 0;
	std::memcpy(&Value, Bytes.GetData() + At, sizeof(Value));
	return Value;
}

// An unsigned integer member: false when it is present but not one; OutValue keeps its default when it is absent.
bool ReadGltfIndex(const FGltfJson& Object, const char* Key, uint64& OutValue, bool& bOutPresent)
{
	bOutPresent = false;
	if (!Object.is_object())
	{
		return false;
	}
	const auto Found = Object.find(Key);
	if (Found == Object.end())
	{
		return true;
	}
	// A negative number or a fraction, such as -1 or 2.5, is refused here rather than converted.
	if (!Found->is_number_unsigned())
	{
		return false;
	}
	OutValue = Found->get<uint64>();
	bOutPresent = true;
	return true;
}

// Returns null for a missing array, an index past its end or an element that is not an object, so
// callers need one test. The pointer refers into Root, which must not change while it is in use.
const FGltfJson* GltfElement(const FGltfJson& Root, const char* ArrayKey, uint64 Index)
{
	const auto Found = Root.find(ArrayKey);
	if (Found == Root.end() || !Found->is_array() || Index >= Found->size() || !(*Found)[Index].is_object())
	{
		return nullptr;
	}
	return &(*Found)[Index];
}

// Collects six bits per character and emits a byte whenever eight are ready. "TQ==" gives 19 and
// 16, twelve bits in all: the top eight make 77, 'M', and the last four are dropped at the
// padding. A character outside the alphabet, a line break included, makes the text invalid.
std::string DecodeGltfBase64(const std::string& Text, bool& bOutValid)
{
	std::string Out;
	uint32 Bits = 0;
	int32 Count = 0;
	bOutValid = true;
	for (const char C : Text)
	{
		int32 Value = -1;
		if (C >= 'A' && C <= 'Z')
			Value = C - 'A';
		else if (C >= 'a' && C <= 'z')
			Value = C - 'a' + 26;
		else if (C >= '0' && C <= '9')
			Value = C - '0' + 52;
		else if (C == '+')
			Value = 62;
		else if (C == '/')
			Value = 63;
		else if (C == '=')
			break;
		else
		{
			bOutValid = false;
			return Out;
		}
		// Old bits are never cleared; they move upward, and the mask below takes only the eight
		// wanted.
		Bits = (Bits << 6) | uint32(Value);
		Count += 6;
		if (Count >= 8)
		{
			Count -= 8;
			Out.push_back(char((Bits >> Count) & 0xFF));
		}
	}
	return Out;
}

// One accessor as read from its buffer: Data points at the first element, each Stride bytes apart.
struct FGltfAccessorView
{
	const uint8* Data = nullptr; // null: no buffer view, every component is zero
	uint64 Count = 0;
	uint64 Stride = 0;
	uint32 ComponentType = 0;
	// Set when the accessor has a "sparse" member. Data is then left null, although the real
	// values are not all zero.
	bool bSparse = false;
};

class FGltfSkinReader
{
public:
	explicit FGltfSkinReader(const FString& InFilename) : Filename(InFilename) {}

	bool Check(FString& OutError)
	{
		if (!Load())
		{
			return Fail(OutError);
		}
		// Root is still null when the file could not be loaded, so such a file passes here and is
		// left to the importer.
		if (!Root.is_object())
		{
			return true;
		}
		// Each mesh with the joint count of every skin a node gives it.
		std::set<std::pair<uint64, uint64>> SkinnedMeshes;
		const auto Nodes = Root.find("nodes");
		if (Nodes != Root.end() && Nodes->is_array())
		{
			for (const FGltfJson& Node : *Nodes)
			{
				uint64 MeshIndex = 0, SkinIndex = 0;
				bool bMesh = false, bSkin = false;
				if (!ReadGltfIndex(Node, "mesh", MeshIndex, bMesh) || !ReadGltfIndex(Node, "skin", SkinIndex, bSkin))
				{
					Reason = TEXT("a node's mesh or skin is not an index");
					return Fail(OutError);
				}
				// Weights matter only when a node joins a mesh to a skin; other nodes are passed
				// over.
				if (!bMesh || !bSkin)
				{
					continue;
				}
				const FGltfJson* Skin = GltfElement(Root, "skins", SkinIndex);
				if (!Skin || !Skin->contains("joints") || !(*Skin)["joints"].is_array())
				{
					Reason = FString::Printf(TEXT("skin %llu does not exist or lists no joints"), (unsigned long long)SkinIndex);
					return Fail(OutError);
				}
				// Done before the mesh checks, and repeated for each node that uses the skin.
				if (!CheckBindMatrices(SkinIndex, *Skin))
				{
					return Fail(OutError);
				}
				SkinnedMeshes.emplace(MeshIndex, (*Skin)["joints"].size());
			}
		}
		for (const auto& [MeshIndex, JointCount] : SkinnedMeshes)
		{
			if (!CheckMesh(MeshIndex, JointCount))
			{
				return Fail(OutError);
			}
		}
		return true;
	}

private:
	// Expects Reason to be set already. It returns false so that callers can return its result
	// directly.
	bool Fail(FString& OutError) const
	{
		OutError = FString::Printf(TEXT("Source file '%s' is damaged: %s."), *Filename, *Reason);
		return false;
	}

	// The JSON, and a .glb's binary chunk. A JSON text that does not parse is left to assimp.
	bool Load()
	{
		TArray<uint8> Bytes;
		if (!FFileHelper::LoadFileToArray(Bytes, *Filename))
		{
			return true;
		}
		std::string Text;
		// The first four bytes decide the format, not the file extension. Anything without the
		// magic word is read as JSON text.
		if (Bytes.Num() >= 4 && ReadGlbWord(Bytes, 0) == GlbMagic)
		{
			// Twenty bytes are the 12-byte file header and the 8-byte header of the first chunk.
			// The declared length may be shorter than the file but not longer, as the chunk loop
			// relies on it as its bound.
			if (Bytes.Num() < 20 || ReadGlbWord(Bytes, 4) != 2 || ReadGlbWord(Bytes, 8) > uint32(Bytes.Num()))
			{
				Reason = TEXT("its binary glTF header does not fit the file");
				return false;
			}
			const int64 Length = ReadGlbWord(Bytes, 8);
			int64 At = 12;
			bool bFirst = true;
			while (At + 8 <= Length)
			{
				const int64 ChunkLength = ReadGlbWord(Bytes, At);
				const uint32 ChunkType = ReadGlbWord(Bytes, At + 4);
				// Compared by subtraction against what is left after the chunk header: in a
				// 100-byte file, a chunk starting at byte 12 can hold at most 80.
				if (ChunkLength > Length - At - 8)
				{
					Reason = FString::Printf(TEXT("a chunk of %lld bytes at byte %lld runs past the file's %lld bytes"),
											 (long long)ChunkLength, (long long)At, (long long)Length);
					return false;
				}
				const uint8* Chunk = Bytes.GetData() + At + 8;
				if (bFirst && ChunkType != GlbJsonChunk)
				{
					Reason = TEXT("its first chunk is not JSON");
					return false;
				}
				if (bFirst)
				{
					Text.assign(reinterpret_cast<const char*>(Chunk), size_t(ChunkLength));
				}
				else if (ChunkType == GlbBinaryChunk && !bHasBinaryChunk)
				{
					BinaryChunk.assign(reinterpret_cast<const char*>(Chunk), size_t(ChunkLength));
					bHasBinaryChunk = true;
				}
				bFirst = false;
				// Moves on by at least the eight header bytes, so even empty chunks cannot stall
				// the loop.
				At += 8 + ChunkLength;
			}
		}
		else
		{
			Text.assign(reinterpret_cast<const char*>(Bytes.GetData()), size_t(Bytes.Num()));
		}
		// Exceptions are turned off, so a bad text comes back as a discarded value. That refuses
		// the file.
		Root = FGltfJson::parse(Text, nullptr, false);
		if (Root.is_discarded())
		{
			Reason = TEXT("its JSON does not parse");
			return false;
		}
		return true;
	}

	// The bytes of buffer Index, at least its declared byteLength.
	const std::string* Buffer(uint64 Index)
	{
		// Accessors often share a buffer, so each one is loaded or decoded once and then served
		// from the map.
		if (const auto Found = Buffers.find(Index); Found != Buffers.end())
		{
			return &Found->second;
		}
		const FGltfJson* Object = GltfElement(Root, "buffers", Index);
		uint64 Length = 0;
		bool bLength = false;
		if (!Object || !ReadGltfIndex(*Object, "byteLength", Length, bLength) || !bLength)
		{
			Reason = FString::Printf(TEXT("buffer %llu does not exist or has no byte length"), (unsigned long long)Index);
			return nullptr;
		}
		std::string Data;
		const auto Uri = Object->find("uri");
		if (Uri == Object->end())
		{
			// Only buffer 0 may leave out its uri, and then it stands for the binary chunk of a
			// .glb.
			if (Index != 0 || !bHasBinaryChunk)
			{
				Reason = FString::Printf(TEXT("buffer %llu has no data"), (unsigned long long)Index);
				return nullptr;
			}
			Data = BinaryChunk;
		}
		else if (!Uri->is_string())
		{
			Reason = FString::Printf(TEXT("buffer %llu's uri is not text"), (unsigned long long)Index);
			return nullptr;
		}
		else if (const std::string& Text = Uri->get_ref<const std::string&>(); Text.rfind("data:", 0) == 0)
		{
			// The marker is eight characters long, so the payload starts at Comma + 8. A data uri
			// without it is refused.
			const size_t Comma = Text.find(";base64,");
			bool bValid = Comma != std::string::npos;
			if (bValid)
			{
				Data = DecodeGltfBase64(Text.substr(Comma + 8), bValid);
			}
			if (!bValid)
			{
				Reason = FString::Printf(TEXT("buffer %llu's embedded data is not base64"), (unsigned long long)Index);
				return nullptr;
			}
		}
		else
		{
			TArray<uint8> Bytes;
			// A uri that is not embedded data names a file relative to the folder of the source
			// file.
			const FString Path = FPaths::Combine(FPaths::GetPath(Filename), FString(Text.c_str()));
			if (!FFileHelper::LoadFileToArray(Bytes, *Path))
			{
				Reason = FString::Printf(TEXT("buffer %llu's file '%s' cannot be read"), (unsigned long long)Index, *Path);
				return nullptr;
			}
			Data.assign(reinterpret_cast<const char*>(Bytes.GetData()), size_t(Bytes.Num()));
		}
		// More bytes than declared are accepted, fewer are not. This also catches embedded text
		// that was cut short.
		if (Data.size() < Length)
		{
			Reason = FString::Printf(TEXT("buffer %llu holds %llu bytes of its %llu"), (unsigned long long)Index,
									 (unsigned long long)Data.size(), (unsigned long long)Length);
			return nullptr;
		}
		return &Buffers.emplace(Index, MoveTemp(Data)).first->second;
	}

	// Accessor Index as a view of elements of the given shape ("VEC4" of four components, "MAT4" of sixteen) and one
	// of the given component types, every element inside its buffer view and the view inside its buffer.
	bool ReadAccessor(uint64 Index, const char* ShapeName, uint64 Components, std::initializer_list<uint32> Types,
					  const FString& What, FGltfAccessorView& Out)
	{
		// Cleared first, so that an early return leaves no values from an earlier read.
		Out = FGltfAccessorView();
		const FGltfJson* Accessor = GltfElement(Root, "accessors", Index);
		uint64 ComponentType = 0, Count = 0, Offset = 0, ViewIndex = 0;
		bool bType = false, bCount = false, bOffset = false, bView = false;
		// An absent byteOffset passes and counts as 0, while componentType and count must be
		// present.
		if (!Accessor || !ReadGltfIndex(*Accessor, "componentType", ComponentType, bType) ||
			!ReadGltfIndex(*Accessor, "count", Count, bCount) || !ReadGltfIndex(*Accessor, "byteOffset", Offset, bOffset) ||
			!ReadGltfIndex(*Accessor, "bufferView", ViewIndex, bView) || !bType || !bCount)
		{
			Reason = FString::Printf(TEXT("accessor %llu (%s) does not exist or lacks its type or count"),
									 (unsigned long long)Index, *What);
			return false;
		}
		const auto Shape = Accessor->find("type");
		if (Shape == Accessor->end() || !Shape->is_string() || Shape->get_ref<const std::string&>() != ShapeName ||
			std::find(Types.begin(), Types.end(), uint32(ComponentType)) == Types.end() || Count > GltfMaxCount)
		{
			Reason = FString::Printf(TEXT("accessor %llu (%s) is not a %s of a component type a skin may use"),
									 (unsigned long long)Index, *What, ShapeName);
			return false;
		}
		Out.Count = Count;
		Out.ComponentType = uint32(ComponentType);
		Out.bSparse = Accessor->contains("sparse");
		// Succeeds with Data null, and the caller decides what that means: CheckBindMatrices
		// refuses it, and CheckMesh skips sparse data but reads a missing view as zeros.
		if (!bView || Out.bSparse)
		{
			return true;
		}
		const FGltfJson* View = GltfElement(Root, "bufferViews", ViewIndex);
		uint64 BufferIndex = 0, ViewOffset = 0, ViewLength = 0, Stride = 0;
		bool bBuffer = false, bViewOffset = false, bLength = false, bStride = false;
		if (!View || !ReadGltfIndex(*View, "buffer", BufferIndex, bBuffer) ||
			!ReadGltfIndex(*View, "byteOffset", ViewOffset, bViewOffset) ||
			!ReadGltfIndex(*View, "byteLength", ViewLength, bLength) || !ReadGltfIndex(*View, "byteStride", Stride, bStride) ||
			!bBuffer || !bLength)
		{
			Reason = FString::Printf(TEXT("buffer view %llu of accessor %llu (%s) does not exist or lacks its buffer or length"),
									 (unsigned long long)ViewIndex, (unsigned long long)Index, *What);
			return false;
		}
		// Four unsigned shorts take 8 bytes and a float matrix 64. Without a byteStride the
		// elements are tightly packed.
		const uint64 ElementSize = Components * (ComponentType == GltfFloat ? 4 : ComponentType == GltfUnsignedShort ? 2 : 1);
		Stride = bStride ? Stride : ElementSize;
		const std::string* Data = Buffer(BufferIndex);
		if (!Data)
		{
			return false;
		}
		// Each bound is below 2^32 or 2^31 before it is added or multiplied, so no sum or product wraps.
		const uint64 BufferLength = Data->size();
		// The tests run left to right, and each subtraction is reached only once it cannot go
		// below zero. The last element needs its own size but not a full stride: ten elements of 4
		// bytes at stride 20 need 9 * 20 + 4 = 184 bytes, not 200.
		const bool bFits = Stride >= ElementSize && (!bStride || Stride <= 252) && ViewOffset <= BufferLength &&
						   ViewLength <= BufferLength - ViewOffset && Offset <= ViewLength &&
						   (Count == 0 || (Count - 1) * Stride + ElementSize <= ViewLength - Offset);
		if (!bFits)
		{
			Reason =
				FString::Printf(TEXT("accessor %llu (%s) does not fit its buffer view %llu and buffer %llu"),
								(unsigned long long)Index, *What, (unsigned long long)ViewIndex, (unsigned long long)BufferIndex);
			return false;
		}
		Out.Data = reinterpret_cast<const uint8*>(Data->data()) + ViewOffset + Offset;
		Out.Stride = Stride;
		return true;
	}

	// Returns the stored number as it is: a byte weight of 255 comes back as 255, not 1. Neither
	// index is tested, so Element must be below Count and Component within the shape. With a
	// stride of 8, component 3 of element 2 in unsigned shorts is read at byte 22.
	static double GltfComponent(const FGltfAccessorView& View, uint64 Element, int32 Component)
	{
		if (!View.Data)
		{
			return 0.0;
		}
		const uint8* At = View.Data + Element * View.Stride;
		switch (View.ComponentType)
		{
			case GltfFloat:
			{
				// Copied because an accessor's offset need not be aligned for the type.
				float Value = 0.0f;
				std::memcpy(&Value, At + 4 * Component, sizeof(Value));
				return Value;
			}
			case GltfUnsignedShort:
			{
				uint16 Value = 0;
				std::memcpy(&Value, At + 2 * Component, sizeof(Value));
				return Value;
			}
			default:
				return At[Component];
		}
	}

	// The reader needs one inverse bind matrix per joint: a skin without them, or with fewer, is refused rather than
	// read past its end.
	bool CheckBindMatrices(uint64 SkinIndex, const FGltfJson& Skin)
	{
		uint64 Matrices = 0;
		bool bMatrices = false;
		if (!ReadGltfIndex(Skin, "inverseBindMatrices", Matrices, bMatrices) || !bMatrices)
		{
			Reason = FString::Printf(TEXT("skin %llu has no inverse bind matrices"), (unsigned long long)SkinIndex);
			return false;
		}
		const FString What = FString::Printf(TEXT("inverse bind matrices of skin %llu"), (unsigned long long)SkinIndex);
		FGltfAccessorView View;
		if (!ReadAccessor(Matrices, "MAT4", 16, {GltfFloat}, What, View))
		{
			return false;
		}
		// A sparse or absent view leaves no data pointer, so the matrices could not be vouched
		// for.
		if (View.bSparse || !View.Data)
		{
			Reason = FString::Printf(TEXT("the %s are sparse or have no buffer view"), *What);
			return false;
		}
		// Extra matrices are accepted; only a shortage is refused.
		if (View.Count < Skin["joints"].size())
		{
			Reason = FString::Printf(TEXT("the %s hold %llu matrices for %llu joints"), *What, (unsigned long long)View.Count,
									 (unsigned long long)Skin["joints"].size());
			return false;
		}
		return true;
	}

	bool CheckMesh(uint64 MeshIndex, uint64 JointCount)
	{
		const FGltfJson* Mesh = GltfElement(Root, "meshes", MeshIndex);
		if (!Mesh || !Mesh->contains("primitives") || !(*Mesh)["primitives"].is_array())
		{
			Reason = FString::Printf(TEXT("mesh %llu of a skinned node does not exist"), (unsigned long long)MeshIndex);
			return false;
		}
		// The name serves the messages only, with the index in its place when the mesh has none.
		const FString MeshName = Mesh->contains("name") && (*Mesh)["name"].is_string()
									 ? FString((*Mesh)["name"].get_ref<const std::string&>().c_str())
									 : FString::Printf(TEXT("%llu"), (unsigned long long)MeshIndex);
		const FGltfJson& Primitives = (*Mesh)["primitives"];
		for (size_t PrimitiveIndex = 0; PrimitiveIndex < Primitives.size(); ++PrimitiveIndex)
		{
			const FGltfJson& Primitive = Primitives[PrimitiveIndex];
			// A primitive without attributes has no weights to judge, so it is skipped, not
			// refused.
			if (!Primitive.is_object() || !Primitive.contains("attributes") || !Primitive["attributes"].is_object())
			{
				continue;
			}
			const FGltfJson& Attributes = Primitive["attributes"];
			// Sets are numbered from 0 without gaps, and the first number with neither attribute
			// ends the search. An unskinned primitive therefore stops at set 0 and passes.
			for (int32 Set = 0;; ++Set)
			{
				const std::string WeightsKey = "WEIGHTS_" + std::to_string(Set);
				const std::string JointsKey = "JOINTS_" + std::to_string(Set);
				uint64 Weights = 0, Joints = 0;
				bool bWeights = false, bJoints = false;
				if (!ReadGltfIndex(Attributes, WeightsKey.c_str(), Weights, bWeights) ||
					!ReadGltfIndex(Attributes, JointsKey.c_str(), Joints, bJoints))
				{
					Reason = FString::Printf(TEXT("an attribute of mesh '%s' is not an accessor index"), *MeshName);
					return false;
				}
				if (!bWeights && !bJoints)
				{
					break;
				}
				// Weights and joints are read in pairs, so one without the other cannot be used.
				if (bWeights != bJoints)
				{
					Reason = FString::Printf(TEXT("mesh '%s' has %s without %s"), *MeshName,
											 bWeights ? *FString(WeightsKey.c_str()) : *FString(JointsKey.c_str()),
											 bWeights ? *FString(JointsKey.c_str()) : *FString(WeightsKey.c_str()));
					return false;
				}
				const FString WeightsWhat = FString::Printf(TEXT("%s of mesh '%s'"), WeightsKey.c_str(), *MeshName);
				const FString JointsWhat = FString::Printf(TEXT("%s of mesh '%s'"), JointsKey.c_str(), *MeshName);
				FGltfAccessorView WeightView, JointView;
				if (!ReadAccessor(Weights, "VEC4", 4, {GltfFloat, GltfUnsignedByte, GltfUnsignedShort}, WeightsWhat,
								  WeightView) ||
					!ReadAccessor(Joints, "VEC4", 4, {GltfUnsignedByte, GltfUnsignedShort}, JointsWhat, JointView))
				{
					return false;
				}
				// CheckWeights takes its vertex count from the weights alone, so a shorter joint
				// accessor would be read past its end.
				if (WeightView.Count != JointView.Count)
				{
					Reason = FString::Printf(TEXT("%s has %llu vertices and %s %llu"), *WeightsWhat,
											 (unsigned long long)WeightView.Count, JointsKey.c_str(),
											 (unsigned long long)JointView.Count);
					return false;
				}
				// For sparse data only the declared type and count have been checked, as the
				// replacement values are not read here.
				if (!WeightView.bSparse && !JointView.bSparse && !CheckWeights(WeightView, JointView, JointCount, WeightsWhat))
				{
					return false;
				}
			}
		}
		return true;
	}

	bool CheckWeights(const FGltfAccessorView& WeightView, const FGltfAccessorView& JointView, uint64 JointCount,
					  const FString& What)
	{
		for (uint64 Vertex = 0; Vertex < WeightView.Count; ++Vertex)
		{
			for (int32 Component = 0; Component < 4; ++Component)
			{
				// Normalised integer weights are fractions of their largest value, always from 0 to 1.
				const double Weight = GltfComponent(WeightView, Vertex, Component);
				// Written as a negated range so that NaN, which fails every comparison, is refused
				// too. A weight of 1.0005 passes and 1.01 does not.
				if (WeightView.ComponentType == GltfFloat && !(Weight >= 0.0 && Weight <= GltfWeightLimit))
				{
					Reason = FString::Printf(TEXT("vertex %llu of %s has the skin weight %g; a weight is a number from 0 to 1"),
											 (unsigned long long)Vertex, *What, Weight);
					return false;
				}
				const double Joint = GltfComponent(JointView, Vertex, Component);
				// A slot with zero weight has no influence, so its joint number is ignored.
				// Otherwise a skin with 20 joints accepts 0 to 19.
				if (Weight != 0.0 && Joint >= double(JointCount))
				{
					Reason = FString::Printf(TEXT("vertex %llu of %s weights joint %.0f of a skin with %llu joints"),
											 (unsigned long long)Vertex, *What, Joint, (unsigned long long)JointCount);
					return false;
				}
			}
		}
		return true;
	}

	FString Filename;
	// Holds the middle part of the error message, without the file name or the final full stop,
	// which Fail adds.
	FString Reason;
	FGltfJson Root;
	std::string BinaryChunk;
	// Kept apart from the bytes, so an empty binary chunk still counts as present.
	bool bHasBinaryChunk = false;
	// Keyed by buffer index. Accessor views point into these strings, and a map does not move its
	// entries when others are added, so the weight view stays valid while the joints' buffer is
	// loaded.
	std::map<uint64, std::string> Buffers;
};
} // namespace

namespace GltfSkinWeightCheck
{
// Looks at the name only, in either letter case; the content is not opened.
bool IsGltfFile(const FString& Filename)
{
	const FString Extension = FPaths::GetExtension(Filename);
	return Extension.Equals(TEXT("gltf"), ESearchCase::IgnoreCase) || Extension.Equals(TEXT("glb"), ESearchCase::IgnoreCase);
}

bool CheckSkinWeights(const FString& Filename, FString& OutError)
{
	// The reader lives for this one call, and the loaded buffers are released with it.
	FGltfSkinReader Reader(Filename);
	return Reader.Check(OutError);
}
} // namespace GltfSkinWeightCheck
