/*
 * Proves that a mesh and its simple collision survive the way into an FBX file and back. Small
 * builders make shapes and meshes, TW::UCX turns them into sample points and nodes, and the
 * written file is checked three ways: by its raw bytes, through Assimp, and through the project's
 * own collision reader. Shapes are compared as geometry rather than field by field, because one
 * body can be described in several ways. The tests on real assets follow a fixed order: import a
 * sample, bake collision into its body setup, export, then read back. Refused exports are checked
 * for their text and for leaving existing files as they were.
 */
#include "Import/TWUCXExport.h"

#include "Authoring/TWAuthoringData.h"
#include "CompGeom/ConvexHull3.h"
#include "Core/Bake/TWBakeService.h"
#include "Core/Fitting/TWShapeFitting.h"
#include "Core/Generation/TWCollisionResult.h"
#include "Core/Mesh/TWMeshAdapter.h"
#include "Editor.h"
#include "Engine/StaticMesh.h"
#include "Import/StaticMeshSourceReader.h"
#include "Import/TWFbxContext.h"
#include "Import/TWUCXImport.h"
#include "Import/TWUCXLibrary.h"
#include "PhysicsEngine/BodySetup.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Scratch folder of one test, deleted with the object. The path depends only on the process and
// the test name, so a second instance in the same test would wipe and share the first one's
// folder. It needs a running test, since current_test_info() is null outside one.
struct FTempFolder
{
	std::filesystem::path Path;
	FTempFolder()
	{
		const testing::TestInfo* Info = testing::UnitTest::GetInstance()->current_test_info();
		Path = std::filesystem::temp_directory_path() / ("TarnwickUCXExport_" + std::to_string(getpid()) + "_" + Info->name());
		// Clears what an aborted run with the same process id may have left, so that checks for
		// missing files start from an empty folder.
		std::filesystem::remove_all(Path);
		std::filesystem::create_directories(Path);
	}
	~FTempFolder() { std::filesystem::remove_all(Path); }
	// Only builds the path and creates nothing. An empty name gives the folder itself.
	FString File(const char* Name) const { return FString((Path / Name).string().c_str()); }
};

std::string ReadExportedFileBytes(const FString& File)
{
	// A file that cannot be opened reads as an empty string, so a comparison with expected content
	// fails instead of crashing.
	std::ifstream In(*File, std::ios::binary);
	return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

// Control-point counts of the file's geometries, in the order they were written: the element count of every
// "Vertices" double array, divided by three.
TArray<int32> WrittenControlPointCounts(const std::string& Bytes)
{
	TArray<int32> Counts;
	// In binary FBX a property name is preceded by its length, here 8, and followed by its type
	// code, here d for an array of doubles. That makes 1 + 8 + 1 = 10 bytes, and the array's
	// element count follows directly.
	const std::string Marker("\x08"
							 "Verticesd",
							 10);
	for (size_t At = Bytes.find(Marker); At != std::string::npos; At = Bytes.find(Marker, At + 1))
	{
		uint32_t Count = 0;
		// Copied bytewise because the count can sit at any offset, where reading it through a
		// uint32_t pointer would be misaligned. A count of 12 doubles means 4 points.
		std::memcpy(&Count, Bytes.data() + At + Marker.size(), sizeof(Count));
		Counts.Add(static_cast<int32>(Count / 3));
	}
	return Counts;
}

// Smallest closed render mesh. Its triangles are wound so that the cross product of their edges
// points outwards, and its 4 vertices are the first control-point count expected in a written
// file.
FTWMesh Tetrahedron()
{
	FTWMesh Mesh;
	Mesh.Vertices = {FVector3d(0, 0, 0), FVector3d(10, 0, 0), FVector3d(0, 10, 0), FVector3d(0, 0, 10)};
	Mesh.Triangles = {FIntVector3(0, 2, 1), FIntVector3(0, 1, 3), FIntVector3(0, 3, 2), FIntVector3(1, 2, 3)};
	return Mesh;
}

// Dimensions are full edge lengths, not half extents: 2, 4, 6 puts the corners at 1, 2, 3 either
// side of the centre.
FTWShape Box(const FVector& Dimensions, const FTransform& Transform = FTransform::Identity)
{
	FTWShape Shape;
	Shape.Type = ETWHullType::Box;
	Shape.Dimensions = Dimensions;
	Shape.Transform = Transform;
	return Shape;
}

// Length is the distance between the cap centres, without the caps. A capsule of radius 5 and
// length 10 therefore reaches from -10 to +10 along its local Z. Spheres pass 0.
FTWShape Round(ETWHullType Type, double Radius, double Length, const FTransform& Transform = FTransform::Identity)
{
	FTWShape Shape;
	Shape.Type = Type;
	Shape.Radius = Radius;
	Shape.Length = Length;
	Shape.Transform = Transform;
	return Shape;
}

// Type stays at the default of FTWShape, which the tests rely on being Convex. The vertices are
// already in mesh space, so no transform is set.
FTWShape Convex(TArray<FVector3d> Vertices)
{
	FTWShape Shape;
	Shape.Vertices = MoveTemp(Vertices);
	return Shape;
}

TArray<FVector3d> CubeCorners(double Half, const FVector3d& Centre = FVector3d(0, 0, 0))
{
	TArray<FVector3d> Corners;
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		// Bits 0, 1 and 2 of the index choose the sign of X, Y and Z: corner 5 is binary 101, so
		// +X, -Y, +Z.
		Corners.Add(Centre + FVector3d(Corner & 1 ? Half : -Half, Corner & 2 ? Half : -Half, Corner & 4 ? Half : -Half));
	}
	return Corners;
}

