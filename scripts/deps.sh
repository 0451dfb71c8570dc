# Sourced by the README's commands: installs the Debian packages that are missing, and nothing else.
# Usage: vemo_need_packages build|test

VEMO_BUILD_PACKAGES="g++ cmake ninja-build pkg-config zlib1g-dev libfreetype-dev libfontconfig-dev
  fontconfig fonts-liberation2 libjpeg62-turbo-dev libpng-dev libfltk1.3-dev libgtest-dev libgmock-dev
  libbenchmark-dev nlohmann-json3-dev libsndfile1-dev libmpg123-dev libsamplerate0-dev libmp3lame-dev libagg-dev
  libavcodec-dev libavformat-dev libswscale-dev libavutil-dev libavfilter-dev"
# The real-player and window tests: a headless browser, Node.js for the player harness, a virtual
# X server and a tool that sends it real input; the format check; a Slurm cluster on this machine
# (controller, node and their authentication) for the sharded batch's test; ffprobe for the videos;
# webpmux and dwebp for the animated WebP previews.
VEMO_TEST_PACKAGES="chromium xvfb xauth xdotool clang-format clang-tidy slurm-wlm munge ffmpeg webp"

vemo_missing_packages() {
    local p missing=""
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $p"
        fi
    done
    echo "$missing"
}

# Installs the packages named (those missing, as vemo_missing_packages lists them); nothing when
# none is named.
vemo_install_packages() {
    local missing="$*"
    if [ -n "${missing// /}" ]; then
        echo "== installing: $missing"
        if [ "$(id -u)" != 0 ]; then
            echo "error: packages are missing and installing them needs root: $missing" >&2
            return 1
        fi
        export DEBIAN_FRONTEND=noninteractive
        apt-get -o DPkg::Lock::Timeout=300 update -q
        # shellcheck disable=SC2086
        apt-get -o DPkg::Lock::Timeout=300 install -y -q --no-install-recommends $missing
    fi
}

vemo_need_packages() {
    local wanted="$VEMO_BUILD_PACKAGES"
    [ "${1:-build}" = test ] && wanted="$wanted $VEMO_TEST_PACKAGES"
    # shellcheck disable=SC2086
    local missing
    missing=$(vemo_missing_packages $wanted)
    # Node.js and npm: the build fetches the web player with npm ci; the tests drive the browser.
    if ! command -v node >/dev/null 2>&1; then
        missing="$missing nodejs"
    fi
    if ! command -v npm >/dev/null 2>&1; then
        missing="$missing npm"
    fi
    # shellcheck disable=SC2086
    vemo_install_packages $missing
}
