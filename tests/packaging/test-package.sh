#!/usr/bin/env bash
# test-package.sh <build dir> <source dir>
set -euo pipefail
build=$1
appid=com.nuvik.zovoz
work=$(mktemp -d)
pid=
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null && { wait "$pid" 2>/dev/null || true; }; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/pkg/*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = "$appid" ] || fail "package name"
version=$(sed -n 's/^project(NuvikZovoz VERSION \([0-9.]*\).*/\1/p' "$2/CMakeLists.txt")
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version"
depends=$(dpkg-deb -f "$deb" Depends)
for d in bash tar openssl apt xdg-utils coreutils libqt5widgets5 libopencv-videoio qttranslations5-l10n; do
  grep -q "$d" <<<"$depends" || fail "Depends lacks $d: $depends"
done
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 \
    || { cat "$work/lintian.log"; fail "lintian reports errors"; }
  lintian -I "$deb" >"$work/lintian-info.log" 2>&1 || true
  if grep -E 'hardening-no-(bindnow|fortify-functions|relro)' "$work/lintian-info.log"; then fail "binaries lack hardening"; fi
fi

# deploy.ini is a conffile: an upgrade or reinstall keeps the administrator's copy.
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles >"$work/conffiles" || fail "no conffiles"
grep -qx "/opt/apps/$appid/files/bin/deploy.ini" "$work/conffiles" || fail "deploy.ini is not a conffile"
if [ "$(id -u)" -eq 0 ]; then
  # Into a dpkg database of its own below a temporary root: the machine's stays as it is.
  db="$work/dpkgroot"
  mkdir -p "$db/var/lib/dpkg/info" "$db/var/lib/dpkg/updates" "$db/var/lib/dpkg/triggers"
  touch "$db/var/lib/dpkg/status" "$db/var/lib/dpkg/available"
  dpkg --root="$db" --force-depends --force-script-chrootless -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i"; }
  ini="$db/opt/apps/$appid/files/bin/deploy.ini"
  printf '[Update]\nbaseUrl=https://updates.school.example/zovoz\n' >"$ini"
  # The next version of the same package, and the same one again.
  mkdir "$work/next"
  dpkg-deb -R "$deb" "$work/next/tree"
  sed -i 's/^Version: .*/Version: 99.0.0.0/' "$work/next/tree/DEBIAN/control"
  dpkg-deb --root-owner-group -b "$work/next/tree" "$work/next/next.deb" >/dev/null
  for again in "$work/next/next.deb" "$work/next/next.deb"; do
    dpkg --root="$db" --force-depends --force-script-chrootless --force-confdef --force-confold -i "$again" \
      >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i of the next version"; }
    grep -qx 'baseUrl=https://updates.school.example/zovoz' "$ini" || fail "the upgrade replaced deploy.ini"
  done
  [ "$(dpkg-query --root="$db" -W -f='${Version}' "$appid")" = 99.0.0.0 ] || fail "dpkg's version after the upgrade"
fi
# The AppStream metainfo describes this desktop entry and validates.
metainfo="$work/metainfo.xml"
dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/metainfo/$appid.metainfo.xml" >"$metainfo" || fail "no metainfo"
grep -q "<launchable type=\"desktop-id\">$appid.desktop</launchable>" "$metainfo" || fail "metainfo names another desktop entry"
grep -q "<release version=\"$(dpkg-deb -f "$deb" Version)\"" "$metainfo" || fail "metainfo names another version"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" || fail "metainfo does not validate"
fi

root="$work/root"
dpkg -x "$deb" "$root"
app="$root/opt/apps/$appid"
for f in files/bin/NuvikZovoz files/bin/RunNuvikZovoz files/bin/openXdgOpen.sh files/bin/deploy.ini \
         files/lib/libzovozcapture.so info entries/applications/$appid.desktop; do
  [ -e "$app/$f" ] || fail "missing $f"
done
# OpenCV's video capture loads with the capture module when a camera opens, not
# with the program; the module loads from its place and answers.
if command -v objdump >/dev/null; then
  objdump -p "$app/files/bin/NuvikZovoz" | grep -q 'NEEDED.*opencv_videoio' && fail "the program links OpenCV's video capture"
  objdump -p "$app/files/lib/libzovozcapture.so" | grep -q 'NEEDED.*opencv_videoio' || fail "the capture module lacks OpenCV's video capture"
