/*
 * Checks that FTWMeshAdapter turns static meshes, render LODs and dynamic meshes into an FTWMesh
 * with the right geometry, ids, slots, polygroups and UV islands. The helpers build small meshes
 * whose ids have gaps or whose sections overlap, or import sample files; the tests then extract
 * them and compare the parallel result arrays. Failure tests fill the out parameters beforehand to
 * see what a refused call clears and what it leaves alone. The proxy tests depend on order: a
 * progress dialog must be up and cancelled before extraction starts. Process-wide state, such as
 * the task graph and the user settings, is put back before a test ends.
 */
#include "Core/Mesh/TWMeshAdapter.h"
#include "Core/Mesh/TWStaticMeshFixtures.h"

#include "DynamicMesh/DynamicMesh3.h"
#include "Import/StaticMeshSourceReader.h"
#include "Async/TaskGraphInterfaces.h"
#include "Misc/ScopeExit.h"
#include "Misc/SlowTask.h"
#include "Settings/TWSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using namespace TWStaticMeshFixtures;

namespace
{
// Vertex ids 0, 2, 3, 4, 5 (1 deleted), triangle ids 1, 2, 3 (0 deleted), three polygon groups; the corner UVs of
// triangle 2 at vertex 0 are offset by UVOffset from those of triangle 1.
UStaticMesh* MakeSourceMesh(const TCHAR* Name, float UVOffset, bool bPolyTriGroups)
{
	UStaticMesh* Mesh = NewMesh(Name);
	FMeshDescription& Description = *Mesh->CreateMeshDescription(0);
	FStaticMeshAttributes Attributes(Description);
	Attributes.Register();
	const FVector3f Points[] = {{0, 0, 0}, {9, 9, 9}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}};
	for (const FVector3f& Point : Points)
	{
		Attributes.GetVertexPositions()[Description.CreateVertex()] = Point;
	}
	// Leaves a gap in the vertex ids, so a result index and its source id differ from here on: id
	// 2 becomes index 1 and id 5 becomes index 4.
	Description.DeleteVertex(FVertexID(1));
	const FName GroupNames[] = {FName("Wood"), FName("Metal"), FName("b")};
	TArray<FPolygonGroupID> Groups;
	for (const FName& GroupName : GroupNames)
	{
		Groups.Add(Description.CreatePolygonGroup());
		Attributes.GetPolygonGroupMaterialSlotNames()[Groups.Last()] = GroupName;
	}
	auto Triangle = [&](int32 Group, TArray<int32> Corners, TArray<FVector2f> UVs)
	{
		TArray<FVertexInstanceID> Instances;
		for (int32 Corner = 0; Corner < 3; ++Corner)
		{
			// Each call creates three vertex instances of its own. Triangles therefore share
			// vertices but not corners, which lets two triangles hold different UVs at the same
			// vertex.
			Instances.Add(Description.CreateVertexInstance(FVertexID(Corners[Corner])));
			Attributes.GetVertexInstanceUVs().Set(Instances.Last(), 0, UVs[Corner]);
		}
		Description.CreateTriangle(Groups[Group], Instances);
	};
	Triangle(0, {0, 2, 3}, {{0, 0}, {1, 0}, {1, 1}}); // removed below, so triangle ids start at 1
	Triangle(0, {0, 2, 3}, {{0, 0}, {1, 0}, {1, 1}});
	// Shares the edge between vertices 0 and 3 with the triangle before it. The UV at vertex 3 is
	// (1, 1) in both, so only UVOffset at vertex 0 decides whether the edge is a UV seam.
	Triangle(1, {0, 3, 4}, {{UVOffset, 0}, {1, 1}, {0, 1}});
	// Shares the edge between vertices 2 and 3 with the first kept triangle, but its UVs lie far
	// from that triangle's, so it forms an island of its own.
	Triangle(2, {2, 5, 3}, {{5, 5}, {6, 5}, {5, 6}});
	Description.DeleteTriangle(FTriangleID(0));
	if (bPolyTriGroups)
	{
		TPolygonAttributesRef<int32> PolyTriGroups =
			Description.PolygonAttributes().RegisterAttribute<int32>(FName("PolyTriGroups"));
		// Runs after the deletion, so it visits polygons 1, 2 and 3 and gives them 71, 72 and 73.
		// The offset of 70 keeps these values apart from the plain polygon ids.
		for (const FPolygonID Polygon : Description.Polygons().GetElementIDs())
		{
			PolyTriGroups[Polygon] = 70 + Polygon.GetValue();
		}
	}
	// A different factor on each axis shows a skipped or swapped scale: vertex 5 at (2, 0, 0) has
	// to come out at (4, 0, 0).
	Mesh->GetSourceModel(0).BuildSettings.BuildScale3D = FVector(2, 1, 0.5);
	// "Metal" is the imported name of entry 2 only; "b" equals the slot name of entry 1 (names compare without case).
	Mesh->SetStaticMaterials({FStaticMaterial(FName("A"), FName("AImported")), FStaticMaterial(FName("B"), FName("BImported")),
							  FStaticMaterial(FName("C"), FName("Metal"))});
	// The commit comes before the build, so that the render data is made from the description
	// filled in above.
	Mesh->CommitMeshDescription(0);
	Mesh->Build();
	return Mesh;
}

FString SampleFile(const char* Name)
{
	return FString((std::string(TW_CONTENT_DIR) + "/SampleMeshes/" + Name).c_str());
}

