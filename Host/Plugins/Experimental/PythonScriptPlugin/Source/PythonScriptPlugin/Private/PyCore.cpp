/*
 * Gives Python scripts logging, asset loading, saving, listing and Static Mesh import, and sends
 * the interpreter's print output to the log. InitModule binds native helpers first and then runs a
 * Python script that builds the asset classes on top of them, so a call passes from a Python class
 * to an underscore helper and on to the engine. All text goes through Log, which writes it to the
 * engine log and to the output list of the running command when one is set.
 * RedirectStandardStreams needs InitModule to have run, because it casts a type bound there.
 */
#include "PyCore.h"

#include "AssetRegistry/IAssetRegistry.h"
#include "Engine/StaticMesh.h"
#include "Import/StaticMeshSourceReader.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "PyWrapperTypeRegistry.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "UObject/UObjectGlobals.h"

DEFINE_LOG_CATEGORY_STATIC(LogPython, Log, All);

namespace PyCore
{
using PyUtil::ToFString;
using PyUtil::ToStd;

namespace
{
// Borrowed from the caller of SetCommandOutput and not owned here. While it is null, Log writes to
// the engine log alone.
TArray<FPythonLogOutputEntry>* CommandOutput = nullptr;

// A text stream that logs one line per newline written.
class FPyLogStream
{
public:
	explicit FPyLogStream(EPythonLogOutputType InType) : Type(InType) {}
	void Write(const std::string& Text)
	{
		// Python may send one line in several writes: print("a") writes "a" and then the newline.
		// The text is therefore collected until a newline arrives, or one print would become
		// several log entries.
		Pending += ToFString(Text);
		int32 Newline = INDEX_NONE;
		while (Pending.FindChar(TEXT('\n'), Newline))
		{
			// The newline itself is dropped. With "ab\ncd" pending, Newline is 2, "ab" is logged
			// and "cd" stays for the next write or flush.
			Log(Type, Pending.Left(Newline));
			Pending.RightChopInline(Newline + 1);
		}
	}
	void Flush()
	{
		// Logs an unfinished line as it stands. Text written after a flush starts a new entry, and
		// a flush with nothing pending logs no empty line.
		if (!Pending.IsEmpty())
			Log(Type, Pending);
		Pending.Reset();
	}

private:
	EPythonLogOutputType Type;
	FString Pending;
};

// The object path of an asset given as "/Game/Path/Name" or "/Game/Path/Name.Name".
FString ToObjectPath(const FString& AssetPath)
{
	// A dot marks a path that names its object already. Otherwise the asset is taken to have the
	// name of its package: "/Game/Props/Rock" becomes "/Game/Props/Rock.Rock".
	if (AssetPath.Contains(TEXT(".")))
		return AssetPath;
	return AssetPath + TEXT(".") + FPackageName::GetLongPackageAssetName(AssetPath);
}

// The asset at Path, loaded when it is not in memory; null, with the engine's warning, when there is none.
UObject* FindOrLoadAsset(const FString& AssetPath, bool bWarn)
{
	// Only the package part is validated, so both path forms pass. The check comes first so that
	// malformed text from a script never reaches the object lookup or the loader.
	if (!FPackageName::IsValidLongPackageName(FPackageName::ObjectPathToPackageName(AssetPath)))
	{
		if (bWarn)
			Log(EPythonLogOutputType::Warning,
				FString::Printf(TEXT("'%s' is not an asset path such as /Game/Folder/Asset."), *AssetPath));
		return nullptr;
	}
	const FString ObjectPath = ToObjectPath(AssetPath);
	// Memory is searched before the disk, which also finds an asset that was created but not saved
	// yet. The package check before loading keeps the loader from being asked for a package that
	// does not exist.
	UObject* Asset = StaticFindObject(UObject::StaticClass(), nullptr, *ObjectPath);
	if (!Asset && FPackageName::DoesPackageExist(FPackageName::ObjectPathToPackageName(ObjectPath)))
		Asset = StaticLoadObject(UObject::StaticClass(), nullptr, *ObjectPath);
	if (!Asset && bWarn)
		Log(EPythonLogOutputType::Warning, FString::Printf(TEXT("Failed to find object 'Object %s'"), *ObjectPath));
	return Asset;
}

// As FindOrLoadAsset, for the functions that cannot go on without the asset: raises ValueError when there is none.
UObject* LoadAsset(const std::string& Path)
{
	const FString AssetPath = ToFString(Path);
	// The warning is turned off because the exception below carries the message; otherwise one
	// failure would be reported twice.
	UObject* Asset = FindOrLoadAsset(AssetPath, false);
	if (!Asset)
		throw py::value_error(ToStd(FString::Printf(TEXT("No asset at '%s'."), *AssetPath)));
	return Asset;
}

// Whether an asset is in memory at Path or in a package on disk, as the asset registry lists it.
bool DoesAssetExist(const std::string& Path)
{
	const FString AssetPath = ToFString(Path);
	if (!FPackageName::IsValidLongPackageName(FPackageName::ObjectPathToPackageName(AssetPath)))
		return false;
	const FString ObjectPath = ToObjectPath(AssetPath);
	if (StaticFindObject(UObject::StaticClass(), nullptr, *ObjectPath))
		return true;
	TArray<FAssetData> Found;
	// The registry is asked by package, and a package may list assets under other names, so the
	// full object path is compared afterwards. Nothing is loaded to answer the question.
	IAssetRegistry::GetChecked().GetAssetsByPackageName(FName(*FPackageName::ObjectPathToPackageName(ObjectPath)), Found);
	return Found.ContainsByPredicate([&ObjectPath](const FAssetData& Asset) { return Asset.GetObjectPathString() == ObjectPath; });
}

// Writes the package that holds Asset to the file its name maps to. Both failures are logged here
// and returned as false, so SaveAsset and ImportAsset add no message of their own.
bool SaveAssetPackage(UObject* Asset)
{
	UPackage* Package = Asset->GetPackage();
	FString Filename;
	if (!FPackageName::TryConvertLongPackageNameToFilename(Package->GetName(), Filename))
	{
		Log(EPythonLogOutputType::Error, FString::Printf(TEXT("'%s' is not under a mounted content root."), *Package->GetName()));
		return false;
	}
	if (!UPackage::SavePackage(Package, Asset, *Filename, FSavePackageArgs()))
	{
		Log(EPythonLogOutputType::Error, FString::Printf(TEXT("Could not save '%s'."), *Filename));
		return false;
	}
	return true;
}

bool SaveAsset(const std::string& Path, bool bOnlyIfIsDirty)
{
	UObject* Asset = LoadAsset(Path);
	// With bOnlyIfIsDirty set, an unmodified package counts as saved and no file is written. A
	// missing asset does not give false: LoadAsset has raised ValueError by then.
	return (bOnlyIfIsDirty && !Asset->GetPackage()->IsDirty()) || SaveAssetPackage(Asset);
}

py::list ListAssets(const std::string& Directory, bool bRecursive)
{
	FString Path = ToFString(Directory);
	// The registry is given folder paths without a trailing slash, so "/Game/Props//" becomes
	// "/Game/Props". The length test keeps a lone "/" from shrinking to nothing.
	while (Path.Len() > 1 && Path.EndsWith(TEXT("/")))
		Path.LeftChopInline(1);
	TArray<FAssetData> Found;
	IAssetRegistry::GetChecked().GetAssetsByPath(FName(*Path), Found, bRecursive);
	TArray<FString> Paths;
	for (const FAssetData& Asset : Found)
		Paths.Add(Asset.GetObjectPathString());
	// Sorted so that scripts get the same order on every call, whatever order the registry answers
	// in.
	Paths.Sort();
	py::list Result;
	for (const FString& Asset : Paths)
		Result.append(py::str(ToStd(Asset)));
	return Result;
}

// Imports one source file as a Static Mesh asset; the object paths imported (none on failure, which is logged).
py::list ImportAsset(const std::string& SourceFile, const std::string& DestinationPath, const std::string& DestinationName,
					 bool bReplaceExisting, bool bSave)
{
	const FString Source = ToFString(SourceFile);
	// Without a destination name the asset is named after the file: "Meshes/Rock.fbx" gives
	// "Rock".
	const FString Name = DestinationName.empty() ? FPaths::GetBaseFilename(Source) : ToFString(DestinationName);
	FString Folder = ToFString(DestinationPath);
	// Trailing slashes go before the name is joined on, so "/Game/Props/" and "Rock" give
	// "/Game/Props/Rock" and not a double slash. An empty folder gives "/Rock", which is left to
	// the validity check below.
	while (Folder.EndsWith(TEXT("/")))
		Folder.LeftChopInline(1);
	const FString PackageName = Folder + TEXT("/") + Name;
	py::list Imported;
	if (!FPackageName::IsValidLongPackageName(PackageName))
	{
		Log(EPythonLogOutputType::Error,
			FString::Printf(TEXT("Cannot import '%s': '%s' is not a valid package name."), *Source, *PackageName));
		return Imported;
	}
	FString Error;
	const FString ObjectPath = ToObjectPath(PackageName);
	// An existing mesh decides between reimport and new import, so it is looked up in memory and
	// then on disk. Skipping the disk would treat a mesh that is merely not loaded as absent.
	UStaticMesh* Mesh = FindObject<UStaticMesh>(nullptr, *ObjectPath);
	if (!Mesh && FPackageName::DoesPackageExist(PackageName))
		Mesh = LoadObject<UStaticMesh>(nullptr, *ObjectPath);
	if (Mesh && !bReplaceExisting)
	{
		Log(EPythonLogOutputType::Warning,
			FString::Printf(TEXT("'%s' exists already and replace_existing is off; '%s' was not imported."), *PackageName,
							*Source));
		return Imported;
	}
	// An existing mesh is updated in place, so references to it stay valid. Otherwise the new mesh
	// is assigned to Mesh inside the expression, because the save and the returned path below need
	// it in both cases.
	const bool bImported = Mesh ? FStaticMeshSourceReader::ReimportStaticMesh(Mesh, Source, Error)
								: (Mesh = FStaticMeshSourceReader::ImportStaticMesh(Source, PackageName, Error)) != nullptr;
	if (!bImported)
	{
		Log(EPythonLogOutputType::Error, FString::Printf(TEXT("Cannot import '%s': %s"), *Source, *Error));
		return Imported;
	}
	// A failed save returns the empty list, although the mesh has been imported in memory by then.
	// A script can therefore read a non-empty list as imported and, if asked for, saved.
	if (bSave && !SaveAssetPackage(Mesh))
		return Imported;
	Imported.append(py::str(ToStd(Mesh->GetPathName())));
	return Imported;
}

// Python faces of the editor's asset tools, in the engine's shape.
const char* const AssetToolsScript = R"PY(
class EditorAssetLibrary:
    """Loading, saving and listing assets by path."""

