#!/usr/bin/env bash
# Usage: bench/model.sh [SEQUENCES] [STEPS] [RULES]
# The long run of the department's model (tests/db/model_test.cpp): SEQUENCES random sequences (default 200) of
# up to STEPS steps each (default 150) on a throwaway cluster with the demo department, every family driven
# (production stages, toll, jet dyeing, grey-yarn issue notes, warehouse receipts, issues and dyeing orders,
# code and place changes) and every balance and report fill compared with the model after each step. RULES
# (default "all") also runs the steps of the rules the short run leaves out (kNotYetHolding); "none" keeps them
# out, or name some, separated by commas. The run prints the RC_PARAMS it used, its seed included (drawn when
# none is given); set RC_PARAMS="seed=..." (or the reproduce=... a failure printed) to replay. Prints the
# sequences, steps and invariant checks, the answers per step kind, and any failure with its shrunk sequence.
# Builds test_db first. The acceptance run is RC_PARAMS="seed=101 max_success=40 max_size=120" bench/model.sh.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
sequences=${1:-200}
steps=${2:-150}
rules=${3:-all}
build=${ZOROVERE_BUILD:-$top/build}

"$top/scripts/bootstrap"
[[ -f "$build/build.ninja" || -f "$build/Makefile" ]] || "$top/scripts/build"
nice cmake --build "$build" --target test_db >/dev/null
[[ "$rules" == none ]] && rules=""

export ZOROVERE_MODEL=long ZOROVERE_MODEL_RULES="$rules"
export RC_PARAMS="${RC_PARAMS:-max_success=$sequences max_size=$steps}"
"$top/scripts/pg-throwaway" bash -c '
    set -euo pipefail
    "$0/scripts/db-install" zorovere_template --demo >/dev/null
    ZOROVERE_TEST_TEMPLATE=zorovere_template ZOROVERE_SOURCE_DIR="$0" QT_QPA_PLATFORM=offscreen \
        "$1/tests/test_db" --gtest_filter=Model.*
' "$top" "$build"
