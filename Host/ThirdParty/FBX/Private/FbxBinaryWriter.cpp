/*
 * Serializes a scene into one growing string of nested binary records. A record writer keeps a
 * stack of open records and goes back to fill in each header when its record closes, since sizes
 * are not known earlier. The scene writer first gathers nodes and meshes and gives them ids, then
 * writes the objects, and last the connections that refer to those ids; this order is required.
 * The bytes reach the caller only after the final size check.
 */
#include "FbxBinaryWriter.h"

#include "fbxsdk.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

namespace
{
// Below 7500 the three numbers in a record header are 32 bits wide, which fixes the layout that
// Begin and Patch use.
constexpr uint32_t FileVersion = 7400;
// A header of zeros: three 4-byte numbers and the 1-byte name length. It closes a list of records.
constexpr size_t NullRecordBytes = 13;
// Ids count up from here and so never meet 0, which stands for the scene root in connections.
constexpr int64_t FirstObjectId = 1000000;

// Appends node records; a record's header (end offset, property count and length) is patched when it closes.
class FRecordWriter
{
public:
	explicit FRecordWriter(std::string& InOut) : Out(InOut) {}

	// Opens a record inside the innermost open one. The properties of a record must all be written
	// before its first child, because starting the child fixes the parent's property length.
	void Begin(const char* Name)
	{
		if (!Open.empty())
		{
			CloseProperties(Open.back());
			Open.back().bHasChildren = true;
		}
		FOpenRecord Record;
		Record.Start = Out.size();
		// Room for the end offset, property count and property length, filled in by End.
		Out.append(12, '\0');
		const size_t NameLength = std::strlen(Name);
		// The length takes a single byte, so a name can have at most 255 characters.
		Out.push_back(static_cast<char>(NameLength));
		Out.append(Name, NameLength);
		Record.PropertiesStart = Out.size();
		Open.push_back(Record);
	}

	// Leaf("Version", int32_t(232)) gives 12 + 1 + 7 header and name bytes and a 5-byte property:
	// the count is 1, the property length 5 and the end offset lies 25 bytes after the start.
	void End()
	{
		FOpenRecord& Record = Open.back();
		CloseProperties(Record);
		// Only a record with children has a list to close. The end offset is patched afterwards
		// because it includes these bytes.
		if (Record.bHasChildren)
		{
			Out.append(NullRecordBytes, '\0');
		}
		Patch(Record.Start, static_cast<uint64_t>(Out.size()));
		Patch(Record.Start + 4, Record.PropertyCount);
		Patch(Record.Start + 8, Record.PropertyBytes);
		Open.pop_back();
	}

	void Int(int32_t Value) { Scalar('I', Value); }
	void Long(int64_t Value) { Scalar('L', Value); }
	void Double(double Value) { Scalar('D', Value); }
	// The length is written in front, so the text may contain NUL bytes, as the results of
	// ObjectName do.
	void String(const std::string& Value)
	{
		Out.push_back('S');
		Raw(static_cast<uint32_t>(Value.size()));
		Out.append(Value);
		++Open.back().PropertyCount;
	}
	// Counts as one property however many elements it has. Three doubles are written as 'd', 3, 0,
	// 24 and then 24 bytes of values.
	template <typename T> void Array(char Type, const std::vector<T>& Values)
	{
		Out.push_back(Type);
		Raw(static_cast<uint32_t>(Values.size()));
		Raw(uint32_t(0)); // stored raw, not deflated
		Raw(static_cast<uint32_t>(Values.size() * sizeof(T)));
		for (const T& Value : Values)
		{
			Raw(Value);
		}
		++Open.back().PropertyCount;
	}

	// A record holding only scalar or string properties.
	template <typename... ArgsT> void Leaf(const char* Name, ArgsT... Values)
	{
		// The fold over the comma operator runs from left to right, so properties are stored in
		// argument order.
		Begin(Name);
		(Property(Values), ...);
		End();
	}

private:
	// Positions are offsets, not pointers, because Out may move its buffer while the record is
	// open.
	struct FOpenRecord
	{
		size_t Start = 0;
		size_t PropertiesStart = 0;
		uint64_t PropertyCount = 0;
		uint64_t PropertyBytes = 0;
		bool bPropertiesClosed = false;
		bool bHasChildren = false;
	};