    @staticmethod
    def load_asset(asset_path):
        """The asset at asset_path ("/Game/Folder/Asset"); None, with a warning, when there is none."""
        return load_asset(asset_path)

    @staticmethod
    def does_asset_exist(asset_path):
        """Whether an asset is at asset_path, in memory or in a package on disk."""
        return _does_asset_exist(asset_path)

    @staticmethod
    def save_asset(asset_to_save, only_if_is_dirty=True):
        """Saves the package of the asset at asset_to_save; False when it cannot be written."""
        return _save_asset(asset_to_save, only_if_is_dirty)

    @staticmethod
    def list_assets(directory_path, recursive=True):
        """The object paths of the assets in directory_path, sorted."""
        return _list_assets(directory_path, recursive)


class AssetImportTask:
    """One source file to import: filename, destination_path, destination_name (default: the file's name),
    replace_existing, save; after the import, imported_object_paths lists what was imported."""

    def __init__(self):
        self.filename = ""
        self.destination_path = ""
        self.destination_name = ""
        self.replace_existing = False
        self.automated = True
        self.save = False
        self.imported_object_paths = []

    def get_editor_property(self, name):
        return getattr(self, name)

    def set_editor_property(self, name, value):
        if not hasattr(self, name):
            raise AttributeError("AssetImportTask has no property '%s'" % name)
        setattr(self, name, value)


class AssetTools:
    def import_asset_tasks(self, import_tasks):
        """Imports each task's file as a Static Mesh; a failure is logged and leaves imported_object_paths empty."""
        for task in import_tasks:
            task.imported_object_paths = _import_asset(task.filename, task.destination_path, task.destination_name,
                                                       task.replace_existing, task.save)


class AssetToolsHelpers:
    @staticmethod
    def get_asset_tools():
        return AssetTools()
)PY";
} // namespace

