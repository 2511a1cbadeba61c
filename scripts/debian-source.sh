# Shared by scripts/test-windows and scripts/package (sourced, not run): the
# original source of a Debian package fetched through an apt set-up of its own,
# and RE2 built from it. Needs `cache` (the apt set-up's home) and `src` (the sources' folder).

# The RE2 that Debian has, which every build of RE2 from its source matches.
re2_version=$(apt-cache show --no-all-versions libre2-dev 2>/dev/null | sed -n 's/^Version: \([^-]*\).*/\1/p' | head -n 1)

# apt-get and apt-cache with a configuration of their own in the cache: the
# machine's Debian mirror and suites as deb-src entries, with their own package
# lists, so that nothing of the system's apt set-up is changed.
private_apt() {
  local tool=$1
  shift
  "$tool" -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$cache/apt/sources.list.d" \
    -o Dir::State::Lists="$cache/apt/lists" -o Dir::Cache="$cache/apt/cache" -o APT::Sandbox::User=root "$@"
}

prepare_private_apt() {
  [ -n "$(private_apt apt-cache showsrc pcre2 2>/dev/null)" ] && return
  mkdir -p "$cache/apt/sources.list.d" "$cache/apt/lists/partial" "$cache/apt/cache/archives/partial"
  local sources
  for sources in /etc/apt/sources.list.d/*.sources; do
    [ -f "$sources" ] || continue
    sed -e 's/^Types: deb$/Types: deb-src/' "$sources" >"$cache/apt/sources.list.d/$(basename "$sources")"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$cache/apt/sources.list.d/sources-src.list"
  fi
  private_apt apt-get update -qq
}

# Puts the original tarball of a Debian source package (matching the glob) in
# $src; Debian's own patches are not used. Every Debian revision of one
# upstream version has the same tarball, so when the mirror lacks the newest
# revision's files (seen: a security update's .dsc missing), the tarball
# still arrives or an older revision gives it.
fetch_tarball() {
  local package=$1 tarball=$2 version
  have_tarball "$tarball" && return
  prepare_private_apt
  get_source "$package"
  for version in $(private_apt apt-cache showsrc "$package" | sed -n 's/^Version: //p'); do
    have_tarball "$tarball" && return
    get_source "$package=$version"
  done
  have_tarball "$tarball" || { echo "cannot fetch the source of $package from Debian's archive" >&2; exit 1; }
}

# have_tarball NAME: whether the source folder holds the tarball (a pattern).
have_tarball() { compgen -G "$src/$1" >/dev/null; }

# get_source PACKAGE[=VERSION]: downloads its source into the source folder, if it can.
get_source() { (cd "$src" && private_apt apt-get source --download-only -qq "$1" >/dev/null 2>&1) || true; }

# debian_re2 PREFIX CMAKE_OPTIONS...: RE2 from Debian's source, installed into
# PREFIX as a static library. Debian's tarball of RE2 leaves out three tables
# that RE2's own scripts generate from Unicode's data; they are made again here
# as Debian's package makes them, from Debian's unicode-data, with Perl and
# Python. RE2 has no pkg-config file of its own on Windows: one is written like Debian's.
debian_re2() {
  local prefix=$1
  shift
  fetch_tarball re2 "re2_$re2_version.orig.tar.xz"
  local dir=$src/re2-build
  rm -rf "$dir" && mkdir -p "$dir"
  tar -xJf "$src/re2_$re2_version.orig.tar.xz" -C "$dir" --strip-components=1
  sed -i 's|^_UNICODE_DIR = .*|_UNICODE_DIR = "/usr/share/unicode"|' "$dir/re2/unicode.py"
  perl "$dir/re2/make_perl_groups.pl" >"$dir/re2/perl_groups.cc"
  (cd "$dir/re2" && python3 make_unicode_casefold.py >unicode_casefold.cc && python3 make_unicode_groups.py >unicode_groups.cc)
  cmake -S "$dir" -B "$dir/out" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >/dev/null
  cmake --build "$dir/out" -j"$(nproc)" >/dev/null
  cmake --install "$dir/out" >/dev/null
  mkdir -p "$prefix/lib/pkgconfig"
  cat >"$prefix/lib/pkgconfig/re2.pc" <<PC
includedir=$prefix/include
libdir=$prefix/lib

Name: re2
Description: RE2, a regular expression engine with time linear in the text
Version: $re2_version
Cflags: -I\${includedir}
Libs: -L\${libdir} -lre2 -pthread
PC
}