	// The argument's C++ type picks the type code in the file, so callers cast on purpose: int32_t
	// becomes 'I' and int64_t 'L', the code FBinaryChecker expects for ids in connections.
	void Property(int32_t Value) { Int(Value); }
	void Property(int64_t Value) { Long(Value); }
	void Property(double Value) { Double(Value); }
	void Property(const char* Value) { String(Value); }
	void Property(const std::string& Value) { String(Value); }

	template <typename T> void Scalar(char Type, T Value)
	{
		Out.push_back(Type);
		Raw(Value);
		++Open.back().PropertyCount;
	}
	// Copies the value in the machine's byte order; the format stores the lowest byte first, as
	// little-endian machines do.
	template <typename T> void Raw(T Value)
	{
		char Bytes[sizeof(T)];
		std::memcpy(Bytes, &Value, sizeof(T));
		Out.append(Bytes, sizeof(T));
	}
	void CloseProperties(FOpenRecord& Record)
	{
		// Runs at the first child and again at End. Only the first call may measure, or the
		// children's bytes would count as properties.
		if (!Record.bPropertiesClosed)
		{
			Record.PropertyBytes = Out.size() - Record.PropertiesStart;
			Record.bPropertiesClosed = true;
		}
	}
	// Values above 32 bits are caught by the caller's size check before the file is used.
	void Patch(size_t Offset, uint64_t Value)
	{
		const uint32_t Word = static_cast<uint32_t>(Value);
		std::memcpy(&Out[Offset], &Word, sizeof(Word));
	}

	std::string& Out;
	// Innermost record last; properties are counted for that one.
	std::vector<FOpenRecord> Open;
};

// "P" entries of a Properties70 block.
void Property(FRecordWriter& Writer, const char* Name, const char* Type, const char* SubType, const char* Flags, int32_t Value)
{
	Writer.Leaf("P", Name, Type, SubType, Flags, Value);
}
void Property(FRecordWriter& Writer, const char* Name, const char* Type, const char* SubType, const char* Flags, double Value)
{
	Writer.Leaf("P", Name, Type, SubType, Flags, Value);
}
// Writes three separate doubles; the vector's fourth component is left out.
void VectorProperty(FRecordWriter& Writer, const char* Name, const char* Type, const char* SubType, const char* Flags,
					const FbxVector4& Value)
{
	Writer.Leaf("P", Name, Type, SubType, Flags, Value[0], Value[1], Value[2]);
}

void WriteHeader(std::string& Out)
{
	Out.append("Kaydara FBX Binary  ");
	// append stops at the literal's terminator, so the NUL is added by hand. 20 characters, these
	// 3 bytes and the 4-byte version make the 27 bytes that CheckBinary skips.
	Out.push_back('\0');
	Out.push_back('\x1A');
	Out.push_back('\0');
	char Version[4];
	std::memcpy(Version, &FileVersion, sizeof(Version));
	Out.append(Version, sizeof(Version));
}

void WriteGlobalSettings(FRecordWriter& Writer, const FbxGlobalSettings& Settings)
{
	int Axis[3];
	int Sign[3];
	Settings.GetAxisSystem().GetAxes(Axis, Sign);
	Writer.Begin("GlobalSettings");
	Writer.Leaf("Version", int32_t(1000));
	Writer.Begin("Properties70");
	// In the order in which GetAxes fills its arrays. FbxAssimpReader looks up the same names when
	// it reads a file.
	const char* Names[3][2] = {{"UpAxis", "UpAxisSign"}, {"FrontAxis", "FrontAxisSign"}, {"CoordAxis", "CoordAxisSign"}};
	for (int Role = 0; Role < 3; ++Role)
	{
		Property(Writer, Names[Role][0], "int", "Integer", "", int32_t(Axis[Role]));
		Property(Writer, Names[Role][1], "int", "Integer", "", int32_t(Sign[Role]));
	}
	const double Scale = Settings.GetSystemUnit().GetScaleFactor();
	Property(Writer, "UnitScaleFactor", "double", "Number", "", Scale);
	Property(Writer, "OriginalUnitScaleFactor", "double", "Number", "", Scale);
	Writer.End();
	Writer.End();
}

struct FWrittenNode
{
	const FbxNode* Node;
	int64_t Id;
	int64_t ParentId; // 0: the scene root
};

// Gather has to run before the two write methods, which look up mesh ids with at() and would throw
// for an unknown mesh.
class FSceneWriter
{
public:
	FSceneWriter(FRecordWriter& InWriter) : Writer(InWriter) {}