void Log(EPythonLogOutputType Type, const FString& Text)
{
	switch (Type)
	{
		case EPythonLogOutputType::Info:
			UE_LOG(LogPython, Display, TEXT("%s"), *Text);
			break;
		case EPythonLogOutputType::Warning:
			UE_LOG(LogPython, Warning, TEXT("%s"), *Text);
			break;
		case EPythonLogOutputType::Error:
			UE_LOG(LogPython, Error, TEXT("%s"), *Text);
			break;
	}
	// The list gets the text with its type, so whoever started the command can tell errors from
	// plain output.
	if (CommandOutput)
		CommandOutput->Add(FPythonLogOutputEntry{Type, Text});
}

void SetCommandOutput(TArray<FPythonLogOutputEntry>* Output)
{
	// The list must outlive its use here: the caller passes null, or another list, before
	// destroying it.
	CommandOutput = Output;
}

void InitModule(py::module_& Module)
{
	// No constructor is bound, so scripts cannot create a stream. The methods are those Python
	// expects of a text stream, and isatty answers false so that libraries do not treat the log as
	// a terminal.
	py::class_<FPyLogStream>(Module, "_LogStream")
		.def("write",
			 [](FPyLogStream& Stream, const std::string& Text)
			 {
				 Stream.Write(Text);
				 return Text.size();
			 })
		.def("flush", &FPyLogStream::Flush)
		.def("isatty", [](const FPyLogStream&) { return false; });
	Module.def(
		"log", [](py::handle Message) { Log(EPythonLogOutputType::Info, ToFString(py::str(Message))); },
		"Writes str(message) to the log.", py::arg("message"));
	Module.def(
		"log_warning", [](py::handle Message) { Log(EPythonLogOutputType::Warning, ToFString(py::str(Message))); },
		"Writes str(message) to the log as a warning.", py::arg("message"));
	Module.def(
		"log_error", [](py::handle Message) { Log(EPythonLogOutputType::Error, ToFString(py::str(Message))); },
		"Writes str(message) to the log as an error.", py::arg("message"));
	Module.def(
		"load_asset",
		[](const std::string& Path) { return FPyWrapperTypeRegistry::Get().WrapObject(FindOrLoadAsset(ToFString(Path), true)); },
		"The asset at name (\"/Game/Folder/Asset\" or its object path), loaded when it is not in memory; None, with a "
		"warning, when there is none.",
		py::arg("name"));
	Module.def("_does_asset_exist", &DoesAssetExist);
	Module.def("_save_asset", &SaveAsset);
	Module.def("_list_assets", &ListAssets);
	Module.def("_import_asset", &ImportAsset);
	// Runs in the module's own dictionary, so the classes become attributes of the module and
	// their methods find the helpers bound above as globals. Inside EditorAssetLibrary.load_asset
	// the name load_asset thus means the module function, not the method itself.
	py::exec(AssetToolsScript, Module.attr("__dict__"));
}

void RedirectStandardStreams()
{
	py::module_ Sys = py::module_::import("sys");
	// Python owns each stream and deletes it when the last reference goes, for example when a
	// script replaces sys.stdout. Type is fixed per stream, which is why the two need separate
	// objects.
	Sys.attr("stdout") = py::cast(new FPyLogStream(EPythonLogOutputType::Info), py::return_value_policy::take_ownership);
	Sys.attr("stderr") = py::cast(new FPyLogStream(EPythonLogOutputType::Error), py::return_value_policy::take_ownership);
}
} // namespace PyCore
