/*
 * Gives editor scripts per-frame callbacks, slow-task progress, project folders and access to the
 * asset editor subsystem. Callbacks live in one map keyed by handle; each entry owns the Python
 * callable and its ticker registration, and the ticker's lambda knows only the handle, so it looks
 * the entry up again on each tick. The slow-task wrapper creates the engine's task on first use
 * and ends it when the with block ends. Shutdown must run before the interpreter is finalized,
 * because the map holds Python references.
 */
#include "PyEditorScripting.h"

#include "Containers/Ticker.h"
#include "Misc/Paths.h"
#include "Misc/ScopedSlowTask.h"
#include "PyCore.h"
#include "PyWrapperTypeRegistry.h"
#include "Subsystems/AssetEditorSubsystem.h"

#include <map>
#include <memory>

namespace PyEditorScripting
{
using PyUtil::ToFString;
using PyUtil::ToStd;

namespace
{
// A tick callback of a script: the callable and its registration on the core ticker, by the handle it returned.
struct FTickCallback
{
	// The reference keeps the function alive while it is registered, even if the script drops its
	// own.
	py::object Callable;
	FTSTicker::FDelegateHandle Ticker;
};

std::map<int64, FTickCallback>& GetTickCallbacks()
{
	// A function-local static outlives the interpreter, so Shutdown has to empty it while the
	// Python references can still be released.
	static std::map<int64, FTickCallback> Callbacks;
	return Callbacks;
}

// Calls the callback with the frame's time; an exception is logged with its traceback and the callback stays.
bool RunTickCallback(int64 Handle, float DeltaSeconds)
{
	// The entry may be gone by the time the tick arrives. Returning false tells the ticker to drop
	// the delegate.
	const auto Found = GetTickCallbacks().find(Handle);
	if (Found == GetTickCallbacks().end())
		return false;
	// A copy: the callback may unregister itself.
	const py::object Callable = Found->second.Callable;
	try
	{
		Callable(DeltaSeconds);
	}
	catch (py::error_already_set& Error)
	{
		// An exception may carry no traceback, in which case the pointer is null; format_exception
		// takes None in its place.
		const py::object Trace = Error.trace() ? py::reinterpret_borrow<py::object>(Error.trace()) : py::none();
		const py::list Lines = py::module_::import("traceback").attr("format_exception")(Error.type(), Error.value(), Trace);
		FString Text;
		for (py::handle Line : Lines)
			Text += ToFString(Line);
		TArray<FString> TraceLines;
		// format_exception returns pieces that can contain several lines each. They are joined and
		// split again so that each traceback line becomes one log entry.
		Text.TrimEnd().ParseIntoArrayLines(TraceLines);
		for (const FString& Line : TraceLines)
			PyCore::Log(EPythonLogOutputType::Error, Line);
	}
	// Looked up anew because Found is invalid if the callback unregistered itself during the call.
	// The result is then false, which ends the ticking; otherwise true keeps it for the next
	// frame.
	return GetTickCallbacks().count(Handle) > 0;
}

int64 RegisterTickCallback(py::object Callable)
{
	// Checked at registration so that the error appears in the script that made the mistake, not
	// later on each frame.
	if (!PyCallable_Check(Callable.ptr()))
		throw py::type_error("register_slate_post_tick_callback(): argument 'callable' must be callable");
	// Handles count up from 1 and are not reused, so a stale handle cannot stop a callback
	// registered later.
	static int64 NextHandle = 1;
	const int64 Handle = NextHandle++;
	// The entry is stored before the ticker is added, so the lambda has something to find.
	// References into a std::map stay valid when other entries are added or removed. The interval
	// of 0 asks for a call on each tick.
	FTickCallback& Callback = GetTickCallbacks()[Handle];
	Callback.Callable = std::move(Callable);
	Callback.Ticker = FTSTicker::GetCoreTicker().AddTicker(TEXT("PythonTickCallback"), 0.0f,
														   [Handle](float DeltaSeconds) { return RunTickCallback(Handle, DeltaSeconds); });
	return Handle;
}

void UnregisterTickCallback(int64 Handle)
{
	const auto Found = GetTickCallbacks().find(Handle);
	if (Found == GetTickCallbacks().end())
		return;
	// The ticker is removed first because its handle is read through Found, which the erase
	// invalidates. An unknown handle is ignored above, so unregistering twice does no harm.
	FTSTicker::RemoveTicker(Found->second.Ticker);
	GetTickCallbacks().erase(Found);
}

// unreal.ScopedSlowTask(work, desc="", enabled=True): the editor's slow task for the life of a `with` block.
class FPyScopedSlowTask
{
public:
	FPyScopedSlowTask(float Work, const std::string& Description, bool bEnabled)
		: Work(Work), Description(ToFString(Description)), bEnabled(bEnabled)
	{
	}

