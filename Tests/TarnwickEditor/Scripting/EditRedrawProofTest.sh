#!/usr/bin/env bash
# Every edit redraws what it changes, as a user sees it in the tarnwick program: the fixtures saved by their
# commandlet, then one run per editor (the Static Mesh editor, the context editor) plays the edits of its table below
# as input, each followed by a picture taken in the next frame; the mode's table is played one run a row. Each
# picture must differ from the one before it in the rectangle its row names (the viewport, or the row of the list or
# tree where the edit shows there); a picture that shows the state before the edit fails its row. A row
# marked same is a query that changes nothing, whose picture must match the one before it, so that a picture that
# changes every frame cannot pass the table.
# Rows: <name>|<input lines, separated by ;>|<X0 Y0 X1 Y1 of the rectangle that must change>[|same].
# Usage: EditRedrawProofTest.sh <tarnwick> <source root> <scratch folder>
set -u
source "$(dirname "$0")/../../Common/ScratchProject.sh"
ln -s "$(cd "$source_root" && pwd)/Host" "$project/Host"
"$tarnwick" "$project" -run=TWCreateFixtures -Root=/Game/Fixtures > "$project/create.log" 2>&1 || { cat "$project/create.log"; fail "fixtures"; }

# The Static Mesh editor's side panel is dragged wider first, by its splitter at the viewport's right edge (x 768) to
# x 560, so the hull list shows its visibility, solo and lock columns where the clicks below name them and the
# viewport's rectangle is the one left of the panel. Live Fit is turned off there (its box at 825 684 in the details),
# so no paint edit's fit draws a hull ahead of the fit row's own.
static_viewport="0 62 558 690"
static_edits=(
	"state query|exec tw.Editor state|$static_viewport|same"
	"select all|exec tw.Editor select-all|$static_viewport"
	"clear|exec tw.Editor clear|$static_viewport"
	"stroke|exec tw.Editor stroke ticks=2 radius=30 0.40 0.55 0.55 0.55|$static_viewport"
	"grow|exec tw.Editor grow|$static_viewport"
	"shrink|exec tw.Editor shrink|$static_viewport"
	"invert|exec tw.Editor invert|$static_viewport"
	"fit result|exec tw.Editor fit;exec tw.Editor wait;tick 0.2|$static_viewport"
	"collision preview off|exec tw.Editor preview collision off|$static_viewport"
	"collision preview on|exec tw.Editor preview collision on|$static_viewport"
	"second hull|exec tw.Editor add-hull|$static_viewport"
	"hide|click 1202 111|$static_viewport"
	"show|click 1202 111|$static_viewport"
	"solo|click 1230 131|$static_viewport"
	"solo off|click 1230 131|$static_viewport"
	"lock|click 1258 111|1248 102 1270 120"
	"unlock|click 1258 111|1248 102 1270 120"
	"first hull active|click 700 111|$static_viewport"
	"delete|exec tw.Editor delete-hull|$static_viewport"
	"undo|key Ctrl+Z|$static_viewport"
	"redo|key Ctrl+Y|$static_viewport"
)
context_viewport="285 58 958 698"
context_edits=(
	"clear|exec tw.Editor clear|$context_viewport"
	"select all|exec tw.Editor select-all|$context_viewport"
	"invert|exec tw.Editor invert|$context_viewport"
	"reset|exec tw.Editor reset|$context_viewport"
	"shrink|exec tw.Editor shrink|$context_viewport"
	"paint stroke|click 248 16;press 515 262;move 545 264;release 585 266|$context_viewport"
	"state query|exec tw.Editor state|$context_viewport|same"
	"generate result|exec tw.Editor generate;exec tw.Editor wait;tick 0.2|$context_viewport"
	"hide|click 58 139|$context_viewport"
	"show|click 58 139|$context_viewport"
	"lock|click 262 139|250 130 275 148"
	"unlock|click 262 139|250 130 275 148"
)
# The mode's Paint tool on the placed cube, its palette dragged wider (its splitter at x 768 to x 480) so the toolbar
# fits one row and the hull list shows all its columns, a second hull added and the first made active again. The mode
# runs in the main window, which a run photographs when its script ends: each row is one run that plays the rows up to
# it.
mode_viewport="0 0 478 500"
mode_setup="tick 0.1;drag 768 250 480 250;tick 0.2;click 520 95;tick 0.1;click 700 141;tick 0.1"
mode_edits=(
	"stroke|drag 216 250 250 250|$mode_viewport"
	"hide|click 1204 141|$mode_viewport"
	"show|click 1204 141|$mode_viewport"
	"solo|click 1233 161|$mode_viewport"
	"solo off|click 1233 161|$mode_viewport"
	"lock|click 1261 141|1252 132 1270 150"
	"unlock|click 1261 141|1252 132 1270 150"
	"delete|click 740 95|$mode_viewport"
	"undo|key Ctrl+Z|$mode_viewport"
)

