#!/bin/sh
# run-fuzzer.sh SCRATCH FUZZER OPTIONS... -- SEED_FOLDERS...
# Runs a fuzzer over its seeds with a scratch corpus that starts empty every time, so that a run
# inside ctest tries the same inputs each time and nothing grows between runs.
scratch=$1
shift
rm -rf "$scratch" && mkdir -p "$scratch" || exit 1
fuzzer=$1
shift
opts=
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    opts="$opts $1"
    shift
done
[ "$1" = "--" ] && shift
# shellcheck disable=SC2086
"$fuzzer" $opts "$scratch" "$@"
rc=$?
rm -rf "$scratch"
exit $rc
