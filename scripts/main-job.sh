#!/usr/bin/env bash
# The main job, as a person would do it on a new computer: a fresh default machine, the package medium put
# in it and the virtual printer switched on; the setup program installs a receipt printer on a network
# port that reaches the virtual printer (a screenshot of every wizard page); the installed printer's
# document and device sheets are opened through the printer driver host, which loads the plug-in the setup
# program installed (a screenshot of every page); a receipt is printed to it and the virtual printer's
# picture of it is kept; the wizard's pages are shown again on Chinese and Portuguese machines; and the
# uninstaller removes everything the setup program installed, showing what of the package remains.
set -euo pipefail
build=${1:-build}
machine=${2:-machine}
shots=${3:-screenshots}
vwin="$build/bin/vwin"
root=$(cd "$(dirname "$0")/.." && pwd)
model="RKT-50"

mkdir -p "$shots"
shots=$(cd "$shots" && pwd)
rm -f "$shots"/*.png "$shots"/*.script

# A fresh default machine: the one of the last run is switched off and made anew.
if [ -f "$machine/machine.ini" ]; then
  "$vwin" --machine "$machine" printer stop >/dev/null 2>&1 || true
  rm -rf "$machine"
fi
"$vwin" --machine "$machine" init
echo
"$vwin" --machine "$machine" medium --from "$build/medium"
"$vwin" --machine "$machine" printer start
echo

# The wizard pages as the script walks them: licence, series and model, install mode (the detected
# Windows page passes by itself), port page with the virtual printer's address, the result.
wizard_pages() {  # $1: screenshot prefix, $2: the wizard's title in the machine's language
  cat <<EOF
window "$2"
screenshot $1-1-licence.png
check 1057
click IDOK
screenshot $1-2-series.png
check 1019
select 1030 "$model"
click IDOK
screenshot $1-3-mode.png
click IDOK
select 1049 "NET:"
click 1106 8 8
type "127.0.0.1"
screenshot $1-4-port.png
EOF
}

echo "== The setup program installs $model on a network port to the virtual printer"
{ wizard_pages setup-en "Drivane"; echo "click IDOK"; } >"$shots/setup.script"
(cd "$shots" && "$root/$vwin" --machine "$root/$machine" run Drivane.exe --script setup.script) 2>&1 |
  grep -v '^vwin: message' || true
"$vwin" --machine "$machine" prnmngr -l
printer=$("$vwin" --machine "$machine" prnmngr -l | sed -n "s/^Printer name \($model.*\)$/\1/p" | head -n 1)
if [ -z "$printer" ]; then
  echo "The setup program installed no printer named after $model" >&2
  exit 1
fi
echo

echo "== The printer's sheets, through the host that loads the plug-in installed by the setup program"
# 12320 is the sheet's tab control: a click on its first tab gives it the focus, and each Right key goes
# to the next page.
cat >"$shots/preferences.script" <<EOF
window "$printer Printing Preferences"
screenshot preferences-1-layout.png
tab "Layout"
key Right
screenshot preferences-2-paper-quality.png
key Right
screenshot preferences-3-main.png
key Right
screenshot preferences-4-watermark.png
key Right
screenshot preferences-5-operation.png
click "End of Document"
screenshot preferences-6-operation-end-of-document.png
click Cancel
tab "1D Code"
screenshot preferences-7-1d-code.png
click 1036
tab "2D Code"
select 1202 "QR Code"
screenshot preferences-8-2d-code.png
click 1106
tab "Version"
screenshot preferences-9-version.png
click Cancel
EOF
cat >"$shots/device.script" <<EOF
window "$printer Properties"
screenshot device-1-general.png
tab "Download"
screenshot device-2-download.png
tab "Font"
screenshot device-3-font.png
tab "Version"
screenshot device-4-version.png
click Cancel
EOF
(cd "$shots" && "$root/$vwin" --machine "$root/$machine" properties "$printer" --preferences --script preferences.script)
# The 1D and 2D Code pages each printed their test symbol: the bytes that arrived and the printer's picture.
for _ in $(seq 50); do
  [ "$(ls -d "$machine"/printer/jobs/*/ 2>/dev/null | wc -l)" -ge 2 ] && [ -f "$(ls -d "$machine"/printer/jobs/*/ | sort | tail -n 1)receipt.png" ] && break
  sleep 0.1
done
set -- $(ls -d "$machine"/printer/jobs/*/ 2>/dev/null | sort | tail -n 2)
for symbol in 1d-code 2d-code; do
  if [ -n "${1:-}" ]; then
    cp "$1/received.bin" "$shots/printed-$symbol.bin"
    cp "$1/receipt.png" "$shots/printed-$symbol.png"
    echo "printed-$symbol.bin: $(od -An -tx1 -v "$1/received.bin" | tr -s ' \n' ' ')"
    shift
  else
    echo "The virtual printer has not printed the $symbol test symbol; see $machine/printer/vprinter.log" >&2
  fi
