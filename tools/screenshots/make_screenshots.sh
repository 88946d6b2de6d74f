#!/bin/sh
# Writes the README's reference screenshots to docs/screenshots/ from the built game, each from a
# new record in a scratch data folder, on a virtual display. Run after a change that alters how
# the game looks (models, labels, the interface):
#
#     tools/screenshots/make_screenshots.sh [BUILD_DIR]     (default: build)
#
# Needs xvfb-run and xauth (scripts/setup installs them).
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
game="$root/${1:-build}/app/fieldshelf"
out="$root/docs/screenshots"
[ -x "$game" ] || { echo "make_screenshots: no game at $game (build it first)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "make_screenshots: xvfb-run is not installed" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM
mkdir -p "$out"

# shot NAME FRAMES [play options...]: NAME.png after FRAMES frames of a new game.
shot() {
    name=$1 frames=$2
    shift 2
    SDL_AUDIODRIVER=dummy xvfb-run -a "$game" play --accept-policy --data-dir "$scratch/$name" \
        --frames "$frames" --screenshot "$out/$name.png" "$@" >"$scratch/$name.log" 2>&1 ||
        { cat "$scratch/$name.log" >&2; exit 1; }
    echo "make_screenshots: $out/$name.png"
}

# A step right puts the farmer on the welcome coins; the shot shows them arriving at the counter.
printf '2.0 key down RightArrow\n2.5 key up RightArrow\n' >"$scratch/coins.txt"
# In the market, a few steps up bring the shelves and their customers into view.
printf '0.5 key down UpArrow\n2.5 key up UpArrow\n' >"$scratch/market.txt"

shot start 240 --window 1280x720
shot coins-collected 165 --window 1280x720 --input "$scratch/coins.txt"
shot crowd 600 --window 1280x720 --crowd
shot portrait 240 --window 1280x720 --portrait
shot market-customers 1500 --window 1280x720 --portrait --scene Market --input "$scratch/market.txt"
