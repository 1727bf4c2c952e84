#!/usr/bin/env bash
# A recipe asset created from the Content Browser's Add menu and picked from the recipe submenu, played as a user
# would into the main window of a scratch project holding the imported Crate:
# - before any recipe exists, the picker shows its empty-state hint and a click on its first row selects nothing
#   (no selection colour in its picture);
# - after Add > TW Collision Recipe, the picker lists the new recipe and a click selects it (its row shows the
#   selection colour); a double click applies it to the Crate, and the results CSV holds the Crate's row.
# Usage: RecipeAssetProofTest.sh <tarnwick> <source root> <scratch folder>
set -u
source "$(dirname "$0")/../../Common/ScratchProject.sh"
here="$(cd "$(dirname "$0")" && pwd)"
check="$source_root/Tests/Common/PngCheck.py"
"$tarnwick" "$project" -run=ImportMesh -Source="$source_root/Content/SampleMeshes/Crate.obj" -Dest=/Game/Imported/Crate \
	> "$project/import.log" 2>&1 || { cat "$project/import.log"; fail "import"; }
# The share of the box's pixels in the row selection colour of the Content Browser's pickers.
selected_share() {
	python3 "$check" "$1" 0 28 700 44 222 164 14 40 || fail "$1 does not decode as a PNG"
}
at_least() {
	python3 -c "import sys; sys.exit(0 if float('$1') >= float('$2') else 1)"
}

"$tarnwick" "$project" -InputScript="$here/RecipePickerEmpty.txt" > "$project/empty.log" 2>&1 || { cat "$project/empty.log"; fail "empty run"; }
empty="$project/Saved/RecipePickerEmpty.png"
[ "$(python3 "$check" "$empty")" = "700 500" ] || { cat "$project/empty.log"; fail "no picture of the 700x500 picker"; }
share=$(selected_share "$empty")
! at_least "$share" 0.01 || fail "the empty picker selected a row ($share of its first row in the selection colour)"
# The hint: light text in the first lines below the search box.
text=$(python3 "$check" "$empty" 0 28 700 80 220 220 220 35)
at_least "$text" 0.01 || fail "the empty picker shows no hint ($text of its first lines are text)"

csv="$project/Saved/RecipeAssetResults.csv"
"$tarnwick" "$project" -ExecCmds="DesktopPlatform.ScriptDialogAnswer $csv" -InputScript="$here/RecipeAssetFromBrowser.txt" \
	-Screenshot="$project/Saved/RecipeAssetResults.png" > "$project/proof.log" 2>&1 || { cat "$project/proof.log"; fail "proof run"; }
grep -q "Created /Game/NewTWCollisionRecipe.NewTWCollisionRecipe." "$project/proof.log" || { cat "$project/proof.log"; fail "Add made no recipe"; }
picker="$project/Saved/RecipePicker.png"
[ "$(python3 "$check" "$picker")" = "700 500" ] || { cat "$project/proof.log"; fail "no picture of the picker"; }
share=$(selected_share "$picker")
at_least "$share" 0.9 || fail "the picker's first row is not the selected recipe ($share of it in the selection colour)"
grep -q "Saved a 1000x500 picture of the window to $project/Saved/RecipeAssetResults.png" "$project/proof.log" \
	|| { cat "$project/proof.log"; fail "no picture of the results window"; }
[ -s "$csv" ] || { cat "$project/proof.log"; fail "no results file"; }
grep -q '^"/Game/Imported/Crate.Crate",true,' "$csv" || { cat "$csv"; fail "the new recipe's run has no successful row of the Crate"; }
echo "RecipeAssetProofTest passed"
