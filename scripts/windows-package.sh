#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes Tarvo-<version>-setup.exe with Debian's NSIS: the cross-built program, the DLLs it needs
# (read from its imports and theirs, and from the Qt plugins it loads), the manual, a start-menu
# entry and an uninstaller; installed for the user alone unless asked otherwise. Prints the file.
#   windows-package.sh [out-folder]   (default: build-windows/package)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
prefix=$(bash "$here/scripts/windows-toolchain.sh")
build=$(bash "$here/scripts/windows-build.sh")
out=${1:-$build/package}
version=$(sed -n 's/^project(tarvo VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
source "$here/scripts/windows-env.sh"
stage=$out/stage
rm -rf "$stage" && mkdir -p "$stage/doc"
cp "$build/tarvo.exe" "$stage/"
# The plugins Qt loads at run time: the window system, the style, the databases.
for plugin in platforms/qwindows.dll styles/qwindowsvistastyle.dll sqldrivers/qsqlite.dll sqldrivers/qsqlpsql.dll; do
  mkdir -p "$stage/$(dirname "$plugin")"
  cp "$prefix/plugins/$plugin" "$stage/$plugin"
done
cp "$here/docs/index.html" "$stage/doc/index.html"
# libical's zone data, which the program looks for beside itself.
cp -r "$prefix/share/libical/zoneinfo" "$stage/zoneinfo"

# The DLLs named in the imports, found in the toolchain's and the compiler's folders, and theirs
# in turn; a name found in none of them is Windows' own. Names are matched as Windows matches them,
# whatever their case. Bounded: each DLL is looked at once.
find_dll() {
  local f found
  for f in "${windows_dll_folders[@]}"; do
    found=$(find "$f" -maxdepth 1 -iname "$1" -print -quit)
    [ -n "$found" ] && echo "$found" && return 0
  done
  return 1
}
declare -A seen=()
queue=("$stage/tarvo.exe" "$stage"/*/*.dll)
while ((${#queue[@]})); do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  while read -r name; do
    key=${name,,}
    [ -n "${seen[$key]:-}" ] && continue
    seen[$key]=1
    if dll=$(find_dll "$name"); then
      cp "$dll" "$stage/"
      queue+=("$stage/$(basename "$dll")")
    fi
  done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
done

setup="$out/Tarvo-$version-setup.exe"
cat >"$out/tarvo.nsi" <<NSI
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
Name "Tarvo $version"
OutFile "$setup"
; For the user alone: no administrator is asked, and the program is in the user's own folder.
RequestExecutionLevel user
InstallDir "\$LOCALAPPDATA\\Programs\\Tarvo"
!define UNINSTALL "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarvo"
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section
  SetOutPath "\$INSTDIR"
  File /r "$stage/*.*"
  WriteUninstaller "\$INSTDIR\\uninstall.exe"
  CreateDirectory "\$SMPROGRAMS\\Tarvo"
  CreateShortcut "\$SMPROGRAMS\\Tarvo\\Tarvo.lnk" "\$INSTDIR\\tarvo.exe"
  CreateShortcut "\$SMPROGRAMS\\Tarvo\\Tarvo-Anleitung.lnk" "\$INSTDIR\\doc\\index.html"
  WriteRegStr HKCU "\${UNINSTALL}" "DisplayName" "Tarvo"
  WriteRegStr HKCU "\${UNINSTALL}" "DisplayVersion" "$version"
  WriteRegStr HKCU "\${UNINSTALL}" "UninstallString" '"\$INSTDIR\\uninstall.exe"'
  WriteRegStr HKCU "\${UNINSTALL}" "QuietUninstallString" '"\$INSTDIR\\uninstall.exe" /S'
  WriteRegDWORD HKCU "\${UNINSTALL}" "NoModify" 1
SectionEnd

; The user's settings and history in %APPDATA%\\Tarvo stay.
Section "Uninstall"
  RMDir /r "\$INSTDIR"
  ; The folder of the user's programs, if the install made it and nothing else is in it.
  RMDir "\$LOCALAPPDATA\\Programs"
  RMDir /r "\$SMPROGRAMS\\Tarvo"
  DeleteRegKey HKCU "\${UNINSTALL}"
SectionEnd
NSI
makensis -V2 "$out/tarvo.nsi" >&2
echo "$setup"
