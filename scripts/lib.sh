# Shared by scripts/test and scripts/orvel: package installation and build trees.
# shellcheck shell=bash

ORVEL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ORVEL_JOBS=${ORVEL_JOBS:-$(nproc 2>/dev/null || echo 4)}

orvel_package_list()
{
    cat "$ORVEL_ROOT/scripts/debian-packages.txt" "$ORVEL_ROOT/scripts/test-data-packages.txt" | grep -v '^\s*#' \
        | grep -v '^\s*$' | "$@"
}

# Installs the Debian packages of scripts/debian-packages.txt and scripts/test-data-packages.txt (plus any given as
# arguments) that are missing.
orvel_ensure_packages()
{
    local wanted missing=() pkg
    wanted=$(orvel_package_list cat)
    for pkg in $wanted "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}" >&2
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq || return 1
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
}

# orvel_build DIR CMAKE-ARGS...: configures DIR once, then builds it with all cores.
orvel_build()
{
    local dir=$1
    shift
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake -S "$ORVEL_ROOT" -B "$dir" "$@" || return 1
    fi
    cmake --build "$dir" -j"$ORVEL_JOBS"
}
