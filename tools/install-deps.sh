#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs to build, test and run,
# skipping those already present. Needs root or sudo.
set -euo pipefail
packages=(
  build-essential cmake ninja-build lld pkg-config git
  qtbase5-dev qtmultimedia5-dev libqt5multimedia5-plugins libqt5svg5-dev
  qttools5-dev qttools5-dev-tools qttranslations5-l10n
  libopencv-dev libcurl4-openssl-dev libssl-dev openssl
  libtesseract-dev tesseract-ocr-chi-sim tesseract-ocr-eng fonts-noto-cjk
  libbenchmark-dev libturbojpeg0-dev
  libavcodec-dev libavformat-dev libswscale-dev libswresample-dev libavutil-dev ffmpeg
  xvfb xauth x11-utils imagemagick python3 openbox libxcb1-dev poppler-utils
  bash tar rsync psmisc xdg-utils coreutils
  dpkg-dev fakeroot file lintian appstream
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
