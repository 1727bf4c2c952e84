#!/usr/bin/env bash
# tarnwick -run=TWApplyRecipe as a user runs it, in a scratch project: two imported samples get the Prop preset, the
# CSV lists them in input order, and a wrong command line, a missing asset and a read-only CSV each have their exit code.
# Usage: ApplyRecipeCommandletTest.sh <tarnwick> <source root> <scratch folder>
set -u
source "$(dirname "$0")/../../Common/ScratchProject.sh"
expect_exit() {
	local want=$1
	shift
	"$tarnwick" "$project" -run=TWApplyRecipe "$@" > "$project/out.log" 2>&1
	local got=$?
	[ "$got" -eq "$want" ] || { cat "$project/out.log"; fail "exit $got instead of $want for: $*"; }
}
for name in Stair Chair; do
	"$tarnwick" "$project" -run=ImportMesh -Source="$source_root/Content/SampleMeshes/$name.obj" -Dest="/Game/Imported/$name" \
		> /dev/null || fail "import of $name"
done

expect_exit 0 -Assets=/Game/Imported/Stair,/Game/Imported/Chair -Preset=Prop -Workers=2 -Csv=Saved/Results.csv
csv="$project/Saved/Results.csv"
[ -f "$csv" ] || fail "no CSV at $csv"
[ "$(head -1 "$csv")" = $'Asset,Success,Cancelled,Hulls,Seconds,Message\r' ] || fail "CSV header: $(head -1 "$csv")"
[ "$(wc -l < "$csv")" -eq 3 ] || fail "CSV rows: $(cat "$csv")"
sed -n 2p "$csv" | grep -q '^"/Game/Imported/Stair.Stair",true,false,[1-9]' || fail "first row: $(sed -n 2p "$csv")"
sed -n 3p "$csv" | grep -q '^"/Game/Imported/Chair.Chair",true,false,[1-9]' || fail "second row: $(sed -n 3p "$csv")"
grep -q "BakedLinks" "$project/Content/Imported/Chair.uasset" || fail "the saved Chair holds no baked links"

expect_exit 2 -Assets=/Game/Imported/Stair -Preset=Pro
grep -q "Unknown preset 'Pro'" "$project/out.log" || fail "no message for an unknown preset"
expect_exit 0 -help
grep -q "Usage: -run=TWApplyRecipe" "$project/out.log" || fail "no usage for -help"
expect_exit 3 -Assets=/Game/Imported/Nothing -Preset=Prop
grep -q "No Static Mesh asset '/Game/Imported/Nothing' was found." "$project/out.log" || fail "no message for a missing asset"
touch "$project/ReadOnly.csv"
chmod 0444 "$project/ReadOnly.csv"
expect_exit 4 -Assets=/Game/Imported/Stair -Preset=Prop -Csv=ReadOnly.csv
grep -q "Could not write the results CSV" "$project/out.log" || fail "no message for a read-only CSV"
rm -rf "$project"
echo "PASSED"
