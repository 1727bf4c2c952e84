#!/usr/bin/env bash
# Bad input to the batch commandlets, as users give it, through the tarnwick program in a scratch project: every case
# ends with its exit code and message, and is refused before any mesh is touched (the Chair package keeps its bytes).
# Usage: BadCommandLineTest.sh <tarnwick> <source root> <scratch folder>
set -u
tarnwick=$1
source_root=$2
project=$3
fixtures="$source_root/Tests/TarnwickEditor/Batch/Fixtures"
rm -rf "$project"
mkdir -p "$project/Content/Recipes"
cp "$source_root/Tarnwick.uplugin" "$project/"
cp "$fixtures"/R_*.uasset "$project/Content/Recipes/"
touch "$project/NotAFolder"
mkfifo "$project/Fifo.csv"
# A tetrahedron whose four faces are each written three times.
printf 'v 0 0 0\nv 100 0 0\nv 0 100 0\nv 0 0 100\n' > "$project/Repeats.obj"
for copy in 1 2 3; do printf 'f 1 3 2\nf 1 2 4\nf 2 3 4\nf 1 4 3\n' >> "$project/Repeats.obj"; done
printf 'f 3 2 1\nf 2 4 1\n' >> "$project/Repeats.obj"
fail() { echo "FAILED: $*"; exit 1; }
"$tarnwick" "$project" -run=ImportMesh -Source="$source_root/Content/SampleMeshes/Chair.obj" -Dest=/Game/Chair > /dev/null ||
	fail "import of Chair"
chair_before=$(md5sum < "$project/Content/Chair.uasset")