	// Visits the tree depth first, parents before children. If the root has a child A with a mesh,
	// and A has a child B, then A gets 1000000, the mesh 1000001 and B 1000002.
	void Gather(const FbxNode& Parent, int64_t ParentId)
	{
		for (int Index = 0; Index < Parent.GetChildCount(); ++Index)
		{
			const FbxNode* Child = Parent.GetChild(Index);
			const int64_t Id = NextId++;
			Nodes.push_back({Child, Id, ParentId});
			// A mesh shared by several nodes gets one id and is written once; each of these nodes
			// gets its own connection to it.
			if (const FbxMesh* Mesh = Child->GetMesh(); Mesh && !MeshIds.count(Mesh))
			{
				MeshIds[Mesh] = NextId++;
				Meshes.push_back(Mesh);
			}
			Gather(*Child, Id);
		}
	}

	// On failure the "Objects" record stays open, so the bytes written so far must be discarded,
	// as WriteScene does.
	bool WriteObjects(std::string& OutError)
	{
		Writer.Begin("Objects");
		for (const FbxMesh* Mesh : Meshes)
		{
			if (!WriteGeometry(*Mesh, OutError))
			{
				return false;
			}
		}
		for (const FWrittenNode& Written : Nodes)
		{
			WriteModel(Written);
		}
		Writer.End();
		return true;
	}

	void WriteConnections()
	{
		Writer.Begin("Connections");
		for (const FWrittenNode& Written : Nodes)
		{
			if (const FbxMesh* Mesh = Written.Node->GetMesh())
			{
				// Child first, then parent: the geometry belongs to the model, and in the next
				// record the model to its parent.
				Writer.Leaf("C", "OO", MeshIds.at(Mesh), Written.Id);
			}
			Writer.Leaf("C", "OO", Written.Id, Written.ParentId);
		}
		Writer.End();
	}

private:
	// Name and class are separated by the bytes 0 and 1: "Arm" with "Model" gives 3 + 2 + 5 = 10
	// bytes.
	static std::string ObjectName(const char* Name, const char* Class)
	{
		std::string Result(Name);
		Result.push_back('\0');
		Result.push_back('\x01');
		return Result + Class;
	}

	bool WriteGeometry(const FbxMesh& Mesh, std::string& OutError)
	{
		std::vector<double> Vertices;
		Vertices.reserve(static_cast<size_t>(Mesh.GetControlPointsCount()) * 3);
		for (int Index = 0; Index < Mesh.GetControlPointsCount(); ++Index)
		{
			const FbxVector4 Point = Mesh.GetControlPointAt(Index);
			Vertices.insert(Vertices.end(), {Point[0], Point[1], Point[2]});
		}
		std::vector<int32_t> Indices;
		for (int Polygon = 0; Polygon < Mesh.GetPolygonCount(); ++Polygon)
		{
			const int Size = Mesh.GetPolygonSize(Polygon);
			for (int Corner = 0; Corner < Size; ++Corner)
			{
				const int Index = Mesh.GetPolygonVertex(Polygon, Corner);
				// Checked before encoding, since a negative index could not be told from the
				// marker of a last corner.
				if (Index < 0 || Index >= Mesh.GetControlPointsCount())
				{
					OutError = std::string("Mesh '") + Mesh.GetName() + "' has a polygon vertex index out of range.";
					return false;
				}
				// The last corner of a polygon is stored as -(index + 1).
				Indices.push_back(Corner + 1 == Size ? -Index - 1 : Index);
			}
		}
		Writer.Begin("Geometry");
		Writer.Long(MeshIds.at(&Mesh));
		Writer.String(ObjectName(Mesh.GetName(), "Geometry"));
		Writer.String("Mesh");
		Writer.Leaf("GeometryVersion", int32_t(124));
		Writer.Begin("Vertices");
		Writer.Array('d', Vertices);
		Writer.End();
		Writer.Begin("PolygonVertexIndex");
		Writer.Array('i', Indices);
		Writer.End();
		Writer.End();
		return true;
	}

