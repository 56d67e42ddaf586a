#!/usr/bin/env bash
# manual_covers_options.sh PROGRAM PAGE SOURCE...
# Checks that PROGRAM answers --help and --version alone with exit status 0 (the usage, and its
# name and version), and that its manual PAGE has an entry in its OPTIONS section for every
# option the SOURCEs parse (each "--name" literal, each NAME of a "NAME=value" argument, as
# QLatin1String("NAME") in a command-line parser) and one in its ENVIRONMENT section for each
# environment variable they read.
set -uo pipefail
program=$1 page=$2
shift 2
name=$(basename "$program")
failed=0
fail() { echo "FAIL: $*"; failed=1; }

help=$("$program" --help 2>&1) || fail "$name --help exits with $?"
grep -q "^usage: $name" <<<"$help" || fail "$name --help prints no usage: $help"
version=$("$program" --version 2>&1) || fail "$name --version exits with $?"
grep -Eq "^$name [0-9]+(\.[0-9]+)+$" <<<"$version" || fail "$name --version prints: $version"

# The tags of a section's entries (the line after each .TP) as text: roff's "\-" is a hyphen,
# font changes and zero-width escapes go.
tags() {
  sed -n "/^\.SH $1\$/,/^\.SH /p" "$page" | sed -n '/^\.TP/{n;p}' |
    sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\&//g'
}
entries=$(tags OPTIONS)
environment=$(tags ENVIRONMENT)

options=$(grep -ohE '"--[a-z][a-z-]*"' "$@" | tr -d '"' | sort -u)
names=$(grep -ohE 'QLatin1String\("[A-Z]+"\)' "$@" | sed -E 's/.*"(.*)".*/\1=/' | sort -u)
variables=$(grep -ohE '(qEnvironmentVariable(IsSet)?|qgetenv|getenv)\("[A-Z_]+"\)' "$@" |
  sed -E 's/.*"(.*)".*/\1/' | sort -u)
[ -n "$options$names" ] || fail "no option found in $*"
for option in $options $names; do
  grep -qE -- "(^|[ ,\"])$option([ ,\"]|\$)" <<<"$entries" ||
    fail "$(basename "$page") has no OPTIONS entry for $option"
done
for variable in $variables; do
  grep -qF -- "$variable" <<<"$environment" ||
    fail "$(basename "$page") has no ENVIRONMENT entry for $variable"
done
[ "$failed" -eq 0 ] && echo "$name: --help, --version and $(wc -w <<<"$options $names $variables") options and variables in $(basename "$page")"
exit "$failed"
