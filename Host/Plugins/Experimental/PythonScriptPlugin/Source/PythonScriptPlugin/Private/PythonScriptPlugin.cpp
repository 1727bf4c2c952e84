// The module: starts an isolated CPython interpreter, generates the `unreal` module, takes the `py` console line
// as an exec handler and runs commands for IPythonScriptPlugin.
#include "PyWrapperTypes.h"

#include <pybind11/embed.h>

#include "CoreGlobals.h"
#include "Misc/Char.h"
#include "IPythonScriptPlugin.h"
#include "Misc/CoreMisc.h"
#include "Misc/Parse.h"
#include "Misc/Paths.h"
#include "PyCore.h"
#include "PyEditorScripting.h"
#include "PyReferenceCollector.h"
#include "PyWrapperTypeRegistry.h"

PYBIND11_EMBEDDED_MODULE(unreal, Module)
{
	Module.doc() = "The editor's reflected classes, structs and enums, and its asset and log functions.";
	// Generated functions carry their reflected signature in their docstring.
	py::options Options;
	Options.disable_function_signatures();
	PyCore::InitModule(Module);
	PyEditorScripting::InitModule(Module);
	FPyWrapperTypeRegistry::Get().GenerateWrappedTypes(Module);
}

using PyUtil::ToFString;
using PyUtil::ToStd;

namespace
{
void LogError(const FString& Text)
{
	PyCore::Log(EPythonLogOutputType::Error, Text);
}

// The file a command names, as given when it exists, else under the project folder; empty when neither exists.
FString ResolveScriptFile(const FString& File)
{
	if (FPaths::FileExists(File))
		return File;
	const FString InProject = FPaths::Combine(FPaths::ProjectDir(), File);
	return FPaths::IsRelative(File) && FPaths::FileExists(InProject) ? InProject : FString();
}
} // namespace

// "py <file [args] or statement>" runs the rest of the console line as typed, blanks and tabs kept.
class FPythonScriptPlugin final : public IPythonScriptPlugin, public FSelfRegisteringExec
{
public:
	void StartupModule() override
	{
		FPyReferenceCollector::Create();
		if (!InitializeInterpreter())
			return;
		bAvailable = true;
	}

	bool Exec_Runtime(UWorld*, const TCHAR* Cmd, FOutputDevice&) override
	{
		if (!FParse::Command(&Cmd, TEXT("py")))
			return false;
		if (!*Cmd)
			LogError(TEXT("py: give a Python file or statement."));
		else
			ExecPythonCommand(Cmd);
		return true;
	}

	void ShutdownModule() override
	{
		if (bAvailable)
		{
			PyEditorScripting::Shutdown();
			FPyWrapperTypeRegistry::Get().Reset();
			FinalizeInterpreter();
			bAvailable = false;
		}
		FPyReferenceCollector::Destroy();
	}

	// The interpreter cannot be started a second time in one process.
	bool SupportsDynamicReloading() override { return false; }

	bool IsPythonAvailable() const override { return bAvailable; }

	bool ExecPythonCommand(const TCHAR* InPythonCommand) override
	{
		FPythonCommandEx Command;
		Command.Command = InPythonCommand;
		return ExecPythonCommandEx(Command);
	}

