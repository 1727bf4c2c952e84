/*
 * Reads an FBX scene and fits one collision shape to the points of each matching node.
 * ReadCollisionShapesFromFbx imports the scene, converts its unit and axes, lists the other render
 * meshes when a render node is named, and starts ConvertCollisionNode at the root. That method
 * walks the tree recursively and collects shapes, warnings and the first error in one shared
 * result. On an error the walk stops and the shapes gathered so far are dropped.
 */
#include "Import/TWUCXImport.h"

#include "Containers/StringConv.h"
#include "CoreGlobals.h"
#include "Core/Fitting/TWShapeFitting.h"
#include "Core/Generation/TWHullCountWarning.h"
#include "Import/TWFbxContext.h"
#include "Misc/Paths.h"

#include "fbxsdk.h"

FTWFitSettings TW::UCX::MakeImportFitSettings()
{
	FTWFitSettings Settings;
	Settings.MaxVertices = 255;
	Settings.Inflate = 0.0;
	Settings.Tolerance = 0.01;
	Settings.bUseAxisAlignedBox = false;
	Settings.CylinderSides = 16;
	return Settings;
}

namespace
{
// The names of the file's render meshes: nodes with a mesh and without a collision prefix.
void CollectRenderNodeNames(FbxNode* Node, TArray<FString>& OutNames)
{
	// FindCollisionPrefix needs somewhere to put the kind; only its return value counts here.
	ETWHullType Type = ETWHullType::Convex;
	const FString Name = UTF8_TO_TCHAR(Node->GetName());
	if (Node->GetMesh() && !TW::UCX::FindCollisionPrefix(Name, Type))
	{
		OutNames.Add(Name);
	}
	// With false only direct children are counted, which matches the range of GetChild; the
	// recursion reaches the deeper ones.
	for (int Index = 0; Index < Node->GetChildCount(false); ++Index)
	{
		CollectRenderNodeNames(Node->GetChild(Index), OutNames);
	}
}

// The mesh a collision node is named for: "UCX_Chair_03" and "UCX_Chair" are named for "Chair".
FString OwnerOfCollisionName(const FString& Name)
{
	// Each collision prefix is four characters long, so Name must already have passed
	// FindCollisionPrefix.
	FString Rest = Name.Mid(4);
	int32 Underscore = INDEX_NONE;
	// Only one trailing number is cut: "UCX_Table_2_01" gives "Table_2". "UCX_Chair_Left" keeps
	// "Chair_Left", and "UCX_Chair_" keeps its last underscore because no digits follow it.
	if (Rest.FindLastChar(TCHAR('_'), Underscore) && Underscore + 1 < Rest.Len())
	{
		bool bDigits = true;
		for (int32 Index = Underscore + 1; Index < Rest.Len(); ++Index)
		{
			bDigits &= FChar::IsDigit(Rest[Index]);
		}
		if (bDigits)
		{
			Rest.LeftInline(Underscore);
		}
	}
	return Rest;
}
} // namespace

bool TW::UCX::ConvertCollisionNode(FbxNode* Node, FTWCollisionResult& InOutResult, const FString& RenderNodeName,
								   const TArray<FString>& OtherMeshNames)
{
	check(Node);
	const FString Name = UTF8_TO_TCHAR(Node->GetName());
	ETWHullType Type = ETWHullType::Convex;
	const bool bRenderNode = !RenderNodeName.IsEmpty() && Name.Equals(RenderNodeName, ESearchCase::IgnoreCase);
	const FbxMesh* Mesh = Node->GetMesh();
	// A named node without a mesh that has children is a group ("UBX_Parts" holding its shapes); one without children
	// is a collision node whose geometry was lost.
	const bool bGroup = !Mesh && Node->GetChildCount(false) > 0;
	const bool bCollisionNode = !bRenderNode && !bGroup && FindCollisionPrefix(Name, Type);
	const FString Owner = bCollisionNode ? OwnerOfCollisionName(Name) : FString();
	// A node skipped here still goes on to the child loop below, since its children may be
	// collision of the wanted mesh.
	if (bCollisionNode && OtherMeshNames.ContainsByPredicate([&Owner](const FString& Other)
															 { return Other.Equals(Owner, ESearchCase::IgnoreCase); }))
	{
		InOutResult.Warnings.Add(FString::Printf(TEXT("%s is collision of the file's mesh '%s', not of '%s'; it was skipped."),
												 *Name, *Owner, *RenderNodeName));
	}
	else if (bCollisionNode && (!Mesh || Mesh->GetControlPointsCount() == 0))
	{
		// A collision node without points (its geometry lost or empty in a damaged file) would leave its shape out
		// of an import that reports success.
		InOutResult.Error = FString::Printf(TEXT("%s: the collision node has no geometry (its mesh is %s)."), *Name,
											Mesh ? TEXT("empty") : TEXT("missing"));
		return false;
	}
	else if (bCollisionNode)
	{
		// The geometric transform moves a node's own mesh but is not inherited by its children, so
		// EvaluateGlobalTransform leaves it out. It stands on the right of the product and so acts
		// on the point first: with a geometric offset of 10 and a node at 100, a point at 0 ends
		// at 110.
		FbxAMatrix Geometry;
		Geometry.SetT(Node->GetGeometricTranslation(FbxNode::eSourcePivot));
		Geometry.SetR(Node->GetGeometricRotation(FbxNode::eSourcePivot));
		Geometry.SetS(Node->GetGeometricScaling(FbxNode::eSourcePivot));
		const FbxAMatrix ToScene =
			Node->EvaluateGlobalTransform(FBXSDK_TIME_INFINITE, FbxNode::eSourcePivot, false, false) * Geometry;
		TArray<FVector3d> Points;
		Points.Reserve(Mesh->GetControlPointsCount());
		for (int Index = 0; Index < Mesh->GetControlPointsCount(); ++Index)
		{
			const FbxVector4 Point = ToScene.MultT(Mesh->GetControlPointAt(Index));
			Points.Emplace(Point[0], Point[1], Point[2]);
		}
		FTWShape Shape;
		if (!TW::FitShape(Points, Type, MakeImportFitSettings(), Shape, InOutResult.Error))
		{
			// The fitter knows only points, so the node's name is added to tell the user which one
			// failed.
			InOutResult.Error = Name + TEXT(": ") + InOutResult.Error;
			return false;
		}
		// The id is new on each read, so importing the same file twice gives shapes with different
		// ids.
		Shape.HullId = FGuid::NewGuid();
		Shape.Name = FName(*Name);
		InOutResult.Shapes.Add(MoveTemp(Shape));
	}
	for (int Index = 0; Index < Node->GetChildCount(false); ++Index)
	{
		if (!ConvertCollisionNode(Node->GetChild(Index), InOutResult, RenderNodeName, OtherMeshNames))
		{
			// Shapes added before the failure stay in InOutResult; the caller that started the
			// walk has to discard them.
			return false;
		}
	}
	return true;
}

