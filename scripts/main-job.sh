#!/usr/bin/env bash
# The main job on the default machine: open it (creating it on first use) and show its summary, install
# the built driver by hand, then open the printer's document and device sheets headless under UI scripts
# that save a screenshot of every page into screenshots/.
set -euo pipefail
build=${1:-build}
machine=${2:-machine}
shots=${3:-screenshots}
vwin="$build/bin/vwin"
printer="Thermal Receipt Printer Wvx3364"

"$vwin" --machine "$machine" info
echo
"$vwin" --machine "$machine" install-driver --from "$build/package/driver"
echo

# The scripts live beside the screenshots they take. 12320 is the sheet's tab control: a click on its
# first tab gives it the focus, and each Right key goes to the next page.
mkdir -p "$shots"
cat >"$shots/preferences.script" <<EOF
window "$printer Printing Preferences"
screenshot preferences-1-layout.png
click 12320 10 10
key Right
screenshot preferences-2-paper-quality.png
key Right
screenshot preferences-3-version.png
click Cancel
EOF
cat >"$shots/device.script" <<EOF
window "$printer Properties"
screenshot device-1-general.png
click 12320 10 10
key Right
screenshot device-2-version.png
click Cancel
EOF

"$vwin" --machine "$machine" properties "$printer" --preferences --script "$shots/preferences.script"
"$vwin" --machine "$machine" properties "$printer" --device --script "$shots/device.script"
echo
echo "Screenshots of every page are in $(cd "$shots" && pwd):"
for picture in "$shots"/*.png; do echo "  $(basename "$picture")"; done
