#!/usr/bin/env bash
# Builds tamble_cloud_lambda and packs it as a Lambda custom runtime:
# build/tamble_cloud_lambda.zip holds "bootstrap" (a script that starts the
# program through the dynamic loader it was built with), the program and
# every shared library it needs, so it runs on provided.al2023 whatever that
# system's own libraries are. Usage: deploy/aws/package.sh [OUT_ZIP]
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/setup.sh
bash scripts/build.sh --target tamble_cloud_lambda
out="$(realpath -m "${1:-build/tamble_cloud_lambda.zip}")"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/lib"
cp build/tamble_cloud_lambda "$stage/"
loader=""
while read -r line; do
  path="$(echo "$line" | sed -n 's/.*=> \(\/[^ ]*\).*/\1/p; s/^\(\/[^ ]*ld-linux[^ ]*\).*/\1/p')"
  [ -n "$path" ] || continue
  cp -L "$path" "$stage/lib/"
  case "$path" in *ld-linux*) loader="$(basename "$path")" ;; esac
done < <(ldd build/tamble_cloud_lambda)
[ -n "$loader" ] || { echo "package: no dynamic loader found" >&2; exit 1; }
cat > "$stage/bootstrap" <<BOOT
#!/bin/sh
here="\$(dirname "\$0")"
exec "\$here/lib/$loader" --library-path "\$here/lib" "\$here/tamble_cloud_lambda" "\$@"
BOOT
chmod +x "$stage/bootstrap"
rm -f "$out"
(cd "$stage" && python3 -c 'import os, sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for root, _, files in os.walk("."):
        for name in files:
            path = os.path.join(root, name)
            info = zipfile.ZipInfo.from_file(path, os.path.relpath(path, "."))
            with open(path, "rb") as f:
                z.writestr(info, f.read(), zipfile.ZIP_DEFLATED)' "$out")
echo "package: $out"