	bool ExecPythonCommandEx(FPythonCommandEx& InOutPythonCommand) override
	{
		check(IsInGameThread());
		InOutPythonCommand.CommandResult.Reset();
		InOutPythonCommand.LogOutput.Reset();
		if (!bAvailable)
		{
			InOutPythonCommand.CommandResult = TEXT("Python is not available.");
			LogError(InOutPythonCommand.CommandResult);
			return false;
		}
		PyCore::SetCommandOutput(&InOutPythonCommand.LogOutput);
		const bool bSuccess = RunCommand(InOutPythonCommand);
		try
		{
			py::module_ Sys = py::module_::import("sys");
			Sys.attr("stdout").attr("flush")();
			Sys.attr("stderr").attr("flush")();
		}
		catch (const py::error_already_set&)
		{
		}
		PyCore::SetCommandOutput(nullptr);
		return bSuccess;
	}

private:
	// Isolated from the user's environment: no PYTHON* variables, no user site-packages, the standard library of
	// the Python this module was built against, the process locale left as the host set it, no signal handlers.
	static bool InitializeInterpreter()
	{
		PyPreConfig PreConfig;
		PyPreConfig_InitIsolatedConfig(&PreConfig);
		PreConfig.utf8_mode = 1;
		PreConfig.configure_locale = 0;
		PyStatus Status = Py_PreInitialize(&PreConfig);
		if (!PyStatus_Exception(Status))
		{
			PyConfig Config;
			PyConfig_InitIsolatedConfig(&Config);
			Config.install_signal_handlers = 0;
			Config.write_bytecode = 0;
			Config.parse_argv = 0;
			Status = PyConfig_SetBytesString(&Config, &Config.home, TW_PYTHON_HOME);
			if (!PyStatus_Exception(Status))
				Status = PyConfig_SetBytesString(&Config, &Config.program_name, "tarnwick");
			if (!PyStatus_Exception(Status))
				Status = Py_InitializeFromConfig(&Config);
			PyConfig_Clear(&Config);
		}
		if (PyStatus_Exception(Status))
		{
			LogError(FString::Printf(TEXT("Python could not start: %s"), Status.err_msg ? Status.err_msg : "unknown error"));
			return false;
		}
		try
		{
			// Console statements find the module without importing it.
			py::module_::import("__main__").attr("unreal") = py::module_::import("unreal");
			PyCore::RedirectStandardStreams();
		}
		catch (const py::error_already_set& Error)
		{
			LogError(FString::Printf(TEXT("Python could not build the unreal module: %s"), Error.what()));
			FPyWrapperTypeRegistry::Get().Reset();
			FinalizeInterpreter();
			return false;
		}
		return true;
	}

	// pybind11 keeps the key of its argument-lifetime stack in a block that it never frees, as the interpreters it
	// was made for live until the process ends; this interpreter ends with its module, and the block goes with it.
	static void FinalizeInterpreter()
	{
#if PYBIND11_INTERNALS_VERSION == 4
		auto& Shared = py::detail::get_internals().shared_data;
		void* LifeSupport = Shared["_life_support"];
		Shared.erase("_life_support");
		py::finalize_interpreter();
		delete static_cast<py::detail::local_internals::shared_loader_life_support_data*>(LifeSupport);
#else
		py::finalize_interpreter();
#endif
	}

	static bool RunCommand(FPythonCommandEx& Command)
	{
		try
		{
			const py::object Builtins = py::module_::import("builtins");
			const py::object MainGlobals = py::module_::import("__main__").attr("__dict__");
			const py::str Code(ToStd(Command.Command));
			switch (Command.ExecutionMode)
			{
				case EPythonCommandExecutionMode::ExecuteFile:
				{
					const py::list Argv = SplitFileCommand(Command.Command);
					if (!Argv.empty())
						return RunFile(Argv, Command);
					Builtins.attr("exec")(Builtins.attr("compile")(Code, "<string>", "exec"), MainGlobals);
					return true;
				}
				case EPythonCommandExecutionMode::ExecuteStatement:
					Builtins.attr("exec")(Builtins.attr("compile")(Code, "<string>", "single"), MainGlobals);
					return true;
				case EPythonCommandExecutionMode::EvaluateStatement:
					Command.CommandResult = ToFString(
						py::repr(Builtins.attr("eval")(Builtins.attr("compile")(Code, "<string>", "eval"), MainGlobals)));
					return true;
			}
			return false;
		}
		catch (py::error_already_set& Error)
		{
			return HandleException(Error, Command);
		}
		catch (const std::exception& Error)
		{
			Command.CommandResult = FString(Error.what());
			LogError(Command.CommandResult);
			return false;
		}
	}

