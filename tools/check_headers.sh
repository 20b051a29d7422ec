#!/bin/sh
# Compiles every header of the repository on its own (a source holding only its #include), with
# the flags the build gives the project's sources, so a header that builds only because of what
# its includers bring in is found. Not part of `make test`: it takes some minutes; run it as
# `make headers` after `make build`. Prints each header that does not compile with the
# compiler's first lines, and exits 1 when any fails.
#
# With --fontes it compiles every .cpp on its own instead (`make sources`): the build joins
# sources into unity batches, where a missing #include or a name declared in another source of
# the batch goes unseen until the batches change. Folders given after it limit the check to
# their sources, files given to themselves (`tools/check_headers.sh --fontes boleto monitor/cob`).
set -e
TIPO=cabeçalhos
EXTENSAO='\.h$'
if [ "$1" = "--fontes" ]; then
  TIPO=fontes
  EXTENSAO='\.cpp$'
  shift
fi
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
JOBS=${JOBS:-$(nproc)}
[ -f "$BUILD/compile_commands.json" ] || { echo "sem $BUILD/compile_commands.json: rode make build" >&2; exit 2; }
# The include paths and definitions the build gives the project's sources (all of them together:
# the system libraries' folders each library uses, the repository root), and its language and
# warning flags.
FLAGS=$(python3 - "$BUILD/compile_commands.json" <<'PY'
import json, shlex, sys
vistos, flags = set(), []
for entry in json.load(open(sys.argv[1])):
    args = shlex.split(entry["command"]) if "command" in entry else entry["arguments"]
    i = 1
    while i < len(args):
        a = args[i]
        if a in ("-isystem", "-I") and i + 1 < len(args):
            par = (a, args[i + 1]); i += 2
        elif a.startswith(("-I", "-D", "-std=", "-W")) or a == "-pthread":
            par = (a,); i += 1
        else:
            i += 1; continue
        # A macro defined by several targets in different ways keeps its first definition.
        chave = ("-D", par[0][2:].split("=")[0]) if par[0].startswith("-D") else par
        if chave not in vistos:
            vistos.add(chave); flags.extend(par)
print(" ".join(shlex.quote(f) for f in flags))
PY
)
export FLAGS
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
# The files to check: every one of the kind (the fuzz targets build apart, with clang), or those
# under the folders (or the files) given.
git ls-files -- "$@" | grep "$EXTENSAO" | grep -v '^fuzz/' >"$TMP/lista" || true
xargs -P "$JOBS" -I{} sh -c '
  h="$1"; out="$2/$(echo "$h" | tr / _).log"
  printf "#include \"%s\"\n" "$h" | eval c++ $FLAGS -fsyntax-only -x c++ - >"$out" 2>&1 || echo "$h" >>"$2/falhas"
' sh {} "$TMP" <"$TMP/lista"
if [ -s "$TMP/falhas" ]; then
  for h in $(sort "$TMP/falhas"); do
    echo "== $h"
    head -5 "$TMP/$(echo "$h" | tr / _).log"
  done
  echo "$(wc -l <"$TMP/falhas") $TIPO não compilam sozinhos" >&2
  exit 1
fi
echo "$(wc -l <"$TMP/lista") $TIPO compilam sozinhos"
