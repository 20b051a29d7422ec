#!/usr/bin/env bash
# Makes the test PKI in OUTDIR with the openssl command, so no key is ever committed:
#   ca.pem / ca.key                a test certificate authority
#   server.pem / server.key        a TLS server certificate for localhost and 127.0.0.1
#   company.pem / company.key      an e-CNPJ-like client certificate (CNPJ 11222333000181 in the
#   company.pfx                    subject and in otherName 2.16.76.1.3.3), PKCS#12 with password "1234"
#   person.pem / person.key        an e-CPF-like certificate (CPF 11144477735 in otherName 2.16.76.1.3.1)
#   person.pfx
#   plain.pem / plain.key          a client certificate without ICP-Brasil otherNames
#   expired.pem / expired.key      a company certificate whose validity ended in 2020
#   expired.pfx
#   legacy.pfx                     the company certificate in a PKCS#12 with RC2/3DES encryption
# Usage: make_test_pki.sh OUTDIR   (does nothing when OUTDIR/done exists)
set -euo pipefail
out=${1:?usage: make_test_pki.sh OUTDIR}
mkdir -p "$out"
cd "$out"
[ -f done ] && exit 0
pass=1234
export OPENSSL_CONF=/dev/null

cat > ext.cnf <<'CNF'
[ca_ext]
basicConstraints = critical, CA:true
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[server_ext]
basicConstraints = CA:false
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = DNS:localhost, IP:127.0.0.1
[company_ext]
basicConstraints = CA:false
keyUsage = critical, digitalSignature, nonRepudiation, keyEncipherment
extendedKeyUsage = clientAuth, emailProtection
subjectAltName = @company_san
[company_san]
otherName.1 = 2.16.76.1.3.4;FORMAT:ASCII,OCTETSTRING:01011980111444777350000000000000000000000000000000000000000
otherName.2 = 2.16.76.1.3.2;FORMAT:ASCII,OCTETSTRING:FULANO DE TAL
otherName.3 = 2.16.76.1.3.3;FORMAT:ASCII,OCTETSTRING:11222333000181
otherName.4 = 2.16.76.1.3.7;FORMAT:ASCII,OCTETSTRING:000000000000
email.1 = contato@empresa.test
[person_ext]
basicConstraints = CA:false
keyUsage = critical, digitalSignature, nonRepudiation, keyEncipherment
extendedKeyUsage = clientAuth, emailProtection
subjectAltName = @person_san
[person_san]
otherName.1 = 2.16.76.1.3.1;FORMAT:ASCII,OCTETSTRING:01011980111444777350000000000000000000000000000000000000000
otherName.2 = 2.16.76.1.3.6;FORMAT:ASCII,OCTETSTRING:000000000000
otherName.3 = 2.16.76.1.3.5;FORMAT:ASCII,OCTETSTRING:0000000000000000000000000000000
email.1 = fulano@empresa.test
[plain_ext]
basicConstraints = CA:false
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = clientAuth
CNF

key() { openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$1" 2>/dev/null; }
issue() { # name subject ext days [start end]
  local name=$1 subj=$2 ext=$3
  key "$name.key"
  openssl req -new -key "$name.key" -subj "$subj" -out "$name.csr"
  if [ $# -ge 5 ]; then
    openssl x509 -req -in "$name.csr" -CA ca.pem -CAkey ca.key -set_serial "0x$(openssl rand -hex 8)" \
      -not_before "$5" -not_after "$6" -extfile ext.cnf -extensions "$ext" -out "$name.pem" 2>/dev/null ||
    # openssl 3.0 has no -not_before: make the expired one with the ca command instead
    { mkdir -p ca_db && : > ca_db/index.txt && echo 01 > ca_db/serial
      cat > ca.cnf <<CNF
[ca]
default_ca = test_ca
[test_ca]
database = ca_db/index.txt
serial = ca_db/serial
new_certs_dir = ca_db
default_md = sha256
policy = any
unique_subject = no
[any]
commonName = supplied
CNF
      openssl ca -batch -config ca.cnf -cert ca.pem -keyfile ca.key -in "$name.csr" -startdate "$5" \
        -enddate "$6" -extfile ext.cnf -extensions "$ext" -preserveDN -notext -out "$name.pem" 2>/dev/null; }
  else
    openssl x509 -req -in "$name.csr" -CA ca.pem -CAkey ca.key -set_serial "0x$(openssl rand -hex 8)" \
      -days "$4" -sha256 -extfile ext.cnf -extensions "$ext" -out "$name.pem" 2>/dev/null
  fi
  rm -f "$name.csr"
}

key ca.key
openssl req -x509 -new -key ca.key -sha256 -days 3650 -subj "/C=BR/O=Orvo Test/CN=Orvo Test CA" \
  -addext "basicConstraints=critical,CA:true" -addext "keyUsage=critical,keyCertSign,cRLSign" -out ca.pem

issue server "/C=BR/O=Orvo Test/CN=localhost" server_ext 825
issue company "/C=BR/ST=SP/L=SAO PAULO/O=ICP-Brasil/OU=Certificado PJ A1/CN=EMPRESA TESTE LTDA:11222333000181" company_ext 730
issue person "/C=BR/O=ICP-Brasil/OU=Certificado PF A1/CN=FULANO DE TAL:11144477735" person_ext 730
issue plain "/C=BR/O=Orvo Test/CN=Cliente sem ICP" plain_ext 730
issue expired "/C=BR/O=ICP-Brasil/OU=Certificado PJ A1/CN=EMPRESA VENCIDA LTDA:11222333000181" company_ext 0 \
  20180101000000Z 20200101000000Z

for n in company person expired; do
  openssl pkcs12 -export -inkey "$n.key" -in "$n.pem" -certfile ca.pem -passout "pass:$pass" \
    -name "$n" -out "$n.pfx"
done
openssl pkcs12 -export -legacy -inkey company.key -in company.pem -certfile ca.pem -passout "pass:$pass" \
  -name company -out legacy.pfx
touch done
