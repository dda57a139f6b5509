#!/bin/bash
# An example Slurm job array running a large site table with pointvesk-sites:
# each task runs one chunk of the table into the same folder; a last job,
# started when every task has ended, writes the scoreboard.
#
#   sbatch --array=1-100 benchmarks/slurm-array.sh SITES.csv OUT
#   sbatch --dependency=afterany:<array job id> --wrap "pointvesk-sites SITES.csv --out OUT --merge"
#
# A task that was killed (time limit, node failure) can simply be run again:
# sites that are done are kept, and a site is never left half made.
#SBATCH --job-name=pointvesk-sites
#SBATCH --cpus-per-task=8
#SBATCH --time=02:00:00
#SBATCH --output=pointvesk-sites-%A_%a.log
set -euo pipefail
table="${1:?site table}"
out="${2:?output folder}"
pointvesk-sites "$table" --out "$out" --threads "${SLURM_CPUS_PER_TASK:-1}" \
  --chunk "${SLURM_ARRAY_TASK_ID}/${SLURM_ARRAY_TASK_COUNT}" --no-plot
