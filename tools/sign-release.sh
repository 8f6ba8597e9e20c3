#!/usr/bin/env bash
# Signs a release for the program's self-update, and makes the key pair.
#
#   sign-release.sh keygen <private.pem> <public.pem>
#       Makes an Ed25519 key pair once. Keep private.pem secret and off the update
#       server; install public.pem root-owned with the program and name it in the
#       installation's deploy.ini:
#           [Update]
#           publicKey=/opt/apps/com.nuvik.zovoz/files/release-public.pem
#
#   sign-release.sh sign <private.pem> <release>
#       Writes <release>.sig (the 64 raw signature bytes). The release is the .deb
#       CPack builds (for installations of the package) or a .tar.gz of "info" and
#       "files/" (for copies dpkg does not own). Publish the signature beside it:
#       the program fetches the download address plus ".sig", and both the program
#       and the install helper refuse a release whose signature does not match.
#
#   sign-release.sh verify <public.pem> <release>
#       Checks <release>.sig as the install helper will.
set -euo pipefail

usage() { sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
[ $# -eq 3 ] || usage

case "$1" in
  keygen)
    umask 077
    openssl genpkey -algorithm ed25519 -out "$2"
    openssl pkey -in "$2" -pubout -out "$3"
    chmod 644 "$3"
    ;;
  sign)
    openssl pkeyutl -sign -rawin -inkey "$2" -in "$3" -out "$3.sig"
    ;;
  verify)
    openssl pkeyutl -verify -rawin -pubin -inkey "$2" -in "$3" -sigfile "$3.sig"
    ;;
  *) usage ;;
esac