// Depth-first search that returns the first node of that name, or null. The start node itself is
// tested too and must not be null.
const aiNode* FindNode(const aiNode* Node, const char* Name)
{
	if (std::string(Node->mName.C_Str()) == Name)
	{
		return Node;
	}
	for (unsigned Index = 0; Index < Node->mNumChildren; ++Index)
	{
		if (const aiNode* Found = FindNode(Node->mChildren[Index], Name))
		{
			return Found;
		}
	}
	return nullptr;
}

// Every point of A lies within Tolerance of a point of B.
bool IsSubset(const TArray<FVector3d>& A, const TArray<FVector3d>& B, double Tolerance)
{
	// Several points of A may share one partner in B, and an empty A passes. Callers that need
	// equality must test both directions.
	for (const FVector3d& Point : A)
	{
		bool bFound = false;
		for (const FVector3d& Other : B)
		{
			bFound = bFound || FVector3d::Dist(Point, Other) <= Tolerance;
		}
		if (!bFound)
		{
			return false;
		}
	}
	return true;
}

bool SamePointSets(const TArray<FVector3d>& A, const TArray<FVector3d>& B, double Tolerance)
{
	// Order and duplicates do not matter, only that no point on either side lacks a partner.
	return IsSubset(A, B, Tolerance) && IsSubset(B, A, Tolerance);
}

// How far the farthest of Points lies outside the convex hull of Corners (0 when all are inside).
double LargestDistanceOutside(const TArray<FVector3d>& Points, const TArray<FVector3d>& Corners)
{
	UE::Geometry::TConvexHull3<double> Hull;
	if (!Hull.Solve(TArrayView<const FVector3d>(Corners)))
	{
		// Corners without a volume have no hull. The largest double makes any tolerance check fail
		// instead of passing with 0.
		return TNumericLimits<double>::Max();
	}
	FVector3d Centre(0, 0, 0);
	for (const FVector3d& Corner : Corners)
	{
		// The average of the corners lies inside the hull, which gives the loop below a reference
		// for telling outwards from inwards.
		Centre += Corner / Corners.Num();
	}
	double Largest = 0.0;
	for (const auto& Triangle : Hull.GetTriangles())
	{
		const FVector3d A = Corners[Triangle.A];
		FVector3d Normal = ((Corners[Triangle.B] - A).Cross(Corners[Triangle.C] - A)).GetSafeNormal();
		// Turns the normal away from the centre, so the result does not depend on the winding the
		// hull solver uses.
		Normal = Normal.Dot(A - Centre) < 0.0 ? -Normal : Normal;
		for (const FVector3d& Point : Points)
		{
			// Signed distance to the plane of the face: negative on the inner side, where the
			// starting value 0 wins. For a cube with half size 1, the point (3, 0, 0) gives 2.
			Largest = FMath::Max(Largest, Normal.Dot(Point - A));
		}
	}
	return Largest;
}

