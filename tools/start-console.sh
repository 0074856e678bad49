#!/usr/bin/env bash
# Installs what is missing, builds, and starts the console.
set -euo pipefail
here="$(dirname "$0")"
"$here/install-deps.sh"
"$here/build.sh"
exec "$here/../build/bin/Pelwick" "$@"
