#!/usr/bin/env bash
# Builds the Debian package with cpack into a temporary folder and runs
# lintian on it, with its information and pedantic tags: the package passes
# when lintian reports no error (E:), warning (W:), information (I:) or
# pedantic note (P:) at all (a program built and stripped as a Debian package
# is: hardened, no unneeded sections). The one tag left out is the spelling
# check of the executable's texts, which reads the program's Spanish as
# misspelt English ("posible", "requiere"). Without cpack or lintian it says
# which one is missing and exits with 77, which the test counts as skipped,
# never as passed.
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
lintian --no-cfg -I --pedantic --suppress-tags spelling-error-in-binary "${paquetes[0]}" \
  > "$tmp/lintian.txt" 2> "$tmp/lintian-errores.txt" || true
cat "$tmp/lintian.txt"
if grep -q '^[EWIP]: ' "$tmp/lintian.txt"; then
  echo "lintian informa errores, advertencias, informaciones o notas"
  exit 1
fi
# A lintian that did not run at all prints nothing to stdout either: it must
# have said nothing on stderr but its warning about running as root.
if grep -v 'running with root privileges is not recommended' "$tmp/lintian-errores.txt" | grep -q .; then
  cat "$tmp/lintian-errores.txt"
  echo "lintian no pudo revisar el paquete"
  exit 1
fi
echo "lintian: sin errores, advertencias, informaciones ni notas"
