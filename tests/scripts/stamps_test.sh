#!/usr/bin/env bash
# Drives scripts/orvel and scripts/lib.sh in a scratch tree whose dpkg-query, apt-get, sudo and cmake are stand-ins
# that log each call: checks when the package and build checks run, and when their stamps spare them.
# Usage: stamps_test.sh SOURCE-ROOT WORK-DIR
set -euo pipefail
src=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
root=$work/root bin=$work/bin log=$work/calls
export DPKG_ADMINDIR=$work/dpkg XDG_CACHE_HOME=$work/cache HOME=$work/home ORVEL_JOBS=2 STUB_LOG=$log
unset ORVEL_BUILD_DIR XDG_RUNTIME_DIR
mkdir -p "$root/scripts" "$root/tools/hello" "$root/core/sub" "$bin" "$DPKG_ADMINDIR/updates" "$HOME"
cp "$src/scripts/lib.sh" "$src/scripts/orvel" "$root/scripts/"
printf '# build\nalpha\nbeta\n\n' >"$root/scripts/debian-packages.txt"
printf '# data\ngamma\n' >"$root/scripts/test-data-packages.txt"
echo 'int main() {}' >"$root/tools/hello/main.cpp"
echo 'int f();' >"$root/core/sub/a.cpp"
# The installed packages, one a line; the status file is rewritten on each change, as dpkg does.
printf 'alpha\ngamma\n' >"$DPKG_ADMINDIR/installed"
cp "$DPKG_ADMINDIR/installed" "$DPKG_ADMINDIR/status"

cat >"$bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
echo dpkg-query >>"$STUB_LOG"
shift 2 # -W -f=FORMAT
rc=0
for p in "$@"; do
    if grep -qx "$p" "$DPKG_ADMINDIR/installed"; then
        printf 'install ok installed\t%s\t%s:amd64\n' "$p" "$p"
    else
        echo "dpkg-query: no packages found matching $p" >&2
        rc=1
    fi
done
exit $rc
STUB
cat >"$bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "apt-get $*" >>"$STUB_LOG"
[ "$1" = update ] && exit 0
for p in "$@"; do
    case "$p" in -*|install) ;; *) echo "$p" >>"$DPKG_ADMINDIR/installed" ;; esac
done
cp "$DPKG_ADMINDIR/installed" "$DPKG_ADMINDIR/status"
STUB
cat >"$bin/sudo" <<'STUB'
#!/usr/bin/env bash
exec "$@"
STUB
# Configuring writes the cache; building makes every tool, unless a file named fail-build is in the source tree.
cat >"$bin/cmake" <<'STUB'
#!/usr/bin/env bash
if [ "$1" = --build ]; then
    echo "cmake --build" >>"$STUB_LOG"
    [ -e "$STUB_ROOT/fail-build" ] && exit 1
    mkdir -p "$2/tools"
    for t in "$STUB_ROOT"/tools/*/; do
        printf '#!/bin/sh\necho "ran %s $*"\n' "$(basename "$t")" >"$2/tools/orvel-$(basename "$t")"
        chmod +x "$2/tools/orvel-$(basename "$t")"
    done
else
    echo "cmake configure" >>"$STUB_LOG"
    mkdir -p "$4" && touch "$4/CMakeCache.txt"
fi
STUB
chmod +x "$bin"/*
export PATH=$bin:$PATH STUB_ROOT=$root

failures=0
build=$root/build-release
check()
{
    local what=$1 expected=$2 actual
    actual=$(sort "$log" | uniq -c | sed 's/^ *//' | paste -sd, -)
    if [ "$actual" != "$expected" ]; then
        echo "FAIL: $what: calls '$actual', expected '$expected'" >&2
        failures=$((failures + 1))
    else
        echo "PASS: $what"
    fi
}
# Sources older than any stamp, so that a change made by a case is newer even on a coarse file clock.
age_tree()
{
    find "$root" -path "$build" -prune -o -exec touch -h -d '2001-01-01' {} +
    if [ -f "$build/.orvel-built" ]; then
        touch -d '2001-01-01' "$build/CMakeCache.txt"
        touch -d '2002-01-01' "$build/.orvel-built"
    fi
}
run()
{
    : >"$log"
    age_tree
    local out
    if ! out=$("$root/scripts/orvel" hello one two 2>"$work/stderr"); then
        out=failed
    fi
    [ "$out" = "ran hello one two" ] || {
        echo "FAIL: the tool did not run: $out" >&2
        cat "$work/stderr" >&2
        failures=$((failures + 1))
    }
}
remove_package()
{
    grep -vx "$1" "$DPKG_ADMINDIR/installed" >"$work/left" || true
    mv "$work/left" "$DPKG_ADMINDIR/installed"
    cp "$DPKG_ADMINDIR/installed" "$DPKG_ADMINDIR/status"
}

