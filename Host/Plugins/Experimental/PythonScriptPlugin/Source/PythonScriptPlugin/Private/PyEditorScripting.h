// The editor-scripting part of the `unreal` module that is no reflected type: unreal.ScopedSlowTask,
// unreal.Paths, unreal.register_slate_post_tick_callback and unreal.unregister_slate_post_tick_callback, and
// unreal.get_editor_subsystem for the editor's subsystems.
#pragma once

#include "PyWrapperTypes.h"

namespace PyEditorScripting
{
void InitModule(py::module_& Module);
// Whether a registered tick callback (a function or a bound method) runs in Globals.
bool AreGlobalsOfTickCallback(const py::dict& Globals);
// Removes every tick callback a script registered and drops them; before the interpreter is finalized.
void Shutdown();
} // namespace PyEditorScripting
