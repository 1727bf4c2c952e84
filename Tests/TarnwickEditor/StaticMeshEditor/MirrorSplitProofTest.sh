#!/usr/bin/env bash
# The mirror and split proof as a user runs it after the main job: the Chair sample, imported and baked with the Prop
# preset, is copied into a scratch project, then
# tarnwick . -ExecCmds="tw.OpenEditor /Game/Imported/Chair" -InputScript=<script> -Screenshot=<png>
# plays Scripts/PaintMirrorSplitChair.txt into the editor window and writes its picture (kept in the scratch folder
# for review): the painted leg, its mirror across X from the hull's context menu, and a two-leg hull split in two.
# Usage: MirrorSplitProofTest.sh <tarnwick> <source root> <scratch folder> <baked-samples project>
set -u
source "$(dirname "$0")/../../Common/ScratchProject.sh"
script="$(cd "$(dirname "$0")" && pwd)/Scripts/PaintMirrorSplitChair.txt"
use_baked_samples "$4"

shot="$project/Saved/MirrorSplitProof.png"
"$tarnwick" "$project" -ExecCmds="tw.OpenEditor /Game/Imported/Chair" -InputScript="$script" -Screenshot="$shot" \
	> "$project/proof.log" 2>&1 || { cat "$project/proof.log"; fail "proof run"; }
grep -q "Played 26 input steps from $script." "$project/proof.log" || { cat "$project/proof.log"; fail "script not played"; }
[ "$(grep -c "PaintReplay End" "$project/proof.log")" = 3 ] || { cat "$project/proof.log"; fail "three strokes"; }
[ -s "$shot" ] || fail "no picture at $shot"
[ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "not a PNG"
echo "MirrorSplitProofTest passed"
