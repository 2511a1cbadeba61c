# Shared by the scripts (sourced, not run): installing the Debian packages that
# are missing, a virtual display, and Wine's environment for the Windows build.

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
