#!/usr/bin/env bash
# A recipe run from the Content Browser's menu, played as a user would: the Crate sample is imported into a scratch
# project, then tarnwick . -ExecCmds="DesktopPlatform.ScriptDialogAnswer <csv>" -InputScript=RecipeMenuRun.txt
# -Screenshot=<png> right-clicks the mesh, applies the Prop preset, waits for the run, exports the results as CSV and
# copies them; the picture is the results window, and the CSV holds the mesh's row. Then a second Crate is imported
# beside the first and RecipeMenuRunOnFolder.txt selects both meshes of the folder (a click and Ctrl+A) and runs the
# Prop preset on them from the same menu; its picture is the results window with a row for each, as is its CSV.
# Each picture must show the green colour of a success mark in the Result column of each mesh's row, and no row
# below them.
# Usage: RecipeMenuProofTest.sh <tarnwick> <source root> <scratch folder>
set -u
source "$(dirname "$0")/../../Common/ScratchProject.sh"
"$tarnwick" "$project" -run=ImportMesh -Source="$source_root/Content/SampleMeshes/Crate.obj" -Dest=/Game/Imported/Crate \
	> "$project/import.log" 2>&1 || { cat "$project/import.log"; fail "import"; }

csv="$project/Saved/MenuResults.csv"
shot="$project/Saved/RecipeResults.png"
"$tarnwick" "$project" -ExecCmds="DesktopPlatform.ScriptDialogAnswer $csv" \
	-InputScript="$source_root/Tests/TarnwickEditor/Menus/RecipeMenuRun.txt" -Screenshot="$shot" > "$project/proof.log" 2>&1 \
	|| { cat "$project/proof.log"; fail "proof run"; }
grep -q "Saved a 1000x500 picture of the window to $shot" "$project/proof.log" \
	|| { cat "$project/proof.log"; fail "no picture of the results window"; }
[ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "not a PNG"
[ -s "$csv" ] || { cat "$project/proof.log"; fail "no results file at $csv"; }
grep -q "/Game/Imported/Crate" "$csv" || { cat "$csv"; fail "the results file has no row of the mesh"; }
# row_succeeded <png> <row>: the Result column of the row (0 the first) holds the green success mark.
row_succeeded() {
	local top=$((44 + 20 * $2))
	look "row $2's success mark" has "$1" 203 $top 218 $((top + 14)) 4CAF50 60 0.15
}
# no_row <png> <row>: the results list is empty from that row on.
no_row() {
	local top=$((42 + 20 * $2))
	look "no row $2, only the list's background colour" has "$1" 14 $top 978 $((top + 60)) 181818 4 0.99
}
row_succeeded "$shot" 0
no_row "$shot" 1
"$tarnwick" "$project" -run=ImportMesh -Source="$source_root/Content/SampleMeshes/Crate.obj" \
	-Dest=/Game/Imported/SecondCrate > "$project/import2.log" 2>&1 || { cat "$project/import2.log"; fail "second import"; }
folder_csv="$project/Saved/FolderResults.csv"
folder_shot="$project/Saved/FolderRecipeResults.png"
"$tarnwick" "$project" -ExecCmds="DesktopPlatform.ScriptDialogAnswer $folder_csv" \
	-InputScript="$source_root/Tests/TarnwickEditor/Menus/RecipeMenuRunOnFolder.txt" -Screenshot="$folder_shot" \
	> "$project/folder.log" 2>&1 || { cat "$project/folder.log"; fail "folder run"; }
grep -q "Saved a 1000x500 picture of the window to $folder_shot" "$project/folder.log" \
	|| { cat "$project/folder.log"; fail "no picture of the folder run's results window"; }
[ "$(grep -c '^"/Game/Imported/' "$folder_csv")" = 2 ] || { cat "$folder_csv"; fail "the folder run has no row per mesh"; }
grep -q '^"/Game/Imported/Crate.Crate",true,' "$folder_csv" && grep -q '^"/Game/Imported/SecondCrate.SecondCrate",true,' \
	"$folder_csv" || { cat "$folder_csv"; fail "the folder run's rows are not the two meshes'"; }
row_succeeded "$folder_shot" 0
row_succeeded "$folder_shot" 1
no_row "$folder_shot" 2
echo "RecipeMenuProofTest passed"
