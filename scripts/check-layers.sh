#!/usr/bin/env bash
# Includes point downward only. A file in src/<folder>/ includes from its own folder and
# from the folders before it in LAYERS; Qt forms (Frm*) and src/ui/ may also include
# src/ui/ and Qt, and so may the program entry (src/app/main.cpp); no other file includes
# either. No two units include each other, directly or round a longer circle (a header and
# its own source are one unit): what two units share belongs in a third below both.
#   scripts/check-layers.sh [tree]    tree: the folder holding src/ (default: this project)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

LAYERS=(base store net context visit route exchange backup counting backoffice settings app)
# src/ui/ sits beside the layers: Qt helpers that the forms share.
UI_MAY_INCLUDE="base store context ui"

rank() {
  local i
  for i in "${!LAYERS[@]}"; do [[ ${LAYERS[$i]} == "$1" ]] && { echo "$i"; return; }; done
  echo -1
}

status=0
complain() { echo "$1: $2" >&2; status=1; }
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

while IFS= read -r file; do
  folder=${file#src/}; folder=${folder%%/*}
  name=${file##*/}
  unit=${file#src/}; unit=${unit%.*}
  is_form=0; [[ $name == Frm* || $folder == ui || $file == src/app/main.cpp ]] && is_form=1
  while IFS= read -r included; do
    target=${included%%/*}
    [[ ${included%.*} != "$unit" ]] && echo "$unit ${included%.*}" >>"$edges"
    if [[ $target == ui ]]; then
      ((is_form)) || complain "$file" "includes $included (only Qt forms may use src/ui/)"
    elif [[ $folder == ui ]]; then
      [[ " $UI_MAY_INCLUDE " == *" $target "* ]] || complain "$file" "includes $included (src/ui/ sits below $target)"
    elif (( $(rank "$target") < 0 )); then
      complain "$file" "includes $included (no such layer)"
    elif (( $(rank "$target") > $(rank "$folder") )); then
      complain "$file" "includes $included ($target is above $folder)"
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  if ((!is_form)) && grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' "$file"; then
    complain "$file" "includes Qt (only Qt forms and src/ui/ may)"
  fi
done < <(find src -name '*.h' -o -name '*.cpp' | sort)

# tsort names the units of each circle it meets on its standard error.
if ! circles=$(tsort "$edges" 2>&1 >/dev/null) || [[ -n $circles ]]; then
  complain "include circle between units" "$(sed -n 's/^tsort: //p' <<<"$circles" | grep -v 'input contains a loop' | tr '\n' ' ')"
fi

exit $status