// The shape read back equals the exported one within Tolerance [cm]: box corners, sphere centre and radius, capsule
// radius and axis end points (either way round), convex hull corners.
void ExpectSameShape(const FTWShape& Exported, const FTWShape& Imported, double Tolerance, const FString& What)
{
	// The fields compared below depend on the type, so a mismatch ends the comparison. A fatal
	// check in a helper leaves only the helper, and the calling test goes on.
	ASSERT_EQ(Imported.Type, Exported.Type) << *What;
	switch (Exported.Type)
	{
		case ETWHullType::Box:
			// Corners are compared instead of dimensions and rotation, because a box turned by 90
			// degrees with two edge lengths swapped is still the same box.
			EXPECT_TRUE(SamePointSets(TW::UCX::SampleShapePoints(Exported), TW::UCX::SampleShapePoints(Imported), Tolerance))
				<< *What;
			break;
		case ETWHullType::Sphere:
			EXPECT_LE(FVector3d::Dist(Exported.Transform.GetTranslation(), Imported.Transform.GetTranslation()), Tolerance)
				<< *What;
			EXPECT_NEAR(Imported.Radius, Exported.Radius, Tolerance) << *What;
			break;
		case ETWHullType::Capsule:
		{
			EXPECT_NEAR(Imported.Radius, Exported.Radius, Tolerance) << *What;
			EXPECT_NEAR(Imported.Length, Exported.Length, Tolerance) << *What;
			auto Ends = [](const FTWShape& Shape)
			{
				// Half the length along the rotated local Z gives the cap centres. Comparing them
				// as a set accepts a capsule turned upside down.
				const FVector3d Axis = Shape.Transform.GetRotation().GetAxisZ() * (Shape.Length * 0.5);
				return TArray<FVector3d>{Shape.Transform.GetTranslation() + Axis, Shape.Transform.GetTranslation() - Axis};
			};
			EXPECT_TRUE(SamePointSets(Ends(Exported), Ends(Imported), Tolerance)) << *What;
			break;
		}
		default:
			// The same convex body: every imported vertex is an exported one, and no exported vertex lies outside the
			// imported hull (exported points on a face or an edge are not corners of their own).
			EXPECT_TRUE(IsSubset(Imported.Vertices, Exported.Vertices, Tolerance)) << *What;
			EXPECT_LE(LargestDistanceOutside(Exported.Vertices, Imported.Vertices), Tolerance) << *What;
	}
}

UStaticMesh* NewExportMesh(const TCHAR* Name)
{
	// The name can get a number appended if it is already in use, so tests must ask GetName() for
	// the real one instead of repeating the text they passed.
	return NewObject<UStaticMesh>(GetTransientPackage(),
								  MakeUniqueObjectName(GetTransientPackage(), UStaticMesh::StaticClass(), FName(Name)),
								  RF_Transactional);
}

// A built mesh holding the sample file's geometry.
UStaticMesh* ImportSample(const char* File, const TCHAR* Name)
{
	FMeshDescription Description;
	TArray<FName> Slots;
	FString Error;
	if (!FStaticMeshSourceReader::ReadFile(FString((std::string(TW_CONTENT_DIR) + "/SampleMeshes/" + File).c_str()), Description,
										   Slots, Error))
	{
		// Records the failure without ending the test, since this function returns a value.
		// Callers have to assert that the result is not null.
		ADD_FAILURE() << File << ": " << *Error;
		return nullptr;
	}
	UStaticMesh* Mesh = NewExportMesh(Name);
	// The order matters: the description is moved into LOD 0, committed to the mesh's source data,
	// and only then can Build() make render data from it.
	Mesh->CreateMeshDescription(0, MoveTemp(Description));
	Mesh->CommitMeshDescription(0);
	Mesh->Build();
	return Mesh;
}

// Empties the editor's undo history around each test, so transactions recorded by one test are not
// still there in the next.
struct FTWUCXExportTest : testing::Test
{
	void SetUp() override { GEditor->ResetTransaction(FText::FromString(TEXT("Test"))); }
	void TearDown() override { GEditor->ResetTransaction(FText::FromString(TEXT("Test"))); }
};
} // namespace