// Reports a read error as a non-fatal failure and returns null, because the fatal ASSERT macros
// can't be used in a function that returns a value. The caller has to stop on null itself.
UStaticMesh* ImportSample(const char* File)
{
	FMeshDescription Description;
	TArray<FName> Slots;
	FString Error;
	if (!FStaticMeshSourceReader::ReadFile(SampleFile(File), Description, Slots, Error))
	{
		ADD_FAILURE() << File << ": " << *Error;
		return nullptr;
	}
	// A dot separates the parts of an object path, so "Crate.obj" becomes the object name
	// "Crate_obj".
	UStaticMesh* Mesh = NewMesh(*FString(File).Replace(TEXT("."), TEXT("_")));
	Mesh->CreateMeshDescription(0, MoveTemp(Description));
	TArray<FStaticMaterial> Materials;
	// Reversed, so that slot indices differ from polygon group ids.
	for (int32 Index = Slots.Num() - 1; Index >= 0; --Index)
	{
		Materials.Add(FStaticMaterial(Slots[Index], Slots[Index]));
	}
	Mesh->SetStaticMaterials(Materials);
	Mesh->CommitMeshDescription(0);
	Mesh->Build();
	return Mesh;
}

// Expects First, First + 1, First + 2 and so on. The ASSERT leaves only this helper, so the
// calling test goes on after a mismatch. An empty array passes, so element counts need a check of
// their own.
void ExpectSequence(const TArray<int32>& Values, int32 First)
{
	for (int32 Index = 0; Index < Values.Num(); ++Index)
	{
		ASSERT_EQ(Values[Index], First + Index) << Index;
	}
}

// Two triangles on four render vertices; UVs exactly representable in half precision.
FRenderLODBuffers TwoTriangleLOD(EIndexBufferStride::Type Stride, bool bFullPrecisionUVs)
{
	FRenderLODBuffers Buffers;
	Buffers.Positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
	// The triangles meet along the diagonal from vertex 0 to vertex 2 and use the same UVs there,
	// so together they make one UV island.
	Buffers.Indices = {0, 1, 2, 0, 2, 3};
	Buffers.Stride = Stride;
	Buffers.UVs = {{0, 0}, {0.5f, 0}, {0.5f, 0.25f}, {0, 0.25f}};
	Buffers.bFullPrecisionUVs = bFullPrecisionUVs;
	return Buffers;
}
} // namespace

TEST(FTWMeshAdapter, SourceModelGivesDescriptionIdsScaledPositionsSlotsGroupsAndIslands)
{
	UStaticMesh* Mesh = MakeSourceMesh(TEXT("SourceModel"), 5e-7f, false);
	FTWMesh Result;
	// Filled beforehand so that the check below proves a successful call clears an old message.
	FString Error = TEXT("stale");
	ASSERT_TRUE(FTWMeshAdapter::ExtractStaticMesh(Mesh, Result, Error)) << *Error;
	EXPECT_TRUE(Error.IsEmpty());
	// Compact order of ids 0, 2, 3, 4, 5 with the build scale applied, for example (1, 1, 0) to
	// (2, 1, 0). The deleted point (9, 9, 9) must not appear.
	EXPECT_EQ(Result.Vertices, (TArray<FVector3d>{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, {4, 0, 0}}));
	EXPECT_EQ(Result.SourceVertexIds, (TArray<int32>{0, 2, 3, 4, 5}));
	// Corners are indices into Vertices, not description ids: the last triangle, built on ids 2,
	// 5, 3, becomes 1, 4, 2.
	EXPECT_EQ(Result.Triangles, (TArray<FIntVector3>{{0, 1, 2}, {0, 2, 3}, {1, 4, 2}}));
	EXPECT_EQ(Result.SourceTriangleIds, (TArray<int32>{1, 2, 3}));
	// "Wood" matches no material and gets slot 0, "Metal" finds entry 2 by its imported name, and
	// "b" finds entry 1 by its slot name.
	EXPECT_EQ(Result.MaterialSlots, (TArray<int32>{0, 2, 1}));
	EXPECT_EQ(Result.Polygroups, (TArray<int32>{1, 2, 3})) << "polygon ids without PolyTriGroups";
	// An offset of 5e-7 still counts as the same UV, so the first two triangles join across their
	// shared edge.
	EXPECT_EQ(Result.UVIslands, (TArray<int32>{0, 0, 1}));

	UStaticMesh* Seamed = MakeSourceMesh(TEXT("SourceModelSeam"), 2e-6f, true);
	ASSERT_TRUE(FTWMeshAdapter::ExtractStaticMesh(Seamed, Result, Error)) << *Error;
	// An offset of 2e-6 is already a seam. Together with the 5e-7 case above, this brackets the UV
	// tolerance between the two values.
	EXPECT_EQ(Result.UVIslands, (TArray<int32>{0, 1, 2}));
	EXPECT_EQ(Result.Polygroups, (TArray<int32>{71, 72, 73}));

	// Without texture coordinates every island is -1.
	Seamed->GetMeshDescription(0)->VertexInstanceAttributes().UnregisterAttribute(
		MeshAttribute::VertexInstance::TextureCoordinate);
	ASSERT_TRUE(FTWMeshAdapter::ExtractStaticMesh(Seamed, Result, Error)) << *Error;
	EXPECT_EQ(Result.UVIslands, (TArray<int32>{-1, -1, -1}));
}

