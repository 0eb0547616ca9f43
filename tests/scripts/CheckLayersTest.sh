#!/usr/bin/env bash
# The layer check on small trees: each case writes a few files into a scratch src/ and says
# whether the check must pass. What the check prints on failure is shown for the failures.
set -uo pipefail
check=${1:?usage: CheckLayersTest.sh path/to/check-layers.sh}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

passed=0 failed=0
# case NAME pass|fail FILE=CONTENT...  (CONTENT: include lines separated by ';')
case_() {
  local name=$1 want=$2; shift 2
  rm -rf "$scratch/src"
  local entry file
  for entry in "$@"; do
    file="$scratch/src/${entry%%=*}"
    mkdir -p "$(dirname "$file")"
    tr ';' '\n' <<<"${entry#*=}" >"$file"
  done
  local output got
  if output=$("$check" "$scratch" 2>&1); then got=pass; else got=fail; fi
  if [[ $got == "$want" ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $name: wanted $want, got $got"
    [[ -n $output ]] && sed 's/^/    /' <<<"$output"
  fi
}

case_ "downward includes" pass \
  'base/Clock.h=' 'store/Row.h=#include "base/Clock.h"' 'store/Row.cpp=#include "store/Row.h"' \
  'counting/Report.cpp=#include "route/Day.h";#include "store/Row.h"' 'route/Day.h=#include "visit/History.h"' \
  'visit/History.h='
case_ "a header and its own source" pass 'store/Row.h=#include "store/Cell.h"' \
  'store/Row.cpp=#include "store/Row.h"' 'store/Cell.h=' 'store/Cell.cpp=#include "store/Cell.h"'
case_ "a form may use src/ui and Qt" pass 'ui/Style.h=#include <QWidget>' \
  'counting/FrmCount.cpp=#include "ui/Style.h";#include <QLabel>'
case_ "an upward include" fail 'store/Row.cpp=#include "context/Settings.h"' 'context/Settings.h='
case_ "exchange below counting" fail 'exchange/Upload.cpp=#include "counting/Report.h"' 'counting/Report.h='
case_ "an unknown folder" fail 'store/Row.cpp=#include "misc/Thing.h"' 'misc/Thing.h='
case_ "Qt outside the forms" fail 'counting/Count.cpp=#include <QString>'
case_ "src/ui outside the forms" fail 'counting/Count.cpp=#include "ui/Style.h"' 'ui/Style.h='
case_ "two units include each other" fail 'counting/A.h=#include "counting/B.h"' \
  'counting/B.cpp=#include "counting/B.h";#include "counting/A.h"' 'counting/B.h='
case_ "a circle through three units" fail 'store/A.h=#include "store/B.h"' 'store/B.h=#include "store/C.h"' \
  'store/C.cpp=#include "store/A.h"'
case_ "a circle through the sources" fail 'context/Log.cpp=#include "store/Row.h"' 'store/Row.h=' \
  'store/Row.cpp=#include "store/Query.h"' 'store/Query.cpp=#include "store/Row.h"' 'store/Query.h='

echo "$passed passed, $failed failed"
((failed == 0))