// The elements are added in a different order from the one expected back, so the result shows the
// grouping by kind and not the order of insertion. Within a kind the order is kept: the box with
// dimensions 1, 2, 3 stays first.
TEST(TWUCXExport, ShapesComeInKindOrderWithConvexVerticesInMeshSpace)
{
	FKAggregateGeom Geom;
	FKConvexElem Hull;
	Hull.VertexData = {FVector(0, 0, 0), FVector(1, 0, 0), FVector(0, 1, 0)};
	// The vertex (1, 0, 0) is scaled by 2 and then moved by 10, giving 12. Moving first would give
	// 22.
	Hull.SetTransform(FTransform(FQuat::Identity, FVector(10, 0, 0), FVector(2, 2, 2)));
	Geom.ConvexElems.Add(Hull);
	FKBoxElem First(1, 2, 3);
	First.Center = FVector(5, 0, 0);
	First.Rotation = FRotator(0, 90, 0);
	Geom.BoxElems.Add(First);
	Geom.BoxElems.Add(FKBoxElem(4, 5, 6));
	FKSphylElem Capsule(2, 8);
	Capsule.Center = FVector(0, 0, 7);
	Geom.SphylElems.Add(Capsule);
	FKSphereElem Sphere(3);
	Sphere.Center = FVector(0, 9, 0);
	Geom.SphereElems.Add(Sphere);
	// Sixth element of the geometry, with no matching hull type, so five shapes are expected.
	Geom.TaperedCapsuleElems.AddDefaulted();

	const TArray<FTWShape> Shapes = TW::UCX::ShapesFromAggregateGeom(Geom);
	ASSERT_EQ(Shapes.Num(), 5) << "the tapered capsule is not exported";
	const ETWHullType Order[] = {ETWHullType::Box, ETWHullType::Box, ETWHullType::Sphere, ETWHullType::Capsule,
								 ETWHullType::Convex};
	for (int32 Index = 0; Index < 5; ++Index)
	{
		EXPECT_EQ(Shapes[Index].Type, Order[Index]) << Index;
	}
	EXPECT_EQ(Shapes[0].Dimensions, FVector(1, 2, 3));
	EXPECT_EQ(Shapes[0].Transform.GetTranslation(), FVector(5, 0, 0));
	EXPECT_TRUE(Shapes[0].Transform.GetRotation().Equals(FRotator(0, 90, 0).Quaternion(), 1e-12));
	EXPECT_EQ(Shapes[2].Transform.GetTranslation(), FVector(0, 9, 0));
	EXPECT_EQ(Shapes[2].Radius, 3.0);
	EXPECT_EQ(Shapes[3].Length, 8.0);
	EXPECT_EQ(Shapes[3].Transform.GetTranslation(), FVector(0, 0, 7));
	ASSERT_EQ(Shapes[4].Vertices.Num(), 3);
	EXPECT_EQ(Shapes[4].Vertices[1], FVector(12, 0, 0)) << "scaled, then moved by the element's transform";
	// The element's transform is already contained in the vertices. Keeping it on the shape as
	// well would apply it twice.
	EXPECT_TRUE(Shapes[4].Transform.Equals(FTransform::Identity));
}

// A sphere is sampled as 9 rings of 16 points, 144 in all, with each pole repeated 16 times. A
// capsule doubles the equator ring, once per cap, which makes 160. At zero length the two equators
// coincide and the count falls back to 144.
TEST(TWUCXExport, SamplePointsLieOnTheShapeInTheDocumentedOrder)
{
	// Turned about several axes and moved off the origin, so a wrong order of rotation and
	// translation shows up in the samples.
	const FTransform Placed(FRotator(30, 45, 60).Quaternion(), FVector(10, 20, 30));
	struct FCase
	{
		const char* What;
		FTWShape Shape;
		int32 Count;
	};
	const FCase Cases[] = {
		{"box", Box(FVector(2, 4, 6), Placed), 8},
		{"sphere", Round(ETWHullType::Sphere, 5, 0, Placed), 144},
		{"capsule", Round(ETWHullType::Capsule, 5, 10, Placed), 160},
		{"capsule of zero length", Round(ETWHullType::Capsule, 5, 0, Placed), 144},
		{"convex", Convex(CubeCorners(1)), 8},
	};
	for (const FCase& Case : Cases)
	{
		const TArray<FVector3d> Points = TW::UCX::SampleShapePoints(Case.Shape);
		ASSERT_EQ(Points.Num(), Case.Count) << Case.What;
		for (const FVector3d& Point : Points)
		{
			// Back in the shape's own space the expected values are plain numbers: half of 2 and 6
			// for the box, and radius 5 for the round shapes.
			const FVector3d Local = Case.Shape.Transform.InverseTransformPosition(Point);
			if (Case.Shape.Type == ETWHullType::Box)
			{
				EXPECT_NEAR(FMath::Abs(Local.X), 1.0, 1e-9) << Case.What;
				EXPECT_NEAR(FMath::Abs(Local.Z), 3.0, 1e-9) << Case.What;
			}
			else if (Case.Shape.Type != ETWHullType::Convex)
			{
				// Distance to the axis segment from -Length/2 to +Length/2 along local Z.
				const double Half = Case.Shape.Length * 0.5;
				// A sphere has length 0, so the segment shrinks to its centre and the same check
				// serves both. For the capsule a point at Z = 8 is measured from the cap centre at
				// Z = 5.
				const FVector3d OnAxis(0, 0, FMath::Clamp(Local.Z, -Half, Half));
				EXPECT_NEAR(FVector3d::Dist(Local, OnAxis), 5.0, 1e-9) << Case.What;
			}
		}
	}
	const TArray<FVector3d> Corners = TW::UCX::SampleShapePoints(Box(FVector(2, 4, 6)));
	EXPECT_EQ(Corners[0], FVector3d(-1, -2, -3));
	EXPECT_EQ(Corners[5], FVector3d(1, -2, 3)) << "bit 0 is X, bit 2 is Z";
	const TArray<FVector3d> Capsule = TW::UCX::SampleShapePoints(Round(ETWHullType::Capsule, 5, 10, FTransform::Identity));
	EXPECT_NEAR(Capsule[0].Z, -10.0, 1e-12) << "ring 0 is the lower pole";
	// Four rings of 16 come before the equator, hence index 64. Its points alternate between the
	// lower and upper cap up to index 95, and the remaining four rings end at 159.
	EXPECT_NEAR(Capsule[64].Z, 5.0, 1e-12) << "the equator's first point at +Length/2";
	EXPECT_NEAR(Capsule[65].Z, -5.0, 1e-12) << "followed by its twin at -Length/2";
	EXPECT_NEAR(Capsule[159].Z, 10.0, 1e-12) << "ring 8 is the upper pole";
}