TEST(FTWMeshAdapter, SampleContentExtractsThroughEveryPath)
{
	for (const char* File : {"Crate.obj", "Chair.obj", "Rock.obj", "Doorway.obj", "Stair.obj"})
	{
		UStaticMesh* Mesh = ImportSample(File);
		ASSERT_TRUE(Mesh);
		const FMeshDescription& Description = *Mesh->GetMeshDescription(0);
		FTWMesh Source;
		FString Error;
		ASSERT_TRUE(FTWMeshAdapter::ExtractStaticMesh(Mesh, Source, Error, 0)) << File << ": " << *Error;
		ASSERT_EQ(Source.Triangles.Num(), Description.GetNumTriangles()) << File;
		EXPECT_EQ(Source.Vertices.Num(), Description.GetNumVertices()) << File;
		// A freshly imported description has no deleted elements, so its ids run from 0 without
		// gaps and equal the result indices.
		ExpectSequence(Source.SourceTriangleIds, 0);
		ExpectSequence(Source.SourceVertexIds, 0);
		FStaticMeshAttributes Attributes(*Mesh->GetMeshDescription(0));
		for (int32 Triangle = 0; Triangle < Source.Triangles.Num(); ++Triangle)
		{
			const FName Slot =
				Attributes.GetPolygonGroupMaterialSlotNames()[Description.GetTrianglePolygonGroup(FTriangleID(Triangle))];
			// Compares names rather than indices. The material list is reversed against the
			// polygon groups, so code that passed the group id through as the slot would fail on a
			// sample with several materials.
			ASSERT_EQ(Mesh->GetStaticMaterials()[Source.MaterialSlots[Triangle]].MaterialSlotName, Slot) << File;
			ASSERT_GE(Source.UVIslands[Triangle], 0) << File;
		}

		FTWMesh Render;
		ASSERT_TRUE(FTWMeshAdapter::ExtractRenderLOD(Mesh, Render, Error, 0)) << File << ": " << *Error;
		EXPECT_EQ(Render.Triangles.Num(), Source.Triangles.Num()) << File;
		ExpectSequence(Render.SourceTriangleIds, 0);
		ExpectSequence(Render.Polygroups, 0);
		ExpectSequence(Render.SourceVertexIds, 0);
		// Sorted copies compare how many triangles each slot has, whatever order the render
		// triangles come in.
		TArray<int32> SourceSlots = Source.MaterialSlots;
		TArray<int32> RenderSlots = Render.MaterialSlots;
		SourceSlots.Sort();
		RenderSlots.Sort();
		EXPECT_EQ(SourceSlots, RenderSlots) << File;

		FTWAuthoringMeshOptions Options;
		Options.AuthoringMeshSource = ETWAuthoringMeshSource::RenderFallback;
		FTWMesh Fallback;
		FString Description2;
		ASSERT_TRUE(FTWMeshAdapter::ExtractAuthoringMesh(Mesh, Fallback, Error, Options, &Description2)) << *Error;
		// 1073741824 is 64 * 16777216. Fallback ids start at (64 + LOD) * 16777216, which keeps
		// them apart from the small ids of source triangles and from those of other LODs.
		ExpectSequence(Fallback.SourceTriangleIds, 1073741824);
		EXPECT_EQ(Description2, FString::Printf(TEXT("Render / Nanite fallback LOD 0 (%d triangles)"), Render.Triangles.Num()));

		Options.AuthoringMeshSource = ETWAuthoringMeshSource::Source;
		FTWMesh Authoring;
		ASSERT_TRUE(FTWMeshAdapter::ExtractAuthoringMesh(Mesh, Authoring, Error, Options, &Description2)) << *Error;
		EXPECT_EQ(Authoring.SourceTriangleIds, Source.SourceTriangleIds);
		EXPECT_EQ(Description2, FString::Printf(TEXT("Source collision LOD 0 (%d triangles)"), Source.Triangles.Num()));

		// As a Nanite mesh over budget with no render LOD within it, the sample gets a proxy of half its triangles.
		Mesh->NaniteSettings.bEnabled = true;
		Options.AuthoringMeshSource = ETWAuthoringMeshSource::Automatic;
		// The render LOD has as many triangles as the source, so half that count rules out both
		// and leaves only the proxy. The threshold has to be positive, so a sample needs at least
		// two triangles.
		Options.ProxyTriangleThreshold = Source.Triangles.Num() / 2;
		FTWMesh Proxy;
		ASSERT_TRUE(FTWMeshAdapter::ExtractAuthoringMesh(Mesh, Proxy, Error, Options, &Description2)) << File << *Error;
		EXPECT_GT(Proxy.Triangles.Num(), 0);
		EXPECT_LE(Proxy.Triangles.Num(), Options.ProxyTriangleThreshold) << File;
		ExpectSequence(Proxy.SourceTriangleIds, FTWMeshAdapter::ProxyTriangleIdBase);
		EXPECT_EQ(Description2, FString::Printf(TEXT("Simplified source LOD 0 proxy (%d triangles)"), Proxy.Triangles.Num()));
		for (int32 Triangle = 0; Triangle < Proxy.Triangles.Num(); ++Triangle)
		{
			// Each proxy triangle carries the slot of a source triangle of the same polygroup.
			const int32 Ancestor = Source.Polygroups.Find(Proxy.Polygroups[Triangle]);
			ASSERT_NE(Ancestor, INDEX_NONE) << File;
			// Find gave the first source triangle with this polygroup, so the comparison relies on
			// source triangles of one polygroup having the same slot.
			EXPECT_EQ(Proxy.MaterialSlots[Triangle], Source.MaterialSlots[Ancestor]) << File;
		}
	}
}