	// The words of a one-line command whose first word names a .py file (in double quotes when it holds blanks);
	// empty for a literal script. A command that starts as a path does ("/", "./" or "../") is a file command too:
	// its file runs to the first ".py" followed by a blank or the end that names a file, or else to the first
	// ".py", which then reports that the file is not found.
	static py::list SplitFileCommand(const FString& Text)
	{
		if (Text.Contains(TEXT("\n")))
			return py::list();
		try
		{
			const py::object Split = py::module_::import("shlex").attr("split");
			const py::list Words = Split(ToStd(Text));
			if (!Words.empty() && ToFString(Words[0]).EndsWith(TEXT(".py")))
				return Words;
			const FString Trimmed = Text.TrimStart();
			if (!Trimmed.StartsWith(TEXT("/")) && !Trimmed.StartsWith(TEXT("./")) && !Trimmed.StartsWith(TEXT("../")))
				return py::list();
			FString FirstCandidate;
			for (int32 End = Trimmed.Find(TEXT(".py")); End != INDEX_NONE;
				 End = Trimmed.Find(TEXT(".py"), ESearchCase::CaseSensitive, ESearchDir::FromStart, End + 1))
			{
				const int32 After = End + 3;
				if (After < Trimmed.Len() && !FChar::IsWhitespace(Trimmed[After]))
					continue;
				const FString File = Trimmed.Left(After);
				if (FirstCandidate.IsEmpty())
					FirstCandidate = File;
				if (!ResolveScriptFile(File).IsEmpty())
				{
					py::list Argv = Split(ToStd(Trimmed.Mid(After)));
					Argv.insert(0, py::str(ToStd(File)));
					return Argv;
				}
			}
			if (!FirstCandidate.IsEmpty())
			{
				py::list Argv;
				Argv.append(py::str(ToStd(FirstCandidate)));
				return Argv;
			}
		}
		catch (py::error_already_set&)
		{
			// Not splittable as words (an unclosed quote): a literal script.
		}
		return py::list();
	}

	// Runs the file in a scope of its own, as __main__, with sys.argv set to the command's words.
	static bool RunFile(const py::list& Argv, FPythonCommandEx& Command)
	{
		const FString File = ResolveScriptFile(ToFString(Argv[0]));
		if (File.IsEmpty())
		{
			Command.CommandResult = FString::Printf(TEXT("Could not find the Python file '%s'."), *ToFString(Argv[0]));
			LogError(Command.CommandResult);
			return false;
		}
		Argv[0] = py::str(ToStd(File));
		py::dict Globals;
		Globals["__name__"] = "__main__";
		Globals["__file__"] = ToStd(File);
		Globals["__builtins__"] = py::module_::import("builtins");
		bool bSuccess = true;
		// The arguments are the file's own: later commands see sys.argv as it was before it.
		const py::module_ Sys = py::module_::import("sys");
		const py::object PreviousArgv = Sys.attr("argv");
		try
		{
			Sys.attr("argv") = Argv;
			const py::bytes Source = py::module_::import("io").attr("open_code")(ToStd(File)).attr("read")();
			const py::object Builtins = py::module_::import("builtins");
			Builtins.attr("exec")(Builtins.attr("compile")(Source, ToStd(File), "exec"), Globals);
		}
		catch (py::error_already_set& Error)
		{
			bSuccess = HandleException(Error, Command);
		}
		Sys.attr("argv") = PreviousArgv;
		// What the script kept in its globals is released now, not at exit, unless a tick callback it registered
		// still runs in them.
		if (!PyEditorScripting::AreGlobalsOfTickCallback(Globals))
			Globals.clear();
		return bSuccess;
	}

	// SystemExit with code 0 or None is a success; any other exception is logged with its traceback.
	static bool HandleException(py::error_already_set& Error, FPythonCommandEx& Command)
	{
		if (Error.matches(PyExc_SystemExit))
		{
			const py::object Code = Error.value().attr("code");
			if (Code.is_none() || (PyLong_Check(Code.ptr()) && Code.cast<long long>() == 0))
				return true;
			Command.CommandResult = FString::Printf(TEXT("The script exited with code %s."), *ToFString(Code));
			LogError(Command.CommandResult);
			return false;
		}
		// A syntax error raised by compile() has no traceback.
		const py::object Trace = Error.trace() ? py::reinterpret_borrow<py::object>(Error.trace()) : py::none();
		const py::list Lines = py::module_::import("traceback").attr("format_exception")(Error.type(), Error.value(), Trace);
		FString Text;
		for (py::handle Line : Lines)
			Text += ToFString(Line);
		Text.TrimEndInline();
		Command.CommandResult = Text;
		TArray<FString> TraceLines;
		Text.ParseIntoArrayLines(TraceLines);
		for (const FString& Line : TraceLines)
			LogError(Line);
		return false;
	}

	bool bAvailable = false;
};

IMPLEMENT_MODULE(FPythonScriptPlugin, PythonScriptPlugin)
