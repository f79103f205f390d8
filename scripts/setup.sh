#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need.
# Idempotent: packages already present are skipped; apt-get update runs only
# when something must be installed.
set -euo pipefail

PACKAGES=(
  cmake g++ ninja-build ccache pkg-config git python3
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libstb-dev fonts-dejavu-core
  libegl-dev libgles-dev libgl-dev libegl-mesa0 libgl1-mesa-dri xvfb xauth xdotool x11-apps
  libbox2d-dev liblua5.2-dev nlohmann-json3-dev zlib1g-dev liblzf-dev
  libzip-dev zipcmp zipmerge ziptool libmuparser-dev libssl-dev libcurl4-openssl-dev
  libsqlite3-dev libturbojpeg0-dev libtweeny-dev libv4l-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
