# Shared by ./run and ./test: makes sure the Debian packages the build needs are present.
# Sourced, not executed.

trasovnik_packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-translations-l10n tango-icon-theme
    libsqlite3-dev libicu-dev libbenchmark-dev poppler-utils
)

# What ./test needs besides for the fuzz targets: clang and its libFuzzer runtime (Debian 12
# ships clang 14; the runtime is only recommended by clang, so it is named here).
trasovnik_fuzz_packages=(clang libclang-rt-14-dev)

# What the tests of the installed tree use to check the desktop metadata.
trasovnik_desktop_test_packages=(desktop-file-utils appstream shared-mime-info)

ensure_packages() {
    local missing=()
    local p
    for p in "${trasovnik_packages[@]}" "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing missing packages: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "These packages are missing. Install them first with:"
        echo "  sudo apt-get install ${missing[*]}"
        exit 1
    fi
}
