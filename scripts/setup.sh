#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test zel-icon, and stages the
# third-party sources under .deps/. Idempotent: on a machine that has everything it only checks.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps="$root/.deps"

packages=(
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix mingw-w64-tools cmake g++ make googletest
  wine64
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils x11-utils xdotool imagemagick libgl1-mesa-dri
  libtomlplusplus-dev libstb-dev libfmt-dev fonts-ipafont-gothic fonts-ipamj-mincho fonts-nanum fonts-dejavu-core
  xz-utils patch clang libclang-rt-14-dev python3
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=""; [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Headers for the mingw tree: a folder that holds only these libraries, so /usr/include never
# reaches the cross compiler.
mkdir -p "$deps/include"
for d in fmt stb; do
  [ -e "$deps/include/$d" ] || ln -s "/usr/include/$d" "$deps/include/$d"
done

# toml++ is a patched copy that both trees read (scripts/patches names the upstream fixes).
# A stamp of the patch and the installed version tells when to stage it again; the symlink
# that earlier versions of this script made is replaced.
toml_patch="$root/scripts/patches/tomlplusplus-3.3.0.patch"
toml_stamp="$(sha256sum "$toml_patch" | cut -d' ' -f1) $(dpkg-query -W -f='${Version}' libtomlplusplus-dev)"
if [ -L "$deps/include/toml++" ] || [ "$(cat "$deps/toml++.stamp" 2>/dev/null)" != "$toml_stamp" ]; then
  rm -rf "$deps/include/toml++" "$deps/toml++.new"
  cp -r /usr/include/toml++ "$deps/toml++.new"
  patch -s -p1 -d "$deps/toml++.new" < "$toml_patch"
  mv "$deps/toml++.new" "$deps/include/toml++"
  echo "$toml_stamp" > "$deps/toml++.stamp"
fi

# Dear ImGui from Debian's source package, fetched through a private apt setup (the signed
# index is checked as usual) so the machine's own apt configuration stays untouched.
if [ ! -f "$deps/imgui/imgui.h" ]; then
  work="$deps/apt-src"
  rm -rf "$work"; mkdir -p "$work/parts" "$work/lists/partial" "$work/dl"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] && sed 's/^Types: deb$/Types: deb-src/' "$f" > "$work/parts/$(basename "$f")"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > "$work/parts/main.list" || true
  fi
  opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work/parts" -o "Dir::State::Lists=$work/lists")
  apt-get "${opts[@]}" update -qq
  (cd "$work/dl" && apt-get "${opts[@]}" source --download-only imgui >/dev/null)
  tarball=$(ls "$work"/dl/imgui_*.orig.tar.* | head -n 1)
  rm -rf "$deps/imgui"; mkdir -p "$deps/imgui"
  tar -xf "$tarball" -C "$deps/imgui" --strip-components=1
  rm -rf "$work"
fi
echo "setup: ready"
