#!/usr/bin/env bash
# Builds docs/effects.png, a contact sheet of every paint effect: `zoetra-cli effect` runs each
# method that `zoetra-cli effect --list` names on one photo (scaled to 160 pixels wide first) and
# ImageMagick's montage puts the results side by side, each labelled with the method and its
# arguments. Not part of the tests.
#
#   scripts/effects_contact_sheet.sh [PHOTO [OUT]]
#
# PHOTO defaults to the shared harvesters.png, OUT to docs/effects.png. Installs ImageMagick and
# the DejaVu fonts when missing (scripts/deps.sh) and builds zoetra-cli optimized in build/sheet,
# unless ZOETRA_CLI names a zoetra-cli to use. A method without arguments chosen below stops the
# script, so a new effect gets its picture.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
zoetra_install_packages imagemagick fonts-dejavu-core

photo=${1:-../shared/bench-data/harvesters.png}
out=${2:-docs/effects.png}
cli=${ZOETRA_CLI:-}
if [ -z "$cli" ]; then
    zoetra_install_packages $ZOETRA_BUILD_PACKAGES
    cmake -S . -B build/sheet -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOETRA_BUILD_TESTS=OFF -DZOETRA_SANITIZE=OFF >/dev/null
    cmake --build build/sheet --target zoetra-cli >/dev/null
    cli=build/sheet/cli/zoetra-cli
fi

# Arguments for a picture about 160 x 118 pixels; "--size WxH" in front where the destination of
# a resize should differ from the picture.
declare -A arguments=(
    [ColorNoise]="100" [MonoNoise]="100" [Contrast]="128" [Brightness]="100" [Darkness]="100"
    [Saturation]="400" [SplitLight]="2" [KeepRed]="1" [KeepGreen]="1" [KeepBlue]="1"
    [FilterRed]="0 128" [FilterGreen]="0 128" [FilterBlue]="0 128" [Invert]=""
    [SplitBlur]="4" [GaussianBlur]="2" [Mosaic]="8" [Buttonize]="8 200" [Triangles]="9"
    [DrawMandelbrot]="10" [MandelbrotMask]="10" [FlipVertical]="" [FlipHorizontal]=""
    [MirrorRight]="" [MirrorDown]="" [ShadowUpLeft]="" [ShadowUpRight]="" [ShadowDownLeft]=""
    [ShadowDownRight]="" [SpotLight]="60 20 10 140 108" [Trace]="3"
    [Resample]="--size 160x70 Mitchell 2" [ZoomOnto]="0.5 40 30" [SmoothResize]="--size 100x118"
    [TileGrid]="3" [TileSquares]="40" [TileOverlap]="40" [FishEye]="0.7" [Twist]="20"
    [SmoothRotate]="80 59 30" [Wings]="10 100" [Squeeze]="40 sqRound" [Plasma]="20 64"
    [ShakeRows]="0.05" [ShakeColumns]="0.05" [Fold]="0.3"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert "$photo" -resize 160x "$work/photo.png"
cp "$work/photo.png" "$work/000.png"
labels=("original")
files=("$work/000.png")
n=0
while read -r name _; do
    if [ -z "${arguments[$name]+set}" ]; then
        echo "effects_contact_sheet.sh: no arguments chosen for $name" >&2
        exit 1
    fi
    n=$((n + 1))
    file=$(printf '%s/%03d.bmp' "$work" "$n")
    # shellcheck disable=SC2086 # the arguments are words
    "$cli" effect --seed 1 $name ${arguments[$name]} "$work/photo.png" "$file" >/dev/null
    label="$name ${arguments[$name]}"
    labels+=("${label/--size /}")
    files+=("$file")
done < <("$cli" effect --list)

montage_arguments=()
for i in "${!files[@]}"; do
    montage_arguments+=(-label "${labels[$i]}" "${files[$i]}")
done
mkdir -p "$(dirname "$out")"
montage -font DejaVu-Sans -pointsize 11 -background white "${montage_arguments[@]}" \
    -tile 8x -geometry +4+4 "$out"
echo "$out: $((n + 1)) pictures"