FTWCollisionResult TW::UCX::ReadCollisionShapesFromFbx(const FString& Filename, const FString& RenderNodeName)
{
	check(IsInGameThread());
	FTWCollisionResult Result;
	if (!FPaths::FileExists(Filename))
	{
		Result.Error = TEXT("Collision import file does not exist.");
		return Result;
	}
	FTWFbxContext Context;
	if (!Context.Scene)
	{
		Result.Error = TEXT("FBX SDK could not initialize.");
		return Result;
	}
	FbxImporter* Importer = FbxImporter::Create(Context.Manager, TCHAR_TO_UTF8(TEXT("TarnwickImporter")));
	if (!Importer->Initialize(TCHAR_TO_UTF8(*Filename), -1, Context.Manager->GetIOSettings()) ||
		!Importer->Import(Context.Scene, false))
	{
		Result.Error = UTF8_TO_TCHAR(Importer->GetStatus().GetErrorString());
		Importer->Destroy();
		return Result;
	}
	// The imported data now belongs to the scene, so the importer can go before the nodes are
	// read.
	Importer->Destroy();
	// Both conversions work through node transforms and leave the control points as stored. They
	// must therefore come before the walk, which evaluates those transforms.
	FbxSystemUnit::cm.ConvertScene(Context.Scene, FbxSystemUnit::DefaultConversionOptions);
	GetCollisionAxisSystem().ConvertScene(Context.Scene);

	// Collision named for another render mesh of the same file belongs to that mesh, as in the engine's import.
	TArray<FString> OtherMeshNames;
	if (!RenderNodeName.IsEmpty())
	{
		CollectRenderNodeNames(Context.Scene->GetRootNode(), OtherMeshNames);
		// The wanted mesh's own name must leave the list, or its collision would be skipped as
		// another's. Collision named for a mesh that the file does not hold is still taken:
		// "UCX_Lamp_00" without a Lamp node gives a shape.
		OtherMeshNames.RemoveAll([&RenderNodeName](const FString& Other)
								 { return Other.Equals(RenderNodeName, ESearchCase::IgnoreCase); });
	}
	if (!ConvertCollisionNode(Context.Scene->GetRootNode(), Result, RenderNodeName, OtherMeshNames))
	{
		Result.Shapes.Empty();
	}
	const int32 Threshold = TW::GetHullCountWarningThreshold();
	// A threshold of zero or less turns the warning off; with 50, the 51st shape brings it.
	if (Threshold > 0 && Result.Shapes.Num() > Threshold)
	{
		Result.Warnings.Add(FString::Printf(TEXT("The file holds %d collision shapes, more than the warning threshold of %d."),
											Result.Shapes.Num(), Threshold));
	}
	// Also reached when every collision node was skipped as another mesh's; the warnings then tell
	// why. An earlier error is kept because it is more exact.
	if (Result.Shapes.IsEmpty() && Result.Error.IsEmpty())
	{
		Result.Error = TEXT("No UCX_, UBX_, USP_ or UCP_ collision nodes were found.");
	}
	return Result;
}
