/*
 * Pins the default values and the reflected editor metadata of the hull, shape, fit,
 * decomposition, sample, fingerprint and link records. The tests work on freshly built records or
 * on reflection data and share no state, so they can run in any order. Property checks go from a
 * struct's StaticStruct through FindProp to the property, then to its metadata or flags. Expected
 * names and texts are literals, so renaming a listed property, moving it to another category or
 * rewording its tooltip fails here until the table follows.
 */
#include "Authoring/TWBakedElementLink.h"
#include "Authoring/TWHullDef.h"
#include "Authoring/TWMeshFingerprint.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

namespace
{
// Gives null for a null struct as well as for an unknown name, which lets the metadata loop stop
// on a readable assertion instead of a crash.
const FProperty* FindProp(const UStruct* Struct, const TCHAR* Name)
{
	return Struct ? Struct->FindPropertyByName(FName(Name)) : nullptr;
}
} // namespace

TEST(FTWHullDef, DefaultsMatchTheDocumentedValuesAndEachHullGetsItsOwnId)
{
	const FTWHullDef A;
	const FTWHullDef B;
	EXPECT_TRUE(A.Id.IsValid());
	// Mirror links find their source by Id, so two default-built hulls with one Id could not be
	// told apart.
	EXPECT_NE(A.Id, B.Id);
	EXPECT_EQ(A.Name, FName(TEXT("Hull")));
	EXPECT_EQ(A.Color, FLinearColor(0.25f, 0.6f, 0.45f, 1.0f));
	EXPECT_EQ(A.Type, ETWHullType::Convex);
	EXPECT_EQ(A.CollisionEnabled, ECollisionEnabled::QueryAndPhysics);
	EXPECT_TRUE(A.bContributeToMass);
	EXPECT_FALSE(A.bLocked || A.bHidden || A.bStale);
	EXPECT_FALSE(A.MirrorOf.IsValid());
	EXPECT_EQ(A.MirrorAxis, ETWMirrorAxis::None);
	EXPECT_EQ(A.MirrorUnmatchedCount + A.UnmappedTriangleCount, 0);
	EXPECT_TRUE(A.Triangles.IsEmpty() && A.PaintWeights.IsEmpty() && A.PaintSamples.IsEmpty() &&
				A.UnmappedPaintSamples.IsEmpty() && A.ImportedShapes.IsEmpty());
	EXPECT_EQ(A.BoneName, NAME_None);

	// Only default construction makes a fresh Id; copying does not. A duplicate that is to live
	// beside its original therefore needs a new Id of its own.
	const FTWHullDef Copy = A;
	EXPECT_EQ(Copy.Id, A.Id) << "a copy keeps the identity";
}

TEST(FTWShape, DefaultIsAnIdentityQueryAndPhysicsElementThatContributesToMass)
{
	const FTWShape Shape;
	// A tolerance of 0.0 makes this an exact comparison, without the small slack Equals allows by
	// default.
	EXPECT_TRUE(Shape.Transform.Equals(FTransform::Identity, 0.0));
	EXPECT_EQ(Shape.CollisionEnabled, ECollisionEnabled::QueryAndPhysics);
	EXPECT_TRUE(Shape.bContributeToMass);
	EXPECT_EQ(Shape.Type, ETWHullType::Convex);
	EXPECT_FALSE(Shape.HullId.IsValid());
	EXPECT_EQ(Shape.Dimensions, FVector(0.0, 0.0, 0.0));
	EXPECT_EQ(Shape.Radius + Shape.Length, 0.0);

	// The collision mode is a reflected one-byte enum, so details panels show its names.
	const FByteProperty* Mode = CastField<FByteProperty>(FindProp(FTWShape::StaticStruct(), TEXT("CollisionEnabled")));
	// CastField gives null when the property is not an FByteProperty; an enum class member, for
	// one, is reflected as FEnumProperty. The ASSERT ends the test before Mode is dereferenced.
	ASSERT_NE(Mode, nullptr);
	ASSERT_NE(Mode->Enum, nullptr);
	// The engine numbers the modes NoCollision 0, QueryOnly 1, PhysicsOnly 2 and QueryAndPhysics
	// 3. The name carries its prefix because the enum lives in a namespace.
	EXPECT_EQ(Mode->Enum->GetValueByNameString(TEXT("ECollisionEnabled::QueryAndPhysics")), 3);
}

