#!/usr/bin/env bash
# Makes a private certificate authority and a server certificate signed by it.
#   make-certs.sh OUTDIR [HOST] [DAYS]
# Writes OUTDIR/ca.pem, ca.key, server.pem, server.key. HOST defaults to
# localhost; the certificate names it as a DNS entry (the TLS library behind
# liblinphone ignores IP entries) and also carries 127.0.0.1 for Qt peers.
# DAYS may be negative to make an expired certificate.
set -euo pipefail
out=${1:?usage: make-certs.sh OUTDIR [HOST] [DAYS]}
host=${2:-localhost}
days=${3:-3650}
mkdir -p "$out"
cd "$out"
if [ ! -f ca.key ]; then
  openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 3650 \
    -subj "/CN=Domivox Test CA" -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
fi
openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj "/CN=$host" 2>/dev/null
printf 'subjectAltName=DNS:%s,IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$host" > server.ext
if [ "$days" -lt 0 ]; then
  # An expired certificate: "openssl x509" cannot date a certificate in the past,
  # "openssl ca" can.
  mkdir -p ca.db && : > ca.db/index.txt && echo 01 > ca.db/serial
  cat > ca.cnf <<CNF
[ca]
default_ca = test_ca
[test_ca]
dir = ca.db
database = ca.db/index.txt
serial = ca.db/serial
new_certs_dir = ca.db
default_md = sha256
policy = any
copy_extensions = none
[any]
commonName = supplied
CNF
  openssl ca -batch -config ca.cnf -cert ca.pem -keyfile ca.key -in server.csr -out server.pem \
    -notext -startdate 20200101000000Z -enddate 20200201000000Z -extfile server.ext 2>/dev/null
  rm -rf ca.db ca.cnf
else
  openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem \
    -days "$days" -extfile server.ext 2>/dev/null
fi
rm -f server.csr server.ext ca.srl
chmod 600 ca.key server.key
