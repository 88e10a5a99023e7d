#!/usr/bin/env bash
# Installs the Debian packages the build needs when they are missing. As root it runs apt-get;
# otherwise it prints the exact command to run and stops.
set -euo pipefail

packages=(
  g++ make cmake ninja-build ccache clang-format pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev libfontconfig-dev libpng-dev fonts-dejavu-core fonts-wqy-microhei fonts-freefont-ttf fonts-liberation2  # text and screenshots
  imagemagick  # convert, the reference of the logo conversion benchmark
  netcat-openbsd  # nc, the reference receiver of the raw job delivery benchmark
  libmspack-dev gcab libgcab-dev  # cabinets: read by the device setup module, written for the machines' system files
  libzint-dev libzxing-dev  # the virtual printer draws barcodes with zint; its tests read them back with zxing-cpp
  clang libclang-rt-14-dev  # the sanitizer builds and libFuzzer (make sanitize, make fuzz)
  win32-loader  # a PE file with a version resource that nobody in this project wrote, for the loader tests
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "These packages are missing; install them and run the command again:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "Installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