TEST(FTWFitSettings, DefaultsOfTheSmallRecords)
{
	const FTWFitSettings Fit;
	EXPECT_EQ(Fit.MaxVertices, 64);
	EXPECT_EQ(Fit.Inflate, 0.0);
	// EXPECT_EQ compares exactly, so this pins the precision too: a float field holding 0.01f
	// would fail, as 0.01f widened to double is not 0.01.
	EXPECT_EQ(Fit.Tolerance, 0.01);
	EXPECT_FALSE(Fit.bUseAxisAlignedBox);
	EXPECT_EQ(Fit.CylinderSides, 16);

	const FTWDecompositionSettings D;
	EXPECT_EQ(D.BackendName, FName(TEXT("CoACD")));
	EXPECT_EQ(D.Threshold, 0.05);
	EXPECT_EQ(D.MaxHulls, 32);
	EXPECT_EQ(D.MaxVertices, 64);
	EXPECT_EQ(D.SampleResolution, 2000);
	EXPECT_EQ(D.SearchIterations, 60);
	EXPECT_EQ(D.SearchDepth, 3);
	EXPECT_EQ(D.Seed, 42);
	EXPECT_TRUE(D.bPreprocess);
	EXPECT_FALSE(D.bPreferPrimitives || D.bProtectNegativeSpace || D.bProtectWalkableClearance);
	EXPECT_EQ(D.PrimitiveTolerance, 0.25);
	EXPECT_EQ(D.MergeTolerance, 0.0);
	EXPECT_EQ(D.MinVolume, 0.001);
	EXPECT_EQ(D.NegativeSpaceRadius, 5.0);
	EXPECT_EQ(D.WalkableSlopeDegrees, 45.0);
	EXPECT_EQ(D.WalkableClearanceTolerance, 0.25);
	EXPECT_EQ(D.WalkableClearanceHeight, 180.0);
	EXPECT_EQ(D.WalkableMaxSamples, 1024);

	const FTWTriangleSample Sample;
	// Zero is a real triangle id, so -1 has to stand for a sample that belongs to no triangle yet.
	EXPECT_EQ(Sample.SourceTriangleId, -1);
	EXPECT_EQ(Sample.PaintWeight, 1.0f);

	const FTWMeshFingerprint Fingerprint;
	// A box that has taken in no point is invalid, which differs from a valid box of zero size at
	// the origin.
	EXPECT_FALSE(Fingerprint.Bounds.IsValid);
	EXPECT_EQ(Fingerprint.VertexHash + Fingerprint.TopologyHash, 0u);

	const FTWBakedElementLink Link;
	EXPECT_EQ(Link.Type, ETWHullType::Convex);
	EXPECT_EQ(Link.ElementName, NAME_None);
}

