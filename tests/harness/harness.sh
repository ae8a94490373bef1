# Sourced, not run. Starts the test Windows: Xorg with two dummy monitors and a Wine prefix of
# our own, copied from a template that is made once per machine. harness_stop ends both.
#   ZEL_HARNESS_DIR   folder for this run's prefix, home, logs (made if missing)
# Exports DISPLAY, WINEPREFIX, HOME, WINEDEBUG, WINEDLLOVERRIDES, LANG for the caller.

_harness_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
ZEL_WINE=${ZEL_WINE:-/usr/lib/wine/wine64}

_harness_wine_env() {
  export WINEDEBUG=-all LANG=C.UTF-8 LC_ALL=C.UTF-8
  # No Mono/Gecko prompts, and no .desktop files next to the shortcuts we make.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
}

# Makes the template prefix once; later runs copy it in well under a second.
_harness_template() {
  local tpl="$_harness_root/build/wine-template"
  [ -f "$tpl/.ready-4" ] && { echo "$tpl"; return; }
  rm -rf "$tpl"; mkdir -p "$tpl/home"
  (
    export WINEPREFIX="$tpl/prefix" HOME="$tpl/home"
    _harness_wine_env
    "$ZEL_WINE" wineboot -i >/dev/null 2>&1
    # Message boxes close in milliseconds when windows are not managed by a window manager.
    "$ZEL_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    /usr/lib/wine/wineserver -w
    local user="$WINEPREFIX/drive_c/users/$(id -un)"
    for d in Desktop Documents; do
      [ -L "$user/$d" ] && rm -f "$user/$d"
      mkdir -p "$user/$d"
    done
    # A Japanese font under a name the window tries first. Like Yu Gothic it has the characters
    # beyond U+FFFF of Japanese names (𠮷).
    local mincho=/usr/share/fonts/truetype/ipamj/ipamjm.ttf
    [ -f "$mincho" ] && cp "$mincho" "$WINEPREFIX/drive_c/windows/Fonts/YuGothM.ttc"
    # A Korean font where most Windows 10 machines have one, so the tests see what it costs.
    local nanum=/usr/share/fonts/truetype/nanum/NanumGothic.ttf
    [ -f "$nanum" ] && cp "$nanum" "$WINEPREFIX/drive_c/windows/Fonts/malgun.ttf"
    # Wine has no symbol font: the window takes "⚠" and friends from this one.
    local dejavu=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
    [ -f "$dejavu" ] && cp "$dejavu" "$WINEPREFIX/drive_c/windows/Fonts/seguisym.ttf"
  ) >&2
  touch "$tpl/.ready-4"
  echo "$tpl"
}

# Builds the desktop pin when it is missing or older than its source; prints its path.
_harness_desktop_pin() {
  local src="$_harness_root/tests/harness/desktop_pin.c" exe="$_harness_root/build/harness-tools/desktop_pin.exe"
  if [ ! -f "$exe" ] || [ "$src" -nt "$exe" ]; then
    mkdir -p "$(dirname "$exe")"
    x86_64-w64-mingw32-gcc-posix -O2 -Wall -Wextra -municode -mwindows -o "$exe" "$src" >&2 ||
      { echo "harness: cannot build $exe" >&2; return 1; }
  fi
  echo "$exe"
}

_harness_free_display() {
  local n
  for n in $(seq 70 199); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { echo "$n"; return; }
  done
  return 1
}

harness_start() {
  local dir=${ZEL_HARNESS_DIR:?}
  mkdir -p "$dir"
  local n; n=$(_harness_free_display) || { echo "harness: no free X display" >&2; return 1; }
  Xorg ":$n" -config "$_harness_root/tests/harness/xorg-dummy.conf" -noreset -nolisten tcp \
    -logfile "$dir/xorg.log" >"$dir/xorg.out" 2>&1 </dev/null &
  HARNESS_XORG_PID=$!
  export DISPLAY=":$n"
  local i
  for i in $(seq 1 100); do
    xrandr >/dev/null 2>&1 && break
    sleep 0.1
  done
  xrandr >/dev/null 2>&1 || { echo "harness: Xorg did not start (see $dir/xorg.log)" >&2; return 1; }
  harness_wine_start "$dir"
  export HARNESS_XORG_PID
}

# Wine on the current DISPLAY in a prefix of its own under DIR, copied from the template, with
# its persistent wineserver and desktop pin. With DPI the prefix reports that DPI (LogPixels,
# which a wineserver reads as it starts). Exports WINEPREFIX and HOME; ended by wineserver -k.
#   harness_wine_start DIR [DPI]
harness_wine_start() {
  local dir=$1 dpi=${2:-}
  local tpl; tpl=$(_harness_template)
  rm -rf "$dir/prefix" "$dir/home"
  cp -a "$tpl/prefix" "$dir/prefix"
  cp -a "$tpl/home" "$dir/home"
  export WINEPREFIX="$dir/prefix" HOME="$dir/home"
  _harness_wine_env
  if [ -n "$dpi" ]; then
    "$ZEL_WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 </dev/null
    /usr/lib/wine/wineserver -k >/dev/null 2>&1
    /usr/lib/wine/wineserver -w
  fi
  local i pin; pin=$(_harness_desktop_pin) || return 1
  # One persistent wineserver for the run, so each program starts fast.
  /usr/lib/wine/wineserver -p >/dev/null 2>&1 </dev/null
  # The first Wine program starts the prefix's services (explorer, services.exe); they inherit
  # its standard handles and would keep a caller's pipe open, so it runs on /dev/null. It is the
  # desktop pin, which holds the desktop until wineserver -k (see desktop_pin.c); nothing else
  # starts before it holds it, so no program ever meets a closing desktop.
  rm -f "$dir/pin-ready"
  "$ZEL_WINE" "$pin" "Z:${dir//\//\\}\\pin-ready" >/dev/null 2>&1 </dev/null &
  for i in $(seq 1 300); do
    [ -f "$dir/pin-ready" ] && break
    sleep 0.1
  done
  [ -f "$dir/pin-ready" ] || { echo "harness: the Wine desktop did not start" >&2; return 1; }
}

harness_stop() {
  [ -n "${WINEPREFIX:-}" ] && /usr/lib/wine/wineserver -k >/dev/null 2>&1
  if [ -n "${HARNESS_XORG_PID:-}" ]; then
    kill "$HARNESS_XORG_PID" 2>/dev/null
    wait "$HARNESS_XORG_PID" 2>/dev/null
    HARNESS_XORG_PID=
  fi
  return 0
}
