#include "Import/TWUCXImport.h"

#include "Containers/StringConv.h"
#include "CoreGlobals.h"
#include "Core/Fitting/TWShapeFitting.h"
#include "Import/TWFbxContext.h"
#include "Misc/Paths.h"

#include "fbxsdk.h"

FTWFitSettings TWUCX::MakeImportFitSettings()
{
	FTWFitSettings Settings;
	Settings.MaxVertices = 255;
	Settings.Inflate = 0.0;
	Settings.Tolerance = 0.01;
	Settings.bUseAxisAlignedBox = false;
	Settings.CylinderSides = 16;
	return Settings;
}

bool TWUCX::ConvertCollisionNode(FbxNode* Node, FTWCollisionResult& InOutResult, const FString& RenderNodeName)
{
	check(Node);
	const FString Name = UTF8_TO_TCHAR(Node->GetName());
	ETWHullType Type = ETWHullType::Convex;
	const bool bRenderNode = !RenderNodeName.IsEmpty() && Name.Equals(RenderNodeName, ESearchCase::IgnoreCase);
	const FbxMesh* Mesh = Node->GetMesh();
	if (!bRenderNode && Mesh && FindCollisionPrefix(Name, Type))
	{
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
			InOutResult.Error = Name + TEXT(": ") + InOutResult.Error;
			return false;
		}
		Shape.HullId = FGuid::NewGuid();
		Shape.Name = FName(*Name);
		InOutResult.Shapes.Add(MoveTemp(Shape));
	}
	for (int Index = 0; Index < Node->GetChildCount(false); ++Index)
	{
		if (!ConvertCollisionNode(Node->GetChild(Index), InOutResult, RenderNodeName))
		{
			return false;
		}
	}
	return true;
}

FTWCollisionResult TWUCX::ReadCollisionShapesFromFbx(const FString& Filename, const FString& RenderNodeName)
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
	Importer->Destroy();
	FbxSystemUnit::cm.ConvertScene(Context.Scene, FbxSystemUnit::DefaultConversionOptions);
	GetCollisionAxisSystem().ConvertScene(Context.Scene);

	if (!ConvertCollisionNode(Context.Scene->GetRootNode(), Result, RenderNodeName))
	{
		Result.Shapes.Empty();
	}
	if (Result.Shapes.IsEmpty() && Result.Error.IsEmpty())
	{
		Result.Error = TEXT("No UCX_, UBX_, USP_ or UCP_ collision nodes were found.");
	}
	return Result;
}
