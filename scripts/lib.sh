# Shared by run.sh and test.sh: install what scripts/packages.txt lists and build one preset.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

install_packages() {
    local wanted missing=()
    wanted=$(grep -v '^#' "$root/scripts/packages.txt" | grep -v '^$')
    for p in $wanted; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build_preset PRESET [TARGET...]: configure and build, everything when no target is named.
build_preset() {
    local preset=$1
    shift
    local launcher=()
    # A compiler cache, where the machine has one, spares rebuilding what an earlier build made.
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake --preset "$preset" -S "$root" "${launcher[@]}" >/dev/null
    cmake --build --preset "$preset" ${1:+--target "$@"}
}

# Fails, naming the places, when a source file differs from what .clang-format makes of it.
check_format() {
    find "$root/src" "$root/tests" "$root/bench" \( -name '*.cpp' -o -name '*.h' \) -print0 |
        xargs -0 clang-format --dry-run --Werror
}

# stage NAME COMMAND...: runs the command, then prints how long it took, so a slow stage shows.
stage() {
    local name=$1 start=$SECONDS
    shift
    "$@"
    echo "== $name: $((SECONDS - start)) s"
}
