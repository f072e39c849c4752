#!/usr/bin/env bash
# Builds the station and starts vxntool.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh" build
exec "$top/build/bin/vxntool" "$@"
