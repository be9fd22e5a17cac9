# Shared by scripts/run and scripts/test: the Debian packages the program
# needs, installed only when missing, and the build.

packages=(
    g++ cmake make pkg-config
    qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev
    libmariadb-dev mariadb-server mariadb-client
    libsodium-dev unicode-data bzip2 fonts-noto-cjk
)

# Ends the script with one line on standard error.
fail() {
    echo "scripts/${0##*/}: $*" >&2
    exit 1
}

ensure_packages() {
    local missing=() package
    for package in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    [[ ${#missing[@]} -eq 0 ]] && return 0
    local sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        command -v sudo >/dev/null \
            || fail "these packages are missing and there is no sudo to install them: ${missing[*]} (as root: apt-get install ${missing[*]})"
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq \
        && "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" \
        || fail "could not install: ${missing[*]}"
}

# The build folder: KVN_BUILD_DIR, else build/ of the source tree.
build_dir=${KVN_BUILD_DIR:-$root/build}
cmake_options=()

# Writes the build system into the build folder, with the CMake options in
# cmake_options.
configure() {
    quietly cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${cmake_options[@]}"
}

# build [TARGET...]: builds the targets, all of them when none are named,
# configuring first when the build folder has no build system yet. It says
# one line when it begins and one when it ends; what CMake and the compiler
# say shows only when the build fails. A build folder that holds no program
# yet is built from nothing, which takes minutes: that is said first.
build() {
    if [[ ! -f $build_dir/CMakeCache.txt || ! ( -f $build_dir/Makefile || -f $build_dir/build.ninja ) ]]; then
        configure
    fi
    if [[ -x $build_dir/src/app/karvelin ]]; then
        echo "Building the program..."
    else
        echo "Building the program; the first build takes several minutes..."
    fi
    local targets=()
    [[ $# -eq 0 ]] || targets=(--target "$@")
    quietly cmake --build "$build_dir" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${targets[@]}"
    if grep -qE "$progress_mark(Building|Linking) " "$(build_log)"; then
        echo "The program is built."
    else
        echo "The program is up to date."
    fi
}

# The output of the build's last step, CMake's and the compiler's.
build_log() {
    printf '%s/build.log\n' "$build_dir"
}

# How Make and Ninja begin a line of the build's progress, as in
# "[ 45%] Building CXX object ..." or "[12/130] Linking CXX executable ...".
progress_mark='^\[ *[0-9]+(%|/[0-9]+)\] '

# quietly COMMAND...: a step of the build, with its output in the build log.
# When the step fails, the script ends with that output, less its progress
# lines, and where the whole of it lies.
quietly() {
    local log
    log=$(build_log)
    mkdir -p "$build_dir"
    "$@" >"$log" 2>&1 && return 0
    grep -Ev "$progress_mark|^Consolidate compiler generated dependencies" "$log" >&2
    fail "the build failed; its whole output is in $log"
}