fi
python3 -c 'import ctypes,sys; assert ctypes.CDLL(sys.argv[1]).zovozCaptureInterfaceVersion() > 0' \
  "$app/files/lib/libzovozcapture.so" || fail "capture module does not load"
[ -x "$app/files/bin/RunNuvikZovoz" ] && [ -x "$app/files/bin/openXdgOpen.sh" ] || fail "not executable"
# The install helper pkexec runs, and the polkit action that names it.
[ -x "$app/files/bin/zovoz-install-update" ] || fail "no executable install helper"
policy="$root/usr/share/polkit-1/actions/$appid.install-update.policy"
[ -e "$policy" ] || fail "no polkit action"
grep -q ">/opt/apps/$appid/files/bin/zovoz-install-update</annotate>" "$policy" || fail "polkit action names another helper"
if command -v xmllint >/dev/null; then xmllint --noout "$policy" || fail "polkit action is not well-formed"; fi
grep -q "pkexec" <<<"$depends" || fail "Depends lacks pkexec: $depends"
[ -e "$root/usr/share/applications/$appid.desktop" ] || fail "no desktop entry for plain Debian desktops"
python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert d["appid"]=="com.nuvik.zovoz" and d["version"]==sys.argv[2]' "$app/info" "$version" \
  || fail "info file"
grep -qx "Exec=/opt/apps/$appid/files/bin/RunNuvikZovoz" "$app/entries/applications/$appid.desktop" || fail "Exec line"
grep -qx "Name=Nuvik展台" "$app/entries/applications/$appid.desktop" || fail "Name line"
grep -qx "Categories=Education;" "$app/entries/applications/$appid.desktop" || fail "one main category, Education"
wmclass=$(sed -n 's/^StartupWMClass=//p' "$app/entries/applications/$appid.desktop")
[ -n "$wmclass" ] || fail "no StartupWMClass"
if grep -qvE '^\s*(;|#|\[|$)' "$app/files/bin/deploy.ini"; then fail "deploy.ini configures something"; fi
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$app/entries/applications/$appid.desktop"; fi

# The folder opener gets the folder as one argument, blanks and all.
mkdir -p "$work/stub"
cat >"$work/stub/xdg-open" <<'STUB'
#!/bin/sh
printf '%s\n' "$#" "$1" >"$XDG_OPEN_RECORD"
STUB
chmod +x "$work/stub/xdg-open"
folder="$work/Nuvik展台图片导出 2026 'a' \"b\""
mkdir -p "$folder"
XDG_OPEN_RECORD="$work/xdg-open.txt" PATH="$work/stub:$PATH" "$app/files/bin/openXdgOpen.sh" "$folder"
for _ in $(seq 50); do [ -s "$work/xdg-open.txt" ] && break; sleep 0.1; done
[ "$(sed -n 1p "$work/xdg-open.txt")" = "1" ] || fail "xdg-open got $(sed -n 1p "$work/xdg-open.txt") arguments"
[ "$(sed -n 2p "$work/xdg-open.txt")" = "$folder" ] || fail "xdg-open got another path"

# The installed launcher starts the program; its settings land in the user's data folder.
printf '/dev/video10;USB Camera: Doc Stand;1bcf2289;1280x720\n' >"$work/cameras.txt"
ZOVOZ_SIMULATED_CAMERAS="$work/cameras.txt" "$app/files/bin/RunNuvikZovoz" >"$work/program.log" 2>&1 &
pid=$!
settings="${XDG_DATA_HOME:-$HOME/.local/share}/Nuvik/NuvikZovoz/ZovozConfig.ini"
for _ in $(seq 100); do [ -s "$settings" ] && break; sleep 0.1; done
[ -s "$settings" ] || { cat "$work/program.log"; fail "no settings file at $settings"; }
sleep 2
kill -0 "$pid" 2>/dev/null || { cat "$work/program.log"; fail "program ended"; }
xwininfo -root -tree | grep -q NuvikZovoz || xwininfo -root -tree | grep -q '"Form"' || { xwininfo -root -tree; fail "no program window"; }
# The desktop entry's StartupWMClass is the class the program's windows carry.
if command -v xprop >/dev/null; then
  window=$(xwininfo -root -tree | grep -E '"(NuvikZovoz|Form)"' | head -n 1 | awk '{print $1}')
  xprop -id "$window" WM_CLASS | grep -q "\"$wmclass\"\$" || { xprop -id "$window" WM_CLASS; fail "window class is not $wmclass"; }
fi
