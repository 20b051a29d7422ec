#!/usr/bin/env bash
# Times, in one run, the signing benchmark of this program and `xmlsec1 --sign` on the same
# documents (an NFC-e of about 4 KB and an NF-e of 990 items) with the same RSA-2048 key.
# xmlsec1 starts a process and opens the PKCS#12 file on every run, so its fixed cost is
# measured on a tiny document and taken off, and both the whole and the net times are shown.
# Usage: make bench (or build build-bench), then dfe/security/compare_xmlsec1.sh [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-20}
bench=${BENCH:-$root/build-bench/dfe/orvo_dfe_bench}
data=${ORVO_SHARED_DATA:-$root/../shared/data}
pfx=$data/signing-vectors/nfephp-testcert/cert_cnpj_06157250000116_senha_minhasenha.pfx
[ -x "$bench" ] || { echo "benchmark program not found: $bench (run make bench)" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

ORVO_SHARED_DATA=$data ORVO_BENCH_OUT=$out "$bench" --benchmark_filter=Assinar \
  --benchmark_format=json >"$out/bench.json"

skeleton='<Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignedInfo><CanonicalizationMethod Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/><SignatureMethod Algorithm="http://www.w3.org/2000/09/xmldsig#rsa-sha1"/><Reference URI="#@ID@"><Transforms><Transform Algorithm="http://www.w3.org/2000/09/xmldsig#enveloped-signature"/><Transform Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/></Transforms><DigestMethod Algorithm="http://www.w3.org/2000/09/xmldsig#sha1"/><DigestValue/></Reference></SignedInfo><SignatureValue/><KeyInfo><X509Data/></KeyInfo></Signature>'

template() {  # unsigned document -> xmlsec1 template (old signature out, skeleton in)
  local id
  id=$(grep -o 'Id="[^"]*"' "$1" | head -1 | cut -d'"' -f2)
  sed -e 's|<Signature .*</Signature>||' -e "s|</NFe>|${skeleton//@ID@/$id}</NFe>|" "$1" >"$2"
}
template "$out/nfce.xml" "$out/nfce.tmpl.xml"
template "$out/nfe990.xml" "$out/nfe990.tmpl.xml"
printf '<NFe xmlns="http://www.portalfiscal.inf.br/nfe"><infNFe Id="NFe1"><a>1</a></infNFe></NFe>' >"$out/tiny.xml"
template "$out/tiny.xml" "$out/tiny.tmpl.xml"

xmlsec_ms() {  # mean milliseconds of one xmlsec1 --sign run
  local start end
  start=$(date +%s%N)
  for _ in $(seq "$runs"); do
    xmlsec1 --sign --pkcs12 "$pfx" --pwd minhasenha \
      --id-attr:Id http://www.portalfiscal.inf.br/nfe:infNFe --output "$out/signed.xml" "$1" 2>/dev/null
  done
  end=$(date +%s%N)
  echo "scale=3; ($end - $start) / 1000000 / $runs" | bc
}
base=$(xmlsec_ms "$out/tiny.tmpl.xml")
nfce=$(xmlsec_ms "$out/nfce.tmpl.xml")
nfe=$(xmlsec_ms "$out/nfe990.tmpl.xml")

python3 - "$out/bench.json" "$base" "$nfce" "$nfe" <<'PY'
import json, sys
bench = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
def ms(name):
    b = bench[name]
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return b["real_time"] * scale
base, nfce, nfe = (float(x) for x in sys.argv[2:5])
print(f"xmlsec1 fixed cost (process start, PKCS#12 opened): {base:.3f} ms per run")
print(f"{'document':<14}{'here ms':>10}{'xmlsec1 ms':>12}{'xmlsec1 net':>13}{'here/net':>10}")
for label, name, whole in (("NFC-e 4 KB", "BM_Assinar_NFCe4KB", nfce), ("NF-e 990", "BM_Assinar_NFe990Itens", nfe)):
    here = ms(name)
    net = max(whole - base, 1e-6)
    print(f"{label:<14}{here:>10.3f}{whole:>12.3f}{net:>13.3f}{here / net:>10.2f}")
PY