# exit code | message the log must hold | commandlet and arguments
cases=(
	"3|The collision recipe '/Game/Recipes/R_UnknownOp' is damaged: R_UnknownOp: unknown enumerator 'Explode' for Operation ignored|TWApplyRecipe -Assets=/Game/Chair -Recipe=/Game/Recipes/R_UnknownOp"
	"3|The collision recipe '/Game/Recipes/R_OpNumber' is damaged: step 1 has the unknown operation 42|TWApplyRecipe -Assets=/Game/Chair -Recipe=/Game/Recipes/R_OpNumber"
	"3|is damaged: R_WrongType: value of Amount has the wrong type and was ignored|TWApplyRecipe -Assets=/Game/Chair -Recipe=/Game/Recipes/R_WrongType"
	"3|is damaged: Failed to load|TWApplyRecipe -Assets=/Game/Chair -Recipe=/Game/Recipes/R_Truncated"
	"3|is damaged: the asset is a StaticMesh, not a collision recipe|TWApplyRecipe -Assets=/Game/Chair -Recipe=/Game/Recipes/R_WrongClass"
	"3|No collision recipe asset '/Game/Recipes/R_Missing' was found.|TWApplyRecipe -Assets=/Game/Chair -Recipe=/Game/Recipes/R_Missing"
	"2|Unknown backend 'Nope'. The backends are CoACD|TWApplyRecipe -Assets=/Game/Missing -Preset=Prop -Backend=Nope"
	"4|Could not write the results CSV '$project/NotAFolder/R.csv': its folder cannot be created or written.|TWApplyRecipe -Assets=/Game/Missing -Preset=Prop -Csv=NotAFolder/R.csv"
	"4|Could not write the results CSV '$project/Content': it is a folder.|TWApplyRecipe -Assets=/Game/Missing -Preset=Prop -Csv=Content"
	"2|Unknown switch '-DryRn': did you mean -DryRun?|TWApplyRecipe -Assets=/Game/Chair -Preset=Prop -DryRn -unattended -nullrhi -log"
	"3|Unknown switch '-Frobnicate' is ignored.|TWApplyRecipe -Assets=/Game/Missing -Preset=Prop -Frobnicate -unattended -nullrhi -log"
	"4|Could not write the results CSV '$project/Fifo.csv': '$project/Fifo.csv' is neither a regular file nor a folder (a FIFO, a device node or a socket); an output replaces only a regular file.|TWApplyRecipe -Assets=/Game/Chair -Preset=Prop -Csv=Fifo.csv"
	"2|Could not export FBX files to '$project/NotAFolder': it is a file, not a folder.|TWApplyRecipe -Assets=/Game/Chair -Preset=Prop -ExportFbx=NotAFolder"
	"2|Unknown switch '-Mesh=/Game/Chair': did you mean -Meshes?|TWValidateCharacters -Mesh=/Game/Chair"
	"3|Unknown switch '-Frobnicate' is ignored.|TWValidateCharacters -Meshes=/Game/Missing -Frobnicate"
	"2|Unknown switch '-GoldenHash': did you mean -GoldenHashes?|TWBenchmark -GoldenHash"
	"2|Unknown switch '-Frobnicate' is ignored.|TWBenchmark -Frobnicate -Passes=0"
	"2|-Passes takes a whole number from 1 to 10000, not '99999999999'.|TWBenchmark -Passes=99999999999"
	"2|-SolverThreads takes a whole number from 0 to 64, not '100000'.|TWBenchmark -SolverThreads=100000"
	"2|-SolverThreads takes a whole number from 0 to 64, not 'abc'.|TWBenchmark -SolverThreads=abc"
	"2|Unknown benchmark mesh 'Teapot'. The meshes are Cube,|TWBenchmark -Meshes=Cube,Teapot"
	"2|Unknown benchmark preset 'Fast'. The presets are Draft, Balanced, Precise, Smooth.|TWBenchmark -GoldenHashes -Presets=Fast"
	"1|Input '/game/Lower' does not start with a valid root: the root is '/Game/'|ImportMesh -Source=$source_root/Content/SampleMeshes/Chair.obj -Dest=/game/Lower"
	"0|10 faces repeat an earlier face corner for corner and were left out.|ImportMesh -Source=$project/Repeats.obj -Dest=/Game/Repeats"
	"1|SkinNaNWeight.gltf' is damaged: vertex 0 of WEIGHTS_0 of mesh 'Body' has the skin weight nan; a weight is a number from 0 to 1.|ImportMesh -Source=$fixtures/SkinNaNWeight.gltf -Dest=/Game/Skin"
)
for entry in "${cases[@]}"; do
	want=${entry%%|*}
	rest=${entry#*|}
	message=${rest%%|*}
	read -r -a arguments <<< "${rest#*|}"
	"$tarnwick" "$project" -run="${arguments[@]}" > "$project/out.log" 2>&1
	got=$?
	[ "$got" -eq "$want" ] || { cat "$project/out.log"; fail "exit $got instead of $want for: ${arguments[*]}"; }
	grep -qF -- "$message" "$project/out.log" || { cat "$project/out.log"; fail "no '$message' for: ${arguments[*]}"; }
	! grep -q "Applying\|TW_BENCHMARK" "$project/out.log" || { cat "$project/out.log"; fail "work started for: ${arguments[*]}"; }
	[ "$(md5sum < "$project/Content/Chair.uasset")" = "$chair_before" ] || fail "the Chair package changed for: ${arguments[*]}"
done
# Only the unknown switch is named; the engine's common switches pass quietly, and the warning comes before any work.
"$tarnwick" "$project" -run=TWApplyRecipe -Assets=/Game/Chair -Recipe=/Game/Recipes/R_Good -Frobnicate -unattended -nullrhi \
	-log > "$project/out.log" 2>&1 || { cat "$project/out.log"; fail "the good recipe failed"; }
[ "$(grep -c "Unknown switch" "$project/out.log")" -eq 1 ] || fail "switch warnings: $(grep "Unknown switch" "$project/out.log")"
warning_line=$(grep -n "Unknown switch" "$project/out.log" | cut -d: -f1)
work_line=$(grep -n "Applying" "$project/out.log" | cut -d: -f1)
[ "$warning_line" -lt "$work_line" ] || fail "the switch warning came after the work started"
[ "$(md5sum < "$project/Content/Chair.uasset")" != "$chair_before" ] || fail "the good recipe did not save the mesh"
[ -p "$project/Fifo.csv" ] || fail "the FIFO was replaced"
# A full disk under the CSV is found before the first mesh: its folder is a filled 64 KiB tmpfs, mounted in a mount
# namespace of this test's own.
full="$project/Full"
mkdir -p "$full"
chair_saved=$(md5sum < "$project/Content/Chair.uasset")
if unshare -rm true 2> /dev/null; then
	unshare -rm bash -c 'mount -t tmpfs -o size=64k tmpfs "$1" && { dd if=/dev/zero of="$1/Fill" bs=4k 2> /dev/null; true; } &&
		"$2" "$3" -run=TWApplyRecipe -Assets=/Game/Chair -Recipe=/Game/Recipes/R_Good -Csv="$1/R.csv"' _ "$full" "$tarnwick" \
		"$project" > "$project/out.log" 2>&1
	got=$?
	[ "$got" -eq 4 ] || { cat "$project/out.log"; fail "exit $got instead of 4 for a CSV on a full disk"; }
	grep -qF "No space left on device" "$project/out.log" || { cat "$project/out.log"; fail "the full disk is not named"; }
	! grep -q "Applying" "$project/out.log" || { cat "$project/out.log"; fail "work started on a full disk"; }
	[ "$(md5sum < "$project/Content/Chair.uasset")" = "$chair_saved" ] || fail "the Chair package was saved on a full disk"
else
	echo "The full-disk case needs a mount namespace, which this machine does not give; it was left out."
fi
rm -rf "$project"
echo "PASSED"
