#!/usr/bin/env bash
# Builds the Debian package with cpack into a temporary folder and runs
# lintian on it: the package passes when lintian reports no error (E:) and no
# warning (W:). Without cpack or lintian it says which one is missing and
# exits with 77, which the test counts as skipped, never as passed.
#
# Usage: lintian.sh <build folder>
set -euo pipefail
arbol=${1:?falta la carpeta de compilación}

for programa in cpack lintian dpkg-deb; do
  if ! command -v "$programa" > /dev/null; then
    echo "SALTEADA: falta $programa (scripts/dependencias instala lintian)"
    exit 77
  fi
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if ! cpack -G DEB -B "$tmp" --config "$arbol/CPackConfig.cmake" > "$tmp/cpack.txt" 2>&1; then
  cat "$tmp/cpack.txt"
  echo "cpack no armó el paquete"
  exit 1
fi
paquetes=("$tmp"/*.deb)
if [ ${#paquetes[@]} -ne 1 ] || [ ! -f "${paquetes[0]}" ]; then
  cat "$tmp/cpack.txt"
  echo "cpack no dejó un único paquete en $tmp"
  exit 1
fi
echo "paquete: $(basename "${paquetes[0]}")"

# lintian's own exit status depends on its settings (--fail-on); the tags it
# prints are what is checked.
lintian --no-cfg "${paquetes[0]}" > "$tmp/lintian.txt" 2> "$tmp/lintian-errores.txt" || true
cat "$tmp/lintian.txt"
if grep -q '^[EW]: ' "$tmp/lintian.txt"; then
  echo "lintian informa errores o advertencias"
  exit 1
fi
# A lintian that did not run at all prints nothing to stdout either: it must
# have said nothing on stderr but its warning about running as root.
if grep -v 'running with root privileges is not recommended' "$tmp/lintian-errores.txt" | grep -q .; then
  cat "$tmp/lintian-errores.txt"
  echo "lintian no pudo revisar el paquete"
  exit 1
fi
echo "lintian: sin errores ni advertencias"
