#!/usr/bin/env bash
# check_layers_test.sh CHECK_LAYERS
# Checks that CHECK_LAYERS passes a tree whose includes go down, and fails naming file, line and
# both layers for an include that goes up, one between two features, and a file or header that
# no layer holds.
set -uo pipefail
check=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

tree() {
  rm -rf "$dir/client"
  mkdir -p "$dir/client/session" "$dir/client/mainwin/main" "$dir/client/patient" "$dir/client/setup"
  echo '#pragma once' >"$dir/client/session/shell.h"
  printf '#include "client/session/shell.h"\n' >"$dir/client/mainwin/main/main_window.h"
  printf '#include <QString>\n\n#include "client/mainwin/main/main_window.h"\n' \
    >"$dir/client/patient/wait_list.cpp"
  echo '#pragma once' >"$dir/client/setup/team_profile.h"
}
# Expects the check to fail on `tree` plus the change, with exactly the message `expected`.
fails_with() {
  local expected=$1
  local out
  if out=$("$check" "$dir" 2>&1); then
    fail "passes: $expected"
  elif [ "$out" != "$expected" ]; then
    fail "says: $out, not: $expected"
  fi
}

tree
out=$("$check" "$dir" 2>&1) || fail "fails a tree whose includes go down: $out"

tree
printf '#pragma once\n\n#include "client/patient/wait_list.h"\n' >"$dir/client/session/shell.h"
fails_with "client/session/shell.h:3: layer session (3) includes client/patient/wait_list.h of layer patient (7)"

tree
printf '#include "client/setup/team_profile.h"\n' >>"$dir/client/patient/wait_list.cpp"
fails_with "client/patient/wait_list.cpp:4: layer patient (7) includes client/setup/team_profile.h of layer setup (7)"

tree
mkdir -p "$dir/client/core" && echo '#pragma once' >"$dir/client/core/old.h"
fails_with "client/core/old.h: no layer holds this file"

tree
printf '#include "client/core/old.h"\n' >>"$dir/client/setup/team_profile.h"
fails_with "client/setup/team_profile.h:2: client/core/old.h: no layer holds this header"
exit $failed