run
check "a fresh machine installs the missing package and builds" \
    "1 apt-get install -y -qq --no-install-recommends beta,1 apt-get update -qq,1 cmake --build,1 cmake configure,1 dpkg-query"
run
check "after an install the packages are checked once more" "1 dpkg-query"
run
check "with everything up to date nothing is asked or built" ""

remove_package gamma
run
check "a removed package is installed again and the build redone" \
    "1 apt-get install -y -qq --no-install-recommends gamma,1 apt-get update -qq,1 cmake --build,1 dpkg-query"
run
run
check "and then nothing again" ""

printf 'alpha\n' >>"$DPKG_ADMINDIR/updates/0001"
touch -d '2030-01-01' "$DPKG_ADMINDIR/updates"
run
check "a change dpkg has only journalled counts as one" "1 cmake --build,1 dpkg-query"

printf '# build\nalpha\nbeta\ndelta\n' >"$root/scripts/debian-packages.txt"
run
check "a changed package list is checked, its new package installed" \
    "1 apt-get install -y -qq --no-install-recommends delta,1 apt-get update -qq,1 cmake --build,1 dpkg-query"
run
run
check "a changed list, once installed, is not checked again" ""

age_tree
echo 'int g();' >>"$root/core/sub/a.cpp"
: >"$log"
"$root/scripts/orvel" hello >/dev/null 2>&1
check "an edited source is built" "1 cmake --build"

for change in "touch $root/core/sub/new.cpp" "rm $root/core/sub/new.cpp" "mv $root/core/sub $root/core/moved" \
    "rm -r $root/core/moved"; do
    run
    age_tree
    $change
    : >"$log"
    "$root/scripts/orvel" hello >/dev/null 2>&1
    check "a tree change is built: $change" "1 cmake --build"
done

mkdir -p "$root/.git" "$root/.cache" "$root/build-asan"
touch "$root/build-asan/CMakeCache.txt"
run
for change in "$root/.git/index" "$root/.cache/index" "$root/build-asan/object.o" "$root/build-release/object.o"; do
    age_tree
    touch "$change"
    : >"$log"
    "$root/scripts/orvel" hello >/dev/null 2>&1
    check "no build for a change outside the sources: $change" ""
done

run
rm "$root/build-release/tools/orvel-hello"
run
check "a missing tool is built" "1 cmake --build"

age_tree
touch "$root/build-release/CMakeCache.txt"
: >"$log"
"$root/scripts/orvel" hello >/dev/null 2>&1
check "a reconfigured build tree is built" "1 cmake --build"

age_tree
touch "$root/fail-build"
: >"$log"
if "$root/scripts/orvel" hello >/dev/null 2>&1; then
    echo "FAIL: the wrapper ran the tool after a failed build" >&2
    failures=$((failures + 1))
fi
check "a failed build fails the wrapper" "1 cmake --build"
rm "$root/fail-build"
run
check "and is built again on the next run" "1 cmake --build"
run
check "until it succeeds" ""

# A build tree named by ORVEL_BUILD_DIR, deeper in the source tree: its own files are no source either.
export ORVEL_BUILD_DIR=$root/out/release
build=$ORVEL_BUILD_DIR
run
check "a build tree of its own is configured and built" "1 cmake --build,1 cmake configure"
run
check "and its products are no source" ""
unset ORVEL_BUILD_DIR
build=$root/build-release

# scripts/test builds through orvel_build: it checks the packages as the wrapper does and always builds.
: >"$log"
(. "$root/scripts/lib.sh" && orvel_ensure_packages && orvel_build "$root/build-release") >/dev/null 2>&1
check "orvel_build always builds" "1 cmake --build"

if [ $failures -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all checks passed"
