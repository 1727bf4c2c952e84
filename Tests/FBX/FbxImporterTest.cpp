/*
 * Tests the importer on files made on the spot: ASCII FBX glued together from strings, binary FBX
 * assembled byte by byte or exported, and OBJ text. Each file is written to a temporary folder and
 * passed to Import, which returns the status text, empty on success. Good files are then judged by
 * where their points land in the scene, through ScenePoint. Damaged ones are judged by the start
 * of their error text and by a scene that still holds just the node it had before.
 */
#include "AssimpLeakSuppression.h"
#include "FbxSceneTestUtils.h"
#include "TWTestTempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>
#include <string>

namespace
{
// A hand-written ASCII FBX 7.4 file: one tetrahedron Model per entry of Models, "Name:Parent" (Parent 0 for the root),
// with extra Properties70 lines and global settings.
std::string AsciiFbx(const std::string& Settings, const std::string& Objects, const std::string& Connections, int Version = 7400)
{
	// Each argument is pasted in as it stands, so it must be made of complete lines that end in a
	// newline. Version changes only the FBXVersion field, which is how the 6100 case gets an old
	// file with otherwise identical content.
	return "; FBX 7.4.0 project file\nFBXHeaderExtension:  {\n\tFBXHeaderVersion: 1003\n\tFBXVersion: " +
		   std::to_string(Version) + "\n}\nGlobalSettings:  {\n\tVersion: 1000\n\tProperties70:  {\n" + Settings +
		   "\t}\n}\nObjects:  {\n" + Objects + "}\nConnections:  {\n" + Connections + "}\n";
}

// Writes two objects, the geometry under Id and its model under Id + 1, so callers must leave a
// gap between ids. A negative polygon index closes a face and stands for -index - 1: "0,2,-2" is
// the triangle 0, 2, 1.
std::string Tetra(int Id, const std::string& Name, const std::string& Properties = "")
{
	return "\tGeometry: " + std::to_string(Id) + ", \"Geometry::" + Name +
		   "\", \"Mesh\" {\n\t\tVertices: *12 {\n\t\t\ta: 0,0,0,10,0,0,0,20,0,0,0,30\n\t\t}\n"
		   "\t\tPolygonVertexIndex: *12 {\n\t\t\ta: 0,2,-2,0,1,-4,0,3,-3,1,2,-4\n\t\t}\n\t}\n\tModel: " +
		   std::to_string(Id + 1) + ", \"Model::" + Name + "\", \"Mesh\" {\n\t\tVersion: 232\n\t\tProperties70:  {\n" +
		   Properties + "\t\t}\n\t}\n";
}

// Links the geometry to its model and then the model to Parent, which must be a model id or 0.
// Connect(200, 101) therefore hangs model 201 under the model of Tetra(100).
std::string Connect(int Tetra, int Parent)
{
	return "\tC: \"OO\"," + std::to_string(Tetra) + "," + std::to_string(Tetra + 1) + "\n\tC: \"OO\"," +
		   std::to_string(Tetra + 1) + "," + std::to_string(Parent) + "\n";
}

// Axis numbers count X, Y, Z from 0, so up is Y, front is Z and the remaining axis is X. The unit
// factor is in centimetres, so 100 means metres.
const std::string MetresYUp =
	"\t\tP: \"UpAxis\", \"int\", \"Integer\", \"\",1\n\t\tP: \"UpAxisSign\", \"int\", \"Integer\", \"\",1\n"
	"\t\tP: \"FrontAxis\", \"int\", \"Integer\", \"\",2\n\t\tP: \"FrontAxisSign\", \"int\", \"Integer\", \"\",1\n"
	"\t\tP: \"CoordAxis\", \"int\", \"Integer\", \"\",0\n\t\tP: \"CoordAxisSign\", \"int\", \"Integer\", \"\",1\n"
	"\t\tP: \"UnitScaleFactor\", \"double\", \"Number\", \"\",100\n";

// Importer outcome: the error text, empty on success.
std::string Import(FFbxTestSession& Session, const std::string& File)
{
	FbxImporter* Importer = FbxImporter::Create(Session.Manager, "Importer");
	// Import runs only if Initialize succeeded, and a failure of either is read from the same
	// status. The text is copied into a string before the importer is destroyed.
	const bool bOk = Importer->Initialize(File.c_str(), -1, Session.Manager->GetIOSettings()) && Importer->Import(Session.Scene);
	const std::string Error = bOk ? std::string() : Importer->GetStatus().GetErrorString();
	EXPECT_EQ(bOk, Error.empty()) << "a failure always carries a text";
	Importer->Destroy();
	return Error;
}

// Where the control point at file position Local lands in the scene: global transform times geometric transform.
FbxVector4 ScenePoint(const FbxNode& Node, const FbxVector4& Local)
{
	const FbxMesh& Mesh = *Node.GetMesh();
	int ControlPoint = -1;
	for (int Index = 0; Index < Mesh.GetControlPointsCount(); ++Index)
	{
		// The point is found by exact comparison of coordinates, not by index, so the tests do not
		// depend on the order in which the importer stores points. Local must be the position
		// exactly as written in the file.
		ControlPoint = Mesh.GetControlPointAt(Index) == Local ? Index : ControlPoint;
	}
	EXPECT_GE(ControlPoint, 0) << "the file's point is a control point";
	FbxAMatrix Geometric;
	Geometric.SetT(Node.GetGeometricTranslation(FbxNode::eSourcePivot));
	Geometric.SetR(Node.GetGeometricRotation(FbxNode::eSourcePivot));
	Geometric.SetS(Node.GetGeometricScaling(FbxNode::eSourcePivot));
	// The geometric transform stands on the right, so it acts on the point first and the node's
	// global transform second.
	return (Node.EvaluateGlobalTransform() * Geometric).MultT(Node.GetMesh()->GetControlPointAt(ControlPoint));
}

// Binary header of the given version followed by Body.
std::string Binary(uint32_t Version, const std::string& Body)
{
	// The length is given because the signature contains NUL bytes that would end a C string. With
	// the 4 version bytes the header is 27 bytes long, which is why the first record in the cases
	// below starts at offset 27.
	std::string Bytes("Kaydara FBX Binary  \0\x1A\0", 23);
	Bytes.append(reinterpret_cast<const char*>(&Version), 4);
	return Bytes + Body;
}

// One binary node record (32-bit header) named Name with raw property bytes.
std::string Record(const std::string& Name, uint32_t Start, uint32_t NumProperties, const std::string& Properties)
{
	// End is an offset from the start of the file, not a length. The 13 bytes are three 32-bit
	// fields and the name's length byte: "Objects" at 27 without properties ends at 27 + 13 + 7 =
	// 47.
	const uint32_t End = Start + 13 + static_cast<uint32_t>(Name.size() + Properties.size());
	const uint32_t Length = static_cast<uint32_t>(Properties.size());
	std::string Bytes;
	Bytes.append(reinterpret_cast<const char*>(&End), 4);
	Bytes.append(reinterpret_cast<const char*>(&NumProperties), 4);
	Bytes.append(reinterpret_cast<const char*>(&Length), 4);
	Bytes.push_back(static_cast<char>(Name.size()));
	return Bytes + Name + Properties;
}

// Depth records named N, each the only child of the one before, starting at file offset Start.
std::string Nested(uint32_t Start, int Depth)
{
	// A record named N takes 14 bytes before its children, so the child starts at Start + 14. The
	// 13 zero bytes are the empty record that closes a list of children; they count towards the
	// parent's End, as they are part of Child.
	const std::string Child = Depth > 0 ? Nested(Start + 14, Depth - 1) + std::string(13, '\0') : std::string();
	const uint32_t End = Start + 14 + static_cast<uint32_t>(Child.size());
	std::string Bytes;
	Bytes.append(reinterpret_cast<const char*>(&End), 4);
	// Zero for both the property count and the property length.
	Bytes.append(8, '\0');
	return Bytes + "\x01N" + Child;
}

// A binary file, as the exporter writes it, of Depth nodes each the only child of the one before.
std::string BinaryChain(int Depth)
{
	// Returns the bytes of the exported file rather than its path, so the chain fits the case
	// table like the hand-made files. The exporter has to accept the depth that the importer is
	// later expected to refuse.
	const FTWTestTempFolder Folder("TarnwickFbx");
	FFbxTestSession Session;
	FbxNode* Parent = Session.Scene->GetRootNode();
	for (int Level = 0; Level < Depth; ++Level)
	{
		FbxNode* Child = FbxNode::Create(Session.Scene, "N");
		Parent->AddChild(Child);
		Parent = Child;
	}
	const std::string File = Folder.File("Chain.fbx");
	FbxExporter* Exporter = FbxExporter::Create(Session.Manager, "Exporter");
	EXPECT_TRUE(Exporter->Initialize(File.c_str()) && Exporter->Export(Session.Scene));
	std::ifstream In(File, std::ios::binary);
	return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

// Writes the type letter, element count, encoding (0 raw, 1 deflated) and stored byte count, then
// Data. Nothing is checked against Data, which lets a case claim far more elements than it
// supplies.
std::string ArrayProperty(char Type, uint32_t Count, uint32_t Encoding, uint32_t Stored, const std::string& Data)
{
	std::string Bytes(1, Type);
	Bytes.append(reinterpret_cast<const char*>(&Count), 4);
	Bytes.append(reinterpret_cast<const char*>(&Encoding), 4);
	Bytes.append(reinterpret_cast<const char*>(&Stored), 4);
	return Bytes + Data;
}
} // namespace

TEST(FbxImporter, GeometricPivotsAndNodeTransformsPlaceThePointsAndStayOffTheChildren)
{
	const FTWTestTempFolder Folder("TarnwickFbx");
	const std::string Pivot = "\t\t\tP: \"GeometricTranslation\", \"Vector3D\", \"Vector\", \"\",10,0,0\n"
							  "\t\t\tP: \"GeometricRotation\", \"Vector3D\", \"Vector\", \"\",0,0,90\n"
							  "\t\t\tP: \"Lcl Translation\", \"Lcl Translation\", \"\", \"A\",0,5,0\n";
	// The child is connected to 101, the model of Tetra(100), not to its geometry.
	const std::string File = Folder.Write(
		"Pivot.fbx", AsciiFbx("", Tetra(100, "UCX_Pivot", Pivot) + Tetra(200, "Child"), Connect(100, 0) + Connect(200, 101)));
	FFbxTestSession Session;
	ASSERT_EQ(Import(Session, File), "");
	ASSERT_EQ(Session.Scene->GetRootNode()->GetChildCount(), 1);
	const FbxNode* Node = Session.Scene->GetRootNode()->GetChild(0);
	EXPECT_STREQ(Node->GetName(), "UCX_Pivot");
	ASSERT_EQ(Node->GetChildCount(), 1);
	const FbxNode* Child = Node->GetChild(0);
	EXPECT_STREQ(Child->GetName(), "Child");
	EXPECT_NEAR(Node->GetGeometricRotation(FbxNode::eSourcePivot)[2], 90.0, 1e-4);
	// Point (10, 0, 0) turns to (0, 10, 0), moves by the geometric 10 along X and by the node's 5 along Y.
	const FbxVector4 Moved = ScenePoint(*Node, FbxVector4(10, 0, 0));
	EXPECT_NEAR(Moved[0], 10.0, 1e-4);
	EXPECT_NEAR(Moved[1], 15.0, 1e-4);
	EXPECT_NEAR(Moved[2], 0.0, 1e-4);
	// The child's point gets only the parent's translation: (10, 0, 0) + (0, 5, 0). If the
	// geometric rotation and offset leaked through, Y would be 15 instead of 5.
	const FbxVector4 ChildPoint = ScenePoint(*Child, FbxVector4(10, 0, 0));
	EXPECT_NEAR(ChildPoint[0], 10.0, 1e-4) << "the child inherits the node transform only";
	EXPECT_NEAR(ChildPoint[1], 5.0, 1e-4);
}

TEST(FbxImporter, ASceneInMetresWithYUpConvertsToCentimetresWithZUp)
{
	const FTWTestTempFolder Folder("TarnwickFbx");
	const std::string File = Folder.Write("Metres.fbx", AsciiFbx(MetresYUp, Tetra(100, "UCX_M"), Connect(100, 0)));
	FFbxTestSession Session;
	ASSERT_EQ(Import(Session, File), "");
	// Importing alone keeps the file's unit; the points reach centimetres only through the
	// conversion that follows.
	EXPECT_EQ(Session.Scene->GetGlobalSettings().GetSystemUnit().GetScaleFactor(), 100.0);
	FbxSystemUnit::cm.ConvertScene(Session.Scene);
	// Y and Z trade places, which goes with the change from the file's right-handed axes to a
	// left-handed system. ScenePoint still looks the points up by their file coordinates, so both
	// conversions have to work through transforms and leave the control points alone.
	FbxAxisSystem(FbxAxisSystem::eZAxis, FbxAxisSystem::eParityOdd, FbxAxisSystem::eLeftHanded).ConvertScene(Session.Scene);
	const FbxNode& Node = *Session.Scene->GetRootNode()->GetChild(0);
	struct FCase
	{
		FbxVector4 File;
		double X, Y, Z;
	};
	// File points in metres: X stays X, up (Y) becomes Z, front (Z) becomes Y.
	const FCase Cases[] = {
		{FbxVector4(10, 0, 0), 1000, 0, 0}, {FbxVector4(0, 20, 0), 0, 0, 2000}, {FbxVector4(0, 0, 30), 0, 3000, 0}};
	for (const FCase& Case : Cases)
	{
		const FbxVector4 Point = ScenePoint(Node, Case.File);
		EXPECT_NEAR(Point[0], Case.X, 1e-9) << Case.X << Case.Y << Case.Z;
		EXPECT_NEAR(Point[1], Case.Y, 1e-9) << Case.X << Case.Y << Case.Z;
		EXPECT_NEAR(Point[2], Case.Z, 1e-9) << Case.X << Case.Y << Case.Z;
	}
}

TEST(FbxImporter, ObjObjectsBecomeNodesInCentimetresWithZUp)
{
	const FTWTestTempFolder Folder("TarnwickFbx");
	// OBJ face indices count from 1 and run over one vertex list shared by both objects. The first
	// object uses all four vertices and must end up with 4 control points, not one for each of its
	// 12 face corners.
	const std::string File = Folder.Write("Groups.obj", "v 0 0 0\nv 10 0 0\nv 0 20 0\nv 0 0 30\n"
														"o UCX_First\nf 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\n"
														"o Render\nf 1 2 3\n");
	FFbxTestSession Session;
	ASSERT_EQ(Import(Session, File), "");
	const FbxNode* Root = Session.Scene->GetRootNode();
	ASSERT_EQ(Root->GetChildCount(), 2);
	EXPECT_STREQ(Root->GetChild(0)->GetName(), "UCX_First");
	ASSERT_NE(Root->GetChild(0)->GetMesh(), nullptr);
	EXPECT_EQ(Root->GetChild(0)->GetMesh()->GetControlPointsCount(), 4);
	EXPECT_STREQ(Root->GetChild(1)->GetName(), "Render");
	// No ConvertScene call was made: an OBJ import has to arrive in these axes already.
	EXPECT_TRUE(Session.Scene->GetGlobalSettings().GetAxisSystem() ==
				FbxAxisSystem(FbxAxisSystem::eZAxis, FbxAxisSystem::eParityOdd, FbxAxisSystem::eLeftHanded));
}

TEST(FbxImporter, DamagedFilesFailWithAReasonAndLeaveTheSceneAsItWas)
{
	// The complete 27-byte header. Cutting it to 25 bytes below leaves only half of the version
	// number.
	const std::string Header = Binary(7400, "");
	const std::string Tiny(4, '\0');
	struct FCase
	{
		const char* What;
		std::string Name;
		std::string Bytes;
		std::string Error; // the start of the status text
	};
	const std::string Valid = AsciiFbx("", Tetra(100, "UCX_A"), Connect(100, 0));
	std::string Deep;
	// 70 nodes are opened and none is closed, yet the expected error is the nesting one, so the
	// depth limit has to be reported before the missing braces.
	for (int Level = 0; Level < 70; ++Level)
	{
		Deep += "N: {\n";
	}
	// Each case breaks one thing. "Past.fbx" overwrites a record's end offset with 65535, far
	// beyond the file. "Props.fbx" claims 9 properties in 5 bytes. "Huge.fbx" claims 0x40000000
	// doubles, 8 GiB, with 8 bytes stored, so the count has to be checked before memory is
	// reserved for it. "String.fbx" claims 16777215 characters and has two; its literal is split
	// so that "ab" is not read as part of the hex escape. "Wide.fbx" uses version 7500, whose
	// record headers are 25 bytes, and supplies 20.
	const FCase Cases[] = {
		{"empty FBX", "Empty.fbx", "", "File is corrupted: the file is empty."},
		{"empty OBJ", "Empty.obj", "", "File is corrupted: the file is empty."},
		{"unknown extension", "Mesh.txt", "v 0 0 0\n", "Unexpected file type: "},
		{"garbage", "Garbage.fbx", "\x01\x02\x03 not an fbx file", "Unable to read the file: "},
		{"unpaired braces", "Braces.fbx", "\x01\x02\x03 not an fbx file {{ }", "File is corrupted: a node is not closed."},
		{"truncated text", "Cut.fbx", Valid.substr(0, Valid.size() / 2), "File is corrupted: a node is not closed."},
		{"closing brace first", "Close.fbx", "} Objects: {\n}\n", "File is corrupted: a closing brace has no node to close."},
		// Found by fuzzing: assimp stops reading text at a NUL byte and then misses the closing braces.
		{"NUL byte in text", "Nul.fbx", std::string("FBXHeaderExtension: {\n\tFBXVersion: 7400\0\0\0\n}\n", 40),
		 "File is corrupted: the text holds a NUL byte."},
		// Found by fuzzing: an object id that is not a number.
		{"object id not a number", "Id.fbx", AsciiFbx("", "\tGeometry: 1x0, \"Geometry::A\", \"Mesh\" {\n\t}\n", ""),
		 "Unable to read the file: "},
		{"binary header only", "Header.fbx", Header.substr(0, 25), "File is corrupted: the binary header is truncated."},
		{"record past the end", "Past.fbx", Binary(7400, Record("Objects", 27, 0, "").replace(0, 4, "\xff\xff\x00\x00", 4)),
		 "File is corrupted: a node record ends outside its parent."},
		{"property count above its bytes", "Props.fbx", Binary(7400, Record("Objects", 27, 9, "I" + Tiny)),
		 "File is corrupted: a node record's name or properties do not fit in it."},
		{"unknown property type", "Type.fbx", Binary(7400, Record("Objects", 27, 1, "Q" + Tiny)),
		 "File is corrupted: a property has an unknown type."},
		{"huge raw array count", "Huge.fbx",
		 Binary(7400, Record("Vertices", 27, 1, ArrayProperty('d', 0x40000000, 0, 8, "12345678"))),
		 "File is corrupted: an array property's element count does not match its data."},
		{"huge deflated array count", "Zip.fbx",
		 Binary(7400, Record("Vertices", 27, 1, ArrayProperty('d', 0x7fffffff, 1, 8, "12345678"))),
		 "File is corrupted: an array property's element count does not match its data."},
		{"string past its record", "String.fbx",
		 Binary(7400, Record("Name", 27, 1,
							 std::string("S\xff\xff\xff\x00"
										 "ab",
										 7))),
		 "File is corrupted: a property lies outside its node record."},
		{"string length cut off", "Short.fbx", Binary(7400, Record("Name", 27, 1, "S\x01")),
		 "File is corrupted: a string property is truncated."},
		{"string length cut off", "Cut.fbx", Binary(7400, Record("Name", 27, 1, "S\x01")),
		 "File is corrupted: a string property is truncated."},
		{"binary nested too deeply", "Nested.fbx", Binary(7400, Nested(27, 70)),
		 "File is corrupted: nodes are nested too deeply."},
		{"64-bit record header cut off", "Wide.fbx", Binary(7500, std::string(20, '\x01')),
		 "File is corrupted: a node record is truncated."},
		{"huge ASCII count", "Count.fbx", "Objects: {\n Geometry: 1, \"G\", \"Mesh\" {\n Vertices: *99999999999 {\n a: 0\n}}}\n",
		 "File is corrupted: an array claims more values than the file holds."},
		{"ASCII nested too deeply", "Deep.fbx", Deep, "File is corrupted: nodes are nested too deeply."},
		{"FBX 6.1", "Old.fbx", AsciiFbx("", Tetra(100, "UCX_A"), Connect(100, 0), 6100),
		 "Unable to read the file: FBX-DOM unsupported, old format version"},
	};
	// Models 1001 to 1300 are written side by side and only the connections make them deep, so the
	// limit on nested braces does not catch this file. Level 1 hangs under the tetrahedron's model
	// 101 and level 2 under 999 + 2 = 1001.
	std::string Chain;
	std::string ChainLinks = Connect(100, 0);
	for (int Level = 1; Level <= 300; ++Level)
	{
		Chain += "\tModel: " + std::to_string(1000 + Level) + ", \"Model::N\", \"Null\" {\n\t}\n";
		ChainLinks += "\tC: \"OO\"," + std::to_string(1000 + Level) + "," + std::to_string(Level == 1 ? 101 : 999 + Level) + "\n";
	}
	// Each of the two models is the other's parent and neither is connected to the root.
	const std::string Cycle = "\tModel: 1, \"Model::A\", \"Null\" {\n\t}\n\tModel: 2, \"Model::B\", \"Null\" {\n\t}\n";
	const FCase HierarchyCases[] = {
		// Found while fuzzing by hand: assimp builds its node tree recursively and overflows the stack on a long chain.
		{"ASCII chain of 300 nodes", "Chain.fbx", AsciiFbx("", Tetra(100, "UCX_A") + Chain, ChainLinks),
		 "File is corrupted: the node hierarchy is too deep."},
		{"connections in a cycle", "Cycle.fbx", AsciiFbx("", Cycle, "\tC: \"OO\",1,2\n\tC: \"OO\",2,1\n"),
		 "File is corrupted: objects are connected in a cycle."},
		{"binary chain of 300 nodes", "BinaryChain.fbx", BinaryChain(300), "File is corrupted: the node hierarchy is too deep."},
	};
	std::vector<FCase> All(std::begin(Cases), std::end(Cases));
	All.insert(All.end(), std::begin(HierarchyCases), std::end(HierarchyCases));
	for (const FCase& Case : All)
	{
		// A new folder and session for each case keep one failure from affecting the next, and let
		// two cases share the name "Cut.fbx".
		const FTWTestTempFolder Folder("TarnwickFbx");
		FFbxTestSession Session;
		// Added before the import so that both kinds of damage show: a failed import that clears
		// the scene loses this node, and one that leaves half-read nodes behind raises the child
		// count.
		FbxNode* Kept = FbxNode::Create(Session.Scene, "Kept");
		Session.Scene->GetRootNode()->AddChild(Kept);
		const std::string Error = Import(Session, Folder.Write(Case.Name, Case.Bytes));
		// Only the start is compared, because some messages go on with further detail after the
		// prefix.
		EXPECT_EQ(Error.substr(0, Case.Error.size()), Case.Error) << Case.What << ": " << Error;
		ASSERT_EQ(Session.Scene->GetRootNode()->GetChildCount(), 1) << Case.What;
		EXPECT_EQ(Session.Scene->GetRootNode()->GetChild(0), Kept) << Case.What;
	}
	FFbxTestSession Session;
	// Here the whole text is compared, including the path that was asked for.
	EXPECT_EQ(Import(Session, "/nonexistent/Missing.fbx"), "File not found: /nonexistent/Missing.fbx");
}
