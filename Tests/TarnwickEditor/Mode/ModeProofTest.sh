#!/usr/bin/env bash
# The mode proof as a user runs it after the main job: the Stair sample is imported and baked with the Prop preset
# in a scratch project, then
# tarnwick . -ExecCmds="Level.PlaceStaticMesh /Game/Imported/Stair; tw.Mode on; tw.Tool Paint"
#         -InputScript=Scripts/PaintFitMergeAccept.txt -Screenshot=<png>
# paints two hulls on the stair, fits them, merges them from the hull list's menu, undoes the merge and accepts; the
# picture shows the palette, the hull list of the two stored hulls (the tool started again after Accept reads them
# back from the mesh) and their fitted collision. The script then opens the Static Mesh editor on the Stair, whose
# picture Saved/ModeProofEditor.png shows the hulls the tool stored. Both pictures stay in the scratch folder for review.
# Usage: ModeProofTest.sh <tarnwick> <source root> <scratch folder>
set -u
source "$(dirname "$0")/../../Common/ScratchProject.sh"
script="$(cd "$(dirname "$0")" && pwd)/Scripts/PaintFitMergeAccept.txt"
mkdir -p "$project/Host"
ln -s "$source_root/Host/Content" "$project/Host/Content"
"$tarnwick" "$project" -run=ImportMesh -Source="$source_root/Content/SampleMeshes/Stair.obj" -Dest=/Game/Imported/Stair \
	> "$project/import.log" 2>&1 || { cat "$project/import.log"; fail "import"; }
"$tarnwick" "$project" -run=TWApplyRecipe -Assets=/Game/Imported/Stair -Preset=Prop > "$project/recipe.log" 2>&1 \
	|| { cat "$project/recipe.log"; fail "recipe"; }

commands="Level.PlaceStaticMesh /Game/Imported/Stair; tw.Mode on; tw.Tool Paint"
shot="$project/Saved/ModeProof.png"
editor_shot="$project/Saved/ModeProofEditor.png"
(cd "$project" && "$tarnwick" . -ExecCmds="$commands" -InputScript="$script" -Screenshot="$shot") > "$project/proof.log" 2>&1 \
	|| { cat "$project/proof.log"; fail "proof run"; }
grep -q "Played 34 input steps from $script." "$project/proof.log" || { cat "$project/proof.log"; fail "script not played"; }
grep -q "Placed Stair at" "$project/proof.log" || { cat "$project/proof.log"; fail "the stair was not placed"; }
for picture in "$shot" "$editor_shot"; do
	[ -s "$picture" ] || fail "no picture at $picture"
	[ "$(head -c 8 "$picture" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$picture is not a PNG"
done

if grep -q "Warning\|Error" "$project/proof.log"; then
	grep "Warning\|Error" "$project/proof.log"
	fail "warnings in the proof runs"
fi
echo "ModeProofTest passed"
