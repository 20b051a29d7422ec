#!/bin/sh
# Remakes the golden page picture of the report tests (testdata/sample_page.png) from the
# sample page in document_test.cpp. Look at the picture before committing it.
set -e
cd "$(dirname "$0")/../../.."
make build
ORVO_UPDATE_GOLDEN=1 ORVO_SOURCE_DIR="$PWD" \
  ./build/platform/report/orvo_report_tests --gtest_filter=DocumentPng.MatchesGoldenImage
