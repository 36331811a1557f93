# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced: where the Windows program finds its DLLs and Qt's plugins under Wine, and Wine's own
# prefix in the build folder. Needs prefix (scripts/windows-toolchain.sh's answer) and build set.
# The folders the program's DLLs come from: the toolchain's, and the compiler's runtime.
windows_dll_folders=("$prefix/bin" "$prefix/lib" "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")"
  /usr/x86_64-w64-mingw32/lib)
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
WINEPATH=""
for folder in "${windows_dll_folders[@]}"; do WINEPATH+="Z:${folder//\//\\};"; done
export WINEPATH QT_PLUGIN_PATH="$prefix/plugins"
