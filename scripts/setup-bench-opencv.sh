#!/usr/bin/env bash
# Installs Debian's OpenCV for the photo benchmark's references only
# (bench_PhotoSetImageBench). The game and the tests never link it, and
# ./run.sh and ./test.sh never call this script. Idempotent.
set -euo pipefail

if dpkg-query -W -f='${Status}' libopencv-dev 2>/dev/null | grep -q "install ok installed"; then
  echo "setup-bench-opencv: libopencv-dev present"
  exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup-bench-opencv: installing libopencv-dev"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends libopencv-dev