TEST(TWUCXExport, WritesTheRenderNodeThenOneNodePerShapeThatAssimpReads)
{
	FTempFolder Folder;
	const FString File = Folder.File("SM_Crate.fbx");
	const TArray<FTWShape> Shapes = {Box(FVector(10, 10, 10)), Box(FVector(1, 2, 3), FTransform(FVector(50, 0, 0))),
									 Round(ETWHullType::Sphere, 5, 0), Round(ETWHullType::Capsule, 5, 10),
									 Convex(CubeCorners(3, FVector3d(0, 0, 40)))};
	FString Error;
	ASSERT_TRUE(TW::UCX::WriteCollisionFbx(Tetrahedron(), Shapes, TEXT("SM_Crate"), File, Error)) << *Error;
	EXPECT_TRUE(Error.IsEmpty());

	const TArray<int32> Counts = WrittenControlPointCounts(ReadExportedFileBytes(File));
	// The render mesh comes first, then the shapes in the order they were passed.
	const TArray<int32> Expected = {4, 8, 8, 144, 160, 8};
	EXPECT_EQ(Counts, Expected) << "every sample point is a control point, the poles' copies included";

	Assimp::Importer Importer;
	// Without post-processing flags Assimp neither joins vertices nor changes the node tree, so
	// the checks see the file's own structure. The importer owns the scene and has to outlive its
	// use.
	const aiScene* Scene = Importer.ReadFile(*File, 0);
	ASSERT_NE(Scene, nullptr) << Importer.GetErrorString();
	ASSERT_EQ(Scene->mRootNode->mNumChildren, 6u) << "nothing is nested";
	// The number is the position in the shape list, not a count within one kind: after two boxes
	// the sphere gets 02.
	const char* Names[] = {"SM_Crate",		  "UBX_SM_Crate_00", "UBX_SM_Crate_01",
						   "USP_SM_Crate_02", "UCP_SM_Crate_03", "UCX_SM_Crate_04"};
	for (unsigned Index = 0; Index < 6; ++Index)
	{
		EXPECT_STREQ(Scene->mRootNode->mChildren[Index]->mName.C_Str(), Names[Index]);
		// Placement is written into the vertices, so a node with a transform of its own would move
		// its shape a second time.
		EXPECT_TRUE(Scene->mRootNode->mChildren[Index]->mTransformation.IsIdentity());
	}
	int32 UpAxis = 0;
	int32 FrontAxis = 0;
	float Unit = 0.0f;
	// Axes count from 0 as X, Y, Z, so 2 means Z is up. A unit scale factor of 1 stands for
	// centimetres. Get comes first in each condition, so a missing entry fails as well.
	EXPECT_TRUE(Scene->mMetaData->Get("UpAxis", UpAxis) && UpAxis == 2);
	EXPECT_TRUE(Scene->mMetaData->Get("FrontAxis", FrontAxis) && FrontAxis == 1);
	EXPECT_TRUE(Scene->mMetaData->Get("UnitScaleFactor", Unit) && Unit == 1.0f);
	const aiMesh* Second = Scene->mMeshes[FindNode(Scene->mRootNode, "UBX_SM_Crate_01")->mMeshes[0]];
	EXPECT_EQ(Second->mNumFaces, 12u) << "a box's hull has twelve triangles";
	for (unsigned Index = 0; Index < Second->mNumVertices; ++Index)
	{
		// The box is 1 wide and centred at X = 50, so its sides lie at 49.5 and 50.5. Each vertex
		// is compared with the side it is nearer to.
		EXPECT_NEAR(Second->mVertices[Index].x, Second->mVertices[Index].x < 50 ? 49.5 : 50.5, 1e-5) << "centimetres, in place";
	}
}

