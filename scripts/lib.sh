# Shared by scripts/test and scripts/orvel: package installation and build trees.
# shellcheck shell=bash

ORVEL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ORVEL_JOBS=${ORVEL_JOBS:-$(nproc 2>/dev/null || echo 4)}

orvel_package_list()
{
    cat "$ORVEL_ROOT/scripts/debian-packages.txt" "$ORVEL_ROOT/scripts/test-data-packages.txt" | grep -v '^\s*#' \
        | grep -v '^\s*$' | "$@"
}

# dpkg rewrites its status file at the end of every install and removal, and journals in updates/ what it has not
# folded in yet: a stamp that records both goes stale with them.
orvel_dpkg_status()
{
    local admin=${DPKG_ADMINDIR:-/var/lib/dpkg}
    stat -L -c '%n %d %i %s %y' "$admin/status" "$admin/updates" 2>/dev/null || echo none
}

# Installs the Debian packages of scripts/debian-packages.txt and scripts/test-data-packages.txt (plus any given as
# arguments) that are missing. Once they are all there, a stamp in the user's cache holds the list and the state of
# dpkg's database, so the next run with the same list and nothing installed or removed since asks dpkg nothing.
orvel_ensure_packages()
{
    local list wanted=() pkg key stamp="" dir=${XDG_CACHE_HOME:-${HOME:-}/.cache}/orvel
    list=$(orvel_package_list cat)
    IFS=$' \t\n' read -r -d '' -a wanted <<<"$list" || true
    wanted+=("$@")
    # Taken before dpkg is asked: a change while it answers leaves the stamp stale, never wrongly fresh.
    key="$(orvel_dpkg_status)"$'\n'"$(printf '%s\n' "${wanted[@]}")"
    if [ -n "${XDG_CACHE_HOME:-}${HOME:-}" ]; then
        stamp=$dir/packages
        [ $# -gt 0 ] && stamp=$dir/packages-$(printf '%s\n' "$@" | cksum | cut -d' ' -f1)
        if [ -f "$stamp" ] && [ "$(<"$stamp")" = "$key" ]; then
            return 0
        fi
    fi
    # One query for the whole list: dpkg names each installed package once per architecture.
    local -A installed=()
    local status name arch_name
    while IFS=$'\t' read -r status name arch_name; do
        case "$status:$name:$arch_name" in
        *" ok installed:"?*:?*) installed[$name]=1 installed[$arch_name]=1 ;;
        esac
    done < <(dpkg-query -W -f='${Status}\t${Package}\t${binary:Package}\n' "${wanted[@]}" 2>/dev/null || true)
    local missing=()
    for pkg in "${wanted[@]}"; do
        [ -n "${installed[$pkg]:-}" ] || missing+=("$pkg")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing missing packages: ${missing[*]}" >&2
        local sudo=()
        if [ "$(id -u)" -ne 0 ]; then
            sudo=(sudo)
        fi
        export DEBIAN_FRONTEND=noninteractive
        "${sudo[@]}" apt-get update -qq || return 1
        "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
        # The install changed dpkg's database: the next run checks once more against the new state.
        return 0
    fi
    if [ -n "$stamp" ]; then
        # The stamp only saves time: a cache that cannot be written costs the check, nothing else.
        { mkdir -p "$dir" && printf '%s\n' "$key" >"$stamp.$$" && mv -f "$stamp.$$" "$stamp"; } 2>/dev/null \
            || rm -f "$stamp.$$" 2>/dev/null || true
    fi
    return 0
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

# orvel_build_if_changed DIR PRODUCT CMAKE-ARGS...: orvel_build, skipped when DIR's last build through here
# succeeded, PRODUCT is there and nothing it may depend on has changed since: no file or folder of the source tree
# (build trees, .git and caches aside), no package (system headers and libraries), no reconfiguration of DIR.
orvel_build_if_changed()
{
    local dir=$1 product=$2
    shift 2
    local stamp=$dir/.orvel-built
    if [ -f "$stamp" ] && [ -e "$product" ] && [ -f "$dir/CMakeCache.txt" ] && [ ! "$dir/CMakeCache.txt" -nt "$stamp" ] \
        && [ "$(<"$stamp")" = "$(orvel_dpkg_status)" ] && ! orvel_tree_newer_than "$stamp" "$dir"; then
        return 0
    fi
    rm -f "$stamp"
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake -S "$ORVEL_ROOT" -B "$dir" "$@" || return 1
    fi
    # Stamped before the build starts, so that a file saved during the build is newer than the stamp.
    local next=$stamp.$$
    orvel_dpkg_status >"$next" || return 1
    if ! cmake --build "$dir" -j"$ORVEL_JOBS"; then
        rm -f "$next"
        return 1
    fi
    mv -f "$next" "$stamp"
}

# orvel_tree_newer_than STAMP BUILD-DIR: whether a file or folder of the source tree is newer than STAMP. A folder
# changes when a file is added, removed or renamed in it. Build trees (any top folder holding a CMakeCache.txt, and
# BUILD-DIR wherever it is), .git and editor caches are no source.
orvel_tree_newer_than()
{
    local stamp=$1 build top
    build=$(cd "$2" && pwd) || return 0
    local prune=(-path "$ORVEL_ROOT/.git" -o -path "$ORVEL_ROOT/.cache" -o -path "$ORVEL_ROOT/.worktrees" -o -path "$build")
    for top in "$ORVEL_ROOT"/*/; do
        [ -f "${top}CMakeCache.txt" ] && prune+=(-o -path "${top%/}")
    done
    [ -n "$(find "$ORVEL_ROOT" \( "${prune[@]}" \) -prune -o -newer "$stamp" -print -quit)" ]
}