TEST(FTWMeshAdapter, RenderLODsReadEveryIndexWidthAndUVPrecisionAlike)
{
	UStaticMesh* Mesh = MakeRenderOnlyMesh(TEXT("RenderWidths"), {TwoTriangleLOD(EIndexBufferStride::Force16Bit, false),
																  TwoTriangleLOD(EIndexBufferStride::Force32Bit, true)});
	// Makes sure that LOD 0 really holds 16-bit indices; otherwise both extractions would read the
	// same index width and the comparison would prove nothing.
	ASSERT_FALSE(Mesh->GetRenderData()->LODResources[0].IndexBuffer.Is32Bit());
	FTWMesh Narrow, Wide;
	FString Error;
	ASSERT_TRUE(FTWMeshAdapter::ExtractRenderLOD(Mesh, Narrow, Error, 0)) << *Error;
	ASSERT_TRUE(FTWMeshAdapter::ExtractRenderLOD(Mesh, Wide, Error, 1)) << *Error;
	for (const FTWMesh* Result : {&Narrow, &Wide})
	{
		EXPECT_EQ(Result->Triangles, (TArray<FIntVector3>{{0, 1, 2}, {0, 2, 3}}));
		EXPECT_EQ(Result->Vertices.Num(), 4);
		EXPECT_EQ(Result->MaterialSlots, (TArray<int32>{0, 0}));
		EXPECT_EQ(Result->Polygroups, (TArray<int32>{0, 1}));
		EXPECT_EQ(Result->UVIslands, (TArray<int32>{0, 0}));
	}
	// The index width and UV precision must not affect positions, so the two LODs have to match
	// exactly.
	EXPECT_EQ(Narrow.Vertices, Wide.Vertices);

	// A render mesh without UVs has no islands; LOD -1 reads the collision LOD.
	FRenderLODBuffers NoUVs = TwoTriangleLOD(EIndexBufferStride::Force32Bit, true);
	NoUVs.UVs.Reset();
	UStaticMesh* Plain = MakeRenderOnlyMesh(TEXT("RenderNoUVs"), {TwoTriangleLOD(EIndexBufferStride::Force32Bit, true), NoUVs});
	// Only LOD 1 lacks UVs, so islands of -1 below show that LOD 1 was read; LOD 0 would have
	// given {0, 0}.
	Plain->SetLODForCollision(1);
	ASSERT_TRUE(FTWMeshAdapter::ExtractRenderLOD(Plain, Wide, Error)) << *Error;
	EXPECT_EQ(Wide.UVIslands, (TArray<int32>{-1, -1}));
}

TEST(FTWMeshAdapter, LaterRenderSectionsOverwriteEarlierOnesAndUncoveredTrianglesGetSlotZero)
{
	FRenderLODBuffers Buffers;
	Buffers.Positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}};
	// Twelve indices make four triangles. A section's FirstIndex counts indices, not triangles, so
	// FirstIndex 3 means triangle 1.
	Buffers.Indices = {0, 1, 2, 0, 2, 3, 1, 4, 2, 0, 1, 3};
	FStaticMeshSection First, Second, PastTheEnd;
	First.MaterialIndex = 1;
	First.FirstIndex = 0;
	First.NumTriangles = 3;
	Second.MaterialIndex = 4;
	Second.FirstIndex = 3;
	Second.NumTriangles = 1;
	PastTheEnd.MaterialIndex = 6;
	PastTheEnd.FirstIndex = 6;
	PastTheEnd.NumTriangles = 5;
	Buffers.Sections = {First, Second};
	FTWMesh Result;
	FString Error;
	ASSERT_TRUE(FTWMeshAdapter::ExtractRenderLOD(MakeRenderOnlyMesh(TEXT("Sections"), {Buffers}), Result, Error, 0)) << *Error;
	// First covers triangles 0 to 2 with slot 1, then Second replaces triangle 1 with slot 4. No
	// section reaches triangle 3, which gets 0.
	EXPECT_EQ(Result.MaterialSlots, (TArray<int32>{1, 4, 1, 0}));

	Buffers.Sections = {First, Second, PastTheEnd};
	ASSERT_TRUE(FTWMeshAdapter::ExtractRenderLOD(MakeRenderOnlyMesh(TEXT("SectionsPast"), {Buffers}), Result, Error, 0))
		<< *Error;
	// PastTheEnd starts at triangle 2 and claims five triangles, but only 2 and 3 exist. The range
	// is cut off at the end of the mesh, and the later section wins over First on triangle 2.
	EXPECT_EQ(Result.MaterialSlots, (TArray<int32>{1, 4, 6, 6}));
}

