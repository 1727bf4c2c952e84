#!/usr/bin/env bash
# One damaged package at a time in a project's Content, of every kind DamagedPackage.py makes: the tarnwick program
# starts, opens an editor on a good mesh, and a -Folder batch succeeds on the good meshes with one error per damaged
# file that names it (none for a file whose asset is of another class, which no batch takes).
# Usage: DamagedContentTest.sh <tarnwick> <source root> <scratch folder>
set -u
tarnwick=$1
source_root=$2
project=$3
damage="$source_root/Tests/TarnwickEditor/Batch/DamagedPackage.py"
rm -rf "$project"
mkdir -p "$project/Content/Recipes"
cp "$source_root/Tarnwick.uplugin" "$project/"
cp "$source_root/Tests/TarnwickEditor/Batch/Fixtures/R_Good.uasset" "$project/Content/Recipes/"
fail() { echo "FAILED: $*"; exit 1; }
for mesh in Chair Crate; do
	"$tarnwick" "$project" -run=ImportMesh -Source="$source_root/Content/SampleMeshes/$mesh.obj" -Dest=/Game/Props/$mesh \
		> /dev/null || fail "import of $mesh"
done
props="$project/Content/Props"
before=$(cat "$props"/*.uasset | md5sum)
kinds=$(python3 "$damage" list) || fail "no kinds"
while read -r kind errors exit_code; do
	python3 "$damage" "$kind" "$props/Chair.uasset" "$props" Bad || fail "$kind: the damaged package was not written"
	# A plain start that opens an editor on a good mesh and lists the open editors.
	"$tarnwick" "$project" "-ExecCmds=tw.OpenEditor /Game/Props/Crate; py print('OPEN', [a.get_path_name() for a in unreal.TWEditorUILibrary.get_assets_with_open_editor()]); quit" \
		> "$project/start.log" 2>&1
	got=$?
	[ "$got" -eq 0 ] || { cat "$project/start.log"; fail "$kind: the editor start ended with $got"; }
	grep -q "OPEN \['/Game/Props/Crate.Crate'\]" "$project/start.log" || { cat "$project/start.log"; fail "$kind: no editor opened"; }
	"$tarnwick" "$project" -run=TWApplyRecipe -Folder=/Game/Props -Recipe=/Game/Recipes/R_Good -DryRun -Csv=Saved/Rows.csv \
		> "$project/batch.log" 2>&1
	got=$?
	[ "$got" -eq "$exit_code" ] || { cat "$project/batch.log"; fail "$kind: the batch ended with $got, not $exit_code"; }
	for mesh in Chair Crate; do
		grep -q "^\"/Game/Props/$mesh.$mesh\",true," "$project/Saved/Rows.csv" ||
			{ cat "$project/batch.log"; fail "$kind: no succeeded row for $mesh"; }
	done
	found=$(grep -c "Error:" "$project/batch.log")
	[ "$found" -eq "$errors" ] || { cat "$project/batch.log"; fail "$kind: $found errors instead of $errors"; }
	[ "$errors" -eq 0 ] || grep "Error:" "$project/batch.log" | grep -q "Bad" ||
		{ cat "$project/batch.log"; fail "$kind: the error does not name the damaged file"; }
	rm -rf "$props/Bad.uasset" "$props/Bad.ubulk"
done <<< "$kinds"
[ "$(cat "$props"/*.uasset | md5sum)" = "$before" ] || fail "a good package changed"
rm -rf "$project"
echo "PASSED"
