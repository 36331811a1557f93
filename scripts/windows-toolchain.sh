#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds what the Windows program is built against, from Debian's own sources and with Debian's
# mingw-w64 (posix threads): SQLite, Qt (Core, Gui, Widgets, Network, Sql, Test and the Windows
# platform plugin), Qt HTTP Server, libqrencode, libical, QtKeychain, and libpq for Qt's PostgreSQL
# driver. Sources come through apt from a deb-src list of this script's own, kept in the cache
# folder; the machine's own lists are left as they are.
#
# The cache folder is kept across runs: each part is rebuilt only when its recipe (its function
# below), its source's version or a part it is built on changed, which a stamp with a hash tells.
# Prints the cache's prefix last, for -DCMAKE_PREFIX_PATH and the toolchain file beside it.
#   TARVO_WINDOWS_CACHE  the cache folder (default /var/cache/tarvo-windows as root, else under
#                        XDG_CACHE_HOME)
#   TARVO_WINDOWS_JOBS   build jobs (default: the cores, at most 6)
set -euo pipefail
shopt -s inherit_errexit
here="$(cd "$(dirname "$0")/.." && pwd)"
if [ "$(id -u)" -eq 0 ]; then
  cache=${TARVO_WINDOWS_CACHE:-/var/cache/tarvo-windows}
else
  cache=${TARVO_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tarvo-windows}
fi
jobs=${TARVO_WINDOWS_JOBS:-$(($(nproc) < 6 ? $(nproc) : 6))}
prefix=$cache/prefix
host=x86_64-w64-mingw32
mkdir -p "$cache"/{src,build,stamps,apt} "$prefix"
log() { echo "windows-toolchain: $*" >&2; }

for tool in $host-gcc-posix $host-g++-posix $host-windres cmake ninja dpkg-source tclsh; do
  command -v "$tool" >/dev/null || { log "$tool is missing: run scripts/setup.sh test"; exit 1; }
done

# The host's Qt tools (moc, rcc, uic) build the Windows Qt: its source must be the same version.
host_version() { dpkg-query -W -f='${Version}' "$1"; }

# --- apt, with lists of its own -----------------------------------------------------------------
# The same mirrors the machine uses, read from its lists; only deb-src lines, in the cache.
mirror_uris() {
  {
    # A machine may have either form alone: a list that is not there is no error.
    sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/*.sources 2>/dev/null || true
    sed -n 's/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]\+\).*/\2/p' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true
  } | tr ' ' '\n' | grep -E '^https?://' | sort -u
}
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
mkdir -p "$cache/apt/parts" "$cache/apt/lists/partial" "$cache/apt/cache/archives/partial"
{
  for uri in $(mirror_uris); do
    case "$uri" in
      *security*) echo "deb-src [signed-by=$keyring] $uri bookworm-security main" ;;
      *) echo "deb-src [signed-by=$keyring] $uri bookworm main"
         echo "deb-src [signed-by=$keyring] $uri bookworm-updates main" ;;
    esac
  done
} >"$cache/apt/sources.list.new"
[ -s "$cache/apt/sources.list.new" ] || { log "no Debian mirror found in /etc/apt"; exit 1; }
mv "$cache/apt/sources.list.new" "$cache/apt/sources.list"
apt_own=(-o Dir::Etc::SourceList="$cache/apt/sources.list" -o Dir::Etc::SourceParts="$cache/apt/parts"
  -o Dir::State::Lists="$cache/apt/lists" -o Dir::Cache="$cache/apt/cache" -o APT::Sandbox::User=root)
lists_fresh() { [ -n "$(find "$cache/apt/lists" -maxdepth 1 -name '*Sources*' -mmin -1440 2>/dev/null | head -1)" ]; }
lists_fresh || { log "reading the source lists"; apt-get "${apt_own[@]}" update -qq; }

orig_only() { # package version folder
  local uri file size hash
  while read -r uri file size hash; do
    case "$file" in *.orig.tar.*) ;; *) continue ;; esac
    /usr/lib/apt/apt-helper download-file "${uri//\'/}" "$3/$file" "$hash" >/dev/null
    tar -xf "$3/$file" -C "$3"
    return 0
  done < <(apt-get "${apt_own[@]}" --print-uris source "$1=$2" 2>/dev/null | grep "^'")
  log "no upstream tarball of $1 either"
  return 1
}