	void Enter()
	{
		// Does nothing when a task is running. The other methods call it first, so make_dialog
		// works outside a with block too, and __enter__ after it does not start a second task.
		if (!Task)
			Task = std::make_unique<FScopedSlowTask>(Work, FText::FromString(Description), bEnabled);
	}
	// Destroying the task ends it in the editor. The bound __exit__ returns None, so an exception
	// raised in the with block goes on to the script.
	void Exit() { Task.reset(); }
	void MakeDialog(bool bCanCancel, bool bAllowInPIE)
	{
		Enter();
		Task->MakeDialog(bCanCancel, bAllowInPIE);
	}
	void MakeDialogDelayed(float Threshold, bool bCanCancel, bool bAllowInPIE)
	{
		Enter();
		Task->MakeDialogDelayed(Threshold, bCanCancel, bAllowInPIE);
	}
	void EnterProgressFrame(float FrameWork, const std::string& Text)
	{
		Enter();
		Task->EnterProgressFrame(FrameWork, FText::FromString(ToFString(Text)));
	}
	// Before a task exists there is nothing to cancel, so the answer is false and no task is
	// created just by asking.
	bool ShouldCancel() const { return Task && Task->ShouldCancel(); }

private:
	float Work;
	FString Description;
	bool bEnabled;
	std::unique_ptr<FScopedSlowTask> Task;
};

// The editor's subsystem of a class, or None (with a warning) for a class the editor has no subsystem of.
py::object GetEditorSubsystem(py::handle Type)
{
	const UClass* Class = FPyWrapperTypeRegistry::Get().FindClass(Type);
	if (!Class)
		throw py::type_error("get_editor_subsystem(): argument 'subsystem_class': expected a reflected class");
	// The test runs upwards: it accepts the asset editor subsystem's own class and its base
	// classes, since the subsystem is an instance of each. UObject is left out because it is a
	// base of everything and would name no subsystem in particular.
	if (UAssetEditorSubsystem::StaticClass()->IsChildOf(Class) && Class != UObject::StaticClass())
		return FPyWrapperTypeRegistry::Get().WrapObject(UAssetEditorSubsystem::Get());
	PyCore::Log(EPythonLogOutputType::Warning,
				FString::Printf(TEXT("get_editor_subsystem: the editor has no subsystem of the class %s."), *Class->GetName()));
	return py::none();
}
} // namespace

void InitModule(py::module_& Module)
{
	py::class_<FPyScopedSlowTask>(Module, "ScopedSlowTask",
								  "A slow task of the editor for the life of a with block: "
								  "ScopedSlowTask(work, desc='', enabled=True).")
		.def(py::init<float, const std::string&, bool>(), py::arg("work"), py::arg("desc") = "", py::arg("enabled") = true)
		.def("__enter__",
			 [](FPyScopedSlowTask& Task) -> FPyScopedSlowTask&
			 {
				 Task.Enter();
				 // Returns the same wrapper, so in "with ScopedSlowTask(10) as task" the name task
				 // refers to the object whose __exit__ ends the work.
				 return Task;
			 },
			 py::return_value_policy::reference)
		.def("__exit__", [](FPyScopedSlowTask& Task, py::args) { Task.Exit(); })
		.def("make_dialog", &FPyScopedSlowTask::MakeDialog, py::arg("can_cancel") = false, py::arg("allow_in_pie") = false)
		.def("make_dialog_delayed", &FPyScopedSlowTask::MakeDialogDelayed, py::arg("delay_threshold"),
			 py::arg("can_cancel") = false, py::arg("allow_in_pie") = false)
		.def("enter_progress_frame", &FPyScopedSlowTask::EnterProgressFrame, py::arg("work") = 1.0f, py::arg("desc") = "")
		.def("should_cancel", &FPyScopedSlowTask::ShouldCancel);

	// Bound without a constructor: the class only groups static functions for Python.
	py::class_<FPaths> Paths(Module, "Paths", "The project's folders, each ending in a slash.");
	Paths.def_static("project_dir", [] { return ToStd(FPaths::ProjectDir()); });
	Paths.def_static("project_content_dir", [] { return ToStd(FPaths::ProjectContentDir()); });
	Paths.def_static("project_config_dir", [] { return ToStd(FPaths::ProjectConfigDir()); });
	Paths.def_static("project_saved_dir", [] { return ToStd(FPaths::ProjectSavedDir()); });
	Paths.def_static("project_log_dir", [] { return ToStd(FPaths::ProjectLogDir()); });
	Paths.def_static("project_intermediate_dir", [] { return ToStd(FPaths::ProjectIntermediateDir()); });
	Paths.def_static("screen_shot_dir", [] { return ToStd(FPaths::ProjectSavedDir() + TEXT("Screenshots/")); });
	Paths.def_static("convert_relative_path_to_full", [](const std::string& Path)
					 { return ToStd(FPaths::ConvertRelativePathToFull(ToFString(Path))); });

	Module.def("register_slate_post_tick_callback", &RegisterTickCallback,
			   "Calls callable(delta_seconds) once a frame, after the editor's user interface ticked; returns the handle "
			   "that unregister_slate_post_tick_callback takes.",
			   py::arg("callable"));
	Module.def("unregister_slate_post_tick_callback", &UnregisterTickCallback,
			   "Stops the callback that register_slate_post_tick_callback returned the handle of.", py::arg("handle"));
	Module.def("get_editor_subsystem", &GetEditorSubsystem,
			   "The editor's subsystem of the class (unreal.AssetEditorSubsystem); None when the editor has none.",
			   py::arg("subsystem_class"));
}

bool AreGlobalsOfTickCallback(const py::dict& Globals)
{
	for (const auto& [Handle, Callback] : GetTickCallbacks())
	{
		// A bound method is unwrapped to its function, which carries the globals. Other callables
		// without __globals__, such as a functools.partial, do not match.
		py::object Function = Callback.Callable;
		if (py::hasattr(Function, "__func__"))
			Function = Function.attr("__func__");
		// Compares the dictionaries by identity, not content: two scripts with equal variables
		// still have different globals.
		if (py::hasattr(Function, "__globals__") && Function.attr("__globals__").ptr() == Globals.ptr())
			return true;
	}
	return false;
}

void Shutdown()
{
	// The tickers go before the entries, while their handles are still stored. Clearing the map
	// then releases the callables.
	for (auto& [Handle, Callback] : GetTickCallbacks())
		FTSTicker::RemoveTicker(Callback.Ticker);
	GetTickCallbacks().clear();
}
} // namespace PyEditorScripting
