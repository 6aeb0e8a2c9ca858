#!/usr/bin/env bash
# Builds docs/shapes.png, the contact sheet of every shape kind and every gradient fill, from
# zoetra-cli shape. Needs ImageMagick (montage, convert) and a built zoetra-cli.
#
#   scripts/shapes_sheet.sh [ZOETRA_CLI] [OUT.png]
#
# ZOETRA_CLI defaults to build/test/cli/zoetra-cli, OUT.png to docs/shapes.png.
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${1:-build/test/cli/zoetra-cli}
out=${2:-docs/shapes.png}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mapfile -t lines < <("$cli" shape --list)
kinds=() fills=() section=
for line in "${lines[@]}"; do
  case $line in
    kinds:) section=kinds ;;
    fills:) section=fills ;;
    *) if [[ $section == kinds ]]; then kinds+=("$line"); else fills+=("$line"); fi ;;
  esac
done

# Kinds filled with the brush (left of each pair would be too small to read: one picture each).
mkdir -p "$work/kinds" "$work/fills"
n=0
for kind in "${kinds[@]}"; do
  printf -v name '%02d-%s' "$n" "$kind"
  "$cli" shape "$kind" --colors 3070E0,FFFFFF --pen 1 96x64 "$work/kinds/$name.bmp" >/dev/null
  convert "$work/kinds/$name.bmp" "$work/kinds/$name.png"
  n=$((n + 1))
done
n=0
for fill in "${fills[@]}"; do
  printf -v name '%02d-%s' "$n" "$fill"
  "$cli" shape vstRoundRect --fill "$fill" --colors 0020C0,FFE040 --pen 1 96x64 "$work/fills/$name.bmp" >/dev/null
  convert "$work/fills/$name.bmp" "$work/fills/$name.png"
  n=$((n + 1))
done

label() { montage -font DejaVu-Sans -label '%t' "$@"; }
label "$work"/kinds/*.png -tile 8x -geometry +14+4 -pointsize 11 -title "Shape kinds (brush fill)" "$work/kinds.png"
label "$work"/fills/*.png -tile 8x -geometry +14+4 -pointsize 11 -title "Gradient fills (vstRoundRect, brush 0020C0, gradient FFE040)" "$work/fills.png"
convert "$work/kinds.png" "$work/fills.png" -background white -append +repage -depth 8 "$out"
echo "$out: ${#kinds[@]} kinds, ${#fills[@]} fills"