done
(cd "$shots" && "$root/$vwin" --machine "$root/$machine" properties "$printer" --device --script device.script)
echo

echo "== A receipt printed to $printer"
receipt="$shots/receipt.bin"
{
  printf '\033@'
  printf '\033a\001Veltran driver package\n'
  printf '\033a\000Printer: %s\n' "$printer"
  printf 'Installed by the setup program on a\nnetwork port to the virtual printer.\n\n'
  printf '\035VA\003'
} >"$receipt"
"$vwin" --machine "$machine" print "/D:$printer" "$receipt"
# The printer stores the job once the connection has ended; give it up to five seconds.
for _ in $(seq 50); do
  picture=$(ls "$machine"/printer/jobs/*/receipt.png 2>/dev/null | sort | tail -n 1 || true)
  [ -n "$picture" ] && break
  sleep 0.1
done
"$vwin" --machine "$machine" printer jobs
if [ -n "$picture" ]; then
  cp "$picture" "$shots/printed-receipt.png"
else
  echo "The virtual printer has not printed the receipt; see $machine/printer/vprinter.log" >&2
fi
echo

echo "== The Utility page: the printer's self-test, and a paper size of the user's own"
# The page prints the self-test through the spooler to the virtual printer and saves the form "Ticket 58"
# (58.0 x 120.0 mm); the spooler's form list then shows it to every program, the document sheet included.
jobs_before=$(ls -d "$machine"/printer/jobs/*/ 2>/dev/null | wc -l)
cat >"$shots/utility.script" <<EOF
window "$printer Properties"
tab "Utility"
click "SelfTest"
click 1052
key End
key Shift+Home
type "Ticket 58"
click 1047
key End
key Shift+Home
type "580"
click 1048
key End
key Shift+Home
type "1200"
click "Save Paper Size"
expect selected 1094 "Custom Paper-Ticket 58"
expect text 1052 "Ticket 58"
screenshot device-utility.png
click OK
EOF
(cd "$shots" && "$root/$vwin" --machine "$root/$machine" properties "$printer" --device --script utility.script)
echo "The spooler's forms of the driver (vwin prnform -l):"
"$vwin" --machine "$machine" prnform -l | grep 'Custom Paper-'
cat >"$shots/paper-list.script" <<EOF
window "$printer Printing Preferences"
tab "Main"
select 1020 "Custom Paper-Ticket 58"
screenshot preferences-main-user-form.png
click Cancel
EOF
(cd "$shots" && "$root/$vwin" --machine "$root/$machine" properties "$printer" --preferences --script paper-list.script)
echo "The document sheet's paper list offers it (preferences-main-user-form.png)."
for _ in $(seq 50); do
  [ "$(ls -d "$machine"/printer/jobs/*/ 2>/dev/null | wc -l)" -gt "$jobs_before" ] && break
  sleep 0.1
done
"$vwin" --machine "$machine" printer jobs | tail -n 1
selftest=$(ls "$machine"/printer/jobs/*/receipt.png 2>/dev/null | sort | tail -n 1 || true)
if [ "$(ls -d "$machine"/printer/jobs/*/ 2>/dev/null | wc -l)" -gt "$jobs_before" ] && [ -n "$selftest" ]; then
  cp "$selftest" "$shots/printed-selftest.png"
  echo "The virtual printer's self-test page: printed-selftest.png"
else
  echo "The virtual printer has not printed the self-test; see $machine/printer/vprinter.log" >&2
fi
echo

