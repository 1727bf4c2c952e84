#!/usr/bin/env bash
# The mirror and split proof as a user runs it after the main job: the Chair sample, imported and baked with the Prop
# preset, is copied into a scratch project, then
# tarnwick . -ExecCmds="tw.OpenEditor /Game/Imported/Chair" -InputScript=<script> -Screenshot=<png>
# plays Scripts/PaintMirrorSplitChair.txt into the editor window and writes its picture (kept in the scratch folder
# for review): the painted leg, its mirror across X from the hull's context menu, and a two-leg hull split in two.
# The logged state holds the four hulls with the mirror active; the picture shows four rows of four swatch colours,
# the mirror's row selected and its triangles, the back leg, in its colour.
# Usage: MirrorSplitProofTest.sh <tarnwick> <source root> <scratch folder> <baked-samples project>
set -u
source "$(dirname "$0")/../../Common/ScratchProject.sh"
script="$(cd "$(dirname "$0")" && pwd)/Scripts/PaintMirrorSplitChair.txt"
use_baked_samples "$4"

shot="$project/Saved/MirrorSplitProof.png"
"$tarnwick" "$project" -ExecCmds="tw.OpenEditor /Game/Imported/Chair" -InputScript="$script" -Screenshot="$shot" \
	> "$project/proof.log" 2>&1 || { cat "$project/proof.log"; fail "proof run"; }
grep -q "Played 28 input steps from $script." "$project/proof.log" || { cat "$project/proof.log"; fail "script not played"; }
[ "$(grep -c "PaintReplay End" "$project/proof.log")" = 3 ] || { cat "$project/proof.log"; fail "three strokes"; }
[ -s "$shot" ] || fail "no picture at $shot"
[ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "not a PNG"
grep -q "Editor /Game/Imported/Chair.Chair: Open=1 Busy=0 Job=0 Stroke=0 Hulls=4 Active=1 (Hull_01_MirrorX, Convex, 6 triangles)" \
	"$project/proof.log" || { cat "$project/proof.log"; fail "the mirror is not the active one of four hulls"; }
row=0
for swatch in A9D7DD CF9EC7 B0DDA9 9EA3CF; do
	top=$((105 + 20 * row))
	look "hull $row's swatch" has "$shot" 772 $top 785 $((top + 13)) $swatch 10 0.8
	row=$((row + 1))
done
look "the mirror's row selected" has "$shot" 1046 124 1136 138 008EE8 16 0.8
# The mirror's triangles that face the camera are the back leg's side face, a slanted strip: its top, middle and
# bottom third each in the mirror's colour.
look "the back leg's top in the mirror's colour" has "$shot" 260 378 278 429 D070D0 50 0.15
look "the back leg's middle in the mirror's colour" has "$shot" 267 429 285 480 D070D0 50 0.15
look "the back leg's foot in the mirror's colour" has "$shot" 273 480 291 531 D070D0 50 0.15
look "the front leg not in the mirror's colour" lacks "$shot" 338 446 376 643 D070D0 50 0.05
echo "MirrorSplitProofTest passed"
