#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (a configuration of their own, the
# GCC builds are untouched) and runs each for SECONDS (default 60), one after
# the other, on the stored corpus and the regression inputs. Fails when any
# target finds a crash, a leak, a time-out or a broken property; the input
# that did it is left in the work folder named at the end.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. scripts/fuzz.sh 25
#   FUZZ_MERGE=1 scripts/fuzz.sh 1800          also keeps the inputs that reach new code in fuzz/corpus/
#   scripts/fuzz.sh --ci [RUNS]                every target RUNS inputs (default 20000) from a fixed seed, for CI
#
# Each run by hand is appended to fuzz/ejecuciones.tsv (date, target, seconds
# run, executions, coverage, seconds of processor time), which is kept with the sources so that the time
# each target has had adds up across machines; a --ci run goes to
# $BUILD/fuzz-ci.log instead.
set -euo pipefail
cd "$(dirname "$0")/.."
CI=0
if [ "${1:-}" = --ci ]; then
  CI=1
  shift
fi
# By hand: SECONDS a target. In CI: RUNS inputs a target (default 20000),
# so that a pass is the same on a fast machine and a slow one.
SECONDS_EACH=${1:-$([ $CI = 1 ] && echo 20000 || echo 60)}
shift || true
if ! [[ $SECONDS_EACH =~ ^[0-9]+$ ]]; then
  echo "scripts/fuzz.sh: «$SECONDS_EACH» no es un número; uso: scripts/fuzz.sh [--ci] [NÚMERO] [OBJETIVO...]" >&2
  exit 2
fi
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
ROOT=$PWD

if ! command -v clang++ >/dev/null 2>&1 || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a >/dev/null 2>&1; then
  echo "scripts/fuzz.sh necesita clang y libFuzzer (paquetes clang y libclang-rt-14-dev)." >&2
  exit 2
fi
source scripts/ccache.sh
mkdir -p "$BUILD"
# Two runs at once (each on its own targets) build one after the other.
exec 9>"$BUILD/.construyendo"
flock 9
cmake -S . -B "$BUILD" -DCENDRAL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${LAUNCHER[@]}" >/dev/null
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
  for f in fuzz/corpus/*/; do TARGETS+=("$(basename "$f")"); done
fi
# Only the fuzzers and what they link: the window and the tests are not
# needed here, and CI builds this beside its other configurations.
cmake --build "$BUILD" -j"$(nproc)" $(printf -- '--target fuzz_%s ' "${TARGETS[@]}")
exec 9>&-

WORK=$(mktemp -d "${TMPDIR:-/tmp}/cendral-fuzz.XXXXXX")
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen
# Qt's hashes start from a random seed, which would change the order of
# what the targets do, and so what a fixed seed finds.
[ $CI = 1 ] && export QT_HASH_SEED=0
failed=()
TIMEFORMAT=%0U
for t in "${TARGETS[@]}"; do
  bin="$BUILD/fuzz/fuzz_$t"
  corpus="fuzz/corpus/$t"
  mkdir -p "$WORK/$t/nuevo" "$WORK/$t/hallazgos"
  maxlen=4096
  [ "$t" = mascaras ] && maxlen=12100  # ten whole records and a torn one
  opts=(-timeout=10 -rss_limit_mb=2048 -max_len=$maxlen
        -print_final_stats=1 -artifact_prefix="$WORK/$t/hallazgos/")
  # The same inputs on every CI pass, whatever the machine's speed: a
  # finding there is one the stored corpus leads to, not the luck of the
  # day, and it shows again on any machine. The time limit only guards
  # against a target gone slow.
  if [ $CI = 1 ]; then
    opts+=(-seed=1 -runs="$SECONDS_EACH" -max_total_time=300)
  else
    opts+=(-max_total_time="$SECONDS_EACH")
  fi
  case "$t" in
    sql_tokens | sqlite_dialect | oracle_dicc | guion_oracle | consulta_paginada) opts+=(-dict=fuzz/sql.dict) ;;
  esac
  dirs=("$WORK/$t/nuevo" "$corpus")
  [ -d "fuzz/regresiones/$t" ] && dirs+=("fuzz/regresiones/$t")
  if [ $CI = 1 ]; then
    # libFuzzer takes a folder's inputs in the order the file system lists
    # them, which differs between machines and so would the whole run; a
    # list in a fixed order makes a CI pass the same everywhere.
    find "${dirs[@]:1}" -type f | LC_ALL=C sort | paste -sd, >"$WORK/$t/semillas"
    opts+=(-seed_inputs=@"$WORK/$t/semillas")
    dirs=("$WORK/$t/nuevo")
  fi
  echo "== $t: $SECONDS_EACH $([ $CI = 1 ] && echo entradas || echo s)"
  start=$(date +%s)
  # The processor time is kept beside the wall time: on a shared machine
  # a run may be given much less than the seconds it lasted.
  if { time "$bin" "${opts[@]}" "${dirs[@]}" >"$WORK/$t/salida.log" 2>&1; } 2>"$WORK/$t/cpu"; then
    echo "   ok: $(grep -Eo 'stat::number_of_executed_units: [0-9]+' "$WORK/$t/salida.log" | grep -Eo '[0-9]+') ejecuciones," \
         "$(grep -Eo 'cov: [0-9]+' "$WORK/$t/salida.log" | tail -1)"
  else
    failed+=("$t")
    echo "   HALLAZGO en $t:"
    grep -E -A12 'PROPIEDAD ROTA|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error|Test unit written' \
      "$WORK/$t/salida.log" | head -40 | sed 's/^/   /'
  fi
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$(date -Is)" "$t" "$(($(date +%s) - start))" \
    "$(grep -Eo 'stat::number_of_executed_units: [0-9]+' "$WORK/$t/salida.log" | grep -Eo '[0-9]+' || echo 0)" \
    "$(grep -Eo 'cov: [0-9]+' "$WORK/$t/salida.log" | tail -1 | grep -Eo '[0-9]+' || echo 0)" \
    "$(tail -1 "$WORK/$t/cpu")" \
    >>"$([ $CI = 1 ] && echo "$BUILD/fuzz-ci.log" || echo fuzz/ejecuciones.tsv)"
  if [ "${FUZZ_MERGE:-0}" = 1 ] && [ -z "$(ls -A "$WORK/$t/hallazgos")" ]; then
    "$bin" -merge=1 -max_len=8192 "$corpus" "$WORK/$t/nuevo" >"$WORK/$t/merge.log" 2>&1 || true
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Hallazgos en: ${failed[*]} (entradas y salidas en $WORK; ${SECONDS} s en total)" >&2
  exit 1
fi
rm -rf "$WORK"
echo "Sin hallazgos (${SECONDS} s en total)."
