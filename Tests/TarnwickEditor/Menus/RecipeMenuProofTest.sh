#!/usr/bin/env bash
# A recipe run from the Content Browser's menu, played as a user would: the Crate sample is imported into a scratch
# project, then tarnwick . -ExecCmds="DesktopPlatform.ScriptDialogAnswer <csv>" -InputScript=RecipeMenuRun.txt
# -Screenshot=<png> right-clicks the mesh, applies the Prop preset, waits for the run, exports the results as CSV and
# copies them; the picture is the results window, and the CSV holds the mesh's row.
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
echo "RecipeMenuProofTest passed"
