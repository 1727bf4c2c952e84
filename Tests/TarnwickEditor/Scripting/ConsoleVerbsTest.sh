#!/usr/bin/env bash
# The editors driven from the console only, as a user or a build script does, through the tarnwick program:
# - the Crate imported into a scratch project: a hull added, a stroke painted, fitted, waited for, baked, the state and
#   the stroke's statistics printed and the window photographed; the mesh saved from Python and opened again by a second
#   run, whose state shows the baked box as the hull's preview;
# - the articulated character: generated, waited for, baked, its state printed and photographed;
# - the level-editor mode turned on and its Paint tool started on the placed Crate;
# - a table of wrong words: each gives its own warning and a FAILED verb.
# The PNGs stay in the scratch folder for review.
# Usage: ConsoleVerbsTest.sh <tarnwick> <source root> <scratch folder>
set -u
source "$(dirname "$0")/../../Common/ScratchProject.sh"
ln -s "$(cd "$source_root" && pwd)/Host" "$project/Host"

run() {
	local name=$1 commands=$2
	"$tarnwick" "$project" -ExecCmds="$commands" > "$project/$name.log" 2>&1 || { cat "$project/$name.log"; fail "tarnwick ($name)"; }
}
expect() {
	local name=$1 pattern=$2
	grep -Eq -- "$pattern" "$project/$name.log" || { cat "$project/$name.log"; fail "$name: no line matching: $pattern"; }
}
# The picture decodes: its chunks' checksums hold and its pixel rows inflate to the size its header gives.
expect_png() {
	[ -s "$project/$1" ] || fail "no picture $1"
	python3 - "$project/$1" <<'PY' || fail "$1 does not decode as a PNG"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n"
offset, pixels, header = 8, b"", None
while offset < len(data):
    length, kind = struct.unpack(">I4s", data[offset:offset + 8])
    body = data[offset + 8:offset + 8 + length]
    assert zlib.crc32(kind + body) == struct.unpack(">I", data[offset + 8 + length:offset + 12 + length])[0]
    if kind == b"IHDR":
        header = struct.unpack(">IIBBBBB", body)
    elif kind == b"IDAT":
        pixels += body
    offset += 12 + length
width, height, depth, colour = header[:4]
channels = {0: 1, 2: 3, 4: 2, 6: 4}[colour]
assert depth == 8 and width > 0 and height > 0
assert len(zlib.decompress(pixels)) == height * (1 + width * channels)
PY
}

"$tarnwick" "$project" -run=ImportMesh -Source="$source_root/Content/SampleMeshes/Crate.obj" -Dest=/Game/Imported/Crate \
	> "$project/import.log" 2>&1 || { cat "$project/import.log"; fail "import"; }

crate=/Game/Imported/Crate
# The stroke starts a live fit, so the type waits for it.
run crate "tw.OpenEditor $crate; tw.Editor add-hull; tw.Editor stroke radius=400 0.05 0.5 0.95 0.5 0.5 0.05 0.5 0.95; \
tw.Editor wait 120; tw.Editor type box; tw.Editor fit; tw.Editor wait 120; tw.Editor bake; tw.Editor state; tw.Editor stats; \
tw.Screenshot Saved/Verbs/Crate.png; py unreal.EditorAssetLibrary.save_asset('$crate'); quit"
for verb in add-hull stroke type fit wait bake state stats; do
	expect crate "tw.Editor $verb: OK"
done
expect crate "Editor $crate.Crate: Open=1 Busy=0 Job=0 Stroke=0 Hulls=1 Active=0 \(Hull_01, Box, [1-9][0-9]* triangles\) Previews=1 Elements=1 "
expect crate "Stroke $crate.Crate: Valid=1 Samples=0 .* SourceTriangles=[1-9][0-9]* Selected=0->[1-9][0-9]* Truncated=0"
expect crate "Screenshot [0-9]+x[0-9]+ written to .*Saved/Verbs/Crate.png"
expect_png Saved/Verbs/Crate.png
run reopen "tw.OpenEditor $crate; tw.Editor state; quit"
expect reopen "Editor $crate.Crate: Open=1 .* Hulls=1 Active=0 \(Hull_01, Box, [1-9][0-9]* triangles\) Previews=1 Elements=1 "

# A stroke spread over viewport ticks: the stats verb gives the figures of the profile's End line.
"$tarnwick" "$project" -ExecCmds="tw.OpenEditor $crate" -InputScript="$(cd "$(dirname "$0")" && pwd)/SpreadStrokeStats.txt" \
	> "$project/spread.log" 2>&1 || { cat "$project/spread.log"; fail "tarnwick (spread)"; }
