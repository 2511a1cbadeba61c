# Shared by the scripts (sourced, not run): installing the Debian packages that
# are missing, a virtual display, counting failures, the project's version,
# and Wine's environment and settings for the Windows build.

# as_root: what runs a command as root: nothing for root, sudo for anyone else.
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

# need_packages NAME...: installs those of the packages that are not installed,
# with apt-get alone; the package lists are updated only when an install fails.
need_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null 2>&1 ||
    { "${as_root[@]}" apt-get update -qq && "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; }
}

# window_appears: succeeds once the display shows a window named "Tilvo File
# Searcher.", within 30 s (a Windows copy's first start under Wine is slow).
window_appears() {
  local _
  for _ in $(seq 60); do
    xdotool search --name '^Tilvo File Searcher\.$' >/dev/null 2>&1 && return 0
    sleep 0.5
  done
  return 1
}

# in_virtual_display COMMAND...: runs the command in a private X server,
# 2560 x 1024 unless TILVO_SCREEN says another size (WxH); -noreset keeps the
# server steady between clients.
in_virtual_display() {
  xvfb-run -a -s "-noreset -screen 0 ${TILVO_SCREEN:-2560x1024}x24" "$@"
}

# windows_cache: where the Windows builds of the dependencies and Wine's prefix are kept.
windows_cache() {
  printf '%s\n' "${XDG_CACHE_HOME:-$HOME/.cache}/tilvo-windows"
}

# wine_environment: Wine in a prefix of its own, quiet, and writing nothing into
# the user's menus.
wine_environment() {
  export WINEPREFIX
  WINEPREFIX=$(windows_cache)/wineprefix
  export WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
}

# fail MESSAGE: says what failed on standard error and counts it in
# `failures`; a script ends with `exit $((failures > 0))`.
failures=0
fail() {
  echo "$*" >&2
  failures=$((failures + 1))
}

# project_version BUILD_DIR: the version CMake gave the project in that build.
project_version() {
  sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$1/CMakeCache.txt"
}

# stop_wine: ends every program of the prefix and its server (quietly, also
# when none runs), so that the next program starts with the settings as they are now.
stop_wine() {
  wineserver -k 2>/dev/null || true
}

# set_dpi N: the DPI Wine gives every program from now on (96 is 100 %, 120
# is Windows' 125 %, 144 its 150 %).
set_dpi() {
  stop_wine
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  stop_wine
}

# set_colours high-contrast|standard: the system colours Wine gives every
# program from now on: white text on black, as Windows' "High Contrast Black"
# scheme has them, or Wine's own.
set_colours() {
  local values name
  if [ "$1" = high-contrast ]; then
    values=(Window="0 0 0" WindowText="255 255 255" ButtonFace="0 0 0" ButtonText="255 255 255"
      Hilight="26 235 255" HilightText="0 0 0" GrayText="63 242 63" Menu="0 0 0" MenuText="255 255 255"
      InfoWindow="0 0 0" InfoText="255 255 255" Scrollbar="0 0 0")
  else
    values=(Window="255 255 255" WindowText="0 0 0" ButtonFace="245 245 245" ButtonText="0 0 0"
      Hilight="48 150 250" HilightText="255 255 255" GrayText="166 166 166" Menu="255 255 255" MenuText="0 0 0"
      InfoWindow="255 255 255" InfoText="0 0 0" Scrollbar="255 255 255")
  fi
  stop_wine
  for name in "${values[@]}"; do
    wine reg add 'HKCU\Control Panel\Colors' /v "${name%%=*}" /t REG_SZ /d "${name#*=}" /f >/dev/null 2>&1
  done
  stop_wine
}