	void WriteModel(const FWrittenNode& Written)
	{
		const FbxNode& Node = *Written.Node;
		Writer.Begin("Model");
		Writer.Long(Written.Id);
		Writer.String(ObjectName(Node.GetName(), "Model"));
		Writer.String(Node.GetMesh() ? "Mesh" : "Null");
		Writer.Leaf("Version", int32_t(232));
		Writer.Begin("Properties70");
		// One matrix goes in, and its translation, rotation and scaling parts come out as separate
		// properties below.
		const FbxAMatrix Local = Node.EvaluateLocalTransform();
		const FbxVector4 Zero(0.0, 0.0, 0.0, 1.0);
		const FbxVector4 One(1.0, 1.0, 1.0, 1.0);
		const auto Write = [this](const char* Name, const char* Type, const char* SubType, const char* Flags,
								  const FbxVector4& Value, const FbxVector4& Default)
		{
			// The comparison is exact, so even a tiny difference is written. Properties left out
			// take their defaults in the reader: 0 for translation and rotation, 1 for scaling.
			if (Value[0] != Default[0] || Value[1] != Default[1] || Value[2] != Default[2])
			{
				VectorProperty(Writer, Name, Type, SubType, Flags, Value);
			}
		};
		Write("Lcl Translation", "Lcl Translation", "", "A", Local.GetT(), Zero);
		Write("Lcl Rotation", "Lcl Rotation", "", "A", Local.GetR(), Zero);
		Write("Lcl Scaling", "Lcl Scaling", "", "A", Local.GetS(), One);
		Write("GeometricTranslation", "Vector3D", "Vector", "", Node.GetGeometricTranslation(FbxNode::eSourcePivot), Zero);
		Write("GeometricRotation", "Vector3D", "Vector", "", Node.GetGeometricRotation(FbxNode::eSourcePivot), Zero);
		Write("GeometricScaling", "Vector3D", "Vector", "", Node.GetGeometricScaling(FbxNode::eSourcePivot), One);
		Writer.End();
		Writer.End();
	}

	FRecordWriter& Writer;
	std::vector<FWrittenNode> Nodes;
	std::vector<const FbxMesh*> Meshes;
	std::map<const FbxMesh*, int64_t> MeshIds;
	int64_t NextId = FirstObjectId;
};
} // namespace

bool FbxBinaryWriter::WriteScene(const FbxScene& Scene, std::string& OutBytes, std::string& OutError)
{
	// Built locally so that OutBytes stays untouched when the function returns false.
	std::string Bytes;
	WriteHeader(Bytes);
	FRecordWriter Writer(Bytes);
	Writer.Begin("FBXHeaderExtension");
	Writer.Leaf("FBXHeaderVersion", int32_t(1003));
	Writer.Leaf("FBXVersion", int32_t(FileVersion));
	Writer.Leaf("Creator", "Tarnwick FBX writer");
	Writer.End();
	WriteGlobalSettings(Writer, Scene.GetGlobalSettings());

	FSceneWriter SceneWriter(Writer);
	SceneWriter.Gather(*Scene.GetRootNode(), 0);
	if (!SceneWriter.WriteObjects(OutError))
	{
		return false;
	}
	SceneWriter.WriteConnections();
	// Closes the list of top-level records; CheckList stops here.
	Bytes.append(NullRecordBytes, '\0');
	// No patched offset or length exceeds the total size, so this one test covers all the values
	// that Patch cut to 32 bits.
	if (Bytes.size() > std::numeric_limits<uint32_t>::max())
	{
		OutError = "The scene is too large for an FBX 7.4 file.";
		return false;
	}
	OutBytes = std::move(Bytes);
	return true;
}
