#!/bin/sh
# Remakes the golden page picture of the portrait DANFE (testdata/danfe_retrato.png) from the
# authorised sample in danfe_rl_test.cpp. Look at the picture before committing it.
set -e
cd "$(dirname "$0")/../.."
make build
ORVO_UPDATE_GOLDEN=1 ORVO_SOURCE_DIR="$PWD" \
  ./build/reports/orvo_reports_tests --gtest_filter=TfrlDANFeRLRetrato.MatchesGoldenImage