# source PACKAGE [VERSION]: the unpacked source's folder, fetched once; prints the folder.
source_of() {
  local package=$1 version=${2:-} found
  [ -n "$version" ] || version=$(apt-cache "${apt_own[@]}" showsrc "$package" | sed -n 's/^Version: //p' | sort -V | tail -1)
  [ -n "$version" ] || { log "no source for $package"; return 1; }
  local dir=$cache/src/$package-$version
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    log "fetching the source of $package $version"
    if ! (cd "$dir" && apt-get "${apt_own[@]}" source -qq "$package=$version" >/dev/null 2>"$dir/fetch.log"); then
      # A mirror may lack the Debian part of a source (seen: qrencode's debian.tar.xz): the
      # upstream tarball alone, checked against the hash the signed index gives, unpacked as it is.
      log "the Debian part of $package is missing on the mirror: its upstream tarball alone"
      rm -rf "${dir:?}"/* && orig_only "$package" "$version" "$dir"
    fi
    touch "$dir/.unpacked"
  fi
  found=$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1)
  [ -n "$found" ] || { log "the source of $package did not unpack"; return 1; }
  echo "$found"
}

# --- the cross toolchain's CMake file --------------------------------------------------------
cat >"$cache/toolchain.cmake.new" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $host-gcc-posix)
set(CMAKE_CXX_COMPILER $host-g++-posix)
set(CMAKE_RC_COMPILER $host-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$host $prefix)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
EOF
cmp -s "$cache/toolchain.cmake.new" "$cache/toolchain.cmake" || mv "$cache/toolchain.cmake.new" "$cache/toolchain.cmake"
rm -f "$cache/toolchain.cmake.new"
toolchain=$cache/toolchain.cmake
compiler_id="$($host-g++-posix --version | head -1) $(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)"
cmake_cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix")

# --- the parts ----------------------------------------------------------------------------------
# The amalgamation made by the source's own build on the host (it needs tclsh), then compiled once
# for Windows as a DLL; the column metadata is what Qt's driver asks of it.
build_sqlite3() { # source build
  (cd "$2" && "$1/configure" --disable-tcl >/dev/null && make -s sqlite3.c sqlite3.h >/dev/null)
  $host-gcc-posix -O2 -shared -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_THREADSAFE=1 \
    -DSQLITE_ENABLE_FTS5 -DSQLITE_ENABLE_JSON1 -o "$prefix/bin/libsqlite3-0.dll" "$2/sqlite3.c" \
    -Wl,--out-implib,"$prefix/lib/libsqlite3.dll.a"
  cp "$2/sqlite3.h" "$1/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null || cp "$2/sqlite3.h" "$prefix/include/"
}

# A small release Qt: what the program uses, the Windows platform plugin, the SQLite driver on the
# SQLite above. The tablet events need wintab, which Debian's tarball drops; with Direct2D off,
# 6.4.2 does not link the platform plugin unless DirectWrite 3 is off too, nor compile it with
# OpenGL off unless its dynamic loading is off as well. Qt Test is on from the
# start: turning it on later rebuilds most of Qt.
build_qtbase() { # source build
  cmake -S "$1" -B "$2" "${cmake_cross[@]}" -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF -DFEATURE_dbus=OFF -DFEATURE_tabletevent=OFF \
    -DFEATURE_directwrite3=OFF -DFEATURE_direct2d=OFF -DFEATURE_icu=OFF -DFEATURE_openssl=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_sql_odbc=OFF -DFEATURE_sql_mysql=OFF -DFEATURE_sql_psql=OFF \
    -DFEATURE_sql_sqlite=ON -DFEATURE_system_sqlite=ON -DFEATURE_testlib=ON \
    -DSQLite3_INCLUDE_DIR="$prefix/include" -DSQLite3_LIBRARY="$prefix/lib/libsqlite3.dll.a" >/dev/null
  ninja_build "$2"
}

# The Qt modules and what is built on Qt take Qt's own toolchain file, which chains the one above.
qt_cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix")
ninja_build() { # build
  cmake --build "$1" --parallel "$jobs" >"$1/build.log" 2>&1 || { tail -30 "$1/build.log" >&2; return 1; }
  cmake --install "$1" >/dev/null
}

# Qt HTTP Server for the live view; Debian has no source of Qt WebSockets to build it on, so its
# WebSocket support stays off.
build_qthttpserver() { # source build
  cmake -S "$1" -B "$2" "${qt_cross[@]}" -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF >/dev/null
  ninja_build "$2"
}

# Qt's PostgreSQL driver, built apart from Qt on the libpq below, for the team's history.
build_qpsql() { # source build
  cmake -S "$1/src/plugins/sqldrivers" -B "$2" "${qt_cross[@]}" -DFEATURE_sql_psql=ON \
    -DFEATURE_sql_sqlite=OFF -DFEATURE_sql_odbc=OFF -DFEATURE_sql_mysql=OFF \
    -DPostgreSQL_INCLUDE_DIR="$prefix/include" -DPostgreSQL_TYPE_INCLUDE_DIR="$prefix/include/postgresql/15/server" \
    -DPostgreSQL_LIBRARY_RELEASE="$prefix/lib/libpq.a" -DPostgreSQL_LIBRARY="$prefix/lib/libpq.a" >/dev/null
  ninja_build "$2"
}

build_qrencode() { # source build
  cmake -S "$1" -B "$2" "${cmake_cross[@]}" -DBUILD_SHARED_LIBS=ON -DWITH_TOOLS=NO -DWITH_TESTS=NO >/dev/null
  ninja_build "$2"
}

# libical with the zone data of its own source, for a system without one.
build_libical() { # source build
  cmake -S "$1" -B "$2" "${cmake_cross[@]}" -DSHARED_ONLY=ON -DICAL_GLIB=OFF -DICAL_BUILD_DOCS=OFF \
    -DGOBJECT_INTROSPECTION=OFF -DLIBICAL_BUILD_TESTING=OFF -DWITH_CXX_BINDINGS=OFF \
    -DUSE_BUILTIN_TZDATA=ON -DENABLE_GTK_DOC=OFF -DICAL_GLIB_VAPI=OFF >/dev/null
  ninja_build "$2"
}

# The Windows credential store behind QtKeychain's own interface.
build_qtkeychain() { # source build
  cmake -S "$1" -B "$2" "${qt_cross[@]}" -DBUILD_WITH_QT6=ON -DBUILD_SHARED_LIBS=ON \
    -DBUILD_TRANSLATIONS=OFF -DBUILD_TEST_APPLICATION=OFF >/dev/null
  ninja_build "$2"
}

# libpq alone from PostgreSQL's source (the server is not wanted): no SSL, the connections the
# team makes are to a server the user names.
build_libpq() { # source build
  (cd "$2" && "$1/configure" --host=$host --without-readline --without-zlib --without-icu \
     --without-openssl --with-system-tzdata=/nonexistent --prefix="$prefix" >configure.log 2>&1) ||
    { tail -30 "$2/configure.log" >&2; return 1; }
  (cd "$2" && make -s -j"$jobs" -C src/interfaces/libpq >make.log 2>&1 &&
     make -s -C src/include install >>make.log 2>&1 && make -s -C src/interfaces/libpq install >>make.log 2>&1) ||
    { tail -30 "$2/make.log" >&2; return 1; }
}

built=()
# part NAME PACKAGE VERSION DEPENDENCIES...: builds NAME from PACKAGE's source unless its stamp
# holds the same hash of its recipe, source, compiler and the parts it is built on.
part() {
  local name=$1 package=$2 version=$3 src hash start=$SECONDS
  shift 3
  src=$(source_of "$package" "$version")
  hash=$( { declare -f "build_$name" ninja_build; echo "$src $compiler_id"; cat "$toolchain";
            for dep in "$@"; do cat "$cache/stamps/$dep"; done; } | sha256sum | cut -d' ' -f1)
  if [ "$(cat "$cache/stamps/$name" 2>/dev/null)" = "$hash" ]; then
    built+=("$(printf '%-12s %-34s from the cache' "$name" "$(basename "$src")")")
    return 0
  fi
  log "building $name ($(basename "$src")) with $jobs jobs"
  rm -f "$cache/stamps/$name"
  # Its folder is kept: a changed recipe reconfigures it and builds again only what changed.
  mkdir -p "$cache/build/$name" "$prefix"/{bin,lib,include}
  "build_$name" "$src" "$cache/build/$name"
  echo "$hash" >"$cache/stamps/$name"
  built+=("$(printf '%-12s %-34s built in %4d s' "$name" "$(basename "$src")" $((SECONDS - start)))")
}

total=$SECONDS
part sqlite3 sqlite3 ""
part qtbase qt6-base "$(host_version qt6-base-dev)" sqlite3
part qthttpserver qt6-httpserver "$(host_version qt6-httpserver-dev)" qtbase
part qrencode qrencode ""
part libical libical3 ""
part qtkeychain qtkeychain "" qtbase
part libpq postgresql-15 ""
part qpsql qt6-base "$(host_version qt6-base-dev)" qtbase libpq

echo "Windows toolchain in $cache ($(du -sh "$cache" | cut -f1)), $((SECONDS - total)) s:" >&2
printf '  %s\n' "${built[@]}" >&2
echo "$prefix"
