#!/bin/sh
# Remakes the golden page pictures of the printed forms from the current build: the NF-e forms
# and store receipts as the started monitor prints them (nfe/reports/testdata/monitor/,
# receipts/testdata/), the portrait and landscape DANFE at the component's own settings
# (nfe/reports/testdata/), the TEF voucher and the CF-e receipt as the monitor prints it (monitor/sat/testdata/), the DAMDFE and MDF-e event
# printout (mdfe/reports/testdata/), the DACTE forms and CT-e event and voiding printouts
# (cte/reports/testdata/), the CF-e receipts (sat/reports/testdata/) and the portrait, SimplISS,
# ISSnet and national DANFSe (nfse/danfse/testdata/), the older NFS-e component's portrait DANFSe
# (nfse_legacy/danfse/testdata/) and the bank slips of every layout
# (boleto/reports/testdata/). A form whose
# picture test is DISABLED_ (a known fault) gets no picture.
# Look at every picture (git diff shows which changed) before committing it.
set -e
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
export ORVO_UPDATE_GOLDEN=1 ORVO_SOURCE_DIR="$PWD"
"$BUILD/nfe/reports/orvo_reports_tests" --gtest_filter='*.MatchesGoldenImage'
"$BUILD/monitor/orvo_monitor_nfe_tests" --gtest_filter='FormulariosNFe.*'
"$BUILD/receipts/orvo_receipts_tests" --gtest_filter='ComprovantesGolden.*'
"$BUILD/monitor/orvo_monitor_sat_tests" --gtest_filter='ComprovanteTEF.*:ExtratoSATDoMonitor.*'
"$BUILD/mdfe/reports/orvo_mdfe_reports_tests" --gtest_filter='FormulariosMDFe.*'
"$BUILD/cte/reports/orvo_cte_reports_tests" --gtest_filter='*.*MatchesGoldenImage*'
"$BUILD/sat/reports/orvo_sat_reports_tests" --gtest_filter='ExtratoSATGolden.*'
"$BUILD/nfse/danfse/orvo_nfse_danfse_tests" --gtest_filter='FormulariosNFSe.*'
"$BUILD/nfse_legacy/orvo_nfse_legacy_tests" --gtest_filter='FormularioDANFSeLegado.*MatchesGoldenImage'
"$BUILD/boleto/reports/orvo_boleto_reports_tests" --gtest_filter='*.MatchesGoldenImage*'
git status --short -- nfe/reports/testdata receipts/testdata monitor/sat/testdata mdfe/reports/testdata cte/reports/testdata \
  sat/reports/testdata nfse/danfse/testdata nfse_legacy/danfse/testdata boleto/reports/testdata
