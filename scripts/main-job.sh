#!/usr/bin/env bash
# The main job on the default machine: open it (creating it on first use) and show its summary, install
# the built driver by hand, then open the printer's document and device sheets headless under UI scripts
# that save a screenshot of every page into screenshots/: Main, Water Mark with a text and with an image
# watermark, Operation with its End of Document dialog open, and Font.
set -euo pipefail
build=${1:-build}
machine=${2:-machine}
shots=${3:-screenshots}
vwin="$build/bin/vwin"
printer="Thermal Receipt Printer Wvx3364"
root=$(cd "$(dirname "$0")/.." && pwd)

"$vwin" --machine "$machine" info
echo
"$vwin" --machine "$machine" install-driver --from "$build/package/driver"
echo
# The virtual printer on 127.0.0.1:9100, where the installed printer's port sends its jobs; it keeps
# running after this job (`vwin printer jobs` lists what it printed, `vwin printer stop` ends it).
"$vwin" --machine "$machine" printer start || echo "The virtual printer did not start; see $machine/printer/vprinter.log"
echo

# The picture of the image watermark, put on the machine.
mkdir -p "$machine/drive_c/Watermark"
cp "$root/resources/plugin/rotate_normal.bmp" "$machine/drive_c/Watermark/receipt.bmp"

# The scripts live beside the screenshots they take. 12320 is the sheet's tab control: a click on its
# first tab gives it the focus, and each Right key goes to the next page. Choosing a watermark turns
# printing as graphics on, which the plug-in says in a message box (answered OK); the file dialog of the
# image watermark is answered before its Browse button is clicked.
mkdir -p "$shots"
rm -f "$shots"/*.png
cat >"$shots/preferences.script" <<EOF
window "$printer Printing Preferences"
screenshot preferences-1-layout.png
click 12320 10 10
key Right
screenshot preferences-2-paper-quality.png
key Right
screenshot preferences-3-main.png
key Right
answer OK
check "Text Water Mark"
select 1021 "DejaVu Sans"
click 1052
key End
key Backspace
key Backspace
type "28"
key Tab
screenshot preferences-4-watermark-text.png
answer file "C:/Watermark/receipt.bmp"
check "Image Water Mark"
click "Browse..."
screenshot preferences-5-watermark-image.png
click 12320 10 10
key Right
key Right
key Right
key Right
screenshot preferences-6-operation.png
click "End of Document"
screenshot preferences-7-operation-end-of-document.png
click Cancel
key Right
screenshot preferences-8-version.png
click Cancel
EOF
cat >"$shots/device.script" <<EOF
window "$printer Properties"
screenshot device-1-general.png
click 12320 10 10
key Right
screenshot device-2-font.png
key Right
screenshot device-3-version.png
click Cancel
EOF

"$vwin" --machine "$machine" properties "$printer" --preferences --script "$shots/preferences.script"
"$vwin" --machine "$machine" properties "$printer" --device --script "$shots/device.script"
echo
echo "Screenshots of every page are in $(cd "$shots" && pwd):"
for picture in "$shots"/*.png; do echo "  $(basename "$picture")"; done