TEST(FTWMeshAdapter, BrokenRenderDataFailsWithItsMessageAndKeepsTheOutMesh)
{
	struct FCase
	{
		const char* Name;
		TArray<FVector3f> Positions;
		TArray<uint32> Indices;
		const TCHAR* Message;
	};
	// Each row breaks one condition: no positions, fewer than three indices, an index count that
	// is not a multiple of three, index 3 with only vertices 0 to 2, and a triangle that uses
	// vertex 1 twice.
	const FCase Cases[] = {
		{"no positions", {}, {0, 1, 2}, TEXT("Static Mesh CPU vertex or index data is unavailable.")},
		{"two indices", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1}, TEXT("Static Mesh CPU vertex or index data is unavailable.")},
		{"four indices",
		 {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
		 {0, 1, 2, 0},
		 TEXT("Static Mesh does not have a valid CPU triangle index buffer.")},
		{"index past the vertices",
		 {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
		 {0, 1, 3},
		 TEXT("Static Mesh CPU index buffer references an unavailable vertex.")},
		{"degenerate triangle",
		 {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
		 {0, 1, 1},
		 TEXT("Mesh contains invalid or repeated triangle vertex indices.")},
	};
	for (const FCase& Case : Cases)
	{
		FRenderLODBuffers Buffers;
		Buffers.Positions = Case.Positions;
		Buffers.Indices = Case.Indices;
		FTWMesh Result;
		// A marker vertex: if it is still the only one after the failed call, the adapter has not
		// written a partial result.
		Result.Vertices.Add(FVector3d(7, 7, 7));
		FString Error;
		EXPECT_FALSE(FTWMeshAdapter::ExtractRenderLOD(MakeRenderOnlyMesh(TEXT("Broken"), {Buffers}), Result, Error, 0))
			<< Case.Name;
		EXPECT_EQ(Error, Case.Message) << Case.Name;
		EXPECT_EQ(Result.Vertices.Num(), 1) << Case.Name;
	}

	FTWMesh Result;
	FString Error;
	UStaticMesh* NoRenderData = NewMesh(TEXT("NoRenderData"));
	// LOD 0 is named directly, -1 asks for the collision LOD and -2 is no valid choice; without
	// render data the three give the same message from both functions.
	for (const int32 LOD : {0, -1, -2})
	{
		EXPECT_FALSE(FTWMeshAdapter::ExtractRenderLOD(NoRenderData, Result, Error, LOD));
		EXPECT_EQ(Error, TEXT("Static Mesh collision LOD is unavailable."));
		EXPECT_FALSE(FTWMeshAdapter::ExtractStaticMesh(NoRenderData, Result, Error, LOD));
		EXPECT_EQ(Error, TEXT("Static Mesh collision LOD is unavailable."));
	}
	UStaticMesh* OneLOD = MakeRenderOnlyMesh(TEXT("OneLOD"), {TwoTriangleLOD(EIndexBufferStride::Force32Bit, true)});
	// LOD 1 is the first index past the end of a mesh with a single LOD.
	EXPECT_FALSE(FTWMeshAdapter::ExtractRenderLOD(OneLOD, Result, Error, 1));
	EXPECT_EQ(Error, TEXT("Static Mesh collision LOD is unavailable."));
}

TEST(FTWMeshAdapter, ExtractionRefusesNullGarbageAndOtherThreadsNamingTheCause)
{
	UStaticMesh* Mesh = MakeGridMesh(TEXT("Refusals"), {2});
	UStaticMesh* Garbage = MakeGridMesh(TEXT("RefusalsGarbage"), {2});
	Garbage->MarkAsGarbage();
	// Runs the three entry points on one target and records three messages, the description and
	// the triangle count as strings, so a whole case is compared as one array. It makes no test
	// assertions itself, because it also runs on a worker thread.
	auto RunAll = [&](UStaticMesh* Target, TArray<FString>& OutErrors)
	{
		FTWMesh Result;
		FString Error;
		// A refused authoring call has to clear this, which is why the expected array holds an
		// empty string in fourth place.
		FString Description = TEXT("stale");
		OutErrors.Reset();
		FTWMeshAdapter::ExtractStaticMesh(Target, Result, Error);
		OutErrors.Add(Error);
		FTWMeshAdapter::ExtractRenderLOD(Target, Result, Error);
		OutErrors.Add(Error);
		FTWMeshAdapter::ExtractAuthoringMesh(Target, Result, Error, FTWAuthoringMeshOptions(), &Description);
		OutErrors.Add(Error);
		OutErrors.Add(Description);
		OutErrors.Add(FString::Printf(TEXT("%d"), Result.Triangles.Num()));
	};
	struct FCase
	{
		const TCHAR* What;
		UStaticMesh* Target;
		bool bOtherThread;
		const TCHAR* Cause; // after "Static Mesh extraction" and "Authoring extraction"
	};
	const FCase Cases[] = {
		{TEXT("no mesh"), nullptr, false, TEXT(" needs a Static Mesh; none was given.")},
		{TEXT("a mesh being destroyed"), Garbage, false, TEXT(" cannot read a Static Mesh that is being destroyed.")},
		{TEXT("a good mesh on a worker thread"), Mesh, true, TEXT(" runs on the game thread only.")},
	};
	for (const FCase& Case : Cases)
	{
		const TArray<FString> Expected = {FString(TEXT("Static Mesh extraction")) + Case.Cause,
										  FString(TEXT("Static Mesh extraction")) + Case.Cause,
										  FString(TEXT("Authoring extraction")) + Case.Cause, TEXT(""), TEXT("0")};
		TArray<FString> Errors;
		if (Case.bOtherThread)
		{
			std::thread Worker([&] { RunAll(Case.Target, Errors); });
			// Errors is captured by reference and written by the worker, so it may only be read
			// after the join.
			Worker.join();
		}
		else
		{
			RunAll(Case.Target, Errors);
		}
		EXPECT_EQ(Errors, Expected) << Case.What;
	}
	TArray<FString> Errors;
	// The counterpart to the worker case: the same mesh read on the game thread gives no error, so
	// the refusal came from the thread and not from the mesh.
	RunAll(Mesh, Errors);
	EXPECT_EQ(Errors[0], TEXT(""));
}

TEST(FTWMeshAdapter, SourceModelWithoutDescriptionGivesRenderIds)
{
	UStaticMesh* Mesh = MakeGridMesh(TEXT("NoDescription"), {2});
	// Removes the source description but keeps the built render data, which extraction then has to
	// use instead.
	Mesh->GetSourceModel(0).MeshDescription.Reset();
	FTWMesh Result;
	FString Error;
	FString Description;
	ASSERT_TRUE(FTWMeshAdapter::ExtractAuthoringMesh(Mesh, Result, Error, FTWAuthoringMeshOptions(), &Description)) << *Error;
	EXPECT_EQ(Result.Triangles.Num(), 8);
	// The ids start at 0 and not at 1073741824: the render triangles stand in for the source here,
	// and the description below says "Source" too.
	ExpectSequence(Result.SourceTriangleIds, 0);
	ExpectSequence(Result.Polygroups, 0);
	EXPECT_EQ(Description, TEXT("Source collision LOD 0 (8 triangles)"));
}

TEST(FTWMeshAdapter, AuthoringOptionsAreCheckedWhateverTheSource)
{
	UStaticMesh* Mesh = MakeGridMesh(TEXT("Options"), {2});
	struct FCase
	{
		int32 Threshold;
		int32 FallbackLOD;
	};
	// One case for each bound: a threshold of 0, a LOD just below 0 and a LOD just above 31. The
	// Source choice uses neither value, yet the call must still fail.
	for (const FCase& Case : {FCase{0, 0}, FCase{10, -1}, FCase{10, 32}})
	{
		FTWAuthoringMeshOptions Options;
		Options.AuthoringMeshSource = ETWAuthoringMeshSource::Source;
		Options.ProxyTriangleThreshold = Case.Threshold;
		Options.FallbackLOD = Case.FallbackLOD;
		FTWMesh Result;
		FString Error;
		EXPECT_FALSE(FTWMeshAdapter::ExtractAuthoringMesh(Mesh, Result, Error, Options));
		EXPECT_EQ(Error, TEXT("Authoring proxy threshold must be positive and fallback LOD must be 0..31."));
	}

	FTWAuthoringMeshOptions Options;
	Options.AuthoringMeshSource = ETWAuthoringMeshSource::RenderFallback;
	// Within 0..31, so the options pass, but the mesh has only LOD 0. The failure comes from the
	// extraction and carries the "Authoring fallback: " prefix.
	Options.FallbackLOD = 1;
	FTWMesh Result;
	FString Error;
	FString Description = TEXT("stale");
	EXPECT_FALSE(FTWMeshAdapter::ExtractAuthoringMesh(Mesh, Result, Error, Options, &Description));
	EXPECT_EQ(Error, TEXT("Authoring fallback: Static Mesh collision LOD is unavailable."));
	EXPECT_TRUE(Description.IsEmpty());

	// A value outside the enumeration behaves as Source.
	Options.AuthoringMeshSource = static_cast<ETWAuthoringMeshSource>(9);
	// FallbackLOD is still 1, which failed above, so success also shows that the fallback path is
	// not taken.
	ASSERT_TRUE(FTWMeshAdapter::ExtractAuthoringMesh(Mesh, Result, Error, Options, &Description)) << *Error;
	EXPECT_EQ(Description, TEXT("Source collision LOD 0 (8 triangles)"));
}

TEST(FTWMeshAdapter, AutomaticChoosesSourceFallbackLODOrProxyByBudget)
{
	// Source LOD 0: 200 triangles; render LOD 0: 200, render LOD 1: 72.
	UStaticMesh* Nanite = MakeGridMesh(TEXT("Nanite"), {10, 6}, /*bNanite*/ true);
	UStaticMesh* Plain = MakeGridMesh(TEXT("Plain"), {10, 6});
	struct FCase
	{
		const char* Name;
		UStaticMesh* Mesh;
		int32 Threshold;
		const TCHAR* Description;
		int32 FirstId; // of the result's source triangle ids
	};
	// A mesh without Nanite ignores the budget of 10. A count equal to the budget still fits, so
	// 200 of 200 keeps the source. With 100, LOD 0 is too big and LOD 1 with 72 fits; its ids
	// start at 65 * 16777216 = 1090519040.
	const FCase Cases[] = {
		{"no Nanite", Plain, 10, TEXT("Source collision LOD 0 (200 triangles)"), 0},
		{"exactly the budget", Nanite, 200, TEXT("Source collision LOD 0 (200 triangles)"), 0},
		{"fallback LOD 1", Nanite, 100, TEXT("Render / Nanite fallback LOD 1 (72 triangles)"), 1090519040},
	};
	for (const FCase& Case : Cases)
	{
		FTWAuthoringMeshOptions Options;
		// AuthoringMeshSource keeps its default, which has to act as Automatic for these cases to
		// pass.
		Options.ProxyTriangleThreshold = Case.Threshold;
		FTWMesh Result;
		FString Error;
		FString Description;
		ASSERT_TRUE(FTWMeshAdapter::ExtractAuthoringMesh(Case.Mesh, Result, Error, Options, &Description)) << Case.Name << *Error;
		EXPECT_EQ(Description, Case.Description) << Case.Name;
		ExpectSequence(Result.SourceTriangleIds, Case.FirstId);
	}

	FTWAuthoringMeshOptions Options;
	// Below the 72 triangles of the smallest render LOD, so no existing mesh fits and a proxy has
	// to be built.
	Options.ProxyTriangleThreshold = 50;
	FTWMesh Proxy;
	FString Error;
	FString Description;
	ASSERT_TRUE(FTWMeshAdapter::ExtractAuthoringMesh(Nanite, Proxy, Error, Options, &Description)) << *Error;
	ASSERT_GT(Proxy.Triangles.Num(), 0);
	EXPECT_LE(Proxy.Triangles.Num(), 50);
	EXPECT_EQ(Description, FString::Printf(TEXT("Simplified source LOD 0 proxy (%d triangles)"), Proxy.Triangles.Num()));
	ExpectSequence(Proxy.SourceTriangleIds, FTWMeshAdapter::ProxyTriangleIdBase);
	for (int32 Triangle = 0; Triangle < Proxy.Triangles.Num(); ++Triangle)
	{
		EXPECT_EQ(Proxy.MaterialSlots[Triangle], 0);
		EXPECT_EQ(Proxy.UVIslands[Triangle], 0) << "the grid is one UV island";
		EXPECT_GE(Proxy.Polygroups[Triangle], 0) << "a polygon id of the source";
	}
}

TEST(FTWMeshAdapter, CancellingTheProxyDialogLeavesNoResult)
{
	// A single LOD of 10 x 10 cells with two triangles each gives 200 triangles, well over the
	// budget of 50, so the call is sure to reach the proxy step.
	UStaticMesh* Nanite = MakeGridMesh(TEXT("NaniteCancel"), {10}, /*bNanite*/ true);
	FTWAuthoringMeshOptions Options;
	Options.ProxyTriangleThreshold = 50;
	FTWMesh Result;
	Result.Vertices.Add(FVector3d(1, 2, 3));
	FString Error;
	FString Description = TEXT("stale");
	{
		// The user's Cancel on the dialog reaches the proxy's progress task, which shares the dialog.
		FSlowTask Outer(1.0f);
		Outer.Initialize();
		Outer.MakeDialog(/*bShowCancelButton*/ true);
		// The cancel is already pending when extraction starts, so the outcome does not depend on
		// timing.
		ASSERT_TRUE(FSlowTask::RequestCancel());
		EXPECT_FALSE(FTWMeshAdapter::ExtractAuthoringMesh(Nanite, Result, Error, Options, &Description));
	}
	EXPECT_EQ(Error, TEXT("Authoring proxy generation cancelled."));
	EXPECT_TRUE(Description.IsEmpty());
	// The marker vertex has survived, so a cancelled run leaves the caller's mesh as it was.
	ASSERT_EQ(Result.Vertices.Num(), 1);
	EXPECT_TRUE(Result.Triangles.IsEmpty());
	// Outer's scope has ended, and the dialog must go with it before the request is repeated
	// below.
	EXPECT_FALSE(FSlowTask::IsDialogShown());

	// Without a cancel the same request builds the proxy.
	ASSERT_TRUE(FTWMeshAdapter::ExtractAuthoringMesh(Nanite, Result, Error, Options, &Description)) << *Error;
	EXPECT_LE(Result.Triangles.Num(), 50);
}

TEST(FTWMeshAdapter, AProxyBuiltOnAWorkerStopsWhenTheDialogIsCancelled)
{
	// While the task graph runs, the proxy can be built on a worker thread instead of where it is
	// launched, so the cancel has to reach it across threads.
	FTaskGraphInterface::Startup(1, 1);
	// Stopped however the test ends, so that later tests run their tasks where they launch them again.
	ON_SCOPE_EXIT
	{
		FTaskGraphInterface::Shutdown();
	};
	// 30 x 30 cells give 1800 triangles, so a budget of 400 calls for a proxy.
	UStaticMesh* Nanite = MakeGridMesh(TEXT("NaniteWorker"), {30}, /*bNanite*/ true);
	FTWAuthoringMeshOptions Options;
	Options.ProxyTriangleThreshold = 400;
	FTWMesh Result;
	FString Error;
	FString Description;
	// The run without a cancel comes first. It shows that the worker path works and leaves
	// Description filled, so the empty check after the cancelled run means something.
	ASSERT_TRUE(FTWMeshAdapter::ExtractAuthoringMesh(Nanite, Result, Error, Options, &Description)) << *Error;
	EXPECT_LE(Result.Triangles.Num(), 400);
	EXPECT_EQ(Description, FString::Printf(TEXT("Simplified source LOD 0 proxy (%d triangles)"), Result.Triangles.Num()));
	{
		FSlowTask Outer(1.0f);
		Outer.Initialize();
		Outer.MakeDialog(/*bShowCancelButton*/ true);
		ASSERT_TRUE(FSlowTask::RequestCancel());
		FTWMesh Cancelled;
		EXPECT_FALSE(FTWMeshAdapter::ExtractAuthoringMesh(Nanite, Cancelled, Error, Options, &Description));
		EXPECT_EQ(Error, TEXT("Authoring proxy generation cancelled."));
		EXPECT_TRUE(Cancelled.Vertices.IsEmpty());
		EXPECT_TRUE(Description.IsEmpty());
	}
}

TEST(FTWMeshAdapter, DynamicMeshesCompactTheirIdsIntoTheSourceMaps)
{
	using namespace UE::Geometry;
	FDynamicMesh3 Dynamic;
	// Vertex 1 and triangle 0 are removed below, leaving holes in both id ranges.
	for (const FVector3d& Point :
		 {FVector3d(0, 0, 0), FVector3d(5, 5, 5), FVector3d(1, 0, 0), FVector3d(1, 1, 0), FVector3d(0, 1, 0)})
	{
		Dynamic.AppendVertex(Point);
	}
	// Groups and attributes are enabled before the triangles are appended; without the group
	// layer, the group numbers passed to AppendTriangle would be dropped.
	Dynamic.EnableTriangleGroups(0);
	Dynamic.EnableAttributes();
	Dynamic.Attributes()->EnableMaterialID();
	// The only triangle that uses vertex 1, so removing it together with its isolated vertices
	// deletes that vertex too. Vertices 0 and 2 stay because the next triangle uses them.
	const int32 Removed = Dynamic.AppendTriangle(0, 1, 2, 3);
	const int32 First = Dynamic.AppendTriangle(0, 2, 3, 5);
	const int32 Second = Dynamic.AppendTriangle(0, 3, 4, 6);
	Dynamic.Attributes()->GetMaterialID()->SetValue(First, 2);
	Dynamic.Attributes()->GetMaterialID()->SetValue(Second, 3);
	FDynamicMeshUVOverlay* UVs = Dynamic.Attributes()->PrimaryUV();
	TArray<int32> Elements;
	for (int32 Vertex = 0; Vertex < 5; ++Vertex)
	{
		Elements.Add(UVs->AppendElement(FVector2f(float(Vertex), 0.0f)));
	}
	// Both triangles use the same elements at vertices 0 and 3. The shared edge is therefore no
	// seam, and the mesh has one UV island.
	ASSERT_TRUE(UVs->SetTriangle(First, FIndex3i(Elements[0], Elements[2], Elements[3])));
	ASSERT_TRUE(UVs->SetTriangle(Second, FIndex3i(Elements[0], Elements[3], Elements[4])));
	ASSERT_EQ(Dynamic.RemoveTriangle(Removed, /*bRemoveIsolatedVertices*/ true), EMeshResult::Ok);
	ASSERT_FALSE(Dynamic.IsVertex(1));

	FTWMesh Result;
	FString Error;
	ASSERT_TRUE(FTWMeshAdapter::FromDynamicMesh(Dynamic, Result, Error)) << *Error;
	EXPECT_EQ(Result.Vertices.Num(), 4);
	EXPECT_EQ(Result.SourceVertexIds, (TArray<int32>{0, 2, 3, 4}));
	// Vertex ids 0, 2, 3, 4 become indices 0 to 3, so triangle (0, 2, 3) turns into (0, 1, 2)
	// while its id 1 is kept in SourceTriangleIds.
	EXPECT_EQ(Result.Triangles, (TArray<FIntVector3>{{0, 1, 2}, {0, 2, 3}}));
	EXPECT_EQ(Result.SourceTriangleIds, (TArray<int32>{1, 2}));
	EXPECT_EQ(Result.Polygroups, (TArray<int32>{5, 6}));
	EXPECT_EQ(Result.MaterialSlots, (TArray<int32>{2, 3}));
	EXPECT_EQ(Result.UVIslands, (TArray<int32>{0, 0}));

	// One triangle without UV elements removes the islands of the whole mesh; no groups give -1.
	UVs->UnsetTriangle(Second);
	Dynamic.DiscardTriangleGroups();
	ASSERT_TRUE(FTWMeshAdapter::FromDynamicMesh(Dynamic, Result, Error)) << *Error;
	EXPECT_EQ(Result.UVIslands, (TArray<int32>{-1, -1}));
	EXPECT_EQ(Result.Polygroups, (TArray<int32>{-1, -1}));

	EXPECT_FALSE(FTWMeshAdapter::FromDynamicMesh(FDynamicMesh3(), Result, Error));
	EXPECT_EQ(Error, TEXT("Mesh has no vertices or triangles."));
	// The two triangles of the last successful call are still there, so a failed conversion leaves
	// the result alone.
	EXPECT_EQ(Result.Triangles.Num(), 2);
}

TEST(FTWMeshAdapter, SettingsExtractWithTheUsersChoice)
{
	// The LODs have 32, 18 and 8 triangles, so the count in the description tells which one was
	// read.
	UStaticMesh* Mesh = MakeGridMesh(TEXT("SettingsChoice"), {4, 3, 2});
	// These are the class defaults, shared by the whole process. The old values are saved so that
	// later tests don't run with this choice.
	UTWSettings* Settings = GetMutableDefault<UTWSettings>();
	const ETWAuthoringMeshSource SavedSource = Settings->AuthoringMeshSource;
	const int32 SavedLOD = Settings->FallbackLOD;
	Settings->AuthoringMeshSource = ETWAuthoringMeshSource::RenderFallback;
	Settings->FallbackLOD = 2;
	FTWMesh Result;
	FString Error;
	FString Description;
	// The outcome is kept in a variable and asserted only after the settings are restored, because
	// a failing ASSERT leaves the test at once and would skip the restore.
	const bool bExtracted = GetDefault<UTWSettings>()->ExtractAuthoringMesh(Mesh, Result, Error, &Description);
	Settings->AuthoringMeshSource = SavedSource;
	Settings->FallbackLOD = SavedLOD;
	ASSERT_TRUE(bExtracted) << *Error;
	EXPECT_EQ(Description, TEXT("Render / Nanite fallback LOD 2 (8 triangles)"));
	// The id base for LOD 2 is 66 * 16777216 = 1107296256.
	ExpectSequence(Result.SourceTriangleIds, (2 + 64) * 16777216);
}
