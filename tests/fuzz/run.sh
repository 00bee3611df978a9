#!/usr/bin/env bash
# Fuzzes the recording reader and the replay for the seconds given (60 by default), with
# the corpus of recordings as seeds and the format's names as a dictionary:
#   tests/fuzz/run.sh BUILD_DIR [SECONDS]
# BUILD_DIR is the fuzz preset's (build-fuzz). What the fuzzer finds and the inputs it
# keeps go to BUILD_DIR/fuzz/, so a later run goes on from where this one stopped. Any
# crash, leak, undefined behaviour or input that takes more than the timeout fails it,
# and the input is left in BUILD_DIR/fuzz/artifacts/ to replay by hand.
set -euo pipefail
build=$(realpath "$1")
seconds=${2:-60}
work=$build/fuzz
mkdir -p "$work/corpus" "$work/artifacts"
# The game finds its content from a folder beside content/.
cd "$(dirname "$0")/.."
# Inputs up to 8 KiB: hundreds of frames, checkpoints included, each replayed in
# milliseconds. The seeds are cut to that.
"$build/tests/fuzz/vantorel_recording_fuzzer" -max_total_time="$seconds" -max_len=8192 \
  -timeout=10 -dict=fuzz/recording.dict -artifact_prefix="$work/artifacts/" \
  -print_final_stats=1 "$work/corpus" replays