profile=$(grep -o "PaintProfile End .*" "$project/spread.log" | head -1)
stats=$(grep -o "Stroke $crate.Crate: Valid=1 .*" "$project/spread.log" | head -1)
[ -n "$profile" ] && [ -n "$stats" ] || { cat "$project/spread.log"; fail "spread: no profile or stats line"; }
field() { echo "$1" | grep -o "$2=[^ ]*" | head -1 | cut -d= -f2; }
[ "$(field "$profile" ViewportTickSamples)" = "$(field "$stats" Samples)" ] || fail "spread: samples differ: $profile / $stats"
[ "$(field "$stats" Samples)" -ge 5 ] || fail "spread: too few samples: $stats"
for pair in MinMs:MinMs MeanMs:MeanMs P95Ms:P95Ms MaxMs:MaxMs; do
	[ "$(field "$profile" "${pair%%:*}")" = "$(field "$stats" "${pair##*:}")" ] || fail "spread: ${pair%%:*} differs: $profile / $stats"
done

"$tarnwick" "$project" -run=TWCreateFixtures -Root=/Game/Fixtures > "$project/fixtures.log" 2>&1 || { cat "$project/fixtures.log"; fail "fixtures"; }
character=/Game/Fixtures/Tests/ArticulatedFixture
run character "tw.OpenEditor $character; tw.Editor generate; tw.Editor wait 300; tw.Editor select upperarm_l; tw.Editor bake; \
tw.Editor state; tw.Screenshot Saved/Verbs/Character.png; quit"
for verb in generate wait select bake state; do
	expect character "tw.Editor $verb: OK"
done
expect character "Editor $character.ArticulatedFixture: Open=1 Busy=0 Skeletal=1 Regions=[1-9][0-9]* Selected=[0-9]+ \(upperarm_l, [1-9][0-9]* triangles\) Previews=[1-9][0-9]* "
expect_png Saved/Verbs/Character.png

run mode "Level.PlaceStaticMesh $crate; tw.Mode on; tw.Tool Paint; tw.Tool Paintbrush; tw.Mode yes; quit"
expect mode "StartModeTool: unknown tool 'Paintbrush'. Use Paint, Select, Fit, Auto, Bake or QA."
expect mode "Usage: tw.Mode <on\|off>"
if grep -q "StartModeTool: \(activate\|the mode has no\|Paint cannot start\)" "$project/mode.log"; then
	cat "$project/mode.log"; fail "the Paint tool did not start"
fi

run words "tw.Editor; tw.Editor $crate; tw.OpenEditor $crate; tw.Editor hull 99999999999; tw.Editor hull abc; \
tw.Editor radius 2,5x; tw.Editor auto Fast; tw.Editor type auto decompose; tw.Editor interaction Spray; \
tw.Editor preview heatmap maybe; tw.Editor camera 0 0 0 abc 0 0; tw.Editor stroke size=3 0.1 0.1; \
tw.Editor stroke 0.1 0.2 0.3; tw.Editor wait soon; tw.Editor jump; tw.Editor hull 7; tw.Editor radius 0.005; \
tw.Editor /Game/Missing state; tw.Editor hull; tw.Editor radius abc; tw.Editor radius nan; tw.Editor radius inf; \
tw.Editor radius 1e308; tw.Editor radius -5; tw.Editor paint maybe; tw.Editor camera 1 2; tw.Editor wait -1; \
tw.Editor stroke ticks=-1 0.1 0.1; tw.Editor stroke ticks=5 seconds=2 0.1 0.1; tw.Editor stroke seconds=601 0.1 0.1; \
tw.Editor stroke ticks=100001 0.1 0.1; tw.Editor stroke radius=-3 0.1 0.1; tw.Editor stroke radius=1e308 0.1 0.1; quit"
expect words "tw.Editor \[ObjectPath\] <verb> \[args\]. Static Mesh verbs: add-hull, .* Skeletal/Geometry Collection verbs: generate, "
expect words "tw.Editor: give a verb. Run tw.Editor help."
expect words "Unknown or incomplete verb 'hull'. Static Mesh verbs: "
# A bad argument names the argument and what the verb accepts; a number outside its range says the range.
expect words "hull: cannot read 'abc'. Give a hull index, a whole number from 0."
expect words "hull: cannot read '99999999999'. Give a hull index, a whole number from 0."
for word in abc nan inf; do
	expect words "radius: cannot read '$word'. Give a brush radius of 0.01..1000000 cm."
done
expect words "SetBrushRadius: the radius must be at least 0.01 cm and at most 1000000 cm; 1e\+308 is not."
expect words "SetBrushRadius: the radius must be at least 0.01 cm and at most 1000000 cm; -5 is not."
expect words "paint: cannot read 'maybe'. Give on or off."
expect words "camera: give six numbers, not 2. Usage: camera x y z pitch yaw roll"
expect words "camera: cannot read 'abc' as pitch. Usage: camera x y z pitch yaw roll"
expect words "wait: cannot read 'soon'. Give a timeout of 0..3600 seconds."
expect words "wait: cannot read '-1'. Give a timeout of 0..3600 seconds."
[ "$(grep -c "stroke: Give a duration of 0..600 seconds or a tick count of 0..100000, not both." "$project/words.log")" -eq 4 ] \
	|| { cat "$project/words.log"; fail "a stroke's ticks or seconds out of range were not refused four times"; }
expect words "stroke: the radius -3 is out of range; give 0 \(keep the brush's\) or 0.01..1000000 cm."
expect words "stroke: the radius 1e\+308 is out of range; give 0 \(keep the brush's\) or 0.01..1000000 cm."
expect words "Unknown preset Fast. Use Draft, Balanced, Precise, Turbo."
expect words "Unknown or incomplete verb 'type'. Static Mesh verbs: "
expect words "Unknown interaction Spray. Use Brush, Triangle, Connected, MaterialSlot, UVIsland, Polygroup, Box, Lasso."
expect words "Usage: preview <collision\|solid\|hidden\|paint\|heatmap\|walkable\|overlaps> <on\|off>"
expect words "Usage: camera x y z pitch yaw roll"
expect words "stroke: cannot read size=3."
expect words "stroke: give normalized x y pairs."
expect words "tw.Editor wait: FAILED"
expect words "Unknown or incomplete verb 'jump'."
expect words "SetActiveHull: index 7 is out of range; the mesh has 1 hulls."
expect words "SetBrushRadius: the radius must be at least 0.01 cm and at most 1000000 cm; 0.005 is not."
expect words "No asset was found at that path."
[ "$(grep -c "Unknown or incomplete verb 'hull'" "$project/words.log")" -eq 1 ] || fail "a hull word was taken for an incomplete verb"
echo "ConsoleVerbsTest passed"
