#include "CodeGenerator.h"

#include <cctype>
#include <set>
#include <sstream>

namespace HeaderTool
{
namespace
{
std::string Sanitize(const std::string& S)
{
	std::string Out;
	for (char C : S)
		Out += std::isalnum(static_cast<unsigned char>(C)) ? C : '_';
	return Out;
}

std::string FileId(const std::string& Module, const FHeader& Header)
{
	return "FID_" + Sanitize(Module) + "_" + Sanitize(Header.BaseName) + "_h";
}

std::string Quote(const std::string& S)
{
	std::string Out = "\"";
	for (char C : S)
	{
		if (C == '"' || C == '\\')
			Out += '\\';
		if (C == '\n')
		{
			Out += "\\n";
			continue;
		}
		Out += C;
	}
	return Out + "\"";
}

std::string JoinFlags(const std::vector<std::string>& Flags, const char* Cast, const char* None)
{
	if (Flags.empty())
		return None;
	std::string Out;
	for (const std::string& F : Flags)
		Out += (Out.empty() ? "" : " | ") + std::string(Cast) + "(" + F + ")";
	return Out;
}

// Emits `static const UE::CodeGen::FMetaPair Name[] = {...};` and returns the "Name, Count" argument pair.
std::string EmitMeta(std::ostringstream& Os, const std::string& Indent, const std::string& Name, const FMetaData& Meta)
{
	if (Meta.Entries.empty())
		return "nullptr, 0";
	Os << Indent << "static const UE::CodeGen::FMetaPair " << Name << "[] = {";
	for (size_t I = 0; I < Meta.Entries.size(); ++I)
		Os << (I ? ", " : "") << "{" << Quote(Meta.Entries[I].first) << ", " << Quote(Meta.Entries[I].second) << "}";
	Os << "};\n";
	return Name + ", " + std::to_string(Meta.Entries.size());
}

void CollectClassRefs(const FType& Type, std::set<std::string>& Out)
{
	if (!Type.ClassName.empty())
		Out.insert(Type.ClassName);
	for (const FType& Inner : Type.Inners)
		CollectClassRefs(Inner, Out);
}

std::string NoRegister(const std::string& ClassName)
{
	return "Z_Construct_UClass_" + ClassName + "_NoRegister";
}

// The expression that creates the property for Type.
std::string PropertyExpr(const FType& Type, const std::string& Name, const std::string& Offset, const std::string& Flags)
{
	const std::string Head = std::string("(") + Quote(Name) + ", " + Offset + ", " + Flags;
	switch (Type.Kind)
	{
		case FType::EKind::Leaf:
			return "UE::CodeGen::NewLeaf<" + Type.CppText + ">" + Head + ")";
		case FType::EKind::Array:
			return "UE::CodeGen::NewArray<" + Type.CppText + ">" + Head + ", " + PropertyExpr(Type.Inners[0], Name, "0", Flags) +
				   ")";
		case FType::EKind::Set:
			return "UE::CodeGen::NewSet<" + Type.CppText + ">" + Head + ", " + PropertyExpr(Type.Inners[0], Name, "0", Flags) +
				   ")";
		case FType::EKind::Map:
			return "UE::CodeGen::NewMap<" + Type.CppText + ">" + Head + ", " +
				   PropertyExpr(Type.Inners[0], Name + "_Key", "0", Flags) + ", " +
				   PropertyExpr(Type.Inners[1], Name, "0", Flags) + ")";
		default:
			break;
	}
	const char* Kind = Type.Kind == FType::EKind::Object	   ? "Object"
					   : Type.Kind == FType::EKind::WeakObject ? "WeakObject"
					   : Type.Kind == FType::EKind::SoftObject ? "SoftObject"
					   : Type.Kind == FType::EKind::Class	   ? "Class"
															   : "SoftClass";
	return "UE::CodeGen::NewObjectRef<" + Type.CppText + ">(UE::CodeGen::EObjectRefKind::" + Kind + ", " + Quote(Name) + ", " +
		   Offset + ", " + Flags + ", &" + NoRegister(Type.ClassName) + ")";
}

std::string PropertyFlags(const FProperty& Prop)
{
	return JoinFlags(Prop.Flags, "uint64", "uint64(0)");
}

void EmitAddProperties(std::ostringstream& Os, const std::string& Statics, const std::string& TypeName,
					   const std::vector<FProperty>& Properties)
{
	Os << "void " << Statics << "::AddProperties(UStruct* Owner)\n{\n";
	if (Properties.empty())
		Os << "\t(void)Owner;\n";
	for (const FProperty& Prop : Properties)
	{
		const std::string Meta = EmitMeta(Os, "\t", "Meta_" + Prop.Name, Prop.Meta);
		std::string Expr;
		if (Prop.bBitfield)
			Expr = "UE::CodeGen::NewBitfieldBool(" + Quote(Prop.Name) + ", &Get_" + Prop.Name + ", &Set_" + Prop.Name + ", " +
				   PropertyFlags(Prop) + ")";
		else
			Expr =
				PropertyExpr(Prop.Type, Prop.Name, "int32(offsetof(" + TypeName + ", " + Prop.Name + "))", PropertyFlags(Prop));
		Os << "\tUE::CodeGen::AddProperty(Owner, " << Expr << ", " << Meta << ");\n";
	}
	Os << "}\n";
}

void EmitBitfieldAccessors(std::ostringstream& Os, const std::string& TypeName, const std::vector<FProperty>& Properties)
{
	for (const FProperty& Prop : Properties)
		if (Prop.bBitfield)
		{
			Os << "\tstatic bool Get_" << Prop.Name << "(const void* Container) { return static_cast<const " << TypeName
			   << "*>(Container)->" << Prop.Name << "; }\n";
			Os << "\tstatic void Set_" << Prop.Name << "(void* Container, bool bValue) { static_cast<" << TypeName
			   << "*>(Container)->" << Prop.Name << " = bValue; }\n";
		}
}

std::string StripPrefix(const std::string& Name)
{
	return Name.substr(1);
}

void EmitEnum(std::ostringstream& Os, const std::string& Module, const FEnum& Enum)
{
	const std::string CppType = Enum.CppForm == FEnum::ECppForm::Namespaced ? Enum.Name + "::Type" : Enum.Name;
	const std::string Scope = Enum.CppForm == FEnum::ECppForm::Regular ? "" : Enum.Name + "::";
	Os << "template <> UEnum* StaticEnum<" << CppType << ">()\n{\n";
	for (size_t I = 0; I < Enum.Enumerators.size(); ++I)
		EmitMeta(Os, "\t", "Meta_" + Enum.Enumerators[I].Name, Enum.Enumerators[I].Meta);
	Os << "\tstatic const UE::CodeGen::FEnumeratorParams Enumerators[] = {\n";
	for (const FEnumerator& E : Enum.Enumerators)
	{
		const std::string MetaArgs =
			E.Meta.Entries.empty() ? "nullptr, 0" : "Meta_" + E.Name + ", " + std::to_string(E.Meta.Entries.size());
		Os << "\t\t{" << Quote(Scope + E.Name) << ", int64(" << Scope << E.Name << "), " << MetaArgs << "},\n";
	}
	Os << "\t};\n";
	const std::string Meta = EmitMeta(Os, "\t", "Meta", Enum.Meta);
	const char* Form = Enum.CppForm == FEnum::ECppForm::EnumClass	 ? "EnumClass"
					   : Enum.CppForm == FEnum::ECppForm::Namespaced ? "Namespaced"
																	 : "Regular";
	Os << "\tstatic const UE::CodeGen::FEnumParams Params = {" << Quote(Enum.Name) << ", " << Quote("/Script/" + Module)
	   << ", UEnum::ECppForm::" << Form << ", Enumerators, " << Enum.Enumerators.size() << ", " << Meta << ", "
	   << (Enum.Meta.Find("Bitflags") ? "true" : "false") << "};\n";
	Os << "\tstatic UEnum* Enum = nullptr;\n\treturn UE::CodeGen::ConstructEnum(Enum, Params);\n}\n";
	Os << "static UE::CodeGen::FRegisterCompiledIn Z_Register_" << Enum.Name << "([] { StaticEnum<" << CppType << ">(); });\n\n";
}

void EmitStruct(std::ostringstream& Os, const std::string& Module, const FStruct& Struct)
{
	const std::string Statics = "Z_Construct_UScriptStruct_" + Struct.Name + "_Statics";
	Os << "struct " << Statics << "\n{\n\tstatic void AddProperties(UStruct* Owner);\n";
	EmitBitfieldAccessors(Os, Struct.Name, Struct.Properties);
	Os << "};\n";
	EmitAddProperties(Os, Statics, Struct.Name, Struct.Properties);
	Os << "UScriptStruct* " << Struct.Name << "::StaticStruct()\n{\n";
	const std::string Meta = EmitMeta(Os, "\t", "Meta", Struct.Meta);
	Os << "\tstatic const UE::CodeGen::FStructParams Params = {" << Quote(StripPrefix(Struct.Name)) << ", "
	   << Quote("/Script/" + Module) << ", sizeof(" << Struct.Name << "), alignof(" << Struct.Name
	   << "), &UE::CodeGen::TCppStructOps<" << Struct.Name << ">::Get, "
	   << (Struct.SuperName.empty() ? "nullptr" : "&" + Struct.SuperName + "::StaticStruct") << ", "
	   << JoinFlags(Struct.Flags, "uint32", "0u") << ", &" << Statics << "::AddProperties, " << Meta << "};\n";
	Os << "\tstatic UScriptStruct* Struct = nullptr;\n\treturn UE::CodeGen::ConstructScriptStruct(Struct, Params);\n}\n";
	Os << "static UE::CodeGen::FRegisterCompiledIn Z_Register_" << Struct.Name << "([] { " << Struct.Name
	   << "::StaticStruct(); });\n\n";
}

std::string ParamFlags(const FParam& Param)
{
	std::vector<std::string> Flags = {"CPF_Parm"};
	if (Param.bOut)
		Flags.push_back("CPF_OutParm");
	// As the engine marks them: an out parameter is passed by reference to be read as well only with UPARAM(ref).
	if (Param.Type.bReference && (!Param.bOut || Param.bRef))
		Flags.push_back("CPF_ReferenceParm");
	if (Param.Type.bConst)
		Flags.push_back("CPF_ConstParm");
	return JoinFlags(Flags, "uint64", "uint64(0)");
}

void EmitClass(std::ostringstream& Os, const std::string& Module, const FClass& Class)
{
	const std::string Statics = "Z_Construct_UClass_" + Class.Name + "_Statics";
	Os << "struct " << Statics << "\n{\n";
	Os << "\tstatic void AddProperties(UStruct* Owner);\n\tstatic void AddFunctions(UClass* Class);\n";
	Os << "\tstatic void Construct(const FObjectInitializer& ObjectInitializer) { new (ObjectInitializer.GetObj()) " << Class.Name
	   << (Class.bObjectInitializerConstructor ? "(ObjectInitializer)" : "()") << "; }\n";
	EmitBitfieldAccessors(Os, Class.Name, Class.Properties);
	for (const FFunction& Func : Class.Functions)
	{
		Os << "\tstruct Parms_" << Func.Name << "\n\t{\n";
		for (const FParam& P : Func.Params)
			Os << "\t\t" << P.Type.CppText << " " << P.Name << "{};\n";
		if (Func.bHasReturn)
			Os << "\t\t" << Func.ReturnType.CppText << " ReturnValue{};\n";
		Os << "\t};\n";
		Os << "\tstatic void Thunk_" << Func.Name << "(UObject* Context, void* Parms)\n\t{\n";
		if (Func.Params.empty() && !Func.bHasReturn)
			Os << "\t\t(void)Parms;\n";
		else
			Os << "\t\tParms_" << Func.Name << "& P = *static_cast<Parms_" << Func.Name << "*>(Parms);\n";
		std::string Args;
		for (const FParam& P : Func.Params)
			Args += (Args.empty() ? "P." : ", P.") + P.Name;
		const std::string Target = Func.bStatic ? Class.Name + "::" : "static_cast<" + Class.Name + "*>(Context)->";
		if (Func.bStatic)
			Os << "\t\t(void)Context;\n";
		Os << "\t\t" << (Func.bHasReturn ? "P.ReturnValue = " : "") << Target << Func.Name << "(" << Args << ");\n\t}\n";
		Os << "\tstatic void AddParams_" << Func.Name << "(UStruct* Owner)\n\t{\n";
		if (Func.Params.empty() && !Func.bHasReturn)
			Os << "\t\t(void)Owner;\n";
		for (const FParam& P : Func.Params)
			Os << "\t\tUE::CodeGen::AddProperty(Owner, "
			   << PropertyExpr(P.Type, P.Name, "int32(offsetof(Parms_" + Func.Name + ", " + P.Name + "))", ParamFlags(P))
			   << ", nullptr, 0);\n";
		if (Func.bHasReturn)
			Os << "\t\tUE::CodeGen::AddProperty(Owner, "
			   << PropertyExpr(Func.ReturnType, "ReturnValue", "int32(offsetof(Parms_" + Func.Name + ", ReturnValue))",
							   "uint64(CPF_Parm) | uint64(CPF_OutParm) | uint64(CPF_ReturnParm)")
			   << ", nullptr, 0);\n";
		Os << "\t}\n";
	}
	Os << "\tstatic const UE::CodeGen::FClassParams Params;\n};\n";
	EmitAddProperties(Os, Statics, Class.Name, Class.Properties);
	Os << "void " << Statics << "::AddFunctions(UClass* Class)\n{\n";
	if (Class.Functions.empty())
		Os << "\t(void)Class;\n";
	for (const FFunction& Func : Class.Functions)
	{
		const std::string Meta = EmitMeta(Os, "\t", "Meta_" + Func.Name, Func.Meta);
		Os << "\tstatic const UE::CodeGen::FFunctionParams Func_" << Func.Name << " = {" << Quote(Func.Name) << ", &Thunk_"
		   << Func.Name << ", sizeof(Parms_" << Func.Name << "), alignof(Parms_" << Func.Name
		   << "), &UE::CodeGen::TParmsOps<Parms_" << Func.Name << ">::Get, " << JoinFlags(Func.Flags, "uint32", "0u")
		   << ", &AddParams_" << Func.Name << ", " << Meta << "};\n";
		Os << "\tUE::CodeGen::AddFunction(Class, Func_" << Func.Name << ");\n";
	}
	Os << "}\n";
	if (!Class.Interfaces.empty())
	{
		Os << "static const UE::CodeGen::FInterfaceParams Z_Interfaces_" << Class.Name << "[] = {\n";
		for (const std::string& I : Class.Interfaces)
			Os << "\t{&" << NoRegister(std::string("U").append(I, 1)) << ", [](UObject* Object) -> void* { return static_cast<"
			   << I << "*>(static_cast<" << Class.Name << "*>(Object)); }},\n";
		Os << "};\n";
	}
	{
		std::ostringstream MetaOs;
		const std::string Meta = EmitMeta(MetaOs, "", "Z_Meta_" + Class.Name, Class.Meta);
		Os << MetaOs.str();
		Os << "const UE::CodeGen::FClassParams " << Statics << "::Params = {" << Quote(StripPrefix(Class.Name)) << ", "
		   << Quote("/Script/" + Module) << ", sizeof(" << Class.Name << "), alignof(" << Class.Name << "), &" << Class.SuperName
		   << "::StaticClass, " << JoinFlags(Class.Flags, "uint32", "0u") << ", "
		   << (Class.ConfigName.empty() ? "nullptr" : Quote(Class.ConfigName)) << ", &" << Statics << "::Construct, &"
		   << Class.Name << "::AddReferencedObjects, &" << Statics << "::AddProperties, &" << Statics << "::AddFunctions, "
		   << (Class.Interfaces.empty() ? "nullptr" : "Z_Interfaces_" + Class.Name) << ", " << Class.Interfaces.size() << ", "
		   << Meta << "};\n";
	}
	Os << "UClass* " << Class.Name
	   << "::StaticClass()\n{\n\tstatic UClass* Class = nullptr;\n\treturn UE::CodeGen::ConstructClass(Class, " << Statics
	   << "::Params);\n}\n";
	Os << "UClass* " << NoRegister(Class.Name) << "() { return " << Class.Name << "::StaticClass(); }\n";
	// Event bodies: a native event runs its _Implementation; an implementable event has no native behaviour.
	for (const FFunction& Func : Class.Functions)
	{
		if (!Func.bNativeEvent && !Func.bImplementableEvent)
			continue;
		std::string Decl, Args;
		for (const FParam& P : Func.Params)
		{
			Decl += (Decl.empty() ? "" : ", ") + P.DeclText;
			Args += (Args.empty() ? "" : ", ") + P.Name;
		}
		Os << Func.ReturnDeclText << " " << Class.Name << "::" << Func.Name << "(" << Decl << ")" << (Func.bConst ? " const" : "")
		   << "\n{\n";
		if (Func.bNativeEvent)
			Os << "\t" << (Func.bHasReturn ? "return " : "") << Func.Name << "_Implementation(" << Args << ");\n";
		else
		{
			for (const FParam& P : Func.Params)
				Os << "\t(void)" << P.Name << ";\n";
			if (Func.bHasReturn)
				Os << "\treturn " << Func.ReturnType.CppText << "{};\n";
		}
		Os << "}\n";
	}
	Os << "static UE::CodeGen::FRegisterCompiledIn Z_Register_" << Class.Name << "([] { " << Class.Name
	   << "::StaticClass(); });\n\n";
}

// The body macros are one line each; `\` continues them.
void EmitMacro(std::ostringstream& Os, const std::string& Name, const std::vector<std::string>& Lines)
{
	Os << "#define " << Name;
	for (const std::string& Line : Lines)
		Os << " \\\n\t" << Line;
	Os << "\n\n";
}

std::string GenerateHeader(const std::string& Module, const FHeader& Header)
{
	std::ostringstream Os;
	const std::string Id = FileId(Module, Header);
	Os << "// Reflection glue for " << Header.BaseName << ".h, written by HeaderTool. Do not edit.\n";
	Os << "#pragma once\n\n#include \"UObject/ObjectMacros.h\"\n\n";
	Os << "#undef CURRENT_FILE_ID\n#define CURRENT_FILE_ID " << Id << "\n\n";
	for (const FClass& Class : Header.Classes)
	{
		std::vector<std::string> Lines = {
			"public:",
			"using Super = " + Class.SuperName + ";",
			"using ThisClass = " + Class.Name + ";",
			"static UClass* StaticClass();",
			"static const TCHAR* StaticPackage() { return TEXT(\"/Script/" + Module + "\"); }",
			"friend struct Z_Construct_UClass_" + Class.Name + "_Statics;",
		};
		if (!Class.ConfigName.empty())
			Lines.push_back("static const TCHAR* StaticConfigName() { return TEXT(\"" + Class.ConfigName + "\"); }");
		if (!Class.Interfaces.empty())
			Lines.push_back("virtual UObject* _getUObject() const override { return const_cast<" + Class.Name + "*>(this); }");
		if (Class.bLegacyBody)
			Lines.push_back(Class.Name + "(const FObjectInitializer& ObjectInitializer);");
		else
			Lines.push_back("private:");
		EmitMacro(Os,
				  Id + "_" + std::to_string(Class.GeneratedBodyLine) +
					  (Class.bLegacyBody ? "_GENERATED_BODY_LEGACY" : "_GENERATED_BODY"),
				  Lines);
		Os << "class " << Class.Name << ";\nUClass* Z_Construct_UClass_" << Class.Name << "_NoRegister();\n\n";
	}
	for (const FNativeInterface& Native : Header.NativeInterfaces)
		EmitMacro(Os, Id + "_" + std::to_string(Native.GeneratedBodyLine) + "_GENERATED_BODY",
				  {"protected:", "virtual ~" + Native.Name + "() {}", "public:", "using UClassType = " + Native.UClassName + ";",
				   "using ThisClass = " + Native.Name + ";", "virtual UObject* _getUObject() const { return nullptr; }",
				   "private:"});
	for (const FStruct& Struct : Header.Structs)
	{
		std::vector<std::string> Lines = {"friend struct Z_Construct_UScriptStruct_" + Struct.Name + "_Statics;",
										  "static UScriptStruct* StaticStruct();"};
		if (!Struct.SuperName.empty())
			Lines.push_back("using Super = " + Struct.SuperName + ";");
		EmitMacro(Os, Id + "_" + std::to_string(Struct.GeneratedBodyLine) + "_GENERATED_BODY", Lines);
	}
	for (const FEnum& Enum : Header.Enums)
	{
		// Forward declarations let the StaticEnum specialisation be declared before the enum itself.
		if (Enum.CppForm == FEnum::ECppForm::EnumClass)
			Os << "enum class " << Enum.Name << (Enum.UnderlyingType.empty() ? "" : " : " + Enum.UnderlyingType) << ";\n"
			   << "template <> UEnum* StaticEnum<" << Enum.Name << ">();\n\n";
		else if (!Enum.UnderlyingType.empty())
		{
			const std::string Type = Enum.CppForm == FEnum::ECppForm::Namespaced ? Enum.Name + "::Type" : Enum.Name;
			if (Enum.CppForm == FEnum::ECppForm::Namespaced)
				Os << "namespace " << Enum.Name << " { enum Type : " << Enum.UnderlyingType << "; }\n";
			else
				Os << "enum " << Enum.Name << " : " << Enum.UnderlyingType << ";\n";
			Os << "template <> UEnum* StaticEnum<" << Type << ">();\n\n";
		}
	}
	return Os.str();
}

std::string GenerateCpp(const std::string& Module, const std::vector<FHeader>& Headers)
{
	std::ostringstream Os;
	Os << "// Reflection data of module " << Module << ", written by HeaderTool. Do not edit.\n";
	Os << "#include \"UObject/GeneratedCppIncludes.h\"\n";
	for (const FHeader& Header : Headers)
		if (Header.HasReflectedTypes())
			Os << "#include \"" << Header.Path << "\"\n";
	// Member offsets of classes with virtual functions are what the engine's reflection records too.
	Os << "\n#pragma GCC diagnostic ignored \"-Winvalid-offsetof\"\n\n";
	std::set<std::string> ClassRefs;
	for (const FHeader& Header : Headers)
	{
		for (const FClass& Class : Header.Classes)
		{
			for (const FProperty& P : Class.Properties)
				CollectClassRefs(P.Type, ClassRefs);
			for (const FFunction& F : Class.Functions)
			{
				for (const FParam& P : F.Params)
					CollectClassRefs(P.Type, ClassRefs);
				CollectClassRefs(F.ReturnType, ClassRefs);
			}
			for (const std::string& I : Class.Interfaces)
				ClassRefs.insert(std::string("U").append(I, 1));
		}
		for (const FStruct& Struct : Header.Structs)
			for (const FProperty& P : Struct.Properties)
				CollectClassRefs(P.Type, ClassRefs);
	}
	for (const std::string& Name : ClassRefs)
		Os << "UClass* " << NoRegister(Name) << "();\n";
	Os << "\n";
	for (const FHeader& Header : Headers)
	{
		for (const FEnum& Enum : Header.Enums)
			EmitEnum(Os, Module, Enum);
		for (const FStruct& Struct : Header.Structs)
			EmitStruct(Os, Module, Struct);
		for (const FClass& Class : Header.Classes)
			EmitClass(Os, Module, Class);
	}
	return Os.str();
}
} // namespace

std::vector<FGeneratedFile> GenerateModule(const std::string& ModuleName, const std::vector<FHeader>& Headers)
{
	std::vector<FGeneratedFile> Files;
	for (const FHeader& Header : Headers)
		Files.push_back({Header.BaseName + ".generated.h", GenerateHeader(ModuleName, Header)});
	Files.push_back({ModuleName + ".gen.cpp", GenerateCpp(ModuleName, Headers)});
	return Files;
}
} // namespace HeaderTool
