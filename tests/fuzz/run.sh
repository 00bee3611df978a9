#!/usr/bin/env bash
# Fuzzes the recording reader and the replay for the seconds given (60 by default), with
# the corpus of recordings as seeds and the format's names as a dictionary:
#   tests/fuzz/run.sh BUILD_DIR [SECONDS [LIBFUZZER_FLAG...]]
# BUILD_DIR is the fuzz preset's (build-fuzz); flags given after the seconds override the
# ones below, -max_len=65536 for one. The inputs the fuzzer keeps go to BUILD_DIR/fuzz/,
# so a later run goes on from where this one stopped. A crash, a leak, undefined behaviour,
# a line that breaks the replay's promise or an input slower than the timeout fails it,
# and the input is left in BUILD_DIR/fuzz/artifacts/ to replay by hand:
#   (cd tests && ../BUILD_DIR/tests/fuzz/vantorel_recording_fuzzer ARTIFACT)
set -euo pipefail
build=$(realpath "$1")
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))
work=$build/fuzz
mkdir -p "$work/corpus" "$work/artifacts"
# The game finds its content from a folder beside content/.
cd "$(dirname "$0")/.."
# Inputs up to 2 KiB: a hundred frames or so with their checkpoints, each input replayed
# in milliseconds; the seeds are cut to that. The game's own lines on standard output
# (the sheets it loads) are closed off.
"$build/tests/fuzz/vantorel_recording_fuzzer" -max_total_time="$seconds" -max_len=2048 \
  -timeout=10 -close_fd_mask=1 -dict=fuzz/recording.dict -artifact_prefix="$work/artifacts/" \
  -print_final_stats=1 "$@" "$work/corpus" replays
