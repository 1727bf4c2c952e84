#!/usr/bin/env bash
# The paint replay proof as a user runs it after the main job: the Rock sample, imported and baked with
# the Prop preset, is copied into a scratch project, then
# tarnwick . -ExecCmds="tw.OpenEditor /Game/Imported/Rock; tw.PaintProfile 1" -InputScript=<script> -Screenshot=<png>
# plays Scripts/PaintReplayOnRock.txt (a hull, Paint on, then tw.PaintReplay 0.3 0.5 0.7 0.5 2 and the ticks that play
# it, then Box chosen in the Interaction combo and a box dragged). The log must hold the replay's Begin and End lines,
# the profile's Begin and End lines of a stroke that painted triangles, and those of the box that added to them, and
# the editor's state one hull of the painted triangles. The pictures (kept in the scratch folder for review) show the
# rock painted in the hull's colour after the stroke, and the box's triangles at its top added after it.
# Usage: PaintReplayProofTest.sh <tarnwick> <source root> <scratch folder> <baked-samples project>
set -u
source "$(dirname "$0")/../../Common/ScratchProject.sh"
# The editor's icons (check marks among them) come from the host's content, as in the source tree.
ln -s "$(cd "$source_root" && pwd)/Host" "$project/Host"
script="$(cd "$(dirname "$0")" && pwd)/Scripts/PaintReplayOnRock.txt"
use_baked_samples "$4"

shot="$project/Saved/PaintReplayProof.png"
"$tarnwick" "$project" -ExecCmds="tw.OpenEditor /Game/Imported/Rock; tw.PaintProfile 1" -InputScript="$script" \
	-Screenshot="$shot" > "$project/proof.log" 2>&1 || { cat "$project/proof.log"; fail "proof run"; }
log="$project/proof.log"
grep -q "PaintReplay Begin Synthetic=1 Points=2 Start=(0.300,0.500) End=(0.700,0.500) Seconds=2.000 Ticks=0 " "$log" \
	|| { cat "$log"; fail "no replay Begin line"; }
grep -q "PaintReplay End Synthetic=1 Samples=" "$log" || { cat "$log"; fail "no replay End line"; }
grep -q "PaintProfile Begin Mesh=/Game/Imported/Rock.Rock SourceTriangles=320 SelectedBefore=0 LiveFit=1" "$log" \
	|| { cat "$log"; fail "no profile Begin line"; }
grep -Eq "PaintProfile End Mesh=/Game/Imported/Rock.Rock SourceTriangles=320 SelectedBefore=0 SelectedAfter=[1-9][0-9]* " \
	"$log" || { cat "$log"; fail "no profile End line of a stroke that painted"; }
grep -Eq "PaintProfile Begin Mesh=/Game/Imported/Rock.Rock SourceTriangles=320 SelectedBefore=[1-9][0-9]* " "$log" \
	|| { cat "$log"; fail "no profile Begin line of the box on the painted hull"; }
grep -Eq "PaintProfile End Mesh=/Game/Imported/Rock.Rock SourceTriangles=320 SelectedBefore=[1-9][0-9]* SelectedAfter=[0-9]+ Added=[1-9]" \
	"$log" || { cat "$log"; fail "no profile End line of a box that added triangles"; }
[ -s "$shot" ] || fail "no picture at $shot"
[ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "not a PNG"
grep -Eq "Editor /Game/Imported/Rock.Rock: Open=1 Busy=0 Job=0 Stroke=0 Hulls=1 Active=0 \(Hull_01, Convex, (2[0-9][0-9]|3[01][0-9]|320) triangles\) Previews=1 .*Interaction=Box" \
	"$log" || { cat "$log"; fail "the hull does not hold the painted triangles"; }
stroke="$project/Saved/PaintReplayStroke.png"
look "the stroke's paint in the hull's colour" has "$stroke" 282 335 462 463 78B8C0 24 0.9
look "the rock painted in the hull's colour" has "$shot" 282 335 462 463 78B8C0 24 0.9
look "the box's triangles at the rock's top" differs "$stroke" "$shot" 222 181 410 232 0.1
echo "PaintReplayProofTest passed"
