#!/usr/bin/env bash
# Includes point downward only. A file in src/<folder>/ includes from its own folder and
# from the folders before it in LAYERS; Qt forms (Frm*) and src/ui/ may also include
# src/ui/ and Qt, and so may the program entry (src/app/main.cpp); no other file includes
# either.
set -euo pipefail
cd "$(dirname "$0")/.."

LAYERS=(base store net context visit backoffice settings app)
# src/ui/ sits beside the layers: Qt helpers that the forms share.
UI_MAY_INCLUDE="base store context ui"

rank() {
  local i
  for i in "${!LAYERS[@]}"; do [[ ${LAYERS[$i]} == "$1" ]] && { echo "$i"; return; }; done
  echo -1
}

status=0
complain() { echo "$1: $2" >&2; status=1; }

while IFS= read -r file; do
  folder=${file#src/}; folder=${folder%%/*}
  name=${file##*/}
  is_form=0; [[ $name == Frm* || $folder == ui || $file == src/app/main.cpp ]] && is_form=1
  while IFS= read -r included; do
    target=${included%%/*}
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

exit $status
