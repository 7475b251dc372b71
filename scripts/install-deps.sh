#!/usr/bin/env bash
# Installs every Debian package the suite needs; only what is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qtbase5-dev qtbase5-dev-tools libqt5svg5-dev libqt5webkit5-dev libqt5x11extras5-dev
  qttools5-dev qttools5-dev-tools libphonon4qt5-dev
  # Sounds play through Phonon's GStreamer back end: plugins-base reads the
  # files, plugins-good decodes the lessons' MP3s (mpg123) and WAVs.
  phonon4qt5-backend-gstreamer gstreamer1.0-plugins-base gstreamer1.0-alsa gstreamer1.0-plugins-good
  libboost-all-dev libcrypto++-dev zlib1g-dev libtinyxml-dev libwslay-dev
  libxerces-c-dev libxalan-c-dev librdf0-dev libraptor2-dev librasqal3-dev libxml2-dev
  libicu-dev libssl-dev ruby-dev libmozjs-102-dev uuid-dev
  libx11-dev libxext-dev libxinerama-dev libxtst-dev libgtk2.0-dev libzip-dev
  libgtest-dev libgmock-dev xvfb xauth openbox ffmpeg
  zip unzip python3 poppler-utils librsvg2-bin
  raptor2-utils libxml2-utils python3-websockets curl iproute2 wrk nginx-light
  fonts-liberation2 qt5-image-formats-plugins locales
  clang libclang-rt-14-dev
  xclip sqlite3 libsqlite3-dev time bc
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
