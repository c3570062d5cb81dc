#!/usr/bin/env bash
# A campaign spread by GNU parallel: one shard a job, on this machine or on
# the machines of an ssh login file (each must see the same paths, e.g. a
# shared folder with the build and the card), then the merged report.
#
#   campaign_parallel.sh SHARDS OUT_DIR [--sshloginfile FILE] -- quor_campaign.py run options...
#
# Each shard writes OUT_DIR/shard-K.jsonl; the report lands in OUT_DIR.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -lt 3 ] || [ "$1" = --help ] || [ "$1" = -h ]; then
    sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'
    [ "${1:-}" = --help ] || [ "${1:-}" = -h ] && exit 0
    exit 2
fi
shards=$1
out=$2
shift 2
logins=()
if [ "${1:-}" = --sshloginfile ]; then
    logins=(--sshloginfile "$2")
    shift 2
fi
[ "${1:-}" = -- ] && shift
mkdir -p "$out"
out=$(cd "$out" && pwd)
# --halt: a shard that fails stops the campaign instead of merging a part.
seq 1 "$shards" | parallel --halt now,fail=1 ${logins[@]+"${logins[@]}"} \
    "$here/quor_campaign.py" run "$@" --shard "{}/$shards" --out "$out/shard-{}.jsonl"
"$here/quor_campaign.py" merge "$out"/shard-*.jsonl --report "$out"
