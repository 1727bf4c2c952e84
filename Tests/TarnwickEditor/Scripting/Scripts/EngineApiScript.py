# A script written for the engine's editor Python: a missing asset is None, the editor is polled from a tick
# callback while it works, and the picture is taken once a few idle frames have passed. Its last line names what it
# saw; it writes the picture to the file given as its first argument.
import sys

import unreal

missing = unreal.load_asset("/Game/Imported/NoSuchCrate")
if missing is not None:
    raise RuntimeError("a missing asset loaded as %r" % missing)
if unreal.EditorAssetLibrary.does_asset_exist("/Game/Imported/NoSuchCrate"):
    raise RuntimeError("a missing asset exists")

crate = unreal.load_asset("/Game/Imported/Crate")
if crate.get_class() != unreal.StaticMesh.static_class():
    raise RuntimeError("the Crate is a %s" % crate.get_class().get_name())
ui = unreal.TWEditorUILibrary
shot = sys.argv[1]

with unreal.ScopedSlowTask(2, "Starting the Crate's collision") as task:
    task.make_dialog(True)
    task.enter_progress_frame(1, "Opening the editor")
    ui.open_tarnwick_editor(crate)
    task.enter_progress_frame(1, "Fitting a box")
    ui.run_static_mesh_editor_action(crate, unreal.TWStaticEditorAction.ADD_HULL)
    ui.run_static_mesh_editor_action(crate, unreal.TWStaticEditorAction.SELECT_ALL)
    ui.set_active_hull_type(crate, unreal.TWHullType.BOX)
    ui.run_static_mesh_editor_action(crate, unreal.TWStaticEditorAction.FIT)

seen = {"busy": 0, "idle": 0}


def on_tick(delta_seconds):
    if ui.is_static_mesh_editor_busy(crate):
        seen["busy"] += 1
        return
    seen["idle"] += 1
    if seen["idle"] < 3:
        return
    unreal.unregister_slate_post_tick_callback(handle)
    written = ui.take_editor_screenshot(crate, shot)
    state = ui.get_static_mesh_editor_state(crate)
    unreal.log("EngineApiScript: type %s, hulls %d, previews %d, screenshot %s" % (
        unreal.TWHullType.BOX, state.hull_count, state.preview_hull_count, written))


handle = unreal.register_slate_post_tick_callback(on_tick)
