#!/usr/bin/env bash
# Installs the Debian packages the toolkit builds and tests with; only what is
# missing is installed, so running it again costs a few dpkg queries.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  libeigen3-dev libcgal-dev libgmp-dev libmpfr-dev libboost-dev libboost-thread-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # The fuzz build: clang with its sanitizer and libFuzzer runtimes, clang's
  # OpenMP, and llvm-symbolizer so that a finding's stack names its lines.
  clang libclang-rt-14-dev libomp-dev llvm
  # The plug-ins (mkoctfile, octave-cli), and tetgen for their end-to-end test.
  octave octave-dev
  tetgen
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
