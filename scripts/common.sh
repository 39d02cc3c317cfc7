# shellcheck shell=bash
# What the scripts share: installing packages and building a preset. Sourced, not run.
# Both write to standard error only, so that a script's standard output is its program's.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

build_packages=(g++ cmake ninja-build libboost-dev nlohmann-json3-dev
                libgtest-dev libgmock-dev libbenchmark-dev)

is_debian() { command -v dpkg-query >/dev/null && command -v apt-get >/dev/null; }
has_header() { g++ -std=c++20 -E -x c++ -include "$1" /dev/null >/dev/null 2>&1; }

# has_package PACKAGE: asks dpkg, and on any other system looks for what the package would bring.
has_package() {
  if is_debian; then
    [[ $(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null) == installed* ]]
    return
  fi
  case $1 in
    libboost-dev) has_header boost/tuple/tuple.hpp ;;
    nlohmann-json3-dev) has_header nlohmann/json.hpp ;;
    libgtest-dev) has_header gtest/gtest.h ;;
    libgmock-dev) has_header gmock/gmock.h ;;
    libbenchmark-dev) has_header benchmark/benchmark.h ;;
    *) command -v "${1%-build}" >/dev/null ;;
  esac
}

# ensure_packages PACKAGE...: installs the Debian packages that are missing, or else names them.
ensure_packages() {
  local package missing=() sudo=()
  for package in "$@"; do
    has_package "$package" || missing+=("$package")
  done
  ((${#missing[@]})) || return 0

  ((EUID == 0)) || sudo=(sudo)
  if ! is_debian || { ((EUID != 0)) && ! command -v sudo >/dev/null; }; then
    echo "Please install what Debian calls: ${missing[*]}"
    return 1
  fi
  echo "Installing ${missing[*]}"
  "${sudo[@]}" apt-get update -qq </dev/null
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
} >&2

# build PRESET [TARGET]: configures and builds. Warnings are errors when CI is set.
build() {
  ensure_packages "${build_packages[@]}"
  cmake -S "$root" --preset "$1" --log-level=WARNING \
    -DCMAKE_COMPILE_WARNING_AS_ERROR="${CI:-OFF}" >/dev/null
  cmake --build "$root/build/$1" --target "${2:-all}"
} >&2
