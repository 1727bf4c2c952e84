#!/usr/bin/env bash
# Every kind of damaged package DamagedPackage.py makes, each in a file of its own (Bad<kind>) beside two good meshes in
# a project's Content: the tarnwick program starts, opens an editor on a good mesh, and a -Folder batch succeeds on the
# good meshes with, for each damaged file, as many errors naming it as its kind gives (none for a file whose asset is of
# another class, which no batch takes) and no other error. The kinds are placed one round per batch exit code they
# give: a round of the kinds that leave it at 0 ends with 0, so none of them fails a row, and in a round of the kinds
# that end it with 1 each damaged file has a failed row of its own.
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
[ -n "$kinds" ] || fail "no kinds"
for exit_code in $(echo "$kinds" | cut -d' ' -f3 | sort -u); do
	round=$(echo "$kinds" | awk -v code="$exit_code" '$3 == code')
	python3 "$damage" "$props/Chair.uasset" "$props" $(echo "$round" | cut -d' ' -f1) ||
		fail "exit code $exit_code's kinds: the damaged packages were not written"
	expected=$(echo "$round" | awk '{ sum += $2 } END { print sum }')
	# A plain start that opens an editor on a good mesh and lists the open editors.
	"$tarnwick" "$project" "-ExecCmds=tw.OpenEditor /Game/Props/Crate; py print('OPEN', [a.get_path_name() for a in unreal.TWEditorUILibrary.get_assets_with_open_editor()]); quit" \
		> "$project/start.log" 2>&1
	got=$?
	[ "$got" -eq 0 ] || { cat "$project/start.log"; fail "exit code $exit_code's kinds: the editor start ended with $got"; }
	grep -q "OPEN \['/Game/Props/Crate.Crate'\]" "$project/start.log" ||
		{ cat "$project/start.log"; fail "exit code $exit_code's kinds: no editor opened"; }
	rm -f "$project/Saved/Rows.csv"
	"$tarnwick" "$project" -run=TWApplyRecipe -Folder=/Game/Props -Recipe=/Game/Recipes/R_Good -DryRun -Csv=Saved/Rows.csv \
		> "$project/batch.log" 2>&1
	got=$?
	[ "$got" -eq "$exit_code" ] || { cat "$project/batch.log"; fail "exit code $exit_code's kinds: the batch ended with $got"; }
	for mesh in Chair Crate; do
		grep -q "^\"/Game/Props/$mesh.$mesh\",true," "$project/Saved/Rows.csv" ||
			{ cat "$project/batch.log"; fail "exit code $exit_code's kinds: no succeeded row for $mesh"; }
	done
	grep "Error:" "$project/batch.log" > "$project/errors.log"
	found=$(wc -l < "$project/errors.log")
	[ "$found" -eq "$expected" ] ||
		{ cat "$project/batch.log"; fail "exit code $exit_code's kinds: $found errors instead of $expected"; }
	while read -r kind errors _; do
		named=$(grep -cw "Bad$kind" "$project/errors.log")
		[ "$named" -eq "$errors" ] || { cat "$project/batch.log"; fail "$kind: $named errors name the damaged file, not $errors"; }
		[ "$exit_code" -eq 0 ] || grep -q "^\"/Game/Props/Bad$kind\.[^\"]*\",false," "$project/Saved/Rows.csv" ||
			{ cat "$project/batch.log"; fail "$kind: no failed row for the damaged file"; }
		rm -rf "$props/Bad$kind.uasset" "$props/Bad$kind.ubulk"
	done <<< "$round"
done
[ "$(cat "$props"/*.uasset | md5sum)" = "$before" ] || fail "a good package changed"
rm -rf "$project"
echo "PASSED"