# compare <editor's name> <pictures' folder> <rows...>: each row's picture must differ from the one before it in the
# row's rectangle, or match it for a row marked same.
compare() {
	local name=$1 shots=$2 index=0 failed="" row
	shift 2
	for row in "$@"; do
		index=$((index + 1))
		local before after rectangle check
		before=$(printf '%s/%02d.png' "$shots" $((index - 1)))
		after=$(printf '%s/%02d.png' "$shots" $index)
		rectangle=$(echo "$row" | cut -d'|' -f3)
		check="differs $before $after $rectangle 0.001"
		[ "$(echo "$row" | cut -d'|' -f4)" != same ] || check="same $before $after $rectangle"
		"$picture_check" $check || failed="$failed, $(echo "$row" | cut -d'|' -f1)"
	done
	[ -z "$failed" ] || fail "the $name editor's picture did not change after: ${failed#, }"
}

# play_mode <rows...>: one run for the setup and one more for each row, each photographed when its script ends.
play_mode() {
	local shots="$project/Saved/Redraw/Mode" index=0 row script="$project/Mode.txt"
	mkdir -p "$shots"
	echo "$mode_setup" | tr ';' '\n' > "$script"
	while :; do
		printf 'tick 0.1\ntick 0.1\n' >> "$script"
		"$tarnwick" "$project" -ExecCmds="Level.PlaceStaticMesh /Game/Fixtures/Tests/FixtureCube; tw.Mode on; tw.Tool Paint" \
			-InputScript="$script" -Screenshot="$(printf '%s/%02d.png' "$shots" $index)" > "$project/Mode$index.log" 2>&1 \
			|| { cat "$project/Mode$index.log"; fail "the mode run $index"; }
		[ $index -lt $# ] || break
		index=$((index + 1))
		row=${!index}
		echo "$row" | cut -d'|' -f2 | tr ';' '\n' >> "$script"
	done
	compare mode "$shots" "$@"
}

# play <editor's name> <asset> <setup lines, separated by ;> <rows...>: writes the input script of the rows, runs it and
# compares each picture with the one before it.
play() {
	local name=$1 asset=$2 setup=$3
	shift 3
	local script="$project/$name.txt" shots="Saved/Redraw/$name" index=0 row
	mkdir -p "$project/$shots"
	shoot() {
		printf 'tick 0.1\nexec tw.Screenshot %s/%02d.png frames=1\ntick 0.1\ntick 0.1\ntick 0.1\n' "$shots" "$1" >> "$script"
	}
	echo "$setup" | tr ';' '\n' > "$script"
	shoot 0
	for row in "$@"; do
		index=$((index + 1))
		echo "$row" | cut -d'|' -f2 | tr ';' '\n' >> "$script"
		shoot $index
	done
	"$tarnwick" "$project" -taskthreads=0 -backgroundthreads=0 -ExecCmds="tw.OpenEditor $asset" -InputScript="$script" \
		> "$project/$name.log" 2>&1 || { cat "$project/$name.log"; fail "the $name run"; }
	grep -q "Played [0-9]* input steps from $script." "$project/$name.log" || { cat "$project/$name.log"; fail "$name: not played"; }
	compare "$name" "$project/$shots" "$@"
}
play StaticMesh /Game/Fixtures/Tests/FixtureCube "click 440 388;exec tw.Editor add-hull;drag 768 300 560 300;tick 0.2;click 825 684;tick 0.1" \
	"${static_edits[@]}"
play Context /Game/Fixtures/Tests/ArticulatedFixture "exec tw.Editor select upperarm_l" "${context_edits[@]}"
play_mode "${mode_edits[@]}"
echo "EditRedrawProofTest passed"