TEST(TWUCXExport, DegenerateShapesAndMissingInputsWriteNoFile)
{
	FTempFolder Folder;
	const FString File = Folder.File("Out.fbx");
	// Content to lose: a refused export must not truncate or replace the file already at its path.
	// The temporary stream closes at the end of this statement, so the text is on disk before the
	// first case runs.
	std::ofstream(*File) << "previous";
	FTWMesh Empty;
	struct FCase
	{
		const char* What;
		FTWMesh Render;
		TArray<FTWShape> Shapes;
		FString Path;
		const char* Error;
	};
	// The first case puts a valid box before the flat convex, which shows that one bad shape
	// refuses the whole export rather than being left out.
	const FCase Cases[] = {
		{"three convex vertices",
		 Tetrahedron(),
		 {Box(FVector(1, 1, 1)), Convex({FVector3d(0, 0, 0), FVector3d(1, 0, 0), FVector3d(0, 1, 0)})},
		 File,
		 "Cannot export degenerate collision geometry."},
		{"flat box", Tetrahedron(), {Box(FVector(1, 0, 1))}, File, "Cannot export degenerate collision geometry."},
		{"zero sphere", Tetrahedron(), {Round(ETWHullType::Sphere, 0, 0)}, File, "Cannot export degenerate collision geometry."},
		{"no shapes", Tetrahedron(), {}, File, "Render geometry, collision and an output filename are required."},
		{"no path",
		 Tetrahedron(),
		 {Box(FVector(1, 1, 1))},
		 FString(),
		 "Render geometry, collision and an output filename are required."},
		{"no render geometry", Empty, {Box(FVector(1, 1, 1))}, File, "Mesh has no vertices or triangles."},
	};
	for (const FCase& Case : Cases)
	{
		// Starts with a text so that a call that fails without setting the error is noticed.
		FString Error = TEXT("stale");
		EXPECT_FALSE(TW::UCX::WriteCollisionFbx(Case.Render, Case.Shapes, TEXT("SM_Bad"), Case.Path, Error)) << Case.What;
		EXPECT_STREQ(*Error, Case.Error) << Case.What;
		EXPECT_EQ(ReadExportedFileBytes(File), "previous") << Case.What;
	}
}

TEST_F(FTWUCXExportTest, MeshesWithoutSimpleCollisionAreRefusedWithOneText)
{
	FTempFolder Folder;
	FString Error;
	EXPECT_FALSE(UTWUCXLibrary::ExportNativeCollision(nullptr, Folder.File("A.fbx"), Error));
	EXPECT_STREQ(*Error, "Static Mesh extraction needs a Static Mesh; none was given.") << "no mesh is no thread fault";

	UStaticMesh* Mesh = ImportSample("Crate.obj", TEXT("SM_Crate"));
	ASSERT_NE(Mesh, nullptr);
	EXPECT_FALSE(UTWUCXLibrary::ExportNativeCollision(Mesh, Folder.File("A.fbx"), Error));
	EXPECT_STREQ(*Error, "Static Mesh has no simple collision.") << "no body setup";
	Mesh->CreateBodySetup();
	// A tapered capsule is skipped when shapes are collected, so this body setup is not empty and
	// still yields nothing to write.
	Mesh->GetBodySetup()->AggGeom.TaperedCapsuleElems.AddDefaulted();
	EXPECT_FALSE(UTWUCXLibrary::ExportNativeCollision(Mesh, Folder.File("A.fbx"), Error));
	EXPECT_STREQ(*Error, "Static Mesh has no simple collision.") << "a body setup with nothing to export";
	// One check covers the three refusals above, since they all name the same file.
	EXPECT_FALSE(std::filesystem::exists(*Folder.File("A.fbx")));
}

