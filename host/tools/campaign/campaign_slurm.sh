#!/usr/bin/env bash
# A campaign as a Slurm job array: one shard a task, then a merge job that
# runs once every task has succeeded. The build, the card and OUT_DIR must be
# on a folder every node sees.
#
#   campaign_slurm.sh [--dry-run] SHARDS OUT_DIR -- quor_campaign.py run options...
#
# --dry-run prints the two sbatch commands instead of submitting them.
# Inside the array (SLURM_ARRAY_TASK_ID set) it runs that task's shard.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ -n "${SLURM_ARRAY_TASK_ID:-}" ] && [ "${QUOR_CAMPAIGN_TASK:-}" = 1 ]; then
    shards=$1
    out=$2
    shift 2
    [ "${1:-}" = -- ] && shift
    exec "$here/quor_campaign.py" run "$@" --shard "$SLURM_ARRAY_TASK_ID/$shards" \
        --out "$out/shard-$SLURM_ARRAY_TASK_ID.jsonl"
fi
dry=0
if [ "${1:-}" = --dry-run ]; then
    dry=1
    shift
fi
if [ $# -lt 3 ] || [ "$1" = --help ] || [ "$1" = -h ]; then
    sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'
    [ "${1:-}" = --help ] || [ "${1:-}" = -h ] && exit 0
    exit 2
fi
shards=$1
out=$2
shift 2
[ "${1:-}" = -- ] && shift
mkdir -p "$out"
out=$(cd "$out" && pwd)
quoted=$(printf ' %q' "$@")
array=(sbatch --parsable --job-name=quor-campaign "--array=1-$shards" "--output=$out/slurm-%a.log"
    "--export=ALL,QUOR_CAMPAIGN_TASK=1" --wrap "$here/campaign_slurm.sh $shards $(printf '%q' "$out") --$quoted")
merge=(sbatch --parsable --job-name=quor-campaign-merge "--output=$out/slurm-merge.log"
    --dependency=afterok:JOB --wrap "$here/quor_campaign.py merge $(printf '%q' "$out")/shard-*.jsonl --report $(printf '%q' "$out")")
if [ $dry = 1 ]; then
    printf '%q ' "${array[@]}"
    echo
    printf '%q ' "${merge[@]}"
    echo
    exit 0
fi
job=$("${array[@]}")
merge[4]=--dependency=afterok:${job%%;*}
"${merge[@]}"
echo "campaign_slurm: array job $job; the report will be in $out"
