"""Imports the sample meshes, applies the Prop collision recipe to them through the batch scripting library, saves
them, exports each one's collision as UCX FBX and prints one line per mesh and a summary.

Usage: tarnwick <project> -ExecutePythonScript="ApplyPropRecipe.py <sample mesh folder> <FBX folder>"
"""
import os
import sys

import unreal

samples_folder, fbx_folder = sys.argv[1], sys.argv[2]

tasks = []
for file_name in sorted(os.listdir(samples_folder)):
    if file_name.endswith(".obj"):
        task = unreal.AssetImportTask()
        task.filename = os.path.join(samples_folder, file_name)
        task.destination_path = "/Game/PythonImported"
        task.replace_existing = True
        task.save = True
        tasks.append(task)
unreal.AssetToolsHelpers.get_asset_tools().import_asset_tasks(tasks)
imported = [path for task in tasks for path in task.imported_object_paths]
if not imported or len(imported) != len(tasks):
    raise RuntimeError("%d of %d sample meshes were imported" % (len(imported), len(tasks)))
listed = unreal.EditorAssetLibrary.list_assets("/Game/PythonImported")
if any(path not in listed for path in imported):
    raise RuntimeError("imported %s, but /Game/PythonImported lists %s" % (imported, listed))
meshes = [unreal.EditorAssetLibrary.load_asset(path) for path in imported]

recipe = unreal.TWEditorScriptingLibrary.create_preset_recipe("Prop")
rows = unreal.TWEditorScriptingLibrary.apply_recipe(meshes, recipe)

os.makedirs(fbx_folder, exist_ok=True)
total_hulls = 0
for mesh, row in zip(meshes, rows):
    if not isinstance(row, unreal.TWBatchAssetResult) or not row.success:
        raise RuntimeError("%s: %s" % (row.asset, row.message))
    if not unreal.EditorAssetLibrary.save_asset(mesh.get_path_name(), only_if_is_dirty=False):
        raise RuntimeError("%s could not be saved" % mesh.get_path_name())
    exported, error = unreal.TWUCXLibrary.export_native_collision(mesh, os.path.join(fbx_folder, mesh.get_name() + ".fbx"))
    if not exported:
        raise RuntimeError(error)
    total_hulls += row.hull_count
    print("Hulls %s %d" % (row.asset, row.hull_count))
print("Summary: %d meshes, %d hulls, exported to %s" % (len(rows), total_hulls, fbx_folder))