TEST(FTWHullDef, EditorMetadataIsReflected)
{
	// One row: the struct, the property, the metadata key and the exact text expected. Metadata is
	// stored as text, so limits are compared as strings and "1.0" would not match "1".
	struct FCase
	{
		const UStruct* Struct;
		const TCHAR* Property;
		const TCHAR* Key;
		const TCHAR* Value;
	};
	const UStruct* Fit = FTWFitSettings::StaticStruct();
	const UStruct* Dec = FTWDecompositionSettings::StaticStruct();
	const UStruct* Hull = FTWHullDef::StaticStruct();
	const UStruct* Shape = FTWShape::StaticStruct();
	// The clamp limits bind what the property editor accepts. Code that writes these fields
	// directly is not held to them.
	const FCase Cases[] = {
		{Fit, TEXT("MaxVertices"), TEXT("ClampMin"), TEXT("4")},
		{Fit, TEXT("MaxVertices"), TEXT("ClampMax"), TEXT("255")},
		{Fit, TEXT("Tolerance"), TEXT("ClampMin"), TEXT("0.000001")},
		{Fit, TEXT("Tolerance"), TEXT("Units"), TEXT("cm")},
		{Fit, TEXT("CylinderSides"), TEXT("ClampMin"), TEXT("8")},
		{Fit, TEXT("CylinderSides"), TEXT("ClampMax"), TEXT("24")},
		{Fit, TEXT("bUseAxisAlignedBox"), TEXT("Category"), TEXT("Fit")},
		{Dec, TEXT("BackendName"), TEXT("Category"), TEXT("Decomposition")},
		{Dec, TEXT("bPreprocess"), TEXT("Category"), TEXT("Decomposition")},
		{Dec, TEXT("bPreferPrimitives"), TEXT("Category"), TEXT("Post Process")},
		{Dec, TEXT("MinVolume"), TEXT("Category"), TEXT("Post Process")},
		{Dec, TEXT("bProtectNegativeSpace"), TEXT("Category"), TEXT("Navigation")},
		{Dec, TEXT("WalkableMaxSamples"), TEXT("Category"), TEXT("Navigation")},
		{Dec, TEXT("Threshold"), TEXT("ClampMin"), TEXT("0.001")},
		{Dec, TEXT("Threshold"), TEXT("ClampMax"), TEXT("1.0")},
		{Dec, TEXT("MaxHulls"), TEXT("ClampMax"), TEXT("1024")},
		{Dec, TEXT("SampleResolution"), TEXT("ClampMax"), TEXT("1000000")},
		{Dec, TEXT("SearchDepth"), TEXT("ClampMax"), TEXT("10")},
		{Dec, TEXT("WalkableSlopeDegrees"), TEXT("ClampMax"), TEXT("89")},
		{Dec, TEXT("WalkableMaxSamples"), TEXT("ClampMin"), TEXT("64")},
		{Dec, TEXT("bProtectWalkableClearance"), TEXT("ToolTip"),
		 TEXT("Protect sampled free space above upward-facing source surfaces through every post-pass.")},
		{Hull, TEXT("Id"), TEXT("Category"), TEXT("Hull")},
		{Hull, TEXT("Id"), TEXT("ToolTip"),
		 TEXT("Internal identity; links, previews and baked elements refer to it. Advanced so it stays out of the way, and "
			  "hidden by the Static Mesh editor.")},
		{Hull, TEXT("Triangles"), TEXT("ToolTip"), TEXT("Stable source triangle IDs, sorted and unique.")},
		{Hull, TEXT("PaintWeights"), TEXT("ToolTip"),
		 TEXT("Brush weights below 0.5 are retained so soft strokes can accumulate.")},
		{Hull, TEXT("MirrorOf"), TEXT("ToolTip"), TEXT("Stable GUID link survives hull reordering/deletion.")},
		{Hull, TEXT("UnmappedPaintSamples"), TEXT("ToolTip"),
		 TEXT("Paint is retained here when a small portion cannot be mapped after reimport.")},
		{Hull, TEXT("CollisionEnabled"), TEXT("Category"), TEXT("Collision")},
		{Hull, TEXT("bStale"), TEXT("Category"), TEXT("Source")},
		{Hull, TEXT("Decomposition"), TEXT("Category"), TEXT("Decomposition")},
		{Shape, TEXT("Dimensions"), TEXT("ToolTip"), TEXT("Full side lengths for a box.")},
		{Shape, TEXT("Length"), TEXT("ToolTip"), TEXT("Length of the cylindrical portion of a capsule (excluding hemispheres).")},
	};
	for (const FCase& Case : Cases)
	{
		const FProperty* Property = FindProp(Case.Struct, Case.Property);
		// A missing property ends the whole test, because the next line dereferences it; a wrong
		// value is only recorded, so one run lists every mismatch.
		ASSERT_NE(Property, nullptr) << Case.Property;
		EXPECT_EQ(Property->GetMetaData(FName(Case.Key)), FString(Case.Value)) << Case.Property << " " << Case.Key;
	}

	EXPECT_EQ(FTWShape::StaticStruct()->GetMetaData(TEXT("ToolTip")),
			  TEXT("Detached collision geometry. All dimensions are centimetres in mesh-local space."));
	EXPECT_EQ(StaticEnum<ETWMirrorAxis>()->GetMetaData(TEXT("ToolTip")),
			  TEXT("Reflection plane of a linked mirror hull. Serialized so a reopened asset never has to guess it."));

	// Shown, read-only, hidden and Blueprint access as documented.
	const FProperty* Id = FindProp(Hull, TEXT("Id"));
	// Two calls joined by && because HasAnyPropertyFlags with both flags in one mask would already
	// pass when either is set.
	EXPECT_TRUE(Id->HasAnyPropertyFlags(CPF_EditConst) && Id->HasAnyPropertyFlags(CPF_AdvancedDisplay));
	EXPECT_TRUE(FindProp(Hull, TEXT("bStale"))->HasAnyPropertyFlags(CPF_EditConst));
	// Without CPF_Edit a property does not appear in the details panel at all, while CPF_EditConst
	// leaves it visible but greyed out.
	EXPECT_FALSE(FindProp(Hull, TEXT("Triangles"))->HasAnyPropertyFlags(CPF_Edit));
	EXPECT_FALSE(FindProp(Hull, TEXT("Name"))->HasAnyPropertyFlags(CPF_EditConst));
	// CPF_BlueprintVisible is set for read-only and for read-write access, so this check does not
	// tell the two apart.
	EXPECT_TRUE(FindProp(Dec, TEXT("Seed"))->HasAnyPropertyFlags(CPF_BlueprintVisible));
	EXPECT_TRUE(FindProp(Shape, TEXT("Vertices"))->HasAnyPropertyFlags(CPF_BlueprintVisible));
}
