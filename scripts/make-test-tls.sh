#!/bin/sh
# Regenerates the TLS material that the web exchange tests and the web shop
# demo use: a test CA with a server certificate for localhost/127.0.0.1, and a
# second, untrusted CA with its own server certificate for the "refused
# certificate" case; from the test CA also an expired certificate for
# localhost/127.0.0.1 and one made out for another name. Run by hand only; the
# results are committed.
# Never install these certificates into a system trust store.
set -eu

out_dir=$(cd "$(dirname "$0")/../tests/fixtures/tls" && pwd)
work_dir=$(mktemp -d)
trap 'rm -rf "$work_dir"' EXIT
days=7300

cat >"$work_dir/ca.ext" <<'EXT'
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
EXT

cat >"$work_dir/server.ext" <<'EXT'
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = DNS:localhost, IP:127.0.0.1
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
EXT

# make_ca NAME SUBJECT: a self-signed CA as NAME.pem with its key NAME-key.pem
make_ca() {
  openssl req -new -newkey rsa:2048 -nodes -subj "$2" \
    -keyout "$work_dir/$1-key.pem" -out "$work_dir/$1.csr"
  openssl x509 -req -days "$days" -sha256 -in "$work_dir/$1.csr" \
    -signkey "$work_dir/$1-key.pem" -extfile "$work_dir/ca.ext" \
    -out "$work_dir/$1.pem"
}

# make_server CA NAME SUBJECT: a server certificate NAME.pem with NAME-key.pem
make_server() {
  openssl req -new -newkey rsa:2048 -nodes -subj "$3" \
    -keyout "$work_dir/$2-key.pem" -out "$work_dir/$2.csr"
  openssl x509 -req -days "$days" -sha256 -in "$work_dir/$2.csr" \
    -CA "$work_dir/$1.pem" -CAkey "$work_dir/$1-key.pem" -set_serial "0x$(openssl rand -hex 8)" \
    -extfile "$work_dir/server.ext" -out "$work_dir/$2.pem"
}

# make_expired NAME SUBJECT: a server certificate of the test CA that was valid in
# January 2020 only
make_expired() {
  openssl req -new -newkey rsa:2048 -nodes -subj "$2" \
    -keyout "$work_dir/$1-key.pem" -out "$work_dir/$1.csr"
  : >"$work_dir/index.txt"
  openssl rand -hex 8 >"$work_dir/serial"
  cat >"$work_dir/ca.cnf" <<CNF
[ca]
default_ca = test_ca
[test_ca]
database = $work_dir/index.txt
new_certs_dir = $work_dir
serial = $work_dir/serial
default_md = sha256
policy = any
[any]
commonName = supplied
organizationName = optional
CNF
  openssl ca -batch -config "$work_dir/ca.cnf" -notext \
    -cert "$work_dir/ca.pem" -keyfile "$work_dir/ca-key.pem" -extfile "$work_dir/server.ext" \
    -startdate 20200101000000Z -enddate 20200201000000Z -in "$work_dir/$1.csr" -out "$work_dir/$1.pem"
}

make_ca ca "/O=ZIVOSales tests/CN=ZIVOSales test CA"
make_server ca server "/O=ZIVOSales tests/CN=localhost"
make_ca untrusted-ca "/O=Unknown issuer/CN=Untrusted test CA"
make_server untrusted-ca untrusted-server "/O=Unknown issuer/CN=localhost"
make_expired expired-server "/O=ZIVOSales tests/CN=localhost"
sed -i 's/^subjectAltName = .*/subjectAltName = DNS:shop.elsewhere.example/' "$work_dir/server.ext"
make_server ca wrong-name-server "/O=ZIVOSales tests/CN=shop.elsewhere.example"

for f in ca.pem server.pem server-key.pem untrusted-ca.pem untrusted-server.pem untrusted-server-key.pem \
  expired-server.pem expired-server-key.pem wrong-name-server.pem wrong-name-server-key.pem; do
  cp "$work_dir/$f" "$out_dir/$f"
done
openssl verify -CAfile "$out_dir/ca.pem" "$out_dir/server.pem"
openssl verify -CAfile "$out_dir/untrusted-ca.pem" "$out_dir/untrusted-server.pem"
openssl verify -CAfile "$out_dir/ca.pem" "$out_dir/wrong-name-server.pem"
