#!/usr/bin/env bash
# run_each_test.sh RUN_EACH
# Checks that RUN_EACH runs every program even after one fails, exits non-zero when any failed,
# names each program that failed and none that passed, and exits 0 when all pass.
set -uo pipefail
run_each=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# Each program notes that it ran; the "bad" ones then fail.
for name in good_a bad_b good_c bad_d; do
  status=0
  [[ $name == bad_* ]] && status=3
  printf '#!/bin/sh\necho %s >>"%s/ran"\nexit %d\n' "$name" "$dir" "$status" >"$dir/$name"
  chmod +x "$dir/$name"
done

"$run_each" "$dir"/good_a "$dir"/bad_b "$dir"/good_c "$dir"/bad_d 2>"$dir/err" >/dev/null &&
  fail "exits 0 although two programs failed"
ran=$(tr '\n' ' ' <"$dir/ran")
[ "$ran" = "good_a bad_b good_c bad_d " ] || fail "ran: $ran"
grep -qx "failed: bad_b bad_d" "$dir/err" || fail "names: $(cat "$dir/err")"

rm -f "$dir/ran"
"$run_each" "$dir"/good_a "$dir"/good_c 2>"$dir/err" >/dev/null || fail "exits non-zero with all passing"
[ -s "$dir/err" ] && fail "names a failure with all passing: $(cat "$dir/err")"
exit $failed