TEST_F(FTWUCXExportTest, EveryBakedSampleExportsAndImportsBackToTheSameShapes)
{
	FTempFolder Folder;
	const char* Samples[] = {"Chair.obj", "Crate.obj", "Doorway.obj", "Rock.obj", "Stair.obj"};
	for (const char* Sample : Samples)
	{
		const FString Name = FString(TEXT("SM_")) + FString(Sample).Replace(TEXT(".obj"), TEXT(""));
		UStaticMesh* Mesh = ImportSample(Sample, *Name);
		ASSERT_NE(Mesh, nullptr);
		FTWMesh Geometry;
		FString Error;
		ASSERT_TRUE(FTWMeshAdapter::ExtractStaticMesh(Mesh, Geometry, Error)) << *Error;

		// One shape of each kind: the convex around everything, the primitives around parts of the mesh.
		FTWCollisionResult Baked;
		const int32 Third = Geometry.Triangles.Num() / 3;
		TArray<int32> Parts[3];
		for (int32 Triangle = 0; Triangle < Geometry.Triangles.Num(); ++Triangle)
		{
			// Splits the triangles into three runs. With 14 triangles a third is 4, and triangles
			// 12 and 13, which would land in a fourth run, are clamped into the last. The inner
			// maximum avoids a division by zero for meshes with fewer than 3 triangles.
			Parts[FMath::Min(Triangle / FMath::Max(Third, 1), 2)].Add(Triangle);
		}
		const ETWHullType Types[] = {ETWHullType::Convex, ETWHullType::Box, ETWHullType::Sphere, ETWHullType::Capsule};
		for (int32 Kind = 0; Kind < 4; ++Kind)
		{
			FTWShape& Shape = Baked.Shapes.AddDefaulted_GetRef();
			// Kind 0, the convex, passes an empty list, which stands for the whole mesh. The other
			// kinds take parts 0 to 2, hence the minus one.
			ASSERT_TRUE(TW::FitShapeToTriangles(Geometry, Kind == 0 ? TArray<int32>() : Parts[Kind - 1], Types[Kind],
												FTWFitSettings(), Shape, Error))
				<< Sample << ": " << *Error;
			Shape.HullId = FGuid::NewGuid();
			Shape.Name = FName(*FString::Printf(TEXT("Baked%d"), Kind));
		}
		ASSERT_TRUE(FTWBakeService::BakeToStaticMesh(Mesh, Baked, true, Error)) << Sample << ": " << *Error;

		const FString File = Folder.File(TCHAR_TO_UTF8(*(Name + TEXT(".fbx"))));
		ASSERT_TRUE(UTWUCXLibrary::ExportNativeCollision(Mesh, File, Error)) << Sample << ": " << *Error;
		// Taken from the body setup and not from Baked, because the export reads the body setup
		// too. Baked starts with the convex while this list ends with it, so only this one lines
		// up with the file by index.
		const TArray<FTWShape> Exported = TW::UCX::ShapesFromAggregateGeom(Mesh->GetBodySetup()->AggGeom);
		const FTWCollisionResult Read = TW::UCX::ReadCollisionShapesFromFbx(File, Mesh->GetName());
		ASSERT_TRUE(Read.Error.IsEmpty()) << Sample << ": " << *Read.Error;
		ASSERT_EQ(Read.Shapes.Num(), Exported.Num()) << Sample;
		for (int32 Index = 0; Index < Exported.Num(); ++Index)
		{
			const FBox Bounds(TW::UCX::SampleShapePoints(Exported[Index]));
			// Scales with the shape: a bounding diagonal of 200 cm allows 0.02 cm. The floor keeps
			// the tolerance from vanishing for tiny shapes.
			const double Tolerance = FMath::Max(1e-4 * Bounds.GetSize().Size(), 1e-6);
			ExpectSameShape(Exported[Index], Read.Shapes[Index], Tolerance,
							FString(Sample) + TEXT(" ") + Read.Shapes[Index].Name.ToString());
			EXPECT_EQ(Read.Shapes[Index].Name,
					  FName(*TW::UCX::MakeCollisionNodeName(Exported[Index].Type, Mesh->GetName(), Index)));
		}

		// Assimp sees the render node with the mesh's own positions in centimetres.
		Assimp::Importer Importer;
		const aiScene* Scene = Importer.ReadFile(*File, 0);
		ASSERT_NE(Scene, nullptr) << Importer.GetErrorString();
		const aiNode* Render = FindNode(Scene->mRootNode, TCHAR_TO_UTF8(*Mesh->GetName()));
		ASSERT_NE(Render, nullptr) << Sample;
		const aiMesh* RenderMesh = Scene->mMeshes[Render->mMeshes[0]];
		EXPECT_EQ(RenderMesh->mNumFaces, static_cast<unsigned>(Geometry.Triangles.Num())) << Sample;
		const aiVector3D& First = RenderMesh->mVertices[0];
		// Assimp lists vertices by polygon corner, so its vertex 0 should be corner X of triangle
		// 0. This also fails if the export reorders triangles.
		const FVector3d& Corner = Geometry.Vertices[Geometry.Triangles[0].X];
		EXPECT_NEAR(First.x, Corner.X, 1e-4) << Sample;
		EXPECT_NEAR(First.z, Corner.Z, 1e-4) << Sample;
	}
}

