#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Only missing packages are fetched, so a set-up machine pays nothing.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ ccache pkg-config lld
  qt6-base-dev libsnmp-dev libcurl4-openssl-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # real peers the tests talk to
  snmpd snmp snmptrapd tftpd-hpa tftp-hpa python3 python3-aiosmtpd openssl curl
  iproute2 util-linux acl libcap2-bin xvfb xauth openbox xdotool
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
# The packaged daemons are started on demand by the tests, never as services.
for service in snmpd snmptrapd tftpd-hpa; do
  $sudo systemctl disable --now "$service" >/dev/null 2>&1 || $sudo service "$service" stop >/dev/null 2>&1 || true
done