echo "== A logo of the package downloaded to $printer from the Download page"
# The medium's wizard picture, an 8-bit bitmap, is added to the logo list, made monochrome with Error
# Diffuse and sent with Download all; the virtual printer keeps it in its logo memory and prints it. The
# page deletes its preview files when the sheet closes, so `vwin logo convert` writes the same previews
# beside the screenshots, and the logo the printer received must be what `vwin logo pack` makes of the
# monochrome one.
latest_job() { ls -d "$machine"/printer/jobs/*/ 2>/dev/null | sort | tail -n 1 || true; }
wait_for_job_after() {  # $1: the latest job folder before; prints the new one
  local job
  for _ in $(seq 50); do
    job=$(latest_job)
    [ -n "$job" ] && [ "$job" != "$1" ] && [ -f "$job/summary.txt" ] && { echo "$job"; return; }
    sleep 0.1
  done
}
cat >"$shots/logo.script" <<EOF
window "$printer Properties"
tab "Download"
answer file "C:/Drivane/DRVCONFIG/Left.bmp"
click 1042
click 1041 40 28
click 1061
click 1092
screenshot download-1-logo.png
click 1044
click Cancel
EOF
before=$(latest_job)
(cd "$shots" && "$root/$vwin" --machine "$root/$machine" properties "$printer" --device --script logo.script)
logo_job=$(wait_for_job_after "$before")
if [ -z "$logo_job" ]; then
  echo "The virtual printer has received no logo; see $machine/printer/vprinter.log" >&2
  exit 1
fi
cp "$logo_job/received.bin" "$shots/logo-received.bin"
cp "$build/medium/DRVCONFIG/Left.bmp" "$shots/logo-source.bmp"
"$vwin" logo convert "$shots/logo-source.bmp" --method 3
mv "$shots/logo-sourceTemp.bmp" "$shots/logo-mono-preview.bmp"
"$vwin" logo convert "$shots/logo-source.bmp" --gray
mv "$shots/logo-sourceTemp.bmp" "$shots/logo-gray-preview.bmp"
"$vwin" logo pack "$shots/logo-mono-preview.bmp" -o "$shots/logo-mono.bin"
# The job: 1B 63 3B 01, 1C 71 01, the logo, 0A 1B 63 3B 00.
if tail -c +8 "$shots/logo-received.bin" | head -c -5 | cmp -s - "$shots/logo-mono.bin"; then
  echo "The printer received the logo vwin logo makes of the picture ($(wc -c <"$shots/logo-received.bin") bytes)."
else
  echo "The logo the printer received differs from vwin logo's; see $shots/logo-received.bin" >&2
  exit 1
fi
"$vwin" --machine "$machine" printer logos --out "$shots/printer-logos"
cp "$shots/printer-logos/logo1.png" "$shots/printer-logo-1.png"
before=$(latest_job)
printf '\033a\001\034p\001\000\nNV logo 1\n\n\035VA\003' >"$shots/logo-print.bin"
"$vwin" --machine "$machine" print "/D:$printer" "$shots/logo-print.bin"
printed=$(wait_for_job_after "$before")
[ -n "$printed" ] && cp "$printed/receipt.png" "$shots/printed-logo.png"
echo

echo "== The wizard in Chinese and in Portuguese"
for language in "0x0804:cn:打印机驱动安装程序" "0x0416:pt:Setup do Driver da Impressora"; do
  IFS=: read -r id name title <<<"$language"
  other="$build/main-job-$name"
  rm -rf "$other"
  "$vwin" --machine "$other" init --lang "$id" >/dev/null
  "$vwin" --machine "$other" medium --from "$build/medium" >/dev/null
  { wizard_pages "setup-$name" "$title"; echo "click IDCANCEL"; } >"$shots/setup-$name.script"
  (cd "$shots" && "$root/$vwin" --machine "$root/$other" run Drivane.exe --script "setup-$name.script") 2>&1 |
    grep -v '^vwin: message' || true
done

echo
echo "== The uninstaller removes what the setup program installed"
cat >"$shots/uninstall.script" <<EOF
window "Uninstall"
screenshot uninstall-1-entries.png
sysmenu "About Uninstall..."
window "About Uninstall"
screenshot uninstall-2-about.png
click IDOK
window "Uninstall"
click 1012
screenshot uninstall-3-checked.png
click 1002
wait window "Restart Windows" 600000
screenshot uninstall-4-restart.png
click IDCANCEL
wait enabled IDCANCEL 600000
screenshot uninstall-5-done.png
click IDCANCEL
EOF
(cd "$shots" && "$root/$vwin" --machine "$root/$machine" run Pruvex.exe --script uninstall.script) 2>&1 |
  grep -v '^vwin: message' || true
# What is left of the package: its printers, drivers, port monitors, print processors and ports.
left=0
for listing in "prnmngr:Printer name" "prndrvr:Driver name" "prnmon:Monitor name" "prnproc:Print processor" \
  "prnport:Port name"; do
  IFS=: read -r command label <<<"$listing"
  found=$("$vwin" --machine "$machine" "$command" -l | grep "^$label" | grep -E "$model|Veltran|KV" || true)
  if [ -n "$found" ]; then
    echo "$found"
    left=1
  fi
done
if [ "$left" = 0 ]; then
  echo "Nothing of the package remains: no printer, driver, port monitor, print processor or port of it."
fi
# The uninstaller in Chinese and in Portuguese (nothing is installed on those machines).
for language in "cn:打印机卸载程序" "pt:Desinstalar"; do
  IFS=: read -r name title <<<"$language"
  printf 'window "%s"\nscreenshot uninstall-%s.png\nclick IDCANCEL\n' "$title" "$name" >"$shots/uninstall-$name.script"
  (cd "$shots" && "$root/$vwin" --machine "$root/$build/main-job-$name" run Pruvex.exe --script "uninstall-$name.script") \
    2>&1 | grep -v '^vwin: message' || true
done
echo
echo "The virtual printer keeps running on 127.0.0.1:9100 ('$vwin --machine $machine printer stop' ends it)."
echo "Screenshots of every page are in $shots:"
for picture in "$shots"/*.png; do echo "  $(basename "$picture")"; done
