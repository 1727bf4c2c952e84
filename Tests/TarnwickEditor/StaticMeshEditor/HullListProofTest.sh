#!/usr/bin/env bash
# The hull list proof as a user runs it after the main job: the Chair sample, imported and baked with
# the Prop preset, is copied into a scratch project, then
# tarnwick . -ExecCmds="tw.OpenEditor /Game/Imported/Chair" -InputScript=<script> -Screenshot=<png>
# plays Scripts/RenameAndReorderHulls.txt into the editor window and writes its picture (kept in the scratch folder
# for review): the first hull's cyan swatch colour above the second's pink one again after the undone reorder, the
# second row selected, and the logged state two hulls with the second active. A bad script line is refused with its
# line number and no picture.
# Usage: HullListProofTest.sh <tarnwick> <source root> <scratch folder> <baked-samples project>
set -u
source "$(dirname "$0")/../../Common/ScratchProject.sh"
script="$(cd "$(dirname "$0")" && pwd)/Scripts/RenameAndReorderHulls.txt"
use_baked_samples "$4"

shot="$project/Saved/HullListProof.png"
"$tarnwick" "$project" -ExecCmds="tw.OpenEditor /Game/Imported/Chair" -InputScript="$script" -Screenshot="$shot" \
	> "$project/proof.log" 2>&1 || { cat "$project/proof.log"; fail "proof run"; }
grep -q "Played 11 input steps from $script." "$project/proof.log" || { cat "$project/proof.log"; fail "script not played"; }
[ -s "$shot" ] || fail "no picture at $shot"
[ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "not a PNG"
grep -q "Editor /Game/Imported/Chair.Chair: Open=1 Busy=0 Job=0 Stroke=0 Hulls=2 Active=1 (Hull_02, Convex, 0 triangles)" \
	"$project/proof.log" || { cat "$project/proof.log"; fail "the second hull is not the active one of two"; }
look "the first hull's swatch colour in the first row" has "$shot" 772 105 785 118 A9D7DD 10 0.8
look "the second hull's swatch colour in the second row" has "$shot" 772 125 785 138 CF9EC7 10 0.8
look "the second row selected" has "$shot" 1147 124 1172 138 008EE8 16 0.8
look "the first row unselected" lacks "$shot" 1147 104 1275 118 008EE8 16 0.05

printf 'key Shift+N\ndrag 945 79\n' > "$project/bad.txt"
"$tarnwick" "$project" -ExecCmds="tw.OpenEditor /Game/Imported/Chair" -InputScript="$project/bad.txt" \
	-Screenshot="$project/bad.png" > "$project/bad.log" 2>&1 && fail "a bad script must fail"
grep -q "Line 2:" "$project/bad.log" || { cat "$project/bad.log"; fail "no line number"; }
[ ! -e "$project/bad.png" ] || fail "a refused script leaves no picture"
echo "HullListProofTest passed"
