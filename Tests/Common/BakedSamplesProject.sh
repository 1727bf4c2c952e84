#!/usr/bin/env bash
# Imports the Rock and the Chair samples into a scratch project and bakes them with the Prop preset, once for the
# editor proofs that start from the main job's content: each copies the content into a project of its own.
# Usage: BakedSamplesProject.sh <tarnwick> <source root> <scratch folder>
set -u
source "$(dirname "$0")/ScratchProject.sh"
for name in Rock Chair; do
	"$tarnwick" "$project" -run=ImportMesh -Source="$source_root/Content/SampleMeshes/$name.obj" -Dest="/Game/Imported/$name" \
		> "$project/import.log" 2>&1 || { cat "$project/import.log"; fail "import of $name"; }
done
"$tarnwick" "$project" -run=TWApplyRecipe -Assets=/Game/Imported/Rock,/Game/Imported/Chair -Preset=Prop \
	> "$project/recipe.log" 2>&1 || { cat "$project/recipe.log"; fail "recipe"; }
echo "BakedSamplesProject ready"
