#!/bin/sh
# Remakes the golden page pictures of the portrait and landscape DANFE (testdata/danfe_retrato.png,
# testdata/danfe_paisagem.png) from the authorised sample. Look at the pictures before committing
# them.
set -e
cd "$(dirname "$0")/../.."
make build
ORVO_UPDATE_GOLDEN=1 ORVO_SOURCE_DIR="$PWD" \
  ./build/reports/orvo_reports_tests --gtest_filter='TfrlDANFeRLRetrato.MatchesGoldenImage:TfrlDANFeRLPaisagem.MatchesGoldenImage'
