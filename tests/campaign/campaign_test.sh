#!/usr/bin/env bash
# Power-cut campaigns on the demo update, as the suite runs them:
#   campaign_test.sh sample KIND TORN SAMPLE SHARD  -- a shard of a sample: every case recovers
#   campaign_test.sh damage                         -- a restart that damages "/ext" is reported
#   campaign_test.sh parallel                       -- two shards through GNU parallel merge into
#                                                      the unsharded result
#   campaign_test.sh slurm                          -- the Slurm script's submission and its tasks
# Environment: QUOR_SIM, QUOR_MKCARD, QUOR_CARD, QUOR_WORK.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tool=$here/../../host/tools/campaign
work=$QUOR_WORK/$1-${2:-}-${3:-}-${5:-}
rm -rf "$work"
mkdir -p "$work"
common=(--sim "$QUOR_SIM" --mkcard "$QUOR_MKCARD" --card "$QUOR_CARD")
fail() { echo "FAIL: $*"; exit 1; }

case $1 in
sample)
    "$tool/quor_campaign.py" run "${common[@]}" --kind "$2" --torn "$3" --sample "$4" \
        --shard "$5" -j 1 --out "$work/cases.jsonl"
    n=$(wc -l <"$work/cases.jsonl")
    [ "$n" -gt 0 ] || fail "no cases in shard $5"
    bad=$(grep -c '"recovered": false' "$work/cases.jsonl" || true)
    [ "$bad" = 0 ] || { grep '"recovered": false' "$work/cases.jsonl"; fail "$bad of $n cases did not recover"; }
    grep -q '"outcome": "power-cut"' "$work/cases.jsonl" || fail "no case was cut"
    echo "ok: $n cases, all recovered"
    ;;
damage)
    # A simulator whose restarts leave a damaged file: the campaign must say so.
    cat >"$work/sim" <<SIM
#!/usr/bin/env bash
"$QUOR_SIM" "\$@"
status=\$?
case " \$* " in *" --flash-in "*) ;; *) exit \$status ;; esac
for a in "\$@"; do case \$a in *.img) card=\$a ;; esac; done
printf 'damaged' >"$work/bad.txt"
"$QUOR_MKCARD" rm "\$card" /ext/release.txt >/dev/null && "$QUOR_MKCARD" put "\$card" "$work/bad.txt" /ext/release.txt >/dev/null
exit \$status
SIM
    chmod +x "$work/sim"
    "$tool/quor_campaign.py" run --sim "$work/sim" --mkcard "$QUOR_MKCARD" --card "$QUOR_CARD" \
        --kind write --sample 2 -j 2 --out "$work/cases.jsonl"
    [ "$(grep -c '"recovered": false' "$work/cases.jsonl")" = 2 ] || fail "a damaged restart passed: $(cat "$work/cases.jsonl")"
    grep -q '/ext/release.txt' "$work/cases.jsonl" || fail "the damaged file is not named"
    echo "ok: the damaged file is reported"
    ;;
parallel)
    args=("${common[@]}" --kind flash --stride 40 -j 1)
    "$tool/quor_campaign.py" run "${args[@]}" --out "$work/whole.jsonl"
    "$tool/campaign_parallel.sh" 2 "$work/sharded" -- "${args[@]}"
    [ -s "$work/sharded/shard-1.jsonl" ] && [ -s "$work/sharded/shard-2.jsonl" ] || fail "a shard is empty"
    cmp "$work/whole.jsonl" "$work/sharded/cases.jsonl" || fail "the merged shards differ from the whole"
    [ -s "$work/sharded/outcome.png" ] && grep -q 'recovered' "$work/sharded/report.md" || fail "no report"
    echo "ok: $(wc -l <"$work/whole.jsonl") cases, the shards merge into the whole"
    ;;
slurm)
    args=("${common[@]}" --kind write --stride 60 -j 1)
    out=$("$tool/campaign_slurm.sh" --dry-run 3 "$work/out" -- "${args[@]}")
    echo "$out" | grep -q -- '--array=1-3' || fail "no array of 3 tasks: $out"
    echo "$out" | grep -q -- '--dependency=afterok:' || fail "no merge after the array: $out"
    # What Slurm would run: each task of the array, then the merge.
    for task in 1 2 3; do
        SLURM_ARRAY_TASK_ID=$task QUOR_CAMPAIGN_TASK=1 "$tool/campaign_slurm.sh" 3 "$work/out" -- "${args[@]}"
    done
    "$tool/quor_campaign.py" merge "$work/out"/shard-*.jsonl --report "$work/out"
    "$tool/quor_campaign.py" run "${args[@]}" --out "$work/whole.jsonl"
    cmp "$work/whole.jsonl" "$work/out/cases.jsonl" || fail "the tasks' merge differs from the whole"
    echo "ok: the array's tasks merge into the whole"
    ;;
*) fail "unknown mode $1" ;;
esac