// The render node carries the mesh's name, here with the prefix that marks convex collision. Only
// its exact match with the mesh name tells the reader that it is not a shape.
TEST_F(FTWUCXExportTest, AMeshNamedWithACollisionPrefixDoesNotImportItsOwnRenderNode)
{
	FTempFolder Folder;
	UStaticMesh* Mesh = ImportSample("Crate.obj", TEXT("UCX_Crate"));
	ASSERT_NE(Mesh, nullptr);
	FTWCollisionResult Baked;
	Baked.Shapes.Add(Box(FVector(10, 20, 30)));
	Baked.Shapes[0].HullId = FGuid::NewGuid();
	FString Error;
	// The export takes its shapes from the body setup and refuses a mesh without any, so the box
	// has to be baked first.
	ASSERT_TRUE(FTWBakeService::BakeToStaticMesh(Mesh, Baked, true, Error)) << *Error;
	const FString File = Folder.File("UCX_Crate.fbx");
	ASSERT_TRUE(UTWUCXLibrary::ExportNativeCollision(Mesh, File, Error)) << *Error;

	ASSERT_TRUE(UTWUCXLibrary::ImportCollision(Mesh, File, true, Error)) << *Error;
	// The import leaves its result in the mesh's authoring data, where a render node taken for
	// collision would appear as a second hull.
	const UTWAuthoringData* Data = TW::FindAuthoringData(Mesh);
	ASSERT_EQ(Data->Hulls.Num(), 1) << "only the box; the render node named like the mesh is skipped";
	EXPECT_EQ(Data->Hulls[0].Name, FName(*FString::Printf(TEXT("UBX_%s_00"), *Mesh->GetName())));
	EXPECT_EQ(Data->Hulls[0].Type, ETWHullType::Box);
}

TEST(TWUCXExport, AnExportOntoAnythingButARegularFileIsRefusedAndLeavesItAsItWas)
{
	FTempFolder Folder;
	const std::filesystem::path Other(*Folder.File("Other.fbx"));
	// Target of the link below. An export that followed the link would overwrite this text.
	std::ofstream(Other) << "someone else's";
	const std::filesystem::path Fifo(*Folder.File("Fifo.fbx")), Link(*Folder.File("Link.fbx")), Dir(*Folder.File("Dir.fbx"));
	// Opening a FIFO for writing normally blocks until a reader appears, so an export that did not
	// check the kind of file first could hang here.
	ASSERT_EQ(mkfifo(Fifo.c_str(), 0644), 0);
	std::filesystem::create_symlink(Other, Link);
	std::filesystem::create_directory(Dir);
	struct FCase
	{
		std::filesystem::path Target;
		const TCHAR* Kind;
		// Each check looks at the kind of the target and, where there is something to lose, its
		// content. The lambdas refer to the local paths above and must not outlive this test.
		std::function<bool()> IsUnchanged;
	};
	const FCase Cases[] = {
		{Fifo, TEXT("is a FIFO"), [&] { return std::filesystem::is_fifo(Fifo); }},
		{Link, TEXT("is a symbolic link"),
		 [&]
		 { return std::filesystem::is_symlink(Link) && ReadExportedFileBytes(*Folder.File("Other.fbx")) == "someone else's"; }},
		{Dir, TEXT("is a folder"), [&] { return std::filesystem::is_directory(Dir) && std::filesystem::is_empty(Dir); }},
	};
	for (const FCase& Case : Cases)
	{
		FString Error;
		EXPECT_FALSE(
			TW::UCX::WriteCollisionFbx(Tetrahedron(), {Box(FVector(1, 1, 1))}, TEXT("SM_Box"), FString(Case.Target.c_str()), Error))
			<< Case.Target;
		EXPECT_TRUE(Error.Contains(Case.Kind)) << Case.Target << ": " << *Error;
		EXPECT_TRUE(Case.IsUnchanged()) << Case.Target;
	}
	// The four entries are Other, Fifo, Link and Dir. A fifth would be something the refused
	// exports left behind.
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(*Folder.File("")), std::filesystem::directory_iterator()), 4)
		<< "no temporary file is left";
}
